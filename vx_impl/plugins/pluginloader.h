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
// base name (the file name up to its first dot). Every refusal shows one critical box that names the
// reason and leaves the list as it was.
//
// A broken library must never take the program down. Every symbol is bound when the library loads, so
// an undefined one refuses it instead of ending the program at its first call. Before a file is loaded
// into the program for the first time, or after it changed, it is loaded in a short-lived child process
// (the helper velmora_plugin_check beside the program); size and modification time of files that
// passed are remembered under "/plugins/checked/". While a library loads and sets up, its path is kept
// under "/plugins/loading": a program that died there finds it at the next start, and that start skips
// the plug-in and says so.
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
    static QString checkedKey() { return QStringLiteral("/plugins/checked/"); }
    // One mark a process, under its process number: another copy of the program that is loading a
    // plug-in at this moment is no crash.
    static QString loadingKey() { return QStringLiteral("/plugins/loading/"); }
    static QString ownLoadingKey();

    // The helper that tries a library in a process of its own: velmora_plugin_check beside the
    // program. Without it a library is loaded untried (its bound symbols and the loading mark still
    // hold).
    static QString defaultCheckProgram();
    void setCheckProgram(const QString& program) { checkProgram = program; }
    // How long the child process may take to load a library before the library is refused.
    void setCheckTimeout(int seconds) { checkTimeoutSeconds = seconds; }

private:
    enum class Failure { AlreadyLoaded, CannotLoad, Version };
    // detail: the reason of a cannot-load failure, the version text of a version failure.
    void refuse(Failure failure, const QString& path, const QString& baseName, const QString& detail,
                bool fromSettings);
    // Tries the library in the child process unless this very file passed before; answers the reason
    // of a refusal, or an empty text when it may be loaded.
    QString checkBeforeLoading(const QString& absolutePath);
    QString checkedRecordKey(const QString& absolutePath) const;
    void setLoadingMark(const QString& absolutePath);
    void clearLoadingMark();
    QStringList registerShippedPlugins();
    void takeBack(PluginRef& ref);
    QList<QAction*> pluginActions() const;

    Workspace* workspace;
    std::vector<std::unique_ptr<PluginRef>> plugins;
    QMap<int, GraphAlgorithmFactory*> graphFactories;
    QString shippedPluginsDir;
    QString checkProgram;
    int checkTimeoutSeconds = 15;
};
