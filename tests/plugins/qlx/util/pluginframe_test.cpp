// The kit's plug-in as the host meets it: loaded with QLibrary by absolute path, instantiated on a
// workspace, started from its action, and deleted through VelmoraPlugin before the library goes.
#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <openapi/velmoraplugin.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QMenu>
#include <QToolBar>

#include <cstring>

namespace {

// QLX_KIT_PLUGIN_PATH comes from outside this file; the first test pins it to
// kitplugin/kitplugin.vxp, so the library's own folder is also where the plug-in ships its engine
// and configuration.
const QString pluginPath = QStringLiteral(QLX_KIT_PLUGIN_PATH);

// Loads the kit library for the span of one test and resolves its two exported entry points by
// name. A failed load or a missing symbol only records a failure and leaves the pointer null, so
// each test asserts the pointer it needs before calling it.
struct LoadedKitPlugin {
    LoadedKitPlugin() : library(pluginPath)
    {
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        version = reinterpret_cast<VxPluginVersionFunction>(library.resolve("vxplugin_open_api_version_str"));
        instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library.resolve("vxplugin_instantiate"));
    }
    ~LoadedKitPlugin() { library.unload(); }

    QLibrary library;
    VxPluginVersionFunction version = nullptr;
    VxPluginInstantiateFunction instantiate = nullptr;
};

TEST(KitPlugin, LibraryLiesInItsFolderWithItsEngineAndData)
{
    const QFileInfo library(pluginPath);
    EXPECT_EQ(library.fileName(), "kitplugin.vxp");
    EXPECT_EQ(library.dir().dirName(), "kitplugin");
    // The engine must carry the executable permission, not merely exist, for the shipped folder to
    // count as the plug-in's home.
    EXPECT_TRUE(QFileInfo(library.dir(), "fake_engine").isExecutable());
    EXPECT_TRUE(QFileInfo(library.dir(), "kitplugin.conf").isReadable());
}

TEST(KitPlugin, ExportsTheEntryPoints)
{
    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.version, nullptr);
    ASSERT_NE(plugin.instantiate, nullptr);
    // Six bytes: the text and its terminating zero.
    EXPECT_EQ(std::memcmp(plugin.version(), "1.3.1", 6), 0);
    EXPECT_EQ(plugin.instantiate(nullptr), nullptr);
}

// Two instances on two workspaces stay independent: separate objects, separate actions, and
// deleting one takes down only its own action and factory.
TEST(KitPlugin, ActionLivesAndDiesWithThePluginObject)
{
    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    KitWorkspace first;
    KitWorkspace second;
    VelmoraPlugin* one = plugin.instantiate(&first);
    VelmoraPlugin* two = plugin.instantiate(&second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);

    EXPECT_EQ(one->getName(), "KitPlugin");
    EXPECT_EQ(one->getVersion(), "1.0");
    EXPECT_EQ(one->getDescription(), "Runs program \"KitPlugin\" and creates features from program's output");
    // The plug-in is reached through the VelmoraPlugin interface; the cast reaches its QObject
    // side, which has no parent, so the test's delete is what ends it.
    auto* object = dynamic_cast<QObject*>(one);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_TRUE(object->objectName().isEmpty());

    // Each workspace gets its own action, on the tool bar and in the Tools menu.
    ASSERT_EQ(first.toolBarActions().size(), 1);
    ASSERT_EQ(first.toolsActions().size(), 1);
    ASSERT_EQ(second.toolsActions().size(), 1);
    QAction* action = first.toolsActions().first();
    EXPECT_EQ(first.toolBarActions().first(), action);
    EXPECT_NE(second.toolsActions().first(), action);
    EXPECT_EQ(action->text(), "KitPlugin");
    EXPECT_FALSE(action->isCheckable());
    EXPECT_TRUE(action->shortcut().isEmpty());
    // value(0) gives an invalid QSize when the icon has no sizes, so an empty icon fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 16));
    // The action is a child of the plug-in object, so Qt deletes it together with the object.
    EXPECT_EQ(action->parent(), object);

    // The settings the frame's home wrote on construction.
    EXPECT_EQ(first.settings.flushed.value("plugin/KitPlugin/exec").toString(), "fake_engine");
    EXPECT_EQ(first.settings.flushed.value("plugin/KitPlugin/config").toString(), "kitplugin.conf");

    ASSERT_EQ(first.factories.size(), 1);
    EXPECT_NE(first.factories[0], nullptr);

    delete one;
    // After deletion the workspace's slot for that factory reads null, while the second workspace
    // still has its action.
    EXPECT_EQ(first.factories[0], nullptr);
    EXPECT_TRUE(first.toolsActions().isEmpty());
    EXPECT_TRUE(first.toolBarActions().isEmpty());
    EXPECT_EQ(second.toolsActions().size(), 1);
    delete two;
    EXPECT_TRUE(second.toolBarActions().isEmpty());
}

// With refuseFactories set the workspace rejects the registration; instantiation then answers null
// and leaves no action in the menu or on the tool bar.
TEST(KitPlugin, RefusedRegistrationLoadsNothing)
{
    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    KitWorkspace workspace;
    workspace.refuseFactories = true;
    EXPECT_EQ(plugin.instantiate(&workspace), nullptr);
    EXPECT_TRUE(workspace.toolsActions().isEmpty());
    EXPECT_TRUE(workspace.toolBarActions().isEmpty());
}

TEST(KitPlugin, ActionRunsTheEngineBesideThePluginWithoutAsking)
{
    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    KitWorkspace workspace(QByteArray("ACGT"), "/data/sample genome.gbk");
    VelmoraPlugin* object = plugin.instantiate(&workspace);
    ASSERT_NE(object, nullptr);
    RecordingPluginPrompts prompts;
    // The run finishes within trigger: the result prompt is already recorded when it returns.
    workspace.toolsActions().first()->trigger();
    // The shipped folder holds the engine and the configuration; the engine (no script) ends at once.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "KitPlugin");
    EXPECT_EQ(prompts.shown[0].text, "Engine exit status is 0.\nEngine output:\n");
    // Finding the shipped folder writes nothing under home_dir; only a folder the user chooses is
    // stored, as the next test shows.
    EXPECT_FALSE(workspace.settings.hasEntry("plugin/KitPlugin/home_dir"));
    delete object;
}

TEST(KitPlugin, ActionRunsTheEngineOfAChosenHome)
{
    EngineHome home;
    ASSERT_TRUE(home.installEngine("fake_engine"));
    // The fake engine's script records its working folder and arguments into args.txt, prints one
    // line to standard output and one to the error stream, then exits with status 2; both lines
    // come back merged in the result text.
    ASSERT_TRUE(home.setScript("fake_engine", "args args.txt\nprint engine ran\nerror with a warning\nexit 2\n"));
    ASSERT_TRUE(home.writeFile("kitplugin.conf", "[CRP]\nwin=21\n[ArcA]\nid=arca\n"));

    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    KitWorkspace workspace(QByteArray("ACGT"), "/data/sample genome.gbk");
    // A stored home that does not exist is tried before the shipped folder and brings up the
    // warning, answered Ok, then a directory chooser answered with the prepared home.
    workspace.settings.setString("plugin/KitPlugin/home_dir", "/nonexistent/moved/home");
    VelmoraPlugin* object = plugin.instantiate(&workspace);
    ASSERT_NE(object, nullptr);

    RecordingPluginPrompts prompts;
    prompts.buttonAnswers.enqueue(QMessageBox::Ok);
    prompts.pathAnswers.enqueue(home.path());
    workspace.toolsActions().first()->trigger();

    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[0].caption, "Can't locate KitPlugin home directory");
    EXPECT_EQ(prompts.shown[1].kind, "directory");
    EXPECT_EQ(prompts.shown[2].text, "Engine exit status is 2.\nEngine output:\nengine ran\nwith a warning\n");
    // Dropping the first line, the working folder, leaves the arguments: the workspace file's name
    // without its folder, one per configuration section (arca for the section with id=arca, CRP
    // for the one without), and an empty piece from the closing newline.
    EXPECT_EQ(home.readFile("args.txt").split('\n').mid(1),
              (QList<QByteArray>{"sample genome.gbk", "arca", "CRP", ""}));
    // The chosen home is stored as an absolute path, which is why the second trigger below needs
    // no prompt.
    EXPECT_EQ(workspace.settings.getString("plugin/KitPlugin/home_dir", QString()), QDir(home.path()).absolutePath());

    // A second run finds the stored home without asking.
    prompts.shown.clear();
    workspace.toolsActions().first()->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "KitPlugin");
    delete object;
}

TEST(KitPlugin, UnreadableConfigurationIsReported)
{
    EngineHome home;
    ASSERT_TRUE(home.installEngine("fake_engine"));
    ASSERT_TRUE(QDir(home.path()).mkdir("kitplugin.conf")); // a folder where the file should be
    LoadedKitPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    KitWorkspace workspace;
    workspace.settings.setString("plugin/KitPlugin/home_dir", home.path());
    VelmoraPlugin* object = plugin.instantiate(&workspace);
    ASSERT_NE(object, nullptr);
    RecordingPluginPrompts prompts;
    // No answers are queued, so the warning is the only prompt and the engine does not run.
    workspace.toolsActions().first()->trigger();
    // Not a home: asked for another folder, and the user gives up.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't locate KitPlugin home directory");
    delete object;
}

} // namespace
