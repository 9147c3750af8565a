/*
 * Exercises FeatureTableView's commands in a shown, active main window built over the NC_005816.gb
 * sample. WorkspacePrompts answers every question, message, file choice and dialog. The fixture
 * builds a small document and, where needed, a read-only copy whose own pointers are not kept. Its
 * helpers locate rows by feature reference or group, trigger actions by object name, drive the
 * in-place editor with keystrokes and flatten the item menu into text. Each test then checks
 * enabled states, the prompts asked and the model changes. It also checks how the table rows, the
 * workspace selection and the panoramic view follow those changes.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "../workspace/workspaceprompts.h"

#include <vx_impl/featureedit/editqualifiersdialog.h>
#include <vx_impl/featuretable/featurerefftitem.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/ftitemdelegate.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/featuretable/qualifierftitem.h>
#include <vx_impl/model/documentimpl.h>
#include <vx_impl/seqview/panrowslayout.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <util_dna/featuresource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <tuple>

namespace {

// The editor commits, and the table hears of the rename, through queued calls.
void settle()
{
    // Three passes instead of one, since handling one queued call may post the next; a single pass
    // could leave a row's text behind.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A real workspace in a shown main window, with its own feature table and every prompt recorded.
class FeatureTableCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
        table = workspace->getFeatureTable();
        // The window must be exposed and active and the table focused, because the commands bind
        // with WidgetWithChildrenShortcut. Key presses reach them only through the focused table.
        mainWindow->resize(1000, 800);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        mainWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
        table->setFocus();
    }
    void TearDown() override
    {
        prompts.dialogAction = nullptr;
        // The loop runs over a copy, because unloadDocument may change the workspace's list while
        // it runs.
        for (Document* doc : QList<Document*>(workspace->getDocuments())) {
            workspace->unloadDocument(doc, false);
            delete doc;
        }
        workspace.reset();
        mainWindow.reset();
    }

    Feature* addFeature(Group* group, const QString& key, int start, int end)
    {
        Feature* f = workspace->createFeature(key, start, end, false);
        // The feature joins the document that owns the group, and its first reference is placed in
        // that group.
        group->getDocument()->addFeature(f, group, false);
        return f;
    }

    // "doc": groups "genes" (CDS, and gene with qualifiers note and gene) and "misc" (a repeat, and
    // the gene once more), and an empty group "empty".
    Document* smallDocument(const QString& name = QStringLiteral("doc"))
    {
        Document* doc = workspace->createDocument(name);
        genes = doc->getRootGroup()->addSubgroup(QStringLiteral("genes"));
        misc = doc->getRootGroup()->addSubgroup(QStringLiteral("misc"));
        empty = doc->getRootGroup()->addSubgroup(QStringLiteral("empty"));
        cds = addFeature(genes, QStringLiteral("CDS"), 100, 400);
        gene = addFeature(genes, QStringLiteral("gene"), 10, 900);
        repeat = addFeature(misc, QStringLiteral("repeat_region"), 50, 60);
        // A second reference to the same gene, so gene's references are [genes, misc] and
        // rowOf(gene, 1) is the row under misc.
        misc->addFeatureRef(gene);
        gene->addQualifier(QStringLiteral("note"), QStringLiteral("second"));
        gene->addQualifier(QStringLiteral("gene"), QStringLiteral("abc"));
        return doc;
    }

    // The same content in a read-only document "locked"; the members keep pointing into "doc".
    Document* readOnlyCopy()
    {
        // The six pointers are saved here because smallDocument overwrites them with the copy's
        // groups and features.
        const auto kept = std::make_tuple(genes, misc, empty, cds, gene, repeat);
        Document* doc = smallDocument(QStringLiteral("locked"));
        std::tie(genes, misc, empty, cds, gene, repeat) = kept;
        // Marked clean first, so tests can check that refused edits leave the copy unmodified.
        dynamic_cast<FeatureSource*>(doc)->setDirty(false);
        dynamic_cast<FeatureSource*>(doc)->setReadOnly(true);
        return doc;
    }

    QAction* action(const char* name) const
    {
        return table->findChild<QAction*>(QLatin1String("workspace.featureTableView.") + QLatin1String(name));
    }
    // ref indexes the feature's references in the order they were added.
    QTreeWidgetItem* rowOf(Feature* f, int ref = 0) const { return table->findFeatureRefItem(f->getFeatureRefs()[ref]); }
    QTreeWidgetItem* rowOf(Group* g) const { return table->findGroupItem(g); }
    QTreeWidgetItem* qualifierRow(Feature* f, const QString& name)
    {
        QTreeWidgetItem* row = rowOf(f);
        // The row is expanded before its children are read. The first child whose column 0, the
        // qualifier name, equals name is returned.
        row->setExpanded(true);
        for (int i = 0; i < row->childCount(); ++i) {
            if (row->child(i)->text(0) == name)
                return row->child(i);
        }
        return nullptr;
    }

    // The item menu as it is built for the current row: texts in order, "-" for separators and
    // "[title: entries]" for submenus.
    QStringList itemMenu()
    {
        QMenu* menu = table->findChild<QMenu*>(QStringLiteral("mainPopup"));
        // Emitting aboutToShow runs the table's menu build for the current row without opening a
        // popup. aboutToHide lets the table undo the state of that opening.
        emit menu->aboutToShow();
        QStringList entries = describe(menu);
        emit menu->aboutToHide();
        return entries;
    }
    static QStringList describe(const QMenu* menu)
    {
        QStringList entries;
        // Recurses into submenus, and marks each disabled entry with ' (off)' so that enabled
        // states show in one string.
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                entries.append(QStringLiteral("-"));
            else if (a->menu() != nullptr)
                entries.append(QLatin1Char('[') + a->text() + QStringLiteral(": ") + describe(a->menu()).join(QLatin1Char(','))
                               + QLatin1Char(']'));
            else
                entries.append(a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
        }
        return entries;
    }

    // The user presses F2 on the row, types text and presses Return.
    void renameTo(QTreeWidgetItem* row, const QString& text)
    {
        table->setCurrentItem(row);
        action("renameAction")->trigger();
        typeIntoEditor(text);
    }
    // The open in-place editor; editors closed before wait for their deletion beside it.
    QLineEdit* renameEditor() const
    {
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    void typeIntoEditor(const QString& text)
    {
        // These asserts return only from this helper, so the calling test carries on after a
        // failure here.
        ASSERT_TRUE(table->isRenaming());
        QLineEdit* editor = renameEditor();
        ASSERT_NE(editor, nullptr);
        // Select-all then Backspace empties the field whatever it held, so an empty text really
        // submits an empty name.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : prompts.messages)
            texts.append(m.text);
        return texts;
    }
    QStringList questionTexts() const
    {
        QStringList texts;
        for (const auto& q : prompts.questions)
            texts.append(q.text);
        return texts;
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    FeatureTableView* table = nullptr;
    Group* genes = nullptr;
    Group* misc = nullptr;
    Group* empty = nullptr;
    Feature* cds = nullptr;
    Feature* gene = nullptr;
    Feature* repeat = nullptr;
};

} // namespace

TEST_F(FeatureTableCommandsTest, CommandsCarryTheirNamesAndKeysAndActOnlyWhileTheTableHasTheFocus)
{
    const struct {
        const char* name;
        QKeySequence key;
    } commands[] = {
        {"unloadFeatures", QKeySequence(Qt::CTRL | Qt::Key_Delete)}, {"renameAction", QKeySequence(Qt::Key_F2)},
        {"deleteAction", QKeySequence(Qt::Key_Delete)},              {"properties", QKeySequence(Qt::Key_F4)},
        {"addColumn", QKeySequence()},                               {"removeColumn", QKeySequence()},
        {"copyLocation", QKeySequence()},                            {"saveDocument", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"activateCurrent", QKeySequence(Qt::Key_Space)},            {"newGroupAction", QKeySequence()},
        {"newQualifierAction", QKeySequence()},
    };
    // Each command must carry its key, bind with WidgetWithChildrenShortcut and belong to the
    // table, so its key works only while focus is in the table.
    for (const auto& c : commands) {
        QAction* a = action(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->shortcut(), c.key) << c.name;
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut) << c.name;
        EXPECT_TRUE(table->actions().contains(a)) << c.name;
    }
    // Before any row is current, the row commands are off.
    for (const char* name : {"renameAction", "deleteAction", "properties", "newGroupAction", "newQualifierAction"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;

    // Delete pressed in the detailed view leaves the table's current row alone.
    smallDocument();
    table->setCurrentItem(rowOf(repeat));
    // Delete pressed in the detailed view must not reach the table's deleteAction, so the repeat
    // keeps its one reference.
    workspace->getDetailedView()->setFocus();
    QTest::keyClick(workspace->getDetailedView(), Qt::Key_Delete);
    EXPECT_EQ(repeat->getFeatureRefs().size(), 1);
    table->setFocus();
    // Choice 0 answers the question about the last reference, so the repeat goes and gene stays as
    // misc's only reference.
    prompts.choices = {0};
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(misc->getFeatureRefs().size() == 1 && misc->getFeatureRefs()[0]->getFeature() == gene);
}

TEST_F(FeatureTableCommandsTest, CommandsAreEnabledByTheKindOfTheCurrentRowAndWhetherItsDocumentIsWritable)
{
    smallDocument();
    readOnlyCopy();
    // Fetched by name, since the fixture's members still point into doc.
    Document* locked = workspace->getDocument(QStringLiteral("locked"));
    Group* lockedGenes = locked->getRootGroup()->getSubgroup(QStringLiteral("genes"));
    // Index 1 in the locked genes group is the gene, which was added after CDS.
    Feature* lockedGene = lockedGenes->getFeatureRefs()[1]->getFeature();

    enum Row { Document_, Group_, Feature_, Qualifier_ };
    // rename, delete, properties, new group, new qualifier
    const struct {
        Row row;
        bool readOnly;
        bool expected[5];
    } cases[] = {
        {Document_, false, {false, false, true, true, false}},  {Document_, true, {false, false, true, false, false}},
        {Group_, false, {true, true, false, true, false}},      {Group_, true, {false, false, false, false, false}},
        {Feature_, false, {true, true, true, true, true}},      {Feature_, true, {false, false, true, false, false}},
        {Qualifier_, false, {true, true, true, false, true}},   {Qualifier_, true, {false, false, true, false, false}},
    };
    const char* names[] = {"renameAction", "deleteAction", "properties", "newGroupAction", "newQualifierAction"};
    for (const auto& c : cases) {
        Group* groupOf = c.readOnly ? lockedGenes : genes;
        Feature* featureOf = c.readOnly ? lockedGene : gene;
        QTreeWidgetItem* row = nullptr;
        switch (c.row) {
        // The document row is the row of the root group, which is the parent of genes.
        case Document_: row = rowOf(groupOf->getParentGroup()); break;
        case Group_: row = rowOf(groupOf); break;
        case Feature_: row = rowOf(featureOf); break;
        case Qualifier_: row = qualifierRow(featureOf, QStringLiteral("note")); break;
        }
        ASSERT_NE(row, nullptr);
        table->setCurrentItem(row);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(action(names[i])->isEnabled(), c.expected[i]) << names[i] << " row " << c.row << " read-only " << c.readOnly;
        // Space runs the same update after the states were changed elsewhere.
        action(names[0])->setEnabled(!c.expected[0]);
        // activateCurrent recomputes every state from the current row, restoring rename's expected
        // value.
        action("activateCurrent")->trigger();
        EXPECT_EQ(action(names[0])->isEnabled(), c.expected[0]);
    }
}

TEST_F(FeatureTableCommandsTest, InPlaceRenameChecksWhatWasTypedAndSaysWhyItRefuses)
{
    Document* doc = smallDocument();
    misc->addSubgroup(QStringLiteral("sub"));
    // Fifty characters is the longest group name accepted and twenty the longest key: one
    // character more is refused.
    const QString fifty(50, QLatin1Char('g'));
    const QString twenty(20, QLatin1Char('k'));
    enum Target { GeneRow, GenesGroup };
    const struct {
        Target target;
        QString typed;
        QString message; // empty: none
        QString nameAfter;
    } cases[] = {
        {GeneRow, twenty + QLatin1Char('k'), QStringLiteral("key_is_too_long_text"), QStringLiteral("gene")},
        {GeneRow, QStringLiteral("misc feature"), QStringLiteral("key_has_blanks_text"), QStringLiteral("gene")},
        {GeneRow, QString(), QStringLiteral("key_is_empty_text"), QStringLiteral("gene")},
        {GeneRow, twenty, QString(), twenty},
        {GenesGroup, fifty + QLatin1Char('g'), QStringLiteral("group_name_is_too_long_text"), QStringLiteral("genes")},
        {GenesGroup, QStringLiteral("misc"), QStringLiteral("group_name_is_already_in_use_text"), QStringLiteral("genes")},
        {GenesGroup, QStringLiteral("a/b"), QStringLiteral("group_name_contains_slash_text"), QStringLiteral("genes")},
        {GenesGroup, QStringLiteral("genes"), QString(), QStringLiteral("genes")},
        {GenesGroup, QString(), QString(), QStringLiteral("genes")},
        // Only siblings count: "sub" lies under misc.
        {GenesGroup, QStringLiteral("sub"), QString(), QStringLiteral("sub")},
        {GenesGroup, fifty, QString(), fifty},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        if (c.target == GeneRow) {
            renameTo(rowOf(gene), c.typed);
            EXPECT_EQ(gene->getKey(), c.nameAfter) << qPrintable(c.typed);
            EXPECT_EQ(rowOf(gene, 1)->text(0), c.nameAfter) << "every row of the feature shows the key";
            // Reset so that every case starts from the key 'gene'.
            gene->setKey(QStringLiteral("gene"));
        } else {
            QTreeWidgetItem* row = rowOf(genes);
            renameTo(row, c.typed);
            EXPECT_EQ(genes->getName(), c.nameAfter) << qPrintable(c.typed);
            // One more event pass before the group row's text is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(row->text(0), c.nameAfter + QStringLiteral("  (0, 2)")) << qPrintable(c.typed);
            genes->setName(QStringLiteral("genes"));
        }
        EXPECT_FALSE(table->isRenaming());
        EXPECT_EQ(messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << qPrintable(c.typed);
    }
    // The editor of a group starts with the bare name; Escape renames nothing.
    table->setCurrentItem(rowOf(genes));
    action("renameAction")->trigger();
    QLineEdit* editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("genes"));
    // The whole name is preselected, so typing replaces it.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("genes"));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(genes->getName(), QStringLiteral("genes"));

    // Clicks never start an editor.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(rowOf(repeat)).center());
    EXPECT_FALSE(table->isRenaming());

    // A rename that reaches a read-only document says so and changes nothing.
    Document* locked = readOnlyCopy();
    Group* lockedMisc = locked->getRootGroup()->getSubgroup(QStringLiteral("misc"));
    prompts.messages.clear();
    auto* delegate = qobject_cast<FTItemDelegate*>(table->itemDelegate());
    // The delegate's signal is emitted directly to bypass the disabled rename action and reach the
    // handler's read-only check. It is sent once for a group row and once for a feature row.
    emit delegate->itemRenamed(rowOf(lockedMisc), 0, QStringLiteral("other"));
    emit delegate->itemRenamed(rowOf(lockedMisc->getFeatureRefs()[0]->getFeature()), 0, QStringLiteral("other"));
    EXPECT_EQ(lockedMisc->getName(), QStringLiteral("misc"));
    EXPECT_EQ(messageTexts(), QStringList(2, QStringLiteral("document_locked_is_read_only_text")));
    // The locked copy stays clean, while doc is dirty from the renames that succeeded above.
    EXPECT_FALSE(locked->isDirty());
    EXPECT_TRUE(doc->isDirty());
}

TEST_F(FeatureTableCommandsTest, NewGroupTakesTheFirstFreeNameAndOpensTheEditorOnIt)
{
    smallDocument();
    // With 'New Group' and 'New Group 1' taken, the next free name is 'New Group 2'.
    genes->addSubgroup(QStringLiteral("New Group"));
    genes->addSubgroup(QStringLiteral("New Group 1"));
    // From a feature row the group of its reference is used.
    table->setCurrentItem(rowOf(cds));
    action("newGroupAction")->trigger();
    Group* created = genes->getSubgroup(QStringLiteral("New Group 2"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(table->currentItem(), rowOf(created));
    EXPECT_TRUE(table->isRenaming());
    typeIntoEditor(QStringLiteral("promoters"));
    EXPECT_EQ(created->getName(), QStringLiteral("promoters"));

    // In a group with no subgroups, the plain 'New Group' is free.
    table->setCurrentItem(rowOf(empty));
    action("newGroupAction")->trigger();
    EXPECT_NE(empty->getSubgroup(QStringLiteral("New Group")), nullptr);
    EXPECT_TRUE(table->isRenaming());
}

TEST_F(FeatureTableCommandsTest, DeleteAsksOnlyWhenSomethingWouldBeLostAndTheRowsFollow)
{
    Document* doc = smallDocument();
    // A second note, so deleting by row has to remove the exact qualifier and not just the first
    // of its name.
    gene->addQualifier(QStringLiteral("note"), QStringLiteral("third"));

    // An empty group goes without a question.
    table->setCurrentItem(rowOf(empty));
    action("deleteAction")->trigger();
    EXPECT_EQ(doc->getRootGroup()->getSubgroup(QStringLiteral("empty")), nullptr);
    EXPECT_TRUE(prompts.questions.isEmpty());

    // One of two references of the gene: only that reference, without a question.
    table->setCurrentItem(rowOf(gene, 1));
    action("deleteAction")->trigger();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(gene->getFeatureRefs().size(), 1);
    EXPECT_EQ(misc->getFeatureRefs().size(), 1);

    // The last reference asks; Cancel keeps it, OK removes the feature.
    table->setCurrentItem(rowOf(gene));
    // Choice 1 is Cancel, matching the recorded button order of OK then Cancel.
    prompts.choices = {1};
    action("deleteAction")->trigger();
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("remove_last_ref_text")});
    EXPECT_EQ(prompts.choiceButtons.last(), (QStringList{QStringLiteral("button_ok"), QStringLiteral("button_cancel")}));
    // Still three features, because the removal was cancelled.
    EXPECT_EQ(doc->getFeatures().size(), 3);

    // A qualifier row goes without a question: that very qualifier, not another of its name.
    QTreeWidgetItem* thirdNote = nullptr;
    QTreeWidgetItem* geneRow = rowOf(gene);
    geneRow->setExpanded(true);
    for (int i = 0; i < geneRow->childCount(); ++i) {
        if (geneRow->child(i)->text(1) == QStringLiteral("third"))
            thirdNote = geneRow->child(i);
    }
    ASSERT_NE(thirdNote, nullptr);
    table->setCurrentItem(thirdNote);
    action("deleteAction")->trigger();
    // Still the one earlier question: the qualifier went without one.
    EXPECT_EQ(prompts.questions.size(), 1);
    ASSERT_NE(gene->findQualifier(QStringLiteral("note")), nullptr);
    EXPECT_EQ(gene->findQualifier(QStringLiteral("note"))->getValue(), QStringLiteral("second"));
    // Two children remain on the gene row: note=second and gene=abc.
    EXPECT_EQ(geneRow->childCount(), 2);

    prompts.choices = {0};
    table->setCurrentItem(rowOf(gene));
    action("deleteAction")->trigger();
    EXPECT_EQ(doc->getFeatures().size(), 2);
    EXPECT_EQ(genes->getFeatureRefs().size(), 1);
    EXPECT_EQ(table->currentItem(), rowOf(cds)) << "the row next to the removed one takes over";

    // A group with content asks first.
    prompts.questions.clear();
    table->setCurrentItem(rowOf(misc));
    prompts.choices = {1};
    action("deleteAction")->trigger();
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("remove_nonempty_group_text")});
    EXPECT_NE(rowOf(misc), nullptr);
    prompts.choices = {0};
    action("deleteAction")->trigger();
    EXPECT_EQ(doc->getRootGroup()->getSubgroup(QStringLiteral("misc")), nullptr);
    // Removing misc took the repeat with it, since gene's reference there had already gone, so
    // only CDS remains.
    EXPECT_EQ(doc->getFeatures().size(), 1);
    // Only genes is left under the root, with empty and misc both removed.
    EXPECT_EQ(table->findGroupItem(doc->getRootGroup())->childCount(), 1);

    // Nothing changes in a read-only document, and the user is told why.
    Document* locked = readOnlyCopy();
    const QTreeWidgetItem* lockedRow = rowOf(locked->getRootGroup());
    table->setCurrentItem(rowOf(locked->getFeatures()[0]));
    prompts.messages.clear();
    table->clearSelection();
    rowOf(locked->getFeatures()[0])->setSelected(true);
    rowOf(locked->getFeatures()[1])->setSelected(true);
    // Enabled by hand because the read-only row disables it, so the command's own read-only check
    // is reached with two rows selected.
    action("deleteAction")->setEnabled(true);
    action("deleteAction")->trigger();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("document_locked_is_read_only_text")});
    EXPECT_EQ(locked->getFeatures().size(), 3);
    // The same row object remains, so the document's rows were not rebuilt.
    EXPECT_EQ(rowOf(locked->getRootGroup()), lockedRow);
}

TEST_F(FeatureTableCommandsTest, DeletingManyPickedRowsIsOneBatchAndTableViewsAndModelAgree)
{
    Document* doc = workspace->createDocument(QStringLiteral("many"));
    Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("CDS"));
    FeatureVector features;
    // 2000 features, each spanning four positions, with the last argument alternating between
    // false and true.
    for (int i = 0; i < 2000; ++i)
        features.append(workspace->createFeature(QStringLiteral("CDS"), i * 4, i * 4 + 3, i % 2 == 1));
    doc->addFeatures(features, group, false);
    QCoreApplication::processEvents();
    PanRowsLayout* rows = workspace->getPanoramicView()->getRowsLayout();
    auto placed = [rows]() {
        int n = 0;
        for (int i = 0; i < rows->getRowCount(); ++i)
            n += rows->getRow(i)->getFeatureCount();
        return n;
    };
    const int placedBefore = placed();

    // Every second feature row; the current row is one of them.
    QTreeWidgetItem* groupRow = rowOf(group);
    groupRow->setExpanded(true);
    QList<Feature*> doomed;
    table->clearSelection();
    // Selects children 0, 2, 4 and so on: 1000 rows.
    for (int i = 0; i < groupRow->childCount(); i += 2) {
        groupRow->child(i)->setSelected(true);
        doomed.append(static_cast<FeatureRefFTItem*>(groupRow->child(i))->getFeature());
    }
    // NoUpdate makes row 2 current without changing the selection built above.
    table->setCurrentItem(groupRow->child(2), 0, QItemSelectionModel::NoUpdate);
    // doomed[1] is the feature of row 2, so both the current row and the workspace selection point
    // at a feature about to go.
    workspace->getSelection()->setFeature(doomed[1], false);
    auto* model = qobject_cast<DocumentImpl*>(doc);
    ASSERT_NE(model, nullptr);
    int oneByOne = 0;
    int batches = 0;
    // Removing the references one by one would raise oneByOne. The batch signal must fire once for
    // the whole selection.
    QObject::connect(model, &DocumentImpl::si_onFeatureRefRemoving, [&oneByOne](FeatureRef*) { ++oneByOne; });
    QObject::connect(model, &DocumentImpl::si_onFeatureRefsRemoving,
                     [&batches](Group*, const FeatureRefVector&) { ++batches; });
    prompts.choices = {0};
    action("deleteAction")->trigger();

    // One question covers all 1000 last references.
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("remove_last_ref_text")});
    EXPECT_EQ(oneByOne, 0);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(doc->getFeatures().size(), 1000);
    EXPECT_EQ(group->getFeatureRefs().size(), 1000);
    ASSERT_EQ(groupRow->childCount(), 1000);
    // Every remaining row still maps back to itself through its reference, so the table's
    // reference lookup was kept in step.
    for (int i = 0; i < groupRow->childCount(); ++i) {
        auto* row = static_cast<FeatureRefFTItem*>(groupRow->child(i));
        ASSERT_EQ(row, table->findFeatureRefItem(row->getFeatureRef()));
    }
    EXPECT_EQ(groupRow->text(0), QStringLiteral("CDS  (0, 1000)"));
    // Each removed feature also leaves the panoramic view's rows.
    EXPECT_EQ(placed(), placedBefore - 1000);
    // The next remaining row took over the current row and the selection.
    QTreeWidgetItem* current = table->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->parent(), groupRow);
    EXPECT_EQ(workspace->getSelection()->getFeature(), static_cast<FeatureRefFTItem*>(current)->getFeature());
    EXPECT_NE(table->getFeaturesView()->getSelectedItems().value(0), nullptr);
}

TEST_F(FeatureTableCommandsTest, UnloadAsksAboutChangesAndTheWorkspaceTableAndSelectionLetTheDocumentGo)
{
    Document* doc = smallDocument();
    table->setCurrentItem(rowOf(gene));
    ASSERT_EQ(workspace->getSelection()->getFeature(), gene);
    int removing = 0;
    QObject::connect(workspace.get(), &WorkspaceImpl::si_onDocumentRemoving, [&removing](Document*) { ++removing; });

    // With choice 2 on the save question the unload stops: nothing is removed and the document's
    // row stays.
    prompts.choices = {2};
    QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(questionTexts(), QStringList{QStringLiteral("save_changes_in_document_doc_text")});
    EXPECT_EQ(removing, 0);
    EXPECT_NE(rowOf(doc->getRootGroup()), nullptr);

    // Choice 1 lets the unload go ahead.
    prompts.choices = {1};
    action("unloadFeatures")->trigger();
    EXPECT_EQ(removing, 1);
    EXPECT_FALSE(workspace->getDocuments().contains(doc));
    EXPECT_EQ(table->topLevelItemCount(), 0);
    EXPECT_FALSE(workspace->getSelection()->hasFeature());
    EXPECT_EQ(workspace->getPanoramicView()->getRowsLayout()->getRowOf(gene), nullptr);
}

TEST_F(FeatureTableCommandsTest, TheItemMenuShowsWhatAppliesToTheRowAndWhatPlugInsAdd)
{
    Document* doc = smallDocument();
    // The menu shows the workspace commands' own texts, so expectations read them instead of fixed
    // strings.
    const QString load = workspace->getLoadFeaturesCommand()->text();
    const QString create = workspace->getCreateFeatureCommand()->text();
    const QString highlight = QStringLiteral("HIGHLIGHT");
    const QString newMenu = QStringLiteral("[submenu_new: ") + create + QStringLiteral(",new_group_action,new_qualifier_action]");

    // A plug-in's entry arrives before the properties entry, every time the menu is built.
    QAction pluginEntry(QStringLiteral("plug-in entry"));
    int builds = 0;
    // Each build appends the same QAction, so builds counts how often the menu is constructed.
    QObject::connect(table->getFeaturesView(), &FeaturesView::si_onPopupMenuBuild, [&](QMenu* menu) {
        ++builds;
        menu->addAction(&pluginEntry);
    });

    // No current row: no copy submenu, unload off.
    table->setCurrentItem(nullptr);
    const QString newMenuOff =
        QStringLiteral("[submenu_new: ") + create + QStringLiteral(",new_group_action (off),new_qualifier_action (off)]");
    EXPECT_EQ(itemMenu().join(QLatin1Char('|')).toStdString(),
              QStringList({QStringLiteral("rename_action (off)"), QStringLiteral("delete_action (off)"), QStringLiteral("-"),
                           newMenuOff, QStringLiteral("-"), load, QStringLiteral("unload_features_action (off)"),
                           QStringLiteral("-"), QStringLiteral("plug-in entry"), QStringLiteral("ft_properties_action (off)")})
                  .join(QLatin1Char('|'))
                  .toStdString());
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(action("unloadFeatures")->isEnabled()) << "closing the menu gives the key back";

    // A feature row: it becomes the selected feature; copy location and the highlight toggle.
    table->setCurrentItem(rowOf(gene));
    // The toggle's text is replaced so that its entry can be matched exactly.
    workspace->getHighlightToggleCommand()->setText(highlight);
    QStringList entries = itemMenu();
    // Building the menu for a feature row makes that feature the workspace selection.
    EXPECT_EQ(workspace->getSelection()->getFeature(), gene);
    ASSERT_GE(entries.size(), 1);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("[submenu_copy_sequence: "))) << qPrintable(entries[0]);
    EXPECT_EQ(entries.mid(1), (QStringList{QStringLiteral("rename_action"), QStringLiteral("delete_action"),
                                           QStringLiteral("-"), newMenu, QStringLiteral("-"), load,
                                           QStringLiteral("unload_features_action (off)"), QStringLiteral("-"),
                                           QStringLiteral("copy_location_action"), highlight, QStringLiteral("-"),
                                           QStringLiteral("plug-in entry"), QStringLiteral("ft_properties_action")}));
    // The copy submenu is the selection's: the sequence commands, a separator, the feature commands.
    QMenu* menu = table->findChild<QMenu*>(QStringLiteral("mainPopup"));
    emit menu->aboutToShow();
    // The first entry is the copy submenu: two sequence commands, a separator, then two feature
    // commands.
    const QList<QAction*> copyEntries = menu->actions().constFirst()->menu()->actions();
    EXPECT_EQ(copyEntries.size(), 5);
    EXPECT_TRUE(copyEntries.size() == 5 && copyEntries[2]->isSeparator());
    emit menu->aboutToHide();
    EXPECT_EQ(table->findChildren<QMenu*>().size(), 4) << "submenus of earlier openings are gone";

    // A qualifier row offers its column, or its removal once it is a column.
    table->setCurrentItem(qualifierRow(gene, QStringLiteral("note")));
    entries = itemMenu();
    EXPECT_TRUE(entries.contains(QStringLiteral("add_column_note_action"))) << qPrintable(entries.join(QLatin1Char('|')));
    emit menu->aboutToShow();
    // Triggered while the menu is open, as a click on its entry would be.
    action("addColumn")->trigger();
    emit menu->aboutToHide();
    EXPECT_EQ(table->getQualifierColumns(), QStringList{QStringLiteral("note")});
    entries = itemMenu();
    EXPECT_TRUE(entries.contains(QStringLiteral("remove_column_note_action")));
    EXPECT_FALSE(entries.contains(QStringLiteral("add_column_note_action")));

    // A document row: save, on only while the document is modified.
    table->setCurrentItem(rowOf(doc->getRootGroup()));
    entries = itemMenu();
    EXPECT_TRUE(entries.contains(QStringLiteral("save_document_action")));
    EXPECT_TRUE(entries.contains(QStringLiteral("unload_features_action")));
    dynamic_cast<FeatureSource*>(doc)->setDirty(false);
    EXPECT_TRUE(itemMenu().contains(QStringLiteral("save_document_action (off)")));
    EXPECT_TRUE(action("saveDocument")->isEnabled());
    // Eight builds: one for each itemMenu call and one for each direct aboutToShow emission in
    // this test.
    EXPECT_EQ(builds, 8);
}

TEST_F(FeatureTableCommandsTest, QualifierColumnsComeAndGoFromTheItemMenuAndTheHeaderMenu)
{
    smallDocument();
    Document* other = workspace->createDocument(QStringLiteral("other"));
    // A feature in another document, used to check that new columns are filled everywhere.
    Feature* far = addFeature(other->getRootGroup()->addSubgroup(QStringLiteral("g")), QStringLiteral("gene"), 1, 2);
    far->addQualifier(QStringLiteral("gene"), QStringLiteral("xyz"));
    for (const QString& name : {QStringLiteral("note"), QStringLiteral("gene")}) {
        table->setCurrentItem(qualifierRow(gene, name));
        action("addColumn")->trigger();
    }
    // Triggered again on the gene qualifier row, which already has a column, so the column list
    // does not change.
    action("addColumn")->trigger();
    ASSERT_EQ(table->getQualifierColumns(), (QStringList{QStringLiteral("note"), QStringLiteral("gene")}));
    // Column 3 is the second qualifier column, gene, after the two fixed columns and note.
    EXPECT_EQ(rowOf(gene)->text(3), QStringLiteral("abc"));
    EXPECT_EQ(rowOf(far)->text(3), QStringLiteral("xyz")) << "filled in every document";
    // Widened so the test can check that the gene column keeps its width when it shifts left.
    table->header()->resizeSection(3, 222);

    // A right click on the header of column 0 or 1 opens nothing; on a qualifier column it offers its
    // removal.
    QHeaderView* head = table->header();
    QMenu* headerMenu = table->findChild<QMenu*>(QStringLiteral("headerPopup"));
    QSignalSpy shown(headerMenu, &QMenu::aboutToShow);
    QTest::mouseClick(head->viewport(), Qt::RightButton, {}, QPoint(head->sectionViewportPosition(0) + 5, 5));
    QTest::mouseClick(head->viewport(), Qt::RightButton, {}, QPoint(head->sectionViewportPosition(1) + 5, 5));
    // Columns 0 and 1 are fixed, so a right click there opens no header menu.
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(table->columnCount(), 4);
    QStringList offered;
    // Posted with a zero timer so it runs once the header menu is open. It records the entries,
    // triggers the first one and closes the menu.
    QTimer::singleShot(0, [&]() {
        offered = describe(headerMenu);
        headerMenu->actions().constFirst()->trigger();
        headerMenu->close();
    });
    QTest::mouseClick(head->viewport(), Qt::RightButton, {}, QPoint(head->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(offered, QStringList{QStringLiteral("remove_column_note_action")});
    EXPECT_EQ(table->getQualifierColumns(), QStringList{QStringLiteral("gene")});
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->headerItem()->text(2), QStringLiteral("gene"));
    // The gene column moved from 3 to 2 and kept its 222 width.
    EXPECT_EQ(head->sectionSize(2), 222);
    EXPECT_EQ(rowOf(gene)->text(2), QStringLiteral("abc"));

    // From the item menu of a qualifier row, whichever row it was opened on.
    table->setCurrentItem(qualifierRow(far, QStringLiteral("gene")));
    QMenu* menu = table->findChild<QMenu*>(QStringLiteral("mainPopup"));
    emit menu->aboutToShow();
    // Removes the column of the current qualifier row, gene, even though that row belongs to the
    // other document.
    action("removeColumn")->trigger();
    emit menu->aboutToHide();
    EXPECT_TRUE(table->getQualifierColumns().isEmpty());
    EXPECT_EQ(table->columnCount(), 2);
}

TEST_F(FeatureTableCommandsTest, PropertiesAndNewQualifierOpenTheEditorsAndSelectTheCreatedRow)
{
    Document* doc = smallDocument();
    gene->addQualifier(QStringLiteral("note"), QStringLiteral("third"));
    QTreeWidgetItem* geneRow = rowOf(gene);
    geneRow->setExpanded(true);
    QTreeWidgetItem* firstNote = nullptr;
    for (int i = 0; i < geneRow->childCount(); ++i) {
        if (geneRow->child(i)->text(1) == QStringLiteral("second"))
            firstNote = geneRow->child(i);
    }
    ASSERT_NE(firstNote, nullptr);

    // Return on a qualifier row edits that very qualifier; the new row becomes current.
    QStringList seenValues;
    // Each run of the qualifier editor records the value it opened with, sets 'changed' and
    // accepts.
    prompts.dialogAction = [&](QDialog& dialog) {
        auto* valueEdit = dialog.findChild<QPlainTextEdit*>();
        ASSERT_NE(valueEdit, nullptr);
        seenValues.append(valueEdit->toPlainText());
        valueEdit->setPlainText(QStringLiteral("changed"));
        dialog.accept();
    };
    table->setCurrentItem(firstNote);
    // Return opens the editor on this qualifier. The changed qualifier comes back as a new row,
    // which becomes current.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(seenValues, QStringList{QStringLiteral("second")});
    ASSERT_NE(table->currentItem(), nullptr);
    EXPECT_EQ(table->currentItem()->parent(), geneRow);
    EXPECT_EQ(table->currentItem()->text(1), QStringLiteral("changed"));

    // A double click on a qualifier row does the same.
    const QRect rect = table->visualItemRect(table->currentItem());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    // The double click ran the editor a second time.
    EXPECT_EQ(seenValues.size(), 2);

    // A new qualifier on a feature row never opened: the row opens and the new row is current.
    QTreeWidgetItem* cdsRow = rowOf(cds);
    ASSERT_FALSE(cdsRow->isExpanded());
    prompts.dialogAction = [](QDialog& dialog) {
        // The first line edit is the name field and the first plain text edit is the value.
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("product"));
        dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("kinase"));
        dialog.accept();
    };
    table->setCurrentItem(cdsRow);
    action("newQualifierAction")->trigger();
    EXPECT_TRUE(cdsRow->isExpanded());
    ASSERT_NE(table->currentItem(), nullptr);
    EXPECT_EQ(table->currentItem()->parent(), cdsRow);
    EXPECT_EQ(table->currentItem()->text(0), QStringLiteral("product"));
    EXPECT_EQ(cds->findQualifier(QStringLiteral("product"))->getValue(), QStringLiteral("kinase"));

    // A cancelled editor selects nothing new.
    prompts.dialogAction = [](QDialog& dialog) { dialog.reject(); };
    table->setCurrentItem(cdsRow);
    action("newQualifierAction")->trigger();
    EXPECT_EQ(table->currentItem(), cdsRow);

    // F4 on a document row: its name, file, feature count and whether it is read-only, as plain text.
    prompts.messages.clear();
    table->setCurrentItem(rowOf(doc->getRootGroup()));
    action("properties")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("document_props_caption"));
    // One line each for name, file, feature count and read-only state. This document has no file
    // and three features.
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("document doc\n file document_file_unknown\n features 3\n readonly no"));

    // A feature row opens the create-feature dialog in edit mode.
    int dialogs = prompts.dialogsRun;
    QString caption;
    prompts.dialogAction = [&](QDialog& dialog) {
        caption = dialog.objectName();
        dialog.reject();
    };
    table->setCurrentItem(rowOf(cds));
    action("properties")->trigger();
    EXPECT_EQ(prompts.dialogsRun, dialogs + 1);
    EXPECT_FALSE(caption.isEmpty());
}

TEST_F(FeatureTableCommandsTest, SaveCopyLocationAndTheStatusBar)
{
    QTemporaryDir dir;
    Document* doc = smallDocument();
    QStatusBar* status = mainWindow->statusBar();

    // A modified document is saved (the file is asked for) and its row drops the mark.
    table->setCurrentItem(rowOf(doc->getRootGroup()));
    // The leading '*' marks the document as modified.
    EXPECT_EQ(table->currentItem()->text(0), QStringLiteral("*doc"));
    const QString path = dir.filePath(QStringLiteral("doc.gb"));
    // The save asks for a file, and the recorded prompt answers with this path.
    prompts.chosenFiles = {path};
    QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(doc->isDirty());
    // One event pass before reading the row text, which drops the '*' after the save.
    QCoreApplication::processEvents();
    EXPECT_EQ(table->currentItem()->text(0), QStringLiteral("doc"));

    // Not modified, or read-only: a status-bar message says why nothing was saved.
    action("saveDocument")->trigger();
    EXPECT_EQ(status->currentMessage(), QStringLiteral("save_doc_err_doc_is_not_dirty_text"));
    Document* locked = readOnlyCopy();
    table->setCurrentItem(rowOf(locked->getFeatures()[0]));
    action("saveDocument")->trigger();
    EXPECT_EQ(status->currentMessage(), QStringLiteral("save_doc_error_doc_is_readonly_text"));

    gene->addLocation(950, 990);
    table->setCurrentItem(rowOf(gene));
    action("copyLocation")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), gene->getLocationText());
    // Locations 10..900 and 950..990 read as join(11..900,951..990): each start prints one higher
    // and each end prints unchanged.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("join(11..900,951..990)"));
}
