// The kit's plug-in in the program itself: registered like any added plug-in, loaded by the
// workspace's plug-in loader, started from its Tools-menu command, where it finds its home beside
// its library and runs the engine there; closing the workspace takes it away again.
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>
#include <tests/vx_impl/sourcerecord.h>
#include <tests/vx_impl/workspace/workspaceprompts.h>

#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/plugins/pluginref.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace {

const QString pluginPath = QStringLiteral(QLX_KIT_PLUGIN_PATH);

QAction* commandNamed(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(KitPluginInTheProgram, LoadsThroughTheLoaderAndRunsItsEngineFromTheToolsMenu)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString argsFile = scratch.filePath(QStringLiteral("args.txt"));
    const QString script = scratch.filePath(QStringLiteral("engine.script"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("args " + argsFile + "\nprint engine ran\nexit 0\n").toLocal8Bit());
    }
    // The engine inherits the program's environment; this tells the installed fake engine what to do.
    qputenv("FAKE_ENGINE_SCRIPT", script.toLocal8Bit());

    WorkspacePrompts hostPrompts;
    RecordingPluginPrompts pluginPrompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    const QString key = PluginLoader::listKey() + QStringLiteral("KitPlugin");
    settings->setString(key, pluginPath);
    settings->flush();

    auto workspace = std::make_unique<WorkspaceImpl>(
        mainWindow.get(), openSourceRecord(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")),
        mainWindow->getGlobalActions());
    EXPECT_TRUE(hostPrompts.messages.isEmpty());
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    EXPECT_EQ(workspace->getPluginLoader()->getPlugins()[0]->plugin->getName(), "KitPlugin");

    QAction* command = commandNamed(workspace->getToolsMenu()->actions(), QStringLiteral("KitPlugin"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(workspace->getPluginsToolBar()->actions().contains(command));
    EXPECT_FALSE(command->icon().isNull());

    command->trigger();
    qunsetenv("FAKE_ENGINE_SCRIPT");

    // Shipped beside its library, the home was found without a question, and the engine ran there
    // with the workspace's file name and the configured sites.
    ASSERT_EQ(pluginPrompts.shown.size(), 1);
    const auto& shown = pluginPrompts.shown[0];
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.caption, "KitPlugin");
    EXPECT_EQ(shown.text, "Engine exit status is 0.\nEngine output:\nengine ran\n");
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLocal8Bit(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(pluginPath).canonicalPath());
    EXPECT_EQ(lines[1], "NC_005816.gb");
    QStringList sites = lines.mid(2);
    sites.sort();
    EXPECT_EQ(sites, (QStringList{"beta", "first"}));
    EXPECT_TRUE(settings->getString(QStringLiteral("plugin/KitPlugin/home_dir"), QString()).isEmpty());

    QToolBar* toolBar = workspace->getPluginsToolBar();
    QMenu* tools = workspace->getToolsMenu();
    workspace.reset();
    EXPECT_EQ(commandNamed(tools->actions(), QStringLiteral("KitPlugin")), nullptr);
    EXPECT_EQ(commandNamed(toolBar->actions(), QStringLiteral("KitPlugin")), nullptr);
    settings->removeEntry(key);
}

} // namespace
