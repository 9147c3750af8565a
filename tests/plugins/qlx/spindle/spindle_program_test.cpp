// The shipped subsequence generator in the program itself: loaded by the workspace's plug-in loader
// with its task in the workspace's list, run from its Tools-menu command on a real record's coding
// sequences marked as ORFs, and its task gone with the plug-in.
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>
#include <tests/vx_impl/workspace/workspaceprompts.h>

#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/plugins/pluginref.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/embeddedtask.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// Runs the plug-in through the whole program rather than a test workspace: the real main window,
// its settings, its file opening and its plug-in loader, so the path from the saved plug-in list
// to the Tools-menu command to the written file is exercised end to end.
TEST(SpindleInTheProgram, FlanksOfMarkedOrfsReachTheFileAndTheTaskLeavesWithThePlugin)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WorkspacePrompts hostPrompts;
    RecordingPluginPrompts pluginPrompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    // The plug-in's path goes under the loader's list key and is flushed before the record is
    // opened; the checks after opening expect exactly this one plug-in and its one task.
    const QString key = PluginLoader::listKey() + QStringLiteral("Spindle");
    settings->setString(key, QStringLiteral(SPINDLE_PLUGIN_PATH));
    settings->flush();
    OpenRoad::openFile(*mainWindow, QFileInfo(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    // The loader and the task registry are reached through the concrete workspace, so the cast
    // must succeed before either is used.
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace());
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    PluginRef* spindle = workspace->getPluginLoader()->getPlugins()[0].get();
    ASSERT_EQ(workspace->getEmbeddedRegistry()->getTasks().size(), 1);
    EXPECT_EQ(workspace->getEmbeddedRegistry()->getTasks().first()->getName(), "Spindle");

    // The record's coding sequences, marked as ORFs in a document of their own.
    FeatureVector orfs;
    // Only single-location CDS features are copied, since each orf is rebuilt from one start, one
    // end and a strand; a joined coding sequence would need several locations.
    for (const Document* document : workspace->getDocuments())
        for (const Feature* feature : document->getFeatures())
            if (feature->getKey() == "CDS" && feature->getLocations().size() == 1)
                orfs.append(workspace->createFeature("orf", feature->getLocations().first()->getStart(),
                                                     feature->getLocations().first()->getEnd(),
                                                     feature->isComplement()));
    // At least three ORFs, so the file check covers several numbered records and not just one.
    ASSERT_GE(orfs.size(), 3);
    Document* marked = workspace->createDocument("ORFs");
    marked->addFeatures(orfs, marked->getRootGroup(), false);

    // The command is found by its visible text; the null check stops the test rather than
    // triggering nothing.
    QAction* command = nullptr;
    for (QAction* action : workspace->getToolsMenu()->actions())
        if (action->text() == "Spindle")
            command = action;
    ASSERT_NE(command, nullptr);
    const QString path = temp.filePath("flanks.seq");
    // The answer fills the form as a user would and presses OK, which closes the dialog only once
    // the form's check passes; the returned result tells the plug-in whether to generate.
    pluginPrompts.dialogAnswer = [&](QDialog& dialog) {
        auto* bases = dialog.findChild<QComboBox*>("sequenceBaseBox");
        bases->setCurrentIndex(bases->findText("5' ORF"));
        dialog.findChild<QSpinBox*>("sequencesMaxSpin")->setValue(150);
        dialog.findChild<QSpinBox*>("leftBorderSpin")->setValue(20);
        dialog.findChild<QSpinBox*>("rightBorderSpin")->setValue(30);
        dialog.findChild<QLineEdit*>("fileEdit")->setText(path);
        dialog.findChild<QPushButton*>("buttonOk")->click();
        return dialog.result();
    };
    command->trigger();
    // Two prompts are expected: the form's dialog first, then the message naming the file.
    ASSERT_EQ(pluginPrompts.shown.size(), 2) << "the dialog and the result";
    EXPECT_EQ(pluginPrompts.shown[1].text, QStringLiteral("Sequences saved to %1.").arg(path));

    QByteArray expected;
    const Sequence* sequence = workspace->getSequence();
    const QByteArray bases(sequence->getData(), sequence->getLength());
    // For a 5' ORF base the anchor is each ORF's end, and the window runs from 20 before it for 20
    // + 30 = 50 bases, so an end at 1000 gives bases 980 to 1029. A skipped window uses up no
    // index, so the names stay TMP0, TMP1 and so on without gaps. Expecting every ORF in list
    // order holds only while there are no more than the 150 allowed.
    int index = 0;
    for (const Feature* orf : orfs) {
        const int end = orf->getLocations().first()->getEnd();
        if (end - 20 < 0 || end + 30 > bases.size())
            continue;
        expected += QStringLiteral(">TMP%1\n").arg(index++).toLatin1() + bases.mid(end - 20, 50) + "\n";
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);

    // Unloading through the loader must also take the task out of the registry.
    workspace->getPluginLoader()->unloadPlugin(spindle);
    EXPECT_TRUE(workspace->getEmbeddedRegistry()->getTasks().isEmpty());
    mainWindow->closeWorkspace();
    // The list entry was flushed to the program's settings, so it is removed to keep it from
    // outlasting the test.
    settings->removeEntry(key);
}

} // namespace
