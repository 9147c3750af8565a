// The shipped pennant plug-in in the program itself: loaded by the workspace's plug-in loader, its
// Tools-menu command marks the ORFs of a real plasmid into the program's documents, and the feature
// table's own context menu adds the longest ORF to the features of the new group, whose names outlive
// the plug-in's library.
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>
#include <tests/vx_impl/workspace/workspaceprompts.h>

#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/plugins/pluginref.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSpinBox>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// The table makes the rows below a row when it is expanded.
QTreeWidgetItem* findRow(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if ((*it)->text(0).contains(text))
            return *it;
        (*it)->setExpanded(true);
    }
    return nullptr;
}

TEST(PennantInTheProgram, MarksOrfsAndTheirLongestOrfThroughTheProgramsOwnMenus)
{
    WorkspacePrompts hostPrompts;
    RecordingPluginPrompts pluginPrompts;
    auto mainWindow = std::make_unique<MainWindow>();
    Settings* settings = mainWindow->getSettings();
    const QString key = PluginLoader::listKey() + QStringLiteral("Pennant");
    settings->setString(key, QStringLiteral(PENNANT_PLUGIN_PATH));
    settings->flush();
    OpenRoad::openFile(*mainWindow, QFileInfo(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace());
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(workspace->getPluginLoader()->getPlugins().size(), 1u);
    EXPECT_EQ(workspace->getPluginLoader()->getPlugins()[0]->plugin->getName(), "Pennant");

    QAction* command = nullptr;
    for (QAction* action : workspace->getToolsMenu()->actions())
        if (action->text() == "Mark ORFs")
            command = action;
    ASSERT_NE(command, nullptr);
    pluginPrompts.dialogAnswer = [](QDialog& dialog) {
        dialog.findChild<QComboBox*>("documentNameBox")->setEditText("ORF marks");
        dialog.findChild<QSpinBox*>("orfLenBox")->setValue(300);
        dialog.accept();
        return dialog.result();
    };
    command->trigger();
    for (const auto& shown : pluginPrompts.shown)
        if (shown.kind != "dialog")
            ADD_FAILURE() << shown.caption.toStdString() << ": " << shown.text.toStdString();
    Document* marks = workspace->getDocument("ORF marks");
    ASSERT_NE(marks, nullptr);
    // getorf -find 3 -minsize 300 -table 0 lists seven ORFs on the plasmid, pla's among them.
    const FeatureVector features = marks->getFeatures();
    ASSERT_EQ(features.size(), 7);
    bool pla = false;
    for (const Feature* feature : features) {
        EXPECT_EQ(feature->getKey(), "orf");
        pla = pla || (feature->getLocations().first()->getStart() == 6663 && feature->getLocations().first()->getEnd() == 7599);
    }
    EXPECT_TRUE(pla);

    FeatureTableView* table = workspace->getFeatureTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(findRow(table, "ORF marks"), nullptr);
    QTreeWidgetItem* orfsRow = findRow(table, "ORFs");
    ASSERT_NE(orfsRow, nullptr);
    table->setCurrentItem(orfsRow);
    auto* popup = table->findChild<QMenu*>("mainPopup");
    ASSERT_NE(popup, nullptr);
    emit popup->aboutToShow();
    QAction* mark = nullptr;
    for (QAction* action : popup->actions())
        if (action->objectName() == "mark_orfs_action")
            mark = action;
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "Mark ORFs");
    ASSERT_TRUE(mark->isEnabled());
    mark->trigger();
    emit popup->aboutToHide();
    for (const Feature* feature : features) {
        const FeatureQualifier* longest = feature->findQualifier("max_orf_length");
        ASSERT_NE(longest, nullptr);
        // Without the start-codon switch an ORF of the feature's own frame holds the whole feature.
        EXPECT_EQ(longest->getValue().toInt(), feature->findQualifier("orf_len")->getValue().toInt());
    }

    // The names the plug-in gave stay whole after its library is gone.
    workspace->getPluginLoader()->unloadPlugin(workspace->getPluginLoader()->getPlugins()[0].get());
    ASSERT_TRUE(workspace->getPluginLoader()->getPlugins().empty());
    for (const Feature* feature : features) {
        EXPECT_EQ(feature->getKey(), "orf");
        QStringList names;
        for (const FeatureQualifier* qualifier : feature->getQualifiers())
            names << qualifier->getName();
        EXPECT_EQ(names, (QStringList{"orf_len", "max_orf_length"}));
        EXPECT_EQ(feature->getFeatureRefs().first()->getGroup()->getName(), "ORFs");
    }
    mainWindow->closeWorkspace();
    settings->removeEntry(key);
}

} // namespace
