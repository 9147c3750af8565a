#include "../qtapplication.h"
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
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace {

QString pluginPath(const QString& name)
{
    return QStringLiteral(VX_TEST_PLUGINS_DIR "/%1/%1.vxp").arg(name);
}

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

struct FailureCase {
    const char* what;
    QString path;
    QString dialogText; // the dialog form's message; the registered form always names the path
};

// Every way a library is refused, in both forms of the box, with the list and the current folder
// left as they were and nothing of the library left in memory or registered.
TEST_F(PluginLoaderTest, RefusesEveryKindOfBadLibraryInBothForms)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("good.old.vxp"));
    ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("good")), copy));
    const QString missing = elsewhere.filePath(QStringLiteral("gone.vxp"));
    auto illegal = [](const char* base, const char* version) {
        return QStringLiteral("plugin_%1_illegal_version_%2_vx_version_%3").arg(base, version, "1.3.1");
    };
    auto couldNot = [](const QString& path) { return QStringLiteral("plugin_could_not_be_loaded_") + path; };
    const QList<FailureCase> cases = {
        {"no library", missing, couldNot(missing)},
        {"empty path", QString(), couldNot(QString())},
        {"not a library", QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb"), couldNot(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb"))},
        {"no entry point", pluginPath("noinstantiate"), couldNot(pluginPath("noinstantiate"))},
        {"version 1.3.10", pluginPath("longversion"), illegal("longversion", "1.3.10")},
        {"version 1.3", pluginPath("shortversion"), illegal("shortversion", "1.3")},
        {"no version", pluginPath("noversion"), illegal("noversion", "unknown")},
        {"null instance", pluginPath("nullinstance"), couldNot(pluginPath("nullinstance"))},
        {"constructor throws", pluginPath("throwing"), couldNot(pluginPath("throwing"))},
        {"same base name", copy, QStringLiteral("plugin_already_loaded_good")},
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
            if (!c.path.isEmpty() && c.path != copy) {
                EXPECT_FALSE(isMapped(c.path));
            }
            const QList<WorkspacePrompts::Message>& shown = fromSettings ? prompts.questions : prompts.messages;
            ASSERT_EQ(prompts.messages.size() + prompts.questions.size(), 1);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
            EXPECT_EQ(shown[0].caption, "plugin_loading_error");
            EXPECT_EQ(shown[0].text, fromSettings ? couldNot(c.path) : c.dialogText);
            if (fromSettings) {
                EXPECT_EQ(prompts.choiceButtons[0], (QStringList{"plugin_load_ignore_once", "plugin_load_never_load"}));
            }
        }
    }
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

    testing::internal::CaptureStdout();
    dialog.removeClicked();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "lib unload 1\n");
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

    testing::internal::CaptureStdout();
    loader->unloadPlugin(forgetful);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "lib unload 1\n");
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
    testing::internal::CaptureStdout();
    loader.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "lib unload 1\nlib unload 1\nlib unload 1\n");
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
    EXPECT_EQ(prompts.questions[0].text, "plugin_could_not_be_loaded_" + pluginPath(QStringLiteral("longversion")));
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

    testing::internal::CaptureStdout();
    workspace.reset();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("lib unload 1\n"), std::string::npos);
    EXPECT_EQ(mainWindow->findChild<QAction*>(QStringLiteral("good_action")), nullptr);
    EXPECT_FALSE(isMapped(pluginPath(QStringLiteral("good"))));

    settings->removeEntry(PluginLoader::listKey() + QStringLiteral("good"));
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
