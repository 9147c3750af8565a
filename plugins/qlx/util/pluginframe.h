#pragma once

#include "qlx_util_global.h"

#include <openapi/velmoraplugin.h>

#include <QObject>
#include <QString>

#include <memory>
#include <new>

class QAction;
class Workspace;

namespace qlx::util {

// What vxplugin_instantiate hands to a plug-in's constructor.
struct PluginContext {
    Workspace* workspace;
    // The absolute folder of the plug-in's own library file: its engines and data lie beside it.
    QString folder;
};

// The frame every analysis plug-in object is built on: at once a QObject (no parent) and the
// VelmoraPlugin the host keeps.
//
// Lifecycle: the host calls vxplugin_instantiate (defined by QLX_PLUGIN) once per workspace, while
// the workspace may hold no document yet. The frame's constructor creates the plug-in's action
// (icon, menu text = name) as its child and adds it to the workspace's plug-in tool bar, then to
// its Tools menu; triggering the action calls run(). Right after construction vxplugin_instantiate
// asks finishLoading(), and a plug-in that cannot register what it offers is deleted and not
// loaded. Between construction and destruction the object does nothing until the user triggers the
// action. The host deletes the object through VelmoraPlugin's virtual destructor before it unloads
// the library; the QObject part then deletes the children, and deleting the action takes its button
// and menu entry away. A plug-in never relies on the current folder: it finds its files from folder().
class QLX_UTIL_EXPORT PluginFrame : public QObject, public VelmoraPlugin {
    Q_OBJECT
public:
    ~PluginFrame() override;

    const QString& getName() const override { return name; }
    const QString& getVersion() const override { return version; }
    const QString& getDescription() const override { return description; }

    Workspace* getWorkspace() const { return workspace; }
    QAction* getAction() const { return action; }
    const QString& folder() const { return pluginFolder; }

    // Called by vxplugin_instantiate right after construction, for what the plug-in registers with the
    // workspace (graph-algorithm factories, embedded tasks). False: the object is deleted and the
    // plug-in is not loaded; the destructor must then cope with a half-made registration.
    virtual bool finishLoading() { return true; }

public slots:
    // What the plug-in does when the user starts it.
    virtual void run() = 0;

protected:
    // The texts are already translated by the plug-in (its class name is the context); icon is a
    // 16 x 16 XPM picture compiled into the plug-in.
    PluginFrame(const PluginContext& context, const QString& name, const QString& version,
                const QString& description, const char* const* iconXpm);

private:
    Workspace* workspace;
    QAction* action = nullptr;
    QString name;
    QString version;
    QString description;
    QString pluginFolder;
};

// The absolute folder of the library file that holds address (any function or object in it).
QLX_UTIL_EXPORT QString libraryFolder(const void* address);

// Makes the plug-in object for a workspace; null for no workspace, when memory runs out or when the
// plug-in cannot finish loading, which the host reports as a plug-in that did not load.
template <class Plugin>
VelmoraPlugin* instantiatePlugin(Workspace* workspace, const void* addressInPlugin)
{
    if (workspace == nullptr)
        return nullptr;
    try {
        std::unique_ptr<Plugin> plugin(new Plugin(PluginContext{workspace, libraryFolder(addressInPlugin)}));
        if (!plugin->finishLoading())
            return nullptr;
        return plugin.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace qlx::util

// The two entry points of a plug-in library, for the plug-in class Plugin (constructed from a
// qlx::util::PluginContext). Write it once in one source file of the plug-in.
#define QLX_PLUGIN(Plugin)                                                                                \
    VX_PLUGIN_ENTRY VelmoraPlugin* vxplugin_instantiate(Workspace* workspace)                             \
    {                                                                                                     \
        return ::qlx::util::instantiatePlugin<Plugin>(workspace,                                          \
                                                      reinterpret_cast<const void*>(&vxplugin_instantiate)); \
    }                                                                                                     \
    VX_PLUGIN_ENTRY const char* vxplugin_open_api_version_str()                                          \
    {                                                                                                     \
        return VX_OPENAPI_VERSION;                                                                        \
    }
