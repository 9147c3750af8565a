/*
 * Drives the workspace commands of a sequence viewer through a real main window, by object name,
 * by keyboard and by direct calls, and checks menus, enablement, selection, views, dialogs and the
 * clipboard. Each test starts from a GenBank file opened in SetUp, with a fresh MainWindow and an
 * attached WorkspaceImpl. Dialogs and messages raised by commands go through the fixture's
 * WorkspacePrompts member: its dialogAction callback fills, accepts or rejects each dialog, and
 * dialogsRun, messages and choices record or answer what was shown. Features needed by selection
 * tests go into one "annotation" document that is created on first use.
 */
#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/featureedit/createfeaturesdialog.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/finddialog/finddialog.h>
#include <vx_impl/featuretable/highlightfeaturesdialog.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/logdialog.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/toolbars.h>
#include <vx_impl/widgets/gotodialog.h>
#include <vx_impl/widgets/selectregiondialog.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/graphalgorithm.h>
#include <openapi/sequence.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Graph factory with a fixed name and an empty icon whose createGraphAlgorithm returns nullptr for
// any workspace, so registering it adds a command that can never produce an algorithm; the graph
// test relies on this to see a checked command switch itself back off.
class NamedFactory : public GraphAlgorithmFactory {
public:
    explicit NamedFactory(const QString& name) : name(name) {}
    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    GraphAlgorithm* createGraphAlgorithm(Workspace*, QObject*) override { return nullptr; }

private:
    QString name;
    QIcon icon;
};

// Lists a menu's or toolbar's actions by object name, with "-" for each separator, so a test can
// check order and grouping with a single list comparison; an action without an object name appears
// as an empty string.
QStringList menuEntries(const QWidget* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Fixture owning the main window; the workspace, its actions and the annotation document are
// reached through raw pointers and are not deleted here.
class WorkspaceActionsTest : public ::testing::Test {
protected:
    void SetUp() override { open(dataPath(QStringLiteral("NC_005816.gb"))); }
    // Closes the workspace while its window still exists, then destroys the window; the null check
    // lets teardown run even if no window was made.
    void TearDown() override
    {
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    // A workspace attached to a fresh main window, as the open road leaves it.
    void open(const QString& path)
    {
        // Reopening closes the previous workspace before make_unique replaces, and so destroys,
        // the window it is attached to.
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow = std::make_unique<MainWindow>();
        // Global head actions are added before the workspace attaches, matching the File menu
        // order the first test expects, where globals.openFile comes ahead of the workspace
        // entries.
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(path), mainWindow->getGlobalActions());
        // Replaces saving with a callback that ignores the document and the flag and reports
        // success.
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        mainWindow->attachWorkspace(workspace);
        actions = workspace->getWorkspaceActions();
    }

    // Builds a feature from the given key, locations and strand, adding the locations in the given
    // order, and places it in the shared annotation document, which the first call creates and
    // later calls reuse.
    Feature* addFeature(const QString& key, std::initializer_list<std::pair<int, int>> locations, bool complement)
    {
        if (document == nullptr)
            document = workspace->createDocument(QStringLiteral("annotation"));
        Feature* feature = workspace->createFeature(key, -1, -1, complement);
        for (const auto& [start, end] : locations)
            feature->addLocation(start, end);
        document->addFeature(feature, nullptr, false);
        return feature;
    }

    // Finds a command by object name anywhere under the main window; it returns nullptr when none
    // exists, which the first test uses to show that closing the workspace removes its commands.
    QAction* command(const char* id) const { return mainWindow->findChild<QAction*>(QLatin1String(id)); }

    // Scripted answers and records for the dialogs and messages the commands raise.
    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    WorkspaceActions* actions = nullptr;
    // Stays null until addFeature first needs a document.
    Document* document = nullptr;
};

} // namespace

// Each row gives a command's object name, expected shortcut, the menu that must list it and
// whether it starts enabled with nothing selected.
TEST_F(WorkspaceActionsTest, EveryCommandHasItsIdKeyAndMenu)
{
    MainMenus* menus = mainWindow->getMenus();
    struct Row {
        const char* id;
        QKeySequence key;
        QMenu* menu;
        bool enabled;
    };
    const Row rows[] = {
        {"workspace.createNewFeature", QKeySequence(Qt::CTRL | Qt::Key_N), menus->getEditMenu(), true},
        {"workspace.selectRegion", QKeySequence(Qt::CTRL | Qt::Key_R), menus->getEditMenu(), true},
        {"workspace.goto", QKeySequence(Qt::CTRL | Qt::Key_G), menus->getEditMenu(), true},
        {"workspace.find", QKeySequence(Qt::CTRL | Qt::Key_F), menus->getEditMenu(), true},
        {"highlight_properties", QKeySequence(Qt::CTRL | Qt::Key_H), menus->getEditMenu(), true},
        {"highlight_selected_feature", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), nullptr, false},
        {"properties", QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Enter)), menus->getFileMenu(), true},
        {"workspace.focusPanView", QKeySequence(Qt::ALT | Qt::Key_1), menus->getViewMenu(), true},
        {"workspace.focusDetailedView", QKeySequence(Qt::ALT | Qt::Key_2), menus->getViewMenu(), true},
        {"workspace.focusFeatureTableView", QKeySequence(Qt::ALT | Qt::Key_3), menus->getViewMenu(), true},
        {"workspace.pluginManagement", QKeySequence(), menus->getToolsMenu(), true},
        {"workspace.loadFeatures", QKeySequence(), menus->getFileMenu(), true},
        {"workspace.keyboardMapper.Show", QKeySequence(), menus->getOptionsMenu(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QAction* action = command(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), row.key);
        EXPECT_EQ(action->isEnabled(), row.enabled);
        if (row.menu != nullptr)
            EXPECT_TRUE(row.menu->actions().contains(action));
        else
            EXPECT_TRUE(mainWindow->actions().contains(action)) << "a key without a menu needs the window";
    }
    // The properties command has a second shortcut, Alt+Return, besides the keypad Enter one
    // compared above.
    EXPECT_TRUE(command("properties")->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Return)));

    // The Edit menu is compared in full, including the two separators that group region copies,
    // feature copies and workspace commands.
    EXPECT_EQ(menuEntries(menus->getEditMenu()),
              (QStringList{"selection.copyNucls", "selection.copyTranslation", "-", "selection.copyFeatureNucls",
                           "selection.copyFeatureTranslation", "-", "workspace.createNewFeature", "workspace.find",
                           "workspace.selectRegion", "workspace.goto", "highlight_properties"}));
    const QStringList file = menuEntries(menus->getFileMenu());
    // Ensures the File menu has at least four entries, so a short menu fails here rather than in a
    // less readable list comparison.
    ASSERT_GE(file.size(), 4);
    EXPECT_EQ(file.mid(0, 4),
              (QStringList{"globals.openFile", "workspace.loadFeatures", "properties", "globals.closeFile"}));
    // The first six toolbar entries are skipped; only the workspace part after them is compared.
    EXPECT_EQ(menuEntries(mainWindow->getToolBars()->getToolBar(ToolBars::WorkspaceToolBar)).mid(6),
              (QStringList{"-", "workspace.createNewFeature", "workspace.find", "workspace.selectRegion",
                           "workspace.goto", "highlight_properties"}));
    EXPECT_EQ(menuEntries(mainWindow->getToolBars()->getToolBar(ToolBars::PluginsToolBar)), QStringList{"workspace.pluginManagement"});

    // Menu bar entries are identified by their menus' object names, which needs every entry to
    // carry a menu.
    QStringList shown;
    for (const QAction* entry : mainWindow->menuBar()->actions())
        shown.append(entry->menu()->objectName());
    EXPECT_EQ(shown, (QStringList{"menuFile", "menuEdit", "menuView", "menuGraph", "menuTools", "menuOptions", "menuHelp"}));

    // Without a workspace nothing of it is left: no command, no menu but File and Help.
    mainWindow->closeWorkspace();
    EXPECT_EQ(command("workspace.goto"), nullptr);
    EXPECT_EQ(command("workspace.keyboardMapper.Show"), nullptr);
    shown.clear();
    for (const QAction* entry : mainWindow->menuBar()->actions())
        shown.append(entry->menu()->objectName());
    EXPECT_EQ(shown, (QStringList{"menuFile", "menuHelp"}));
}

// Copy commands follow the kind of selection: region copies need a region, feature copies and the
// highlight toggle need a selected feature.
TEST_F(WorkspaceActionsTest, CopyCommandsAndTheHighlightToggleFollowTheSelection)
{
    SelectionImpl* selection = workspace->getSelectionImpl();
    QAction* toggle = actions->getHighlightToggleAction();
    const QList<QAction*> regionCopies = {command("selection.copyNucls"), command("selection.copyTranslation")};
    const QList<QAction*> featureCopies = {command("selection.copyFeatureNucls"),
                                           command("selection.copyFeatureTranslation")};
    const auto enabled = [](const QList<QAction*>& list) {
        return std::all_of(list.begin(), list.end(), [](const QAction* a) { return a->isEnabled(); });
    };
    // With nothing selected, neither copy group nor the toggle is enabled.
    EXPECT_FALSE(enabled(regionCopies) || enabled(featureCopies) || toggle->isEnabled());

    selection->setRegion(0, 12, false, true);
    EXPECT_TRUE(enabled(regionCopies));
    // A region alone does not enable the toggle, which needs a feature.
    EXPECT_FALSE(toggle->isEnabled());

    Feature* gene = addFeature(QStringLiteral("gene"), {{10, 20}}, false);
    selection->setFeature(gene, true);
    // Selecting a feature moves enablement: feature copies on, region copies off.
    EXPECT_TRUE(enabled(featureCopies));
    EXPECT_FALSE(enabled(regionCopies));
    ASSERT_TRUE(toggle->isEnabled());
    // The toggle's text names the selected feature's key; while that key is highlighted it offers
    // to switch it off.
    EXPECT_EQ(toggle->text(), QStringLiteral("selected_feature_highlight_do_off_%1").arg("gene"));
    FeatureProperties* properties = workspace->getFeatureProperties();
    // Triggering hides the "gene" key in the feature properties and flips the text to the
    // switch-on form; a second trigger shows it again.
    toggle->trigger();
    EXPECT_FALSE(properties->isVisible(QStringLiteral("gene")));
    EXPECT_EQ(toggle->text(), QStringLiteral("selected_feature_highlight_do_on_%1").arg("gene"));
    toggle->trigger();
    EXPECT_TRUE(properties->isVisible(QStringLiteral("gene")));

    // Clearing the feature disables the toggle again.
    selection->setFeature(nullptr, false);
    EXPECT_FALSE(toggle->isEnabled());

    // The copy keys reach the clipboard through the Edit menu's entries.
    selection->setRegion(0, 12, false, true);
    // Copying the region from 0 to 12 puts exactly the first 12 characters of the sequence data on
    // the clipboard.
    command("selection.copyNucls")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromLatin1(workspace->getSequence()->getData(), 12));
}

// The preset comes from the current region or, failing that, the selected feature; with neither it
// returns false.
TEST_F(WorkspaceActionsTest, SelectRegionStartsFromTheSelectionOrTheSelectedFeature)
{
    SelectionImpl* selection = workspace->getSelectionImpl();
    int from = 0, to = 0;
    bool complement = false;
    EXPECT_FALSE(actions->selectRegionPreset(from, to, complement));

    struct Case {
        std::initializer_list<std::pair<int, int>> locations;
        bool complement;
        int from, to;
    };
    // From is the smallest location start plus one and to the largest end, e.g. {9,60},{29,40}
    // gives 10 and 60; the strand is the feature's complement flag.
    const Case cases[] = {
        {{{9, 20}, {29, 40}}, true, 10, 40},
        // The last location need not reach furthest.
        {{{9, 60}, {29, 40}}, false, 10, 60},
        {{{100, 200}}, false, 101, 200},
    };
    for (const Case& c : cases) {
        Feature* feature = addFeature(QStringLiteral("CDS"), c.locations, c.complement);
        selection->setFeature(feature, true);
        ASSERT_TRUE(actions->selectRegionPreset(from, to, complement));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(complement, c.complement);
    }

    // A region wins over the feature; accepting selects what the fields hold and keeps the feature.
    selection->setRegion(99, 150, true, false);
    // Region 99..150 is offered as 100..150, with the start shown one higher; 9609 is the
    // sequence's last position. Accepting 5000..5100 then selects start 4999 and end 5100.
    prompts.dialogAction = [](QDialog& dialog) {
        auto& region = dynamic_cast<SelectRegionDialog&>(dialog);
        EXPECT_EQ(region.sbFrom->value(), 100);
        EXPECT_EQ(region.sbTo->value(), 150);
        EXPECT_TRUE(region.cbComplement->isChecked());
        EXPECT_EQ(region.getLastPosition(), 9609);
        region.sbFrom->setValue(5000);
        region.sbTo->setValue(5100);
        region.cbComplement->setChecked(false);
        region.accept();
    };
    Feature* kept = selection->getFeature();
    command("workspace.selectRegion")->trigger();
    EXPECT_EQ(prompts.dialogsRun, 1);
    EXPECT_EQ(selection->getStart(), 4999);
    EXPECT_EQ(selection->getEnd(), 5100);
    EXPECT_FALSE(selection->isComplement());
    // Choosing a region this way leaves the selected feature as it was.
    EXPECT_EQ(selection->getFeature(), kept);

    // Rejecting must change neither the region nor anything else selected.
    prompts.dialogAction = [](QDialog& dialog) { dialog.reject(); };
    command("workspace.selectRegion")->trigger();
    EXPECT_EQ(selection->getStart(), 4999) << "a cancelled dialog selects nothing";
}

TEST_F(WorkspaceActionsTest, GotoShowsTheSequenceFromTheChosenPosition)
{
    // The window is shown so the detailed view has a real size before scrolling.
    mainWindow->resize(1000, 700);
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    DetView* view = workspace->getDetailedView();
    // Position 5001 makes the view start at 5000 and position 1 at 0; the one-based field maps to
    // a zero-based start.
    for (int position : {5001, 1}) {
        prompts.dialogAction = [position](QDialog& dialog) {
            auto& go = dynamic_cast<GotoDialog&>(dialog);
            EXPECT_EQ(go.getLastPosition(), 9609);
            go.sbPosition->setValue(position);
            go.accept();
        };
        command("workspace.goto")->trigger();
        EXPECT_EQ(view->getVisibleStart(), position - 1);
    }

    // A position past the end is refused in the dialog; the view stays where it was.
    prompts.dialogAction = [](QDialog& dialog) {
        auto& go = dynamic_cast<GotoDialog&>(dialog);
        // 9610 is one past the last position, so accepting is refused and the dialog stays
        // unaccepted.
        go.sbPosition->setValue(9610);
        go.accept();
        EXPECT_NE(go.result(), QDialog::Accepted);
    };
    command("workspace.goto")->trigger();
    // The view keeps start 0 from the last accepted position 1 in the loop.
    EXPECT_EQ(view->getVisibleStart(), 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    // The message names the refused value and the allowed range, 1 to 9609.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("position_out_of_range_9610_1_9609"));
}

TEST_F(WorkspaceActionsTest, FocusCommandsGiveTheKeyboardToTheirView)
{
    mainWindow->resize(1000, 700);
    mainWindow->show();
    // Focus only lands in a window that is active, hence the wait for activation.
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    const std::pair<const char*, QWidget*> targets[] = {
        {"workspace.focusDetailedView", workspace->getDetailedView()},
        {"workspace.focusFeatureTableView", workspace->getFeatureTable()},
        {"workspace.focusPanView", workspace->getPanoramicView()},
    };
    for (const auto& [id, widget] : targets) {
        command(id)->trigger();
        // Focus may go to the view itself or to a child inside it, so both count.
        EXPECT_TRUE(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget())) << id;
    }
}

TEST_F(WorkspaceActionsTest, PropertiesCountTheUpperCaseBasesAndEscapeThePath)
{
    QTemporaryDir dir;
    // The name holds <, > and &, so the HTML properties text must escape them.
    const QString path = dir.filePath(QStringLiteral("a<b>&c.fa"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ">s\n" is 3 bytes and "ACGTNNacgt\n" 11, giving the 14-byte size checked below; the sequence
    // has 10 bases.
    file.write(">s\nACGTNNacgt\n");
    file.close();
    open(path);
    const QStringList lines = actions->propertiesLines();
    // Nine lines: file, size, modification time, length, then counts for A, C, G, T and other
    // letters.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("<b>File:</b>\t\t\t") + QFileInfo(path).absoluteFilePath().toHtmlEscaped());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("a&lt;b&gt;&amp;c.fa")));
    EXPECT_EQ(lines[1], QStringLiteral("<b>File size:</b>\t\t14 bytes"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<b>Last modified:</b>\t\t")));
    // The length line starts with a newline, which leaves a blank line after the file block.
    EXPECT_EQ(lines[3], QStringLiteral("\n<b>Sequence length:</b>\t10 bp"));
    // The FASTA reader keeps bases in upper case, so only the two N are other letters.
    EXPECT_EQ(lines[4], QStringLiteral("<b>A's count:</b>\t\t2 bp"));
    EXPECT_EQ(lines[7], QStringLiteral("<b>T's count:</b>\t\t2 bp"));
    // Other counts the two N; lowercase a and t were already counted as A and T.
    EXPECT_EQ(lines[8], QStringLiteral("<b>Other count:</b>\t\t2 bp"));

    QString shown;
    prompts.dialogAction = [&shown](QDialog& dialog) {
        auto& log = dynamic_cast<LogDialog&>(dialog);
        EXPECT_EQ(log.windowTitle(), QStringLiteral("Properties"));
        // The log dialog renders the HTML, so its plain text shows the unescaped path and no bold
        // tags.
        shown = log.log()->toPlainText();
    };
    command("properties")->trigger();
    EXPECT_TRUE(shown.contains(QStringLiteral("a<b>&c.fa"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("\nSequence length:\t10 bp"))) << qPrintable(shown);
}

TEST_F(WorkspaceActionsTest, HighlightPropertiesWarnWithoutFeaturesAndListTheKeysOtherwise)
{
    // A document with no features gives a warning message and opens no dialog.
    workspace->createDocument(QStringLiteral("empty"));
    command("highlight_properties")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("warning_caption"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("no_features_found_in_ws"));
    EXPECT_EQ(prompts.dialogsRun, 0);

    addFeature(QStringLiteral("gene"), {{1, 5}}, false);
    addFeature(QStringLiteral("CDS"), {{1, 5}}, false);
    addFeature(QStringLiteral("gene"), {{7, 9}}, true);
    // Keys from all features come back once each and sorted: gene, CDS, gene gives CDS, gene.
    EXPECT_EQ(WorkspaceActions::collectFeatureKeys(workspace, true), (QStringList{"CDS", "gene"}));
    QStringList listed;
    prompts.dialogAction = [&listed](QDialog& dialog) {
        auto& highlight = dynamic_cast<HighlightFeaturesDialog&>(dialog);
        for (int i = 0; i < highlight.listView->topLevelItemCount(); ++i)
            listed.append(highlight.listView->topLevelItem(i)->text(HighlightFeaturesDialog::NameColumn));
    };
    command("highlight_properties")->trigger();
    // The highlight dialog lists the same keys in the same order, read from the name column.
    EXPECT_EQ(listed, (QStringList{"CDS", "gene"}));
}

TEST_F(WorkspaceActionsTest, GraphCommandsGetIdsThatAreNeverReused)
{
    // The seven built-in graphs hold the first ids.
    const QList<int> builtIn = {1, 2, 3, 4, 5, 6, 7};
    // Built-in graphs hold ids 1 to 7, so registered factories start at 8.
    EXPECT_EQ(actions->getGraphIds(), builtIn);
    EXPECT_EQ(actions->getGraphAction(1)->text(), QStringLiteral("GC Content"));
    EXPECT_TRUE(actions->getGraphAction(7)->isEnabled());

    NamedFactory first(QStringLiteral("first")), second(QStringLiteral("second"));
    const int a = workspace->registerGraphAlgorithmFactory(&first);
    const int b = workspace->registerGraphAlgorithmFactory(&second);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
    QAction* graph = actions->getGraphAction(a);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->text(), QStringLiteral("first"));
    EXPECT_TRUE(mainWindow->getMenus()->getGraphMenu()->actions().contains(graph));
    EXPECT_TRUE(mainWindow->getToolBars()->getToolBar(ToolBars::GraphsToolBar)->actions().contains(graph));
    // A null factory is refused with id 0 and adds nothing.
    EXPECT_EQ(workspace->registerGraphAlgorithmFactory(nullptr), 0);

    // A factory that can make no algorithm now switches its command back off.
    graph->setChecked(true);
    EXPECT_FALSE(graph->isChecked());

    workspace->unregisterGraphAlgorithmFactory(a);
    EXPECT_EQ(actions->getGraphAction(a), nullptr);
    // Eight entries remain: seven built-in graphs plus the second factory.
    EXPECT_EQ(mainWindow->getMenus()->getGraphMenu()->actions().size(), 8);
    // Unregistering an id twice, or an id never given, changes nothing.
    workspace->unregisterGraphAlgorithmFactory(a);
    workspace->unregisterGraphAlgorithmFactory(999);
    EXPECT_EQ(actions->getGraphIds(), builtIn + QList<int>{b});
    // Registering again gets 10, after b, not the freed 8, so ids are never reused.
    EXPECT_EQ(workspace->registerGraphAlgorithmFactory(&first), b + 1);
}

TEST_F(WorkspaceActionsTest, ChoosingAnotherGeneticCodeRedrawsTheTranslationRows)
{
    mainWindow->resize(1200, 800);
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    DetView* view = workspace->getDetailedView();
    // Repainting first gives the view a frame to compare against.
    view->getDrawArea()->repaint();
    // The comparison needs the detailed view drawn at base level.
    ASSERT_TRUE(view->isBaseLevel());
    ASSERT_NE(view->getLastFrame(), nullptr);
    const QImage before = view->getLastFrame()->copy();

    // Vertebrate mitochondria read TGA as W and AGA and AGG as stops: the first bases of the plasmid
    // hold such codons in every frame.
    QAction* mitochondrial = nullptr;
    // The genetic code command is found by its visible text among the workspace's actions.
    for (QAction* action : workspace->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Vertebrate Mitochondrial"))
            mitochondrial = action;
    }
    ASSERT_NE(mitochondrial, nullptr);
    mitochondrial->trigger();
    // Both views must have been marked for at least a content redraw, not just repainted.
    EXPECT_GE(view->getRepaintState(), GSequenceView::RedrawContent) << "the view was asked to draw again";
    EXPECT_GE(workspace->getPanoramicView()->getRepaintState(), GSequenceView::RedrawContent);
    view->getDrawArea()->repaint();
    const QImage after = view->getLastFrame()->copy();
    ASSERT_EQ(before.size(), after.size());
    // Same-sized frames that differ show the translation rows changed with the code.
    EXPECT_NE(before, after);
}

TEST_F(WorkspaceActionsTest, KeysReachTheirCommandsFromTheWindow)
{
    mainWindow->resize(1000, 700);
    mainWindow->show();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    QStringList opened;
    // Each dialog a key opens is recorded by class name and rejected, so the keys can follow one
    // another.
    prompts.dialogAction = [&opened](QDialog& dialog) {
        opened.append(QString::fromLatin1(dialog.metaObject()->className()));
        dialog.reject();
    };
    QTest::keyClick(mainWindow.get(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    // Alt with keypad Enter and Alt+Return both reach the properties command, each opening a
    // LogDialog.
    QTest::keyClick(mainWindow.get(), Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(opened, (QStringList{"GotoDialog", "SelectRegionDialog", "LogDialog", "LogDialog"}));

    workspace->getSelectionImpl()->setRegion(0, 9, false, true);
    // Clearing first ensures the checked text comes from this key press.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(mainWindow.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // A 9-base region is three codons, so its translation has three characters.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 3) << "Ctrl+Shift+C copies three codons' translation";
}

TEST_F(WorkspaceActionsTest, TheFindCommandKeepsOneDialogWhoseMatchesBecomeFeatures)
{
    mainWindow->resize(1000, 700);
    mainWindow->show();
    DetView* view = workspace->getDetailedView();
    // The find dialog starts searching from the detailed view's first visible position, 300 here.
    view->setVisibleStart(300, true);
    command("workspace.find")->trigger();
    FindDialog* dialog = actions->getFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), mainWindow.get());
    EXPECT_EQ(dialog->getSearchPosition(), view->getVisibleStart());
    dialog->close();
    command("workspace.find")->trigger();
    // Closing only hides the dialog; the command shows the same instance again.
    EXPECT_EQ(actions->getFindDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());

    dialog->leFind->setText(QStringLiteral("GATC"));
    dialog->pbFindAll->click();
    // Find all runs asynchronously; the test waits up to 120000 ms for it to finish.
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isSearching(); }, 120000));
    const std::vector<FindResult> matches = dialog->resultModel->all();
    ASSERT_GT(matches.size(), 2u);

    // Choosing the last match selects it and brings it into the detailed view.
    const FindResult last = matches.back();
    // Making the last match current selects its span and scrolls the view until its start is
    // visible.
    dialog->lbResult->setCurrentIndex(dialog->resultModel->index(static_cast<int>(matches.size()) - 1));
    EXPECT_EQ(workspace->getSelection()->getStart(), last.start);
    EXPECT_EQ(workspace->getSelection()->getEnd(), last.end);
    EXPECT_LE(view->getVisibleStart(), last.start);
    EXPECT_GT(view->getVisibleStart() + view->getVisibleLength(), last.start);

    prompts.dialogAction = [](QDialog& d) {
        // The dialog is assumed to be a CreateFeaturesDialog; typing a name that does not exist
        // makes a new document.
        auto& create = static_cast<CreateFeaturesDialog&>(d);
        create.cbDocument->setEditText(QStringLiteral("Matches"));
        create.pbCreate->click();
    };
    // Answers the next choice prompt with its first option.
    prompts.choices = {0};
    dialog->pbFeatures->click();
    Document* made = workspace->getDocument(QStringLiteral("Matches"));
    ASSERT_NE(made, nullptr);
    // One misc_feature per match, each with a single location spanning exactly that match.
    ASSERT_EQ(made->getFeatures().size(), static_cast<qsizetype>(matches.size()));
    for (qsizetype i = 0; i < made->getFeatures().size(); ++i) {
        const Feature* f = made->getFeatures()[i];
        EXPECT_EQ(f->getKey(), QStringLiteral("misc_feature"));
        ASSERT_EQ(f->getLocations().size(), 1);
        EXPECT_EQ(f->getLocations()[0]->getStart(), matches[size_t(i)].start);
        EXPECT_EQ(f->getLocations()[0]->getEnd(), matches[size_t(i)].end);
    }
    // Turning the matches into features empties the result list.
    EXPECT_EQ(dialog->resultModel->size(), 0);

    // Closing the workspace during a search stops it first.
    dialog->pbFindAll->click();
    // The search is left running, so TearDown's closeWorkspace has to stop it.
    EXPECT_TRUE(dialog->isSearching());
}
