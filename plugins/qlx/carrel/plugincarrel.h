#pragma once

#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginframe.h>

#include <openapi/cfdproviders.h>

#include <QString>

namespace qlx::carrel {

// The operon plug-in: a feature provider for the workspace's create-features dialog. Its command
// opens the dialog with the carrel form; when the user accepts, the plug-in writes the workspace as
// GenBank with its sequence and a configuration for the operon engine _carrel_05 into a private
// folder inside the chosen one, runs the engine there under a progress dialog, and turns its gene
// list into "operon" features, which the dialog adds to the chosen document and group.
//
// The distance and the folder live in the object only: each workspace's plug-in starts with 50 and
// the default folder. The engine is the one the user located (setting "plugin/carrel/exec_path"),
// else the one shipped beside the plug-in, else the user is asked; a stored engine that cannot be
// started is forgotten, so the next run asks again.
class PluginCarrel : public util::PluginFrame, public CFDFeatureProvider {
    Q_OBJECT
public:
    explicit PluginCarrel(const util::PluginContext& context);

    bool validate() override;
    bool createFeatures(FeatureVector& features) override;

    int getDistance() const { return distance; }
    const QString& getPath() const { return tempDir; }

    // TEMP, else TMP, else the system's temporary folder, made absolute; the home folder when that
    // leaves nothing.
    static QString defaultTempDir();
    static QString execPathKey() { return QStringLiteral("plugin/carrel/exec_path"); }
    static QString engineName();

public slots:
    void run() override;
    void openPropertiesForm();
    void setDistance(int value);
    void setPath(const QString& path);

private:
    bool checkTempDir(const QString& directory);
    bool saveGenBank(const QString& path);
    bool writeConfig(const QString& path, const QString& inputName);
    bool launchEngine(util::WorkFolder& work);
    QString enginePath();

    int distance = 50;
    QString tempDir;
};

} // namespace qlx::carrel
