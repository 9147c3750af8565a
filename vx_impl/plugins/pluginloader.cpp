#include "pluginloader.h"

#include "currentdirguard.h"
#include "librarycode.h"
#include "pluginref.h"

#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/tracelog.h>

#include <openapi/embeddedtask.h>
#include <openapi/graphalgorithm.h>
#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QToolBar>

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <limits>
#include <signal.h>
#include <unistd.h>

namespace {

QString absoluteFile(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// QLibrary leaves a library in memory when the handle is deleted; a refused one must not stay.
void discard(std::unique_ptr<QLibrary>& library)
{
    if (library->isLoaded())
        library->unload();
    library.reset();
}

} // namespace

PluginLoader::PluginLoader(Workspace* workspace)
    : workspace(workspace)
    , shippedPluginsDir(defaultShippedPluginsDir())
    , checkProgram(defaultCheckProgram())
{
}

PluginLoader::~PluginLoader()
{
    for (std::unique_ptr<PluginRef>& ref : plugins) {
        takeBack(*ref);
        ref.reset();
    }
    plugins.clear();
}

Settings* PluginLoader::getSettings() const
{
    return workspace != nullptr ? workspace->getSettings() : nullptr;
}

PluginRef* PluginLoader::loadPlugin(const QString& path, bool fromSettings)
{
    const QFileInfo file(path);
    const QString absolute = absoluteFile(path);
    const CurrentDirGuard currentDir(file);
    auto library = std::make_unique<QLibrary>(absolute);
    // Bound now, an undefined symbol refuses the library; bound at its first call, it would end the
    // program.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QString baseName = file.baseName();

    for (const std::unique_ptr<PluginRef>& ref : plugins) {
        if (ref->library != nullptr && QFileInfo(ref->library->fileName()).baseName() == baseName) {
            library.reset();
            refuse(Failure::AlreadyLoaded, path, baseName, QString(), fromSettings);
            return nullptr;
        }
    }
    // Only the named file is ever loaded: no search of other folders or other names for a path
    // that has gone.
    if (absolute.isEmpty() || !QFileInfo(absolute).isFile()) {
        library.reset();
        refuse(Failure::CannotLoad, path, baseName, tr("plugin_reason_no_file"), fromSettings);
        return nullptr;
    }
    const QString checkFailure = checkBeforeLoading(absolute);
    if (!checkFailure.isEmpty()) {
        library.reset();
        refuse(Failure::CannotLoad, path, baseName, checkFailure, fromSettings);
        return nullptr;
    }

    setLoadingMark(absolute);
    if (!library->load()) {
        const QString reason = tr("plugin_reason_not_loadable_%1").arg(library->errorString());
        discard(library);
        clearLoadingMark();
        refuse(Failure::CannotLoad, path, baseName, reason, fromSettings);
        return nullptr;
    }
    qCDebug(lcPlugins, "loaded!");

    const auto version = reinterpret_cast<VxPluginVersionFunction>(library->resolve("vxplugin_open_api_version_str"));
    const auto instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library->resolve("vxplugin_instantiate"));
    const char* versionText = version != nullptr ? version() : nullptr;
    // Equal texts compare their terminating zeros too, so "1.3.10" and "1.3" are both refused.
    if (versionText == nullptr || std::strcmp(versionText, VX_OPENAPI_VERSION) != 0) {
        const QString shown = versionText != nullptr ? QString::fromLatin1(versionText) : tr("unknown");
        discard(library);
        clearLoadingMark();
        refuse(Failure::Version, path, baseName, shown, fromSettings);
        return nullptr;
    }
    if (instantiate == nullptr) {
        discard(library);
        clearLoadingMark();
        refuse(Failure::CannotLoad, path, baseName, tr("plugin_reason_no_instantiate"), fromSettings);
        return nullptr;
    }

    EmbeddedRegistry* registry = workspace != nullptr ? workspace->getEmbeddedRegistry() : nullptr;
    const QList<QAction*> actionsBefore = pluginActions();
    const QList<int> factoriesBefore = graphFactories.keys();
    const QList<EmbeddedTask*> tasksBefore = registry != nullptr ? registry->getTasks() : QList<EmbeddedTask*>();
    VelmoraPlugin* plugin = nullptr;
    try {
        plugin = instantiate(workspace);
    } catch (...) {
        plugin = nullptr;
    }
    clearLoadingMark();
    QList<QPointer<QAction>> added;
    for (QAction* action : pluginActions()) {
        if (!actionsBefore.contains(action))
            added.append(action);
    }

    // What it registered during the call is known by comparison, without looking at its objects,
    // which after a failed set-up may be gone already.
    QList<int> addedFactories;
    for (int id : graphFactories.keys()) {
        if (!factoriesBefore.contains(id))
            addedFactories.append(id);
    }
    QList<EmbeddedTask*> addedTasks;
    if (registry != nullptr) {
        for (EmbeddedTask* task : registry->getTasks()) {
            if (!tasksBefore.contains(task) && !addedTasks.contains(task))
                addedTasks.append(task);
        }
    }

    if (plugin == nullptr) {
        for (int id : std::as_const(addedFactories)) {
            graphFactories.remove(id);
            workspace->unregisterGraphAlgorithmFactory(id);
        }
        for (EmbeddedTask* task : std::as_const(addedTasks))
            registry->removeTask(task);
        for (const QPointer<QAction>& action : std::as_const(added))
            delete action.data();
        discard(library);
        refuse(Failure::CannotLoad, path, baseName, tr("plugin_reason_set_up_failed"), fromSettings);
        return nullptr;
    }

    auto ref = std::make_unique<PluginRef>(plugin, library.release());
    ref->codeAnchor = reinterpret_cast<const void*>(instantiate);
    ref->graphFactoryIds = addedFactories;
    ref->tasks = addedTasks;
    ref->actions = added;
    plugins.push_back(std::move(ref));
    return plugins.back().get();
}

void PluginLoader::refuse(Failure failure, const QString& path, const QString& baseName, const QString& detail,
                          bool fromSettings)
{
    const QString caption = tr("plugin_loading_error");
    QString reason = detail;
    if (failure == Failure::AlreadyLoaded)
        reason = tr("plugin_already_loaded_%1").arg(baseName);
    else if (failure == Failure::Version)
        reason = tr("plugin_%1_illegal_version_%2_vx_version_%3")
                     .arg(baseName, detail, QString::fromLatin1(VX_OPENAPI_VERSION));
    // One arg() call for both, so that a path holding "%2" stays as it is.
    const QString couldNotLoad = tr("plugin_could_not_be_loaded_%1_reason_%2").arg(path, reason);
    if (fromSettings) {
        const int answer = Prompts::instance().askChoice(
            QMessageBox::Critical, nullptr, caption, couldNotLoad,
            {tr("plugin_load_ignore_once"), tr("plugin_load_never_load")}, 0);
        if (answer == 1)
            removeFromSettings(absoluteFile(path));
        return;
    }
    Prompts::instance().showMessage(QMessageBox::Critical, nullptr, caption,
                                    failure == Failure::CannotLoad ? couldNotLoad : reason);
}

QString PluginLoader::checkBeforeLoading(const QString& absolutePath)
{
    const QFileInfo file(absolutePath);
    const QString stamp = QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
    Settings* settings = getSettings();
    if (settings != nullptr && settings->getString(checkedRecordKey(absolutePath), QString()) == stamp)
        return QString();

    QProcess check;
    check.setProgram(checkProgram);
    check.setArguments({absolutePath});
    check.setWorkingDirectory(file.absolutePath());
    // What a dying library makes the helper print (a sanitizer's report among it) is no message.
    check.setStandardErrorFile(QProcess::nullDevice());
    check.start(QIODevice::ReadOnly);
    if (!check.waitForStarted()) {
        static bool warned = false;
        if (!warned)
            std::fprintf(stderr, "Velmora: %s cannot be started; plug-ins are loaded untried\n",
                         qPrintable(QDir::toNativeSeparators(checkProgram)));
        warned = true;
        return QString();
    }
    if (!check.waitForFinished(checkTimeoutSeconds * 1000)) {
        check.kill();
        check.waitForFinished();
        return tr("plugin_reason_trial_timeout_%1").arg(checkTimeoutSeconds);
    }
    QString answer = QString::fromLocal8Bit(check.readAllStandardOutput()).trimmed();
    // The box names the file already.
    const QString namedFile = absolutePath + QStringLiteral(": ");
    if (answer.startsWith(namedFile))
        answer.remove(0, namedFile.size());
    if (check.exitStatus() == QProcess::CrashExit) {
        const char* name = sigabbrev_np(check.exitCode());
        const QString signal = name != nullptr ? QStringLiteral("SIG") + QString::fromLatin1(name)
                                               : QString::number(check.exitCode());
        return tr("plugin_reason_trial_signal_%1").arg(signal);
    }
    if (check.exitCode() == 1 && !answer.isEmpty())
        return tr("plugin_reason_not_loadable_%1").arg(answer);
    if (check.exitCode() != 0 || answer != QLatin1String("ok"))
        return tr("plugin_reason_trial_status_%1").arg(check.exitCode());

    if (settings != nullptr) {
        settings->setString(checkedRecordKey(absolutePath), stamp);
        settings->flush();
    }
    return QString();
}

QString PluginLoader::checkedRecordKey(const QString& absolutePath) const
{
    return checkedKey() + settingsName(absolutePath);
}

// Written through at once: the mark is for the case in which nothing after it runs.
void PluginLoader::setLoadingMark(const QString& absolutePath)
{
    if (Settings* settings = getSettings()) {
        settings->setString(ownLoadingKey(), absolutePath);
        settings->flush();
    }
}

void PluginLoader::clearLoadingMark()
{
    if (Settings* settings = getSettings()) {
        settings->removeEntry(ownLoadingKey());
        settings->flush();
    }
}

QString PluginLoader::ownLoadingKey()
{
    return loadingKey() + QString::number(::getpid());
}

namespace {

// Whether another process of that number is running (one of another user counts too).
bool otherProcessRuns(const QString& number)
{
    bool ok = false;
    const qint64 pid = number.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void PluginLoader::loadFromSettings()
{
    Settings* settings = getSettings();
    if (settings == nullptr)
        return;
    // A mark left by a load means that the program died there: that plug-in is skipped this time, and
    // tried in the child process again next time.
    QSet<QString> diedLoading;
    for (const QString& process : settings->getEntryList(loadingKey())) {
        if (otherProcessRuns(process))
            continue;
        const QString path = settings->getString(loadingKey() + process, QString());
        settings->removeEntry(loadingKey() + process);
        settings->removeEntry(checkedRecordKey(path));
        diedLoading.insert(path);
    }
    if (!diedLoading.isEmpty())
        settings->flush();
    const QStringList shipped = registerShippedPlugins();
    const QStringList names = settings->getEntryList(listKey());
    for (const QString& name : names) {
        // A "never load" answer may have taken later registrations of the same file already.
        if (!settings->hasEntry(listKey() + name))
            continue;
        const QString path = settings->getString(listKey() + name, QString());
        if (diedLoading.contains(absoluteFile(path))) {
            refuse(Failure::CannotLoad, path, QFileInfo(path).baseName(), tr("plugin_reason_died_loading"), true);
            continue;
        }
        PluginRef* ref = loadPlugin(path, true);
        // A shipped plug-in is registered under its folder's name until it has told its own.
        if (ref != nullptr && shipped.contains(name) && settingsName(ref->plugin->getName()) != name) {
            settings->removeEntry(listKey() + name);
            addToSettings(ref->plugin->getName(), absoluteFile(path));
        }
    }
}

// A fresh install works without questions: the first workspace registers every plug-in shipped
// beside the program. It happens once, so a plug-in the user removed later stays removed.
QStringList PluginLoader::registerShippedPlugins()
{
    Settings* settings = getSettings();
    if (!settings->getEntryList(listKey()).isEmpty() || settings->getBool(shippedRegisteredKey(), false))
        return {};
    const QStringList found = findShippedPlugins(shippedPluginsDir);
    if (found.isEmpty())
        return {};
    QStringList names;
    for (const QString& path : found) {
        const QString name = QFileInfo(path).baseName();
        addToSettings(name, path);
        names.append(settingsName(name));
    }
    settings->setBool(shippedRegisteredKey(), true);
    settings->flush();
    return names;
}

// The store lists only what has been flushed, so a registration is flushed at once: otherwise a
// plug-in added and removed again in the same dialog would come back at the next start.
void PluginLoader::addToSettings(const QString& name, const QString& path)
{
    Settings* settings = getSettings();
    if (settings == nullptr)
        return;
    settings->setString(listKey() + settingsName(name), path);
    settings->flush();
}

void PluginLoader::removeFromSettings(const QString& path)
{
    Settings* settings = getSettings();
    const QString target = absoluteFile(path);
    if (settings == nullptr || target.isEmpty())
        return;
    const QStringList names = settings->getEntryList(listKey());
    for (const QString& name : names) {
        const QString key = listKey() + name;
        if (absoluteFile(settings->getString(key, QString())) == target)
            settings->removeEntry(key);
    }
    settings->removeEntry(checkedRecordKey(target));
}

void PluginLoader::unloadPlugin(PluginRef* ref)
{
    for (auto it = plugins.begin(); it != plugins.end(); ++it) {
        if (it->get() == ref) {
            takeBack(*ref);
            plugins.erase(it);
            return;
        }
    }
}

// What the plug-in registered while it set up, and whatever else is registered whose type is code of
// its library (registered later, from one of its actions), goes before the plug-in object does.
void PluginLoader::takeBack(PluginRef& ref)
{
    if (workspace != nullptr) {
        QList<int> ids;
        for (auto it = graphFactories.cbegin(); it != graphFactories.cend(); ++it) {
            if (ref.graphFactoryIds.contains(it.key()) || isObjectOfLibrary(it.value(), ref.codeAnchor))
                ids.append(it.key());
        }
        for (int id : std::as_const(ids)) {
            graphFactories.remove(id);
            workspace->unregisterGraphAlgorithmFactory(id);
        }
        if (EmbeddedRegistry* registry = workspace->getEmbeddedRegistry()) {
            const QList<EmbeddedTask*> tasks = registry->getTasks();
            QSet<EmbeddedTask*> removed;
            for (EmbeddedTask* task : tasks) {
                if (removed.contains(task))
                    continue;
                if (ref.tasks.contains(task) || isObjectOfLibrary(task, ref.codeAnchor)) {
                    removed.insert(task);
                    registry->removeTask(task);
                }
            }
        }
    }
    // Out of the menus now; deleted after the plug-in, which may delete them itself.
    for (const QPointer<QAction>& action : std::as_const(ref.actions)) {
        if (action.isNull())
            continue;
        const QList<QObject*> users = action->associatedObjects();
        for (QObject* user : users) {
            if (auto* widget = qobject_cast<QWidget*>(user))
                widget->removeAction(action);
        }
    }
}

QList<QAction*> PluginLoader::pluginActions() const
{
    QList<QAction*> actions;
    if (workspace == nullptr)
        return actions;
    if (QMenu* tools = workspace->getToolsMenu())
        actions += tools->actions();
    if (QToolBar* toolBar = workspace->getPluginsToolBar())
        actions += toolBar->actions();
    return actions;
}

void PluginLoader::graphFactoryRegistered(int id, GraphAlgorithmFactory* factory)
{
    if (id != 0)
        graphFactories.insert(id, factory);
}

void PluginLoader::graphFactoryUnregistered(int id)
{
    graphFactories.remove(id);
}

QString PluginLoader::defaultCheckProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("velmora_plugin_check"));
}

QString PluginLoader::defaultShippedPluginsDir()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    if (programDir.dirName() != QLatin1String("bin"))
        return QString();
    return QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral("../plugins")));
}

QStringList PluginLoader::findShippedPlugins(const QString& dir)
{
    QStringList found;
    if (dir.isEmpty())
        return found;
    const QDir root(dir);
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QFileInfo library(root.filePath(folder + QLatin1Char('/') + folder + QStringLiteral(".vxp")));
        if (library.isFile())
            found.append(QDir::cleanPath(library.absoluteFilePath()));
    }
    return found;
}

QString PluginLoader::settingsName(const QString& pluginName)
{
    if (pluginName.isEmpty())
        return QStringLiteral("%");
    QString name = pluginName;
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return name;
}
