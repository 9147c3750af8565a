#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class GraphAlgorithmFactory;
class QAction;
class Settings;
class Workspace;
struct PluginRef;

// The plug-ins of one workspace: loads plug-in libraries by absolute path, keeps them in load order,
// registers them for later workspaces under "/plugins/list/" + name, and unloads them.
//
// A library is accepted only when it loads, exports vxplugin_open_api_version_str returning exactly
// "1.3.1", exports vxplugin_instantiate and gets an object from it; no two loaded libraries share a
// base name (the file name up to its first dot). Every refusal shows one critical box and leaves the
// list as it was.
//
// The workspace creates its loader early and calls loadFromSettings as the last step of its
// constructor, so plug-ins set up in a workspace without documents; it deletes the loader after its
// documents are gone. Deleting the loader or unloading one plug-in first takes back what that
// plug-in left registered (graph-algorithm factories, embedded tasks, Tools-menu and tool-bar
// actions), then deletes the plug-in object, then unloads its library: nothing made by a plug-in's
// code outlives its library. The workspace reports graph-factory registrations here, since only it
// sees them.
class PluginLoader : public QObject {
    Q_OBJECT
public:
    explicit PluginLoader(Workspace* workspace);
    ~PluginLoader() override;

    // Loads one library; fromSettings picks the form of the failure box: true for a registered
    // plug-in (ignore once / never load), false for one the user chose in the dialog.
    PluginRef* loadPlugin(const QString& path, bool fromSettings);
    // Loads every registered plug-in; at the first start registers the shipped plug-ins first.
    void loadFromSettings();
    void addToSettings(const QString& name, const QString& path);
    // Removes every registration whose file is the same absolute file as path.
    void removeFromSettings(const QString& path);
    // Takes back what the plug-in registered, deletes it and unloads its library.
    void unloadPlugin(PluginRef* ref);

    const std::vector<std::unique_ptr<PluginRef>>& getPlugins() const { return plugins; }
    Workspace* getWorkspace() const { return workspace; }
    Settings* getSettings() const;

    // Called by the workspace for every graph-algorithm factory it accepted or let go.
    void graphFactoryRegistered(int id, GraphAlgorithmFactory* factory);
    void graphFactoryUnregistered(int id);

    // The folder whose subfolders <name>/ hold the shipped plug-ins <name>.vxp: "plugins" beside the
    // program's "bin" folder, and none when the program does not run from an install layout.
    static QString defaultShippedPluginsDir();
    void setShippedPluginsDir(const QString& dir) { shippedPluginsDir = dir; }
    // The shipped plug-in libraries in a folder, in name order.
    static QStringList findShippedPlugins(const QString& dir);

    // The settings key component that holds a plug-in name: "/" and "\" would open a subgroup that
    // the registered list never shows, so they are written escaped.
    static QString settingsName(const QString& pluginName);
    static QString listKey() { return QStringLiteral("/plugins/list/"); }
    static QString loadDirKey() { return QStringLiteral("/plugins/load_dir"); }
    static QString shippedRegisteredKey() { return QStringLiteral("/plugins/shipped_registered"); }

private:
    enum class Failure { AlreadyLoaded, CannotLoad, Version };
    void refuse(Failure failure, const QString& path, const QString& baseName, const QString& version,
                bool fromSettings);
    QStringList registerShippedPlugins();
    void takeBack(PluginRef& ref);
    QList<QAction*> pluginActions() const;

    Workspace* workspace;
    std::vector<std::unique_ptr<PluginRef>> plugins;
    QMap<int, GraphAlgorithmFactory*> graphFactories;
    QString shippedPluginsDir;
};
