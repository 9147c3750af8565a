#include "../qtapplication.h"
#include "../tracecapture.h"
#include "../../openapi/testworkspace.h"
#include "../sourcerecord.h"
#include "../workspace/workspaceprompts.h"

#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/plugins/pluginmanagementdialog.h>
#include <vx_impl/plugins/pluginref.h>
#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/toolbars.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/settingsimpl.h>
#include <vx_impl/workspace/embeddedregistryimpl.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/sequence.h>
#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <dlfcn.h>
#include <elf.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QString pluginPath(const QString& name)
{
    return QStringLiteral(VX_TEST_PLUGINS_DIR "/%1/%1.vxp").arg(name);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A library of another kind that the process has loaded already: zlib.
QString systemLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&zlibVersion), &info) == 0 || info.dli_fname == nullptr)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

// Where the parts of a library that are mapped into memory end in its file; what follows (debug
// information above all) is never read by the loader, so a cut there would harm nothing.
qsizetype loadedPartEnd(const QByteArray& library)
{
    Elf64_Ehdr header{};
    if (library.size() < static_cast<qsizetype>(sizeof header))
        return 0;
    std::memcpy(&header, library.constData(), sizeof header);
    qsizetype end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        const qsizetype at = static_cast<qsizetype>(header.e_phoff) + i * static_cast<qsizetype>(sizeof segment);
        if (at + static_cast<qsizetype>(sizeof segment) > library.size())
            return 0;
        std::memcpy(&segment, library.constData() + at, sizeof segment);
        if (segment.p_type == PT_LOAD)
            end = std::max(end, static_cast<qsizetype>(segment.p_offset + segment.p_filesz));
    }
    return end;
}

// The files a new user might put into the plug-in list, each of which a loader must refuse and live.
// The truncated copies are cut inside what the loader maps, as a copy broken off in mid-transfer is.
struct BrokenFiles {
    BrokenFiles()
    {
        const QByteArray plugin = fileContent(pluginPath(QStringLiteral("good")));
        empty = writeFile(dir, QStringLiteral("empty.vxp"), QByteArray());
        text = writeFile(dir, QStringLiteral("text.vxp"),
                         QByteArray("This folder holds the consensus plug-in.\nCopy it with its data files.\n"));
        half = writeFile(dir, QStringLiteral("half.vxp"), plugin.left(loadedPartEnd(plugin) / 2));
        first4k = writeFile(dir, QStringLiteral("first4k.vxp"), plugin.left(4096));
    }

    QTemporaryDir dir;
    QString empty;
    QString text;
    QString half;
    QString first4k;
};

// Whether the process has the file mapped: a refused or unloaded library must not stay in memory.
bool isMapped(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (file.isEmpty() || !maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(file.toLocal8Bit());
}

class RecordingHelp : public HelpInterface {
public:
    void showHelp(const QString& topic) override { topics.append(topic); }
    QStringList topics;
};

// A workspace with a Tools menu, a plug-in tool bar, a real task registry and settings store, whose
// graph-factory registrations reach the loader as the program's workspace reports them.
class LoaderWorkspace : public TestWorkspace {
public:
    LoaderWorkspace() : settings(QStringLiteral("Velmora plug-in loader test")) {}

    QMenu* getToolsMenu() override { return &toolsMenu; }
    QToolBar* getPluginsToolBar() override { return &toolBar; }
    Settings* getSettings() override { return &settings; }
    EmbeddedRegistry* getEmbeddedRegistry() override { return &registry; }

    int registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory) override
    {
        const int id = ++lastId;
        registered.insert(id, factory);
        if (loader != nullptr)
            loader->graphFactoryRegistered(id, factory);
        return id;
    }
    void unregisterGraphAlgorithmFactory(int id) override
    {
        registered.remove(id);
        if (loader != nullptr)
            loader->graphFactoryUnregistered(id);
    }

    QMenu toolsMenu;
    QToolBar toolBar;
    SettingsImpl settings;
    EmbeddedRegistryImpl registry;
    QMap<int, GraphAlgorithmFactory*> registered;
    int lastId = 0;
    PluginLoader* loader = nullptr;
};

class PluginLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearRegistrations();
        workspace = std::make_unique<LoaderWorkspace>();
        loader = std::make_unique<PluginLoader>(workspace.get());
        loader->setShippedPluginsDir(QString());
        loader->setCheckProgram(QStringLiteral(VX_PLUGIN_CHECK));
        workspace->loader = loader.get();
    }
    void TearDown() override
    {
        loader.reset();
        clearRegistrations();
    }

    void clearRegistrations()
    {
        SettingsImpl store(QStringLiteral("Velmora plug-in loader test"));
        for (const QString& name : store.getEntryList(PluginLoader::listKey()))
            store.removeEntry(PluginLoader::listKey() + name);
        store.removeEntry(PluginLoader::shippedRegisteredKey());
        store.removeEntry(PluginLoader::loadDirKey());
        for (const QString& process : store.getEntryList(PluginLoader::loadingKey()))
            store.removeEntry(PluginLoader::loadingKey() + process);
        for (const QString& name : store.getEntryList(PluginLoader::checkedKey()))
            store.removeEntry(PluginLoader::checkedKey() + name);
        store.flush();
    }

    // A new loader for the same workspace, as the next workspace has.
    void newLoader()
    {
        loader.reset();
        loader = std::make_unique<PluginLoader>(workspace.get());
        loader->setShippedPluginsDir(QString());
        loader->setCheckProgram(QStringLiteral(VX_PLUGIN_CHECK));
        workspace->loader = loader.get();
    }

    QStringList registeredNames() { return workspace->settings.getEntryList(PluginLoader::listKey()); }
    QString registeredPath(const QString& name)
    {
        return workspace->settings.getString(PluginLoader::listKey() + name, QString());
    }

    WorkspacePrompts prompts;
    std::unique_ptr<LoaderWorkspace> workspace;
    std::unique_ptr<PluginLoader> loader;
};

QString couldNot(const QString& path, const QString& reason)
{
    return QStringLiteral("plugin_could_not_be_loaded_%1_reason_%2").arg(path, reason);
}

QString illegal(const char* base, const char* version)
{
    return QStringLiteral("plugin_%1_illegal_version_%2_vx_version_%3").arg(base, version, "1.3.1");
}

struct FailureCase {
    const char* what;
    QString path;
    // The reason the box gives; with begins, the reason only begins so.
    QString reason;
    bool begins;
    // The dialog form's message when it is not the registered form's.
    QString dialogText;
};

// Every way a library is refused, in both forms of the box, each naming its reason, with the process
// alive, the list and the current folder left as they were and nothing of the library left in memory
// or registered.
TEST_F(PluginLoaderTest, RefusesEveryKindOfBadLibraryInBothForms)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("good.old.vxp"));
    ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("good")), copy));
    const QString missing = elsewhere.filePath(QStringLiteral("gone.vxp"));
    const BrokenFiles broken;
    const QString system = systemLibraryPath();
    ASSERT_FALSE(system.isEmpty());
    const QString systemBase = QFileInfo(system).baseName();
    // The sanitizer build's helper reports the fault of a truncated file by its exit status, the plain
    // build's by its signal.
    const QString trialEnded = QStringLiteral("plugin_reason_trial_");
    const QString notLoadable = QStringLiteral("plugin_reason_not_loadable_");
    const QList<FailureCase> cases = {
        {"no library", missing, "plugin_reason_no_file", false, {}},
        {"empty path", QString(), "plugin_reason_no_file", false, {}},
        {"folder", elsewhere.path(), "plugin_reason_no_file", false, {}},
        {"empty file", broken.empty, notLoadable + "file too short", false, {}},
        {"text file", broken.text, notLoadable + "invalid ELF header", false, {}},
        {"genome file", QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb"), notLoadable + "invalid ELF header", false, {}},
        {"plug-in cut to half", broken.half, trialEnded, true, {}},
        {"plug-in cut to 4 KB", broken.first4k, trialEnded, true, {}},
        {"undefined symbol", pluginPath("unresolved"), notLoadable + "undefined symbol: vxplugin_test_undefined_function", false, {}},
        {"library of another kind", system, illegal(qPrintable(systemBase), "unknown"), false, illegal(qPrintable(systemBase), "unknown")},
        {"no entry point", pluginPath("noinstantiate"), "plugin_reason_no_instantiate", false, {}},
        {"version 1.3.10", pluginPath("longversion"), illegal("longversion", "1.3.10"), false, illegal("longversion", "1.3.10")},
        {"version 1.3", pluginPath("shortversion"), illegal("shortversion", "1.3"), false, illegal("shortversion", "1.3")},
        {"no version", pluginPath("noversion"), illegal("noversion", "unknown"), false, illegal("noversion", "unknown")},
        {"null instance", pluginPath("nullinstance"), "plugin_reason_set_up_failed", false, {}},
        {"constructor throws", pluginPath("throwing"), "plugin_reason_set_up_failed", false, {}},
        {"same base name", copy, "plugin_already_loaded_good", false, "plugin_already_loaded_good"},
    };
    ASSERT_NE(loader->loadPlugin(pluginPath("good"), false), nullptr);
    const QString workingDir = QDir::currentPath();

    for (const bool fromSettings : {false, true}) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromSettings ? " (registered)" : " (dialog)"));
            prompts.messages.clear();
            prompts.questions.clear();
            prompts.choiceButtons.clear();
            const int registrations = workspace->registered.size();

            EXPECT_EQ(loader->loadPlugin(c.path, fromSettings), nullptr);

            EXPECT_EQ(loader->getPlugins().size(), 1u);
            EXPECT_EQ(QDir::currentPath(), workingDir);
            EXPECT_EQ(workspace->registered.size(), registrations);
            EXPECT_EQ(workspace->registry.getTasks().size(), 1) << "only the good plug-in's task";
            EXPECT_EQ(workspace->toolsMenu.actions().size(), 1);
            EXPECT_EQ(workspace->toolBar.actions().size(), 1);
            EXPECT_TRUE(workspace->settings.getEntryList(PluginLoader::loadingKey()).isEmpty());
            if (!c.path.isEmpty() && c.path != copy && c.path != system) {
                EXPECT_FALSE(isMapped(c.path));
            }
            const QList<WorkspacePrompts::Message>& shown = fromSettings ? prompts.questions : prompts.messages;
            ASSERT_EQ(prompts.messages.size() + prompts.questions.size(), 1);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
            EXPECT_EQ(shown[0].caption, "plugin_loading_error");
            const QString expected = fromSettings || c.dialogText.isEmpty() ? couldNot(c.path, c.reason) : c.dialogText;
            if (!c.begins) {
                EXPECT_EQ(shown[0].text, expected);
            } else {
                EXPECT_TRUE(shown[0].text.startsWith(expected)) << qPrintable(shown[0].text);
            }
            if (fromSettings) {
                EXPECT_EQ(prompts.choiceButtons[0], (QStringList{"plugin_load_ignore_once", "plugin_load_never_load"}));
            }
        }
    }
}

// Without the helper a library is loaded untried, and all its symbols are still bound as it loads: an
// undefined one refuses it instead of ending the program when the plug-in first calls it.
TEST_F(PluginLoaderTest, BindsEverySymbolWhenItLoadsEvenUntried)
{
    QTemporaryDir dir;
    loader->setCheckProgram(dir.filePath(QStringLiteral("no_such_helper")));
    EXPECT_EQ(loader->loadPlugin(pluginPath(QStringLiteral("unresolved")), false), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        couldNot(pluginPath(QStringLiteral("unresolved")), QStringLiteral("plugin_reason_not_loadable_"))));
    EXPECT_TRUE(prompts.messages[0].text.contains("vxplugin_test_undefined_function")) << qPrintable(prompts.messages[0].text);
    EXPECT_FALSE(isMapped(pluginPath(QStringLiteral("unresolved"))));

    TraceCapture trace;
    EXPECT_NE(loader->loadPlugin(pluginPath(QStringLiteral("good")), false), nullptr);
    EXPECT_EQ(trace.take(), "loaded!\n");
    EXPECT_TRUE(workspace->settings.getEntryList(PluginLoader::checkedKey()).isEmpty()) << "untried, so not remembered";
}

// A user at a terminal sees no trace of loading and unloading; whoever asks for the category does.
TEST_F(PluginLoaderTest, LoadingAndUnloadingTraceOnlyWhenAskedFor)
{
    for (const bool asked : {false, true}) {
        TraceCapture trace(asked);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        PluginRef* good = loader->loadPlugin(pluginPath(QStringLiteral("good")), false);
        ASSERT_NE(good, nullptr);
        loader->unloadPlugin(good);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(trace.text(), asked ? "loaded!\nlib unload 1\n" : "") << "asked " << asked;
    }
}

// A file that passed the trial is loaded without another one until its size or time changes.
TEST_F(PluginLoaderTest, TriesAFileOnceUntilItChanges)
{
    QTemporaryDir dir;
    const QString plugin = dir.filePath(QStringLiteral("good.vxp"));
    ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("good")), plugin));
    ASSERT_NE(loader->loadPlugin(plugin, false), nullptr);
    EXPECT_EQ(workspace->settings.getEntryList(PluginLoader::checkedKey()).size(), 1);
    loader->unloadPlugin(loader->getPlugins()[0].get());

    // A helper that fails everything shows whether a trial took place.
    loader->setCheckProgram(QStringLiteral("/bin/false"));
    ASSERT_NE(loader->loadPlugin(plugin, false), nullptr);
    loader->unloadPlugin(loader->getPlugins()[0].get());
    EXPECT_TRUE(prompts.messages.isEmpty());

    QFile file(plugin);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(loader->loadPlugin(plugin, false), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, couldNot(plugin, QStringLiteral("plugin_reason_trial_status_1")));

    // Unregistering the file forgets that it passed.
    loader->setCheckProgram(QStringLiteral(VX_PLUGIN_CHECK));
    ASSERT_NE(loader->loadPlugin(plugin, false), nullptr);
    EXPECT_EQ(workspace->settings.getEntryList(PluginLoader::checkedKey()).size(), 1);
    loader->removeFromSettings(plugin);
    EXPECT_TRUE(workspace->settings.getEntryList(PluginLoader::checkedKey()).isEmpty());
}

// A library that never finishes loading is refused once the trial's time is up; the helper is stopped.
TEST_F(PluginLoaderTest, RefusesALibraryWhoseTrialDoesNotEnd)
{
    loader->setCheckTimeout(1);
    EXPECT_EQ(loader->loadPlugin(pluginPath(QStringLiteral("hanging")), true), nullptr);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, couldNot(pluginPath(QStringLiteral("hanging")), "plugin_reason_trial_timeout_1"));
    EXPECT_FALSE(isMapped(pluginPath(QStringLiteral("hanging"))));
}

// The mark names the library while it loads and sets up, and is gone after. A mark found at the start
// means the program died there: that plug-in is skipped once, with its reason, and tried again after.
TEST_F(PluginLoaderTest, SkipsOnceAPluginTheProgramDiedLoading)
{
    const QString good = pluginPath(QStringLiteral("good"));
    ASSERT_NE(loader->loadPlugin(good, false), nullptr);
    EXPECT_EQ(workspace->property("good_setup_mark").toString(), good);
    EXPECT_TRUE(workspace->settings.getEntryList(PluginLoader::loadingKey()).isEmpty());
    EXPECT_EQ(workspace->settings.getEntryList(PluginLoader::checkedKey()).size(), 1);

    newLoader();
    loader->addToSettings(QStringLiteral("good"), good);
    loader->addToSettings(QStringLiteral("other"), pluginPath(QStringLiteral("other")));
    // A process number no process has: the copy that set the mark is gone.
    workspace->settings.setString(PluginLoader::loadingKey() + QStringLiteral("999999999"), good);
    workspace->settings.flush();
    prompts.choices = {0};
    loader->loadFromSettings();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, couldNot(good, QStringLiteral("plugin_reason_died_loading")));
    ASSERT_EQ(loader->getPlugins().size(), 1u);
    EXPECT_EQ(loader->getPlugins()[0]->plugin->getName(), "other");
    EXPECT_TRUE(workspace->settings.getEntryList(PluginLoader::loadingKey()).isEmpty());
    EXPECT_EQ(registeredNames(), (QStringList{"good", "other"})) << "ignored once";
    EXPECT_FALSE(workspace->settings.hasEntry(PluginLoader::checkedKey() + PluginLoader::settingsName(good)))
        << "to be tried again";

    newLoader();
    prompts.questions.clear();
    loader->loadFromSettings();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(loader->getPlugins().size(), 2u);

    // A mark of another copy of the program that is loading right now is no crash: left alone.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    newLoader();
    const QString othersMark = PluginLoader::loadingKey() + QString::number(other.processId());
    workspace->settings.setString(othersMark, good);
    loader->loadFromSettings();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(loader->getPlugins().size(), 2u);
    EXPECT_EQ(workspace->settings.getString(othersMark, QString()), good);
    other.kill();
    other.waitForFinished();
}

TEST_F(PluginLoaderTest, NeverLoadDropsEveryRegistrationOfTheFileAndIgnoreOnceKeepsThem)
{
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("gone.vxp"));
    loader->addToSettings(QStringLiteral("gone"), gone);
    loader->addToSettings(QStringLiteral("gone again"), dir.filePath(QStringLiteral("./sub/../gone.vxp")));
    loader->addToSettings(QStringLiteral("good"), pluginPath(QStringLiteral("good")));

    prompts.choices = {0, 0};
    loader->loadFromSettings();
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(registeredNames(), (QStringList{"gone", "gone again", "good"}));
    ASSERT_EQ(loader->getPlugins().size(), 1u);
    EXPECT_EQ(loader->getPlugins()[0]->plugin->getName(), "good");

    // The next workspace: never load drops both registrations of the missing file at the first
    // question, and the second is not asked about.
    loader.reset();
    loader = std::make_unique<PluginLoader>(workspace.get());
    workspace->loader = loader.get();
    prompts.questions.clear();
    prompts.choices = {1};
    loader->loadFromSettings();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(registeredNames(), QStringList{"good"});
    EXPECT_EQ(loader->getPlugins().size(), 1u);
}

// Load, list, information, removal and a second add, as the dialog does them.
TEST_F(PluginLoaderTest, DialogAddsInformsRemovesAndRegisters)
{
    RecordingHelp help;
    PluginManagementDialog dialog(loader.get(), &help, nullptr);
    EXPECT_EQ(dialog.getNamesBox()->count(), 0);
    EXPECT_FALSE(dialog.getRemoveButton()->isEnabled());
    EXPECT_FALSE(dialog.getInfoButton()->isEnabled());

    // A failed add still remembers the file for the next chooser.
    prompts.chosenFiles = {pluginPath(QStringLiteral("noversion"))};
    dialog.addClicked();
    EXPECT_EQ(workspace->settings.getString(PluginLoader::loadDirKey(), QString()), pluginPath("noversion"));
    EXPECT_EQ(dialog.getNamesBox()->count(), 0);
    EXPECT_TRUE(registeredNames().isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);

    const QString good = pluginPath(QStringLiteral("good"));
    prompts.chosenFiles = {good};
    dialog.addClicked();
    EXPECT_EQ(prompts.fileDialogStartPaths.last(), pluginPath("noversion"));
    ASSERT_EQ(dialog.getNamesBox()->count(), 1);
    EXPECT_EQ(dialog.getNamesBox()->currentRow(), 0);
    EXPECT_EQ(dialog.getNamesBox()->item(0)->text(), "good");
    EXPECT_TRUE(dialog.getRemoveButton()->isEnabled());
    EXPECT_TRUE(dialog.getInfoButton()->isEnabled());
    EXPECT_EQ(registeredNames(), QStringList{"good"});
    EXPECT_EQ(registeredPath(QStringLiteral("good")), good);
    EXPECT_EQ(workspace->property("good_setup_dir").toString(), QFileInfo(good).absolutePath());

    dialog.infoClicked();
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages.last().caption, "plugin_info_caption");
    EXPECT_EQ(prompts.messages.last().text,
              "<b>plugin_name </b>good<br><b>plugin_version </b>2.0 &lt;beta&gt;<br>"
              "<b>plugin_desc </b>Registers a flat graph, a task &amp; an action<br>");
    EXPECT_EQ(prompts.messageButtons.last(), "plugin_info_button_ok");

    dialog.sl_help();
    EXPECT_EQ(help.topics, QStringList{"PluginManagementDialog"});

    TraceCapture trace;
    dialog.removeClicked();
    EXPECT_EQ(trace.take(), "lib unload 1\n");
    EXPECT_EQ(dialog.getNamesBox()->count(), 0);
    EXPECT_FALSE(dialog.getRemoveButton()->isEnabled());
    EXPECT_TRUE(loader->getPlugins().empty());
    EXPECT_TRUE(registeredNames().isEmpty());
    EXPECT_FALSE(isMapped(good));
    EXPECT_TRUE(workspace->toolsMenu.actions().isEmpty());
    EXPECT_TRUE(workspace->registry.getTasks().isEmpty());
    EXPECT_TRUE(workspace->registered.isEmpty());

    // Removed and added again in the same run: registered again.
    prompts.chosenFiles = {good};
    dialog.addClicked();
    EXPECT_EQ(registeredNames(), QStringList{"good"});
    dialog.getNamesBox()->clearSelection();
    dialog.removeClicked();
    dialog.infoClicked();
    EXPECT_EQ(dialog.getNamesBox()->count(), 1) << "nothing happens without a selected row";
    EXPECT_EQ(prompts.messages.size(), 2);

    // A new dialog lists what is loaded.
    PluginManagementDialog again(loader.get(), &help, nullptr);
    ASSERT_EQ(again.getNamesBox()->count(), 1);
    EXPECT_EQ(again.getNamesBox()->item(0)->text(), "good");
    // Keyboard focus makes the first row current without selecting it; the enabled commands must then
    // act on that row, not do nothing.
    QListWidget* names = again.getNamesBox();
    names->selectionModel()->setCurrentIndex(names->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(again.getInfoButton()->isEnabled());
    again.infoClicked();
    EXPECT_EQ(prompts.messages.size(), 3);
}

// What a plug-in forgets to take back is taken back by the host before its library goes: no task,
// factory or action made by the plug-in's code outlives it (ASan catches any that did).
TEST_F(PluginLoaderTest, TakesBackWhatAPluginLeftRegistered)
{
    PluginRef* forgetful = loader->loadPlugin(pluginPath(QStringLiteral("forgetful")), false);
    ASSERT_NE(forgetful, nullptr);
    ASSERT_EQ(workspace->registered.size(), 1);
    ASSERT_EQ(workspace->registry.getTasks().size(), 1);
    ASSERT_EQ(workspace->toolsMenu.actions().size(), 1);
    const QPointer<QAction> action = workspace->toolsMenu.actions().constFirst();
    action->trigger();
    EXPECT_EQ(workspace->property("forgetful_ran").toInt(), 1);
    ASSERT_EQ(workspace->registry.getTasks().size(), 2);

    TraceCapture trace;
    loader->unloadPlugin(forgetful);
    EXPECT_EQ(trace.take(), "lib unload 1\n");
    EXPECT_TRUE(workspace->registered.isEmpty());
    EXPECT_TRUE(workspace->registry.getTasks().isEmpty());
    EXPECT_TRUE(workspace->toolsMenu.actions().isEmpty());
    EXPECT_TRUE(workspace->toolBar.actions().isEmpty());
    EXPECT_TRUE(action.isNull());
    EXPECT_FALSE(isMapped(pluginPath(QStringLiteral("forgetful"))));
    EXPECT_EQ(workspace->property("destroyed").toStringList(), QStringList{"forgetful"});
}

TEST_F(PluginLoaderTest, ClosingDestroysPluginsInLoadOrder)
{
    for (const char* name : {"other", "good", "forgetful"})
        ASSERT_NE(loader->loadPlugin(pluginPath(QString::fromLatin1(name)), false), nullptr);
    EXPECT_EQ(workspace->toolsMenu.actions().size(), 3);
    TraceCapture trace;
    loader.reset();
    EXPECT_EQ(trace.take(), "lib unload 1\nlib unload 1\nlib unload 1\n");
    EXPECT_EQ(workspace->property("destroyed").toStringList(), (QStringList{"other", "good", "forgetful"}));
    EXPECT_TRUE(workspace->registered.isEmpty());
    EXPECT_TRUE(workspace->registry.getTasks().isEmpty());
    EXPECT_TRUE(workspace->toolsMenu.actions().isEmpty());
}

// A fresh install registers the plug-ins shipped beside the program, under their own names; once the
// user has removed them they stay removed.
TEST_F(PluginLoaderTest, FirstStartRegistersShippedPluginsOnce)
{
    EXPECT_TRUE(PluginLoader::defaultShippedPluginsDir().isEmpty()) << "a test program is no install";
    QTemporaryDir shipped;
    for (const auto& [folder, source] : {std::pair{"alpha", "good"}, std::pair{"beta", "other"}}) {
        QDir(shipped.path()).mkpath(QString::fromLatin1(folder));
        ASSERT_TRUE(QFile::copy(pluginPath(QString::fromLatin1(source)),
                                shipped.filePath(QStringLiteral("%1/%1.vxp").arg(folder))));
    }
    QDir(shipped.path()).mkpath(QStringLiteral("empty"));
    QFile(shipped.filePath(QStringLiteral("stray.vxp"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(PluginLoader::findShippedPlugins(shipped.path()),
              (QStringList{shipped.filePath("alpha/alpha.vxp"), shipped.filePath("beta/beta.vxp")}));

    loader->setShippedPluginsDir(shipped.path());
    loader->loadFromSettings();
    ASSERT_EQ(loader->getPlugins().size(), 2u);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(registeredNames(), (QStringList{"good", "other"}));
    EXPECT_EQ(registeredPath(QStringLiteral("good")), shipped.filePath("alpha/alpha.vxp"));

    loader->unloadPlugin(loader->getPlugins()[0].get());
    loader->removeFromSettings(shipped.filePath(QStringLiteral("alpha/alpha.vxp")));
    loader->unloadPlugin(loader->getPlugins()[0].get());
    loader->removeFromSettings(shipped.filePath(QStringLiteral("beta/beta.vxp")));
    EXPECT_TRUE(registeredNames().isEmpty());

    loader = std::make_unique<PluginLoader>(workspace.get());
    workspace->loader = loader.get();
    loader->setShippedPluginsDir(shipped.path());
    loader->loadFromSettings();
    EXPECT_TRUE(loader->getPlugins().empty());
    EXPECT_TRUE(registeredNames().isEmpty());
}

// A plug-in name is one settings key component: a slash or backslash in it must not make a
// subgroup that the registered list never shows.
TEST_F(PluginLoaderTest, NamesWithSlashesStayListedAndRemovable)
{
    const QString good = pluginPath(QStringLiteral("good"));
    const QList<std::pair<QString, QString>> names = {
        {"a/b", "a%2Fb"}, {"a\\b", "a%5Cb"}, {"100%", "100%25"}, {"", "%"}, {"plain name", "plain name"}};
    for (const auto& [name, stored] : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(PluginLoader::settingsName(name), stored);
        loader->addToSettings(name, good);
        EXPECT_EQ(registeredNames(), QStringList{stored});
        EXPECT_EQ(registeredPath(stored), good);
        loader->removeFromSettings(good);
        EXPECT_TRUE(registeredNames().isEmpty());
    }
}

// The program's own workspace: registered plug-ins set up as its last construction step, before any
// document, run their actions, and are unloaded when it closes, after its documents.
TEST(PluginsInTheWorkspace, LoadLastRunTheirActionAndUnloadAtClose)
{
    WorkspacePrompts prompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    settings->setString(PluginLoader::listKey() + QStringLiteral("good"), pluginPath(QStringLiteral("good")));
    settings->setString(PluginLoader::listKey() + QStringLiteral("longversion"), pluginPath(QStringLiteral("longversion")));
    settings->flush();
    prompts.choices = {1};

    auto workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")),
                                                     mainWindow->getGlobalActions());
    // The refused one is asked about and, never to be loaded again, unregistered; the rest loads.
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, couldNot(pluginPath(QStringLiteral("longversion")), illegal("longversion", "1.3.10")));
    EXPECT_EQ(settings->getEntryList(PluginLoader::listKey()), QStringList{"good"});
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    EXPECT_EQ(workspace->property("good_setup_documents").toInt(), 0);
    EXPECT_EQ(workspace->getEmbeddedRegistry()->getTasks().size(), 1);
    QMenu* tools = workspace->getToolsMenu();
    auto* action = mainWindow->findChild<QAction*>(QStringLiteral("good_action"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(tools->actions().contains(action));
    action->trigger();
    EXPECT_EQ(workspace->property("good_ran").toInt(), 1);

    // A plug-in that forgets its registrations loses its graph command and task to the host.
    QMenu* graphMenu = mainWindow->getMenus()->getGraphMenu();
    const qsizetype graphCommands = graphMenu->actions().size();
    const qsizetype tasks = workspace->getEmbeddedRegistry()->getTasks().size();
    PluginRef* forgetful = workspace->getPluginLoader()->loadPlugin(pluginPath(QStringLiteral("forgetful")), false);
    ASSERT_NE(forgetful, nullptr);
    EXPECT_EQ(graphMenu->actions().size(), graphCommands + 1);
    EXPECT_EQ(workspace->getEmbeddedRegistry()->getTasks().size(), tasks + 1);
    workspace->getPluginLoader()->unloadPlugin(forgetful);
    EXPECT_EQ(graphMenu->actions().size(), graphCommands);
    EXPECT_EQ(workspace->getEmbeddedRegistry()->getTasks().size(), tasks);
    EXPECT_EQ(mainWindow->findChild<QAction*>(QStringLiteral("forgetful_action")), nullptr);

    TraceCapture trace;
    workspace.reset();
    EXPECT_NE(trace.take().find("lib unload 1\n"), std::string::npos);
    EXPECT_EQ(mainWindow->findChild<QAction*>(QStringLiteral("good_action")), nullptr);
    EXPECT_FALSE(isMapped(pluginPath(QStringLiteral("good"))));

    settings->removeEntry(PluginLoader::listKey() + QStringLiteral("good"));
}

// The program's own workspace, with the helper beside the program as installed: a genome opens with
// every kind of broken library registered, each refused with its reason, and the good plug-in loads.
TEST(PluginsInTheWorkspace, OpensAGenomeWithBrokenPluginsRegistered)
{
    ASSERT_TRUE(QFileInfo(PluginLoader::defaultCheckProgram()).isExecutable());
    WorkspacePrompts prompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    const BrokenFiles broken;
    const QList<std::pair<QString, QString>> registered = {
        {"empty", broken.empty}, {"text", broken.text}, {"half", broken.half}, {"first4k", broken.first4k},
        {"system", systemLibraryPath()}, {"unresolved", pluginPath(QStringLiteral("unresolved"))},
        {"good", pluginPath(QStringLiteral("good"))}};
    for (const auto& [name, path] : registered)
        settings->setString(PluginLoader::listKey() + name, path);
    settings->flush();

    OpenRoad::openFile(*mainWindow, QFileInfo(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace());
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(prompts.questions.size(), 6);
    for (const WorkspacePrompts::Message& question : std::as_const(prompts.questions))
        EXPECT_TRUE(question.text.contains("_reason_plugin")) << qPrintable(question.text);
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    EXPECT_EQ(workspace->getPluginLoader()->getPlugins()[0]->plugin->getName(), "good");
    EXPECT_TRUE(settings->getEntryList(PluginLoader::loadingKey()).isEmpty());
    EXPECT_EQ(settings->getEntryList(PluginLoader::listKey()).size(), registered.size()) << "ignored once";
    EXPECT_FALSE(workspace->getDocuments().isEmpty());
    ASSERT_NE(workspace->getSequence(), nullptr);
    EXPECT_EQ(workspace->getSequence()->getLength(), 9609);
    mainWindow->closeWorkspace();

    for (const auto& [name, path] : registered)
        settings->removeEntry(PluginLoader::listKey() + name);
    for (const QString& name : settings->getEntryList(PluginLoader::checkedKey()))
        settings->removeEntry(PluginLoader::checkedKey() + name);
    settings->flush();
}

// The Tools menu's command runs the dialog over the workspace's own loader: the built test plug-in is
// added, its graph command appears, the registration reaches the store when the dialog closes, and
// removing it takes the graph command away with the library.
TEST(PluginsInTheWorkspace, ManagementCommandAddsAndRemovesTheBuiltTestPlugin)
{
    WorkspacePrompts prompts;
    auto mainWindow = std::make_unique<MainWindow>();
    auto workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")),
                                                     mainWindow->getGlobalActions());
    auto* command = mainWindow->findChild<QAction*>(QStringLiteral("workspace.pluginManagement"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    QMenu* graphMenu = mainWindow->getMenus()->getGraphMenu();
    QToolBar* graphBar = mainWindow->getToolBars()->getToolBar(ToolBars::GraphsToolBar);
    const qsizetype graphCommands = graphMenu->actions().size();
    const qsizetype graphButtons = graphBar->actions().size();
    auto storedNames = [] {
        return SettingsImpl(QString::fromLatin1(MainWindow::productName)).getEntryList(PluginLoader::listKey());
    };

    const QString testPlugin = QStringLiteral(VX_OPENAPI_TEST_PLUGIN);
    prompts.chosenFiles = {testPlugin};
    prompts.dialogAction = [](QDialog& shown) {
        auto& dialog = dynamic_cast<PluginManagementDialog&>(shown);
        dialog.addClicked();
        EXPECT_EQ(dialog.getNamesBox()->count(), 1);
        dialog.accept();
    };
    command->trigger();
    EXPECT_EQ(prompts.dialogsRun, 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    EXPECT_EQ(workspace->getPluginLoader()->getPlugins()[0]->plugin->getName(), "testplugin");
    ASSERT_EQ(graphMenu->actions().size(), graphCommands + 1);
    EXPECT_EQ(graphMenu->actions().last()->text(), "Flat graph");
    EXPECT_EQ(graphBar->actions().size(), graphButtons + 1);
    EXPECT_EQ(storedNames(), QStringList{"testplugin"});

    prompts.dialogAction = [](QDialog& shown) {
        auto& dialog = dynamic_cast<PluginManagementDialog&>(shown);
        ASSERT_EQ(dialog.getNamesBox()->count(), 1);
        dialog.getNamesBox()->setCurrentRow(0);
        dialog.getNamesBox()->item(0)->setSelected(true);
        dialog.removeClicked();
        dialog.accept();
    };
    command->trigger();
    EXPECT_TRUE(workspace->getPluginLoader()->getPlugins().empty());
    EXPECT_EQ(graphMenu->actions().size(), graphCommands);
    EXPECT_EQ(graphBar->actions().size(), graphButtons);
    EXPECT_TRUE(storedNames().isEmpty());
    EXPECT_FALSE(isMapped(testPlugin));
}

} // namespace
