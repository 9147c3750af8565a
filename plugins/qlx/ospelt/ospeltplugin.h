#pragma once

#include "ospeltgraph.h"

#include <plugins/qlx/util/pluginframe.h>

#include <openapi/velmoraplugin.h>

#include <QObject>
#include <QString>

class Workspace;

namespace qlx::ospelt {

// The repeat-search plug-in. It offers no command of its own: at load it registers the "Ospelt" graph
// factory, whose chart runs the engine when the user switches it on (OspeltGraph).
//
// Lifecycle: made by vxplugin_instantiate, which then asks registerGraphFactory; when the workspace
// refuses the factory the object is deleted and the plug-in is not loaded. The host deletes the
// object before it unloads the library; the destructor unregisters the factory, which switches a shown
// chart off, so no graph of the plug-in outlives it.
class OspeltPlugin : public QObject, public VelmoraPlugin {
    Q_OBJECT
public:
    explicit OspeltPlugin(const util::PluginContext& context);
    ~OspeltPlugin() override;

    const QString& getName() const override { return name; }
    const QString& getVersion() const override { return version; }
    const QString& getDescription() const override { return description; }

    bool registerGraphFactory();
    bool finishLoading() { return registerGraphFactory(); }

private:
    Workspace* workspace;
    QString name;
    QString version;
    QString description;
    OspeltGraphAlgorithmFactory factory;
    int factoryId = 0;
};

} // namespace qlx::ospelt
