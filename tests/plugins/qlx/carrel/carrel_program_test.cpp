// The shipped carrel plug-in in the program itself: loaded by the workspace's plug-in loader, run from
// its Tools-menu command through the host's create-features dialog with the real engine, and its
// operon features still whole after the plug-in and its library are gone.
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>
#include <tests/vx_impl/workspace/workspaceprompts.h>

#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/plugins/pluginref.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

TEST(CarrelInTheProgram, OperonsReachTheChosenDocumentAndOutliveThePlugin)
{
    // TEMP points at an empty folder, so the plug-in's default working folder, taken from TEMP,
    // lies where the test can check that a run leaves nothing behind.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TEMP", temp.path().toLocal8Bit());

    WorkspacePrompts hostPrompts;
    RecordingPluginPrompts pluginPrompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    // The loader reads library paths from settings entries under its list key; the entry is
    // flushed so it is there when the file is opened.
    const QString key = PluginLoader::listKey() + QStringLiteral("Carrel");
    settings->setString(key, QStringLiteral(CARREL_PLUGIN_PATH));
    settings->flush();
    // Opened as the program opens a file: the plug-ins load first, then the record's features come.
    OpenRoad::openFile(*mainWindow, QFileInfo(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace());
    ASSERT_NE(workspace, nullptr);
    // TEMP goes back as it was once the plug-in is loaded; a variable that was unset stays unset
    // rather than becoming empty.
    oldTemp.isNull() ? qunsetenv("TEMP") : qputenv("TEMP", oldTemp);
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    PluginRef* carrel = workspace->getPluginLoader()->getPlugins()[0].get();
    EXPECT_EQ(carrel->plugin->getName(), "Carrel");

    QAction* command = nullptr;
    // If several actions are titled Carrel, the last one wins.
    for (QAction* action : workspace->getToolsMenu()->actions())
        if (action->text() == "Carrel")
            command = action;
    ASSERT_NE(command, nullptr);
    // Run on the host's dialog when it is shown: the name typed into the document box sends the
    // new features to a document of that name.
    hostPrompts.dialogAction = [&](QDialog& dialog) {
        auto* documents = dialog.findChild<QComboBox*>("cbDocument");
        auto* create = dialog.findChild<QPushButton*>("pbCreate");
        ASSERT_NE(documents, nullptr);
        ASSERT_NE(create, nullptr);
        documents->setEditText("Operons");
        create->click();
    };
    command->trigger();
    // Any prompt the plug-in shows fails the test, with its caption and text.
    for (const auto& shown : pluginPrompts.shown)
        ADD_FAILURE() << shown.caption.toStdString() << ": " << shown.text.toStdString();
    EXPECT_TRUE(hostPrompts.messages.isEmpty());
    Document* operons = workspace->getDocument("Operons");
    ASSERT_NE(operons, nullptr);
    // A copy of the pointer list, kept for the checks after the unload.
    const FeatureVector features = operons->getFeatures();
    ASSERT_FALSE(features.isEmpty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "the run's private folder goes with the run";

    // Unloading drops the plug-in and its library; the features copied out above must still answer
    // for their key, qualifiers and group.
    workspace->getPluginLoader()->unloadPlugin(carrel);
    ASSERT_TRUE(workspace->getPluginLoader()->getPlugins().empty());
    for (const Feature* feature : features) {
        EXPECT_EQ(feature->getKey(), "operon");
        QStringList names;
        for (const FeatureQualifier* qualifier : feature->getQualifiers())
            names << qualifier->getName();
        EXPECT_EQ(names, (QStringList{"id", "length", "num_gene"}));
        ASSERT_EQ(feature->getFeatureRefs().size(), 1);
        EXPECT_EQ(feature->getFeatureRefs().first()->getGroup()->getName(), "Carrel");
    }
    // The settings entry is removed so that later tests do not load the plug-in.
    mainWindow->closeWorkspace();
    settings->removeEntry(key);
}

} // namespace
