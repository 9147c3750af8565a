/*
 * Tests for FeatureTableView, a tree widget that shows each workspace document as a top-level row,
 * with rows under it for groups, for feature references and for qualifiers. The fixture opens a
 * main window and a workspace on a GenBank record. It deletes the workspace's own feature table
 * and builds a separate table from the workspace's selection and feature properties. Each test
 * then changes the model (documents, groups, references, qualifiers, locations, visibility,
 * selection and settings) and checks row texts, order, expansion, the current item, colours,
 * widths and tooltips. Teardown destroys the table first, then the workspace, then the main
 * window.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "../workspace/workspaceprompts.h"

#include <vx_impl/featuretable/featurelisttip.h>
#include <vx_impl/featuretable/featurerefftitem.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/featuretable/qualifierftitem.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <openapi/settings.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featuresource.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Returns the column-0 texts of the direct children in their displayed order, so one comparison
// checks which rows exist and how they are sorted.
QStringList childTexts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts.append(parent->child(i)->text(0));
    return texts;
}

class FeatureTableTest : public ::testing::Test {
protected:
    // Builds a fresh window, workspace and table for every test, so no test sees rows, settings or
    // selection left by another test.
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
        // Removes the stored qualifier-column list so the table below starts with only the key and
        // location columns; the settings test depends on this when it reads back an empty string
        // after the first table is destroyed.
        workspace->getSettings()->removeEntry(FeatureTableView::columnsSettingsKey);
        // Each test makes and remakes a table of its own; the workspace's would follow the same
        // selection.
        delete workspace->getFeatureTable();
        makeTable();
    }
    void TearDown() override
    {
        // The table was built from the workspace's selection and feature properties, so it is
        // destroyed before the workspace, and the workspace before the window it was created with.
        table.reset();
        workspace.reset();
        mainWindow.reset();
    }

    // With no parent, the unique_ptr is the only owner and the table is a top-level window when
    // shown; replacing or resetting it destroys the old table, which writes its qualifier columns
    // back to the settings.
    void makeTable()
    {
        table = std::make_unique<FeatureTableView>(workspace.get(), workspace->getSelection(),
                                                   workspace->getFeatureProperties(), nullptr);
    }

    // Creates the feature through the workspace and files it under the given group; the feature's
    // first reference is then the one held by that group, which is what rowOf(f) looks up by
    // default.
    Feature* addFeature(Group* group, const QString& key, int start, int end)
    {
        Feature* f = workspace->createFeature(key, start, end, false);
        group->getDocument()->addFeature(f, group, false);
        return f;
    }

    // doc: groups "genes" (CDS at 100 and gene at 10, with qualifiers) and "misc" (one repeat), and
    // the gene referenced from "misc" as well.
    Document* smallDocument()
    {
        Document* doc = workspace->createDocument(QStringLiteral("doc"));
        genes = doc->getRootGroup()->addSubgroup(QStringLiteral("genes"));
        misc = doc->getRootGroup()->addSubgroup(QStringLiteral("misc"));
        cds = addFeature(genes, QStringLiteral("CDS"), 100, 400);
        gene = addFeature(genes, QStringLiteral("gene"), 10, 900);
        repeat = addFeature(misc, QStringLiteral("repeat_region"), 50, 60);
        misc->addFeatureRef(gene);
        gene->addQualifier(QStringLiteral("note"), QStringLiteral("second"));
        gene->addQualifier(QStringLiteral("gene"), QStringLiteral("abc"));
        return doc;
    }

    // The ref index chooses among the feature's references; after smallDocument, index 1 of gene
    // is its reference in misc. The result is null once that reference has no row.
    FeatureRefFTItem* rowOf(Feature* f, int ref = 0) { return table->findFeatureRefItem(f->getFeatureRefs()[ref]); }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    std::unique_ptr<FeatureTableView> table;
    // Set only by smallDocument; they stay null in tests that build their own groups.
    Group* genes = nullptr;
    Group* misc = nullptr;
    Feature* cds = nullptr;
    Feature* gene = nullptr;
    Feature* repeat = nullptr;
};

} // namespace

TEST_F(FeatureTableTest, ARealDocumentBecomesOneOpenRowWithItsWholeGroupTreeAndNoQualifierRows)
{
    // Opens the same file again directly, outside the source record, so the test controls the
    // read-only flag and the document that is added.
    auto parts = DNAUtils::findDocumentParts(QFileInfo(dataPath(QStringLiteral("NC_005816.gb"))), true, nullptr);
    std::unique_ptr<DNADocument> record(DNAUtils::openDocument(parts->first()));
    // Only a FeatureSource can be added to the workspace below; the ASSERT stops the test if the
    // record has another type.
    auto* loaded = dynamic_cast<FeatureSource*>(record.get());
    ASSERT_NE(loaded, nullptr);
    loaded->setReadOnly(true);
    Document* doc = workspace->addDocument(loaded);

    EXPECT_EQ(table->objectName(), QStringLiteral("FeatureTableView"));
    EXPECT_EQ(table->headerItem()->text(0), QStringLiteral("feature_column"));
    EXPECT_EQ(table->headerItem()->text(1), QStringLiteral("location_column"));
    ASSERT_EQ(table->topLevelItemCount(), 1);
    QTreeWidgetItem* docRow = table->topLevelItem(0);
    EXPECT_EQ(docRow, table->findGroupItem(doc->getRootGroup()));
    EXPECT_TRUE(docRow->isExpanded());
    EXPECT_EQ(docRow->text(0), doc->getName());
    // Group rows read as name, two spaces, then (subgroup count, feature count); the feature
    // counts 10+10+13+1+1+6 add up to the 41 feature rows counted below.
    EXPECT_EQ(childTexts(docRow),
              (QStringList{QStringLiteral("CDS  (0, 10)"), QStringLiteral("gene  (0, 10)"),
                           QStringLiteral("misc_feature  (0, 13)"), QStringLiteral("repeat_region  (0, 1)"),
                           QStringLiteral("source  (0, 1)"), QStringLiteral("variation  (0, 6)")}));
    int featureRows = 0;
    for (int g = 0; g < docRow->childCount(); ++g) {
        QTreeWidgetItem* groupRow = docRow->child(g);
        EXPECT_FALSE(groupRow->isExpanded());
        for (int i = 0; i < groupRow->childCount(); ++i) {
            auto* row = static_cast<FeatureRefFTItem*>(groupRow->child(i));
            ASSERT_EQ(row->type(), FTItem::FeatureRefRowType);
            EXPECT_EQ(row, table->findFeatureRefItem(row->getFeatureRef()));
            EXPECT_EQ(row->text(0), row->getFeature()->getKey());
            EXPECT_EQ(row->text(1), row->getFeature()->getLocationText());
            EXPECT_EQ(row->childCount(), 0) << "qualifier rows come with the first expansion";
            // A row shows an expander exactly when its feature has qualifiers, even though no
            // child rows exist yet.
            EXPECT_EQ(row->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator,
                      !row->getFeature()->getQualifiers().isEmpty());
            ++featureRows;
        }
    }
    EXPECT_EQ(featureRows, 41);
    // The document was marked read-only before it was added, so its row carries the read-only
    // document icon; the icons are compared by cache key.
    EXPECT_EQ(docRow->data(0, Qt::DecorationRole).value<QIcon>().cacheKey(), table->readOnlyDocumentIcon.cacheKey());
}

TEST_F(FeatureTableTest, GroupAndDocumentRowTexts)
{
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    // createDocument alone already adds a top-level row for the new document.
    QTreeWidgetItem* docRow = table->topLevelItem(0);
    EXPECT_EQ(docRow->text(0), QStringLiteral("doc")) << "a new document is not modified";
    Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("genes"));
    group->addSubgroup(QStringLiteral("a"));
    group->addSubgroup(QStringLiteral("b"));
    for (int i = 0; i < 15; ++i)
        addFeature(group, QStringLiteral("gene"), i * 10, i * 10 + 5);
    // The added subgroups and features make the document dirty, and a dirty document's name gets a
    // leading star.
    EXPECT_EQ(docRow->text(0), QStringLiteral("*doc"));
    GroupFTItem* groupRow = table->findGroupItem(group);
    // (2, 15) counts the subgroups a and b and the fifteen features added directly to genes.
    EXPECT_EQ(groupRow->text(0), QStringLiteral("genes  (2, 15)"));
    EXPECT_EQ(groupRow->data(0, Qt::EditRole).toString(), QStringLiteral("genes")) << "the editor starts bare";

    static_cast<FeatureSource*>(doc)->setDirty(false);
    EXPECT_EQ(docRow->text(0), QStringLiteral("doc"));
    static_cast<FeatureSource*>(doc)->setDirty(true);
    EXPECT_EQ(docRow->text(0), QStringLiteral("*doc"));

    group->setName(QStringLiteral("renamed"));
    // The renamed text is checked only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(groupRow->text(0), QStringLiteral("renamed  (2, 15)"));
}

TEST_F(FeatureTableTest, RowsFollowGroupsAndReferences)
{
    Document* doc = smallDocument();
    GroupFTItem* genesRow = table->findGroupItem(genes);
    EXPECT_EQ(childTexts(genesRow), (QStringList{QStringLiteral("CDS"), QStringLiteral("gene")}));
    // gene has two references, one in genes and one in misc, so it gets a row under each group.
    EXPECT_EQ(rowOf(gene, 1)->parent(), table->findGroupItem(misc)) << "one row per reference";

    Group* sub = genes->addSubgroup(QStringLiteral("sub"));
    // Adding an empty subgroup already changes the counts from (0, 2) to (1, 2).
    EXPECT_EQ(genesRow->text(0), QStringLiteral("genes  (1, 2)"));
    FeatureVector batch{workspace->createFeature(QStringLiteral("exon"), 1, 2, false),
                        workspace->createFeature(QStringLiteral("CDS"), 3, 4, false)};
    // The batch arrives as exon first, then CDS, yet the rows below come out sorted.
    doc->addFeatures(batch, sub, false);
    GroupFTItem* subRow = table->findGroupItem(sub);
    ASSERT_NE(subRow, nullptr);
    EXPECT_EQ(childTexts(subRow), (QStringList{QStringLiteral("CDS"), QStringLiteral("exon")})) << "sorted on arrival";
    EXPECT_EQ(subRow->text(0), QStringLiteral("sub  (0, 2)"));
    // Subgroup rows sort after the feature rows of the same group.
    EXPECT_EQ(childTexts(genesRow), (QStringList{QStringLiteral("CDS"), QStringLiteral("gene"), QStringLiteral("sub  (0, 2)")}));

    // Shown and open, so that the view lays out and draws while the group's features go.
    table->show();
    table->expandItem(subRow);
    QCoreApplication::processEvents();
    // The pointer is kept only as a lookup key, so the test can check that its row is gone after
    // the subgroup is removed.
    FeatureRef* batchRef = batch[0]->getFeatureRefs().first();
    genes->removeSubgroup(sub, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->findGroupItem(sub), nullptr);
    EXPECT_EQ(table->findFeatureRefItem(batchRef), nullptr);
    EXPECT_EQ(childTexts(genesRow), (QStringList{QStringLiteral("CDS"), QStringLiteral("gene")}));
    // With sub gone, genes is back to no subgroups and its two features.
    EXPECT_EQ(genesRow->text(0), QStringLiteral("genes  (0, 2)"));

    // The last reference in misc is gene's, added after the repeat, so only the repeat row is left
    // in misc.
    misc->removeFeatureRef(misc->getFeatureRefs().last(), true);
    EXPECT_EQ(childTexts(table->findGroupItem(misc)), (QStringList{QStringLiteral("repeat_region")}));
    EXPECT_NE(rowOf(gene), nullptr) << "the gene keeps its row in genes";

    // Unloading removes the document's row and every row below it; the test then deletes the
    // document itself.
    ASSERT_TRUE(workspace->unloadDocument(doc, false));
    EXPECT_EQ(table->topLevelItemCount(), 0);
    EXPECT_EQ(table->findGroupItem(genes), nullptr);
    delete doc;
}

TEST_F(FeatureTableTest, RemovingTheCurrentRowHandsOverToTheNextSiblingOrTheRowAbove)
{
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("g"));
    QList<Feature*> f;
    for (int i = 0; i < 6; ++i)
        f.append(addFeature(group, QStringLiteral("k%1").arg(i), i, i + 1));
    Selection* selection = workspace->getSelection();

    // After f1 goes, the rows are k0, k2, k3, k4, k5, and k2 is the next sibling.
    table->setCurrentItem(rowOf(f[1]));
    group->removeFeatureRef(f[1]->getFeatureRefs().first(), true);
    EXPECT_EQ(table->currentItem(), rowOf(f[2])) << "next sibling";
    EXPECT_TRUE(table->currentItem()->isSelected());
    EXPECT_EQ(selection->getFeature(), f[2]);

    group->removeFeatureRef(f[4]->getFeatureRefs().first(), true);
    EXPECT_EQ(table->currentItem(), rowOf(f[2])) << "a row that is not current takes nothing with it";

    // By now the rows are k0, k2, k3, k5, so k5 is the last child and k3 is directly above it.
    table->setCurrentItem(rowOf(f[5]));
    group->removeFeatureRef(f[5]->getFeatureRefs().first(), true);
    EXPECT_EQ(table->currentItem(), rowOf(f[3])) << "the last child hands over to the row above";

    // In one bulk removal the current row and its next sibling go: the first remaining one after
    // them takes over; with none after them, the row above them, inside an open row.
    FeatureRefFTItem* before = rowOf(f[0]);
    // Rows become k0, k2, k3, k9; with k2 current, removing k2 and k3 together leaves k9 as the
    // first remaining row after them.
    addFeature(group, QStringLiteral("k9"), 9, 10);
    table->setCurrentItem(rowOf(f[2]));
    group->removeFeatureRefs({f[2]->getFeatureRefs().first(), f[3]->getFeatureRefs().first()}, false);
    EXPECT_EQ(table->currentItem()->text(0), QStringLiteral("k9"));
    f[0]->addQualifier(QStringLiteral("note"), QStringLiteral("x"));
    table->expandItem(before);
    ASSERT_EQ(before->childCount(), 1);
    // Only k0 and k9 are left, and k9 is current and last, so the row above it is the open k0 row,
    // whose last visible row is its single qualifier row.
    group->removeFeatureRefs({group->getFeatureRefs().last()}, true);
    EXPECT_EQ(table->currentItem(), before->child(0)) << "the row above is the open row's last child";
    // The new current item is a qualifier row, and it selects the feature it belongs to.
    EXPECT_EQ(selection->getFeature(), f[0]);
}

TEST_F(FeatureTableTest, ABulkRemovalOfManyRowsKeepsWhatWasOpenAndCurrent)
{
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("g"));
    Group* sub = group->addSubgroup(QStringLiteral("sub"));
    // The subgroup row sorts after all 300 feature rows and should keep its open state through the
    // removals.
    addFeature(sub, QStringLiteral("inner"), 0, 1);
    FeatureVector features;
    for (int i = 0; i < 300; ++i)
        features.append(workspace->createFeature(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), i, i + 1, false));
    doc->addFeatures(features, group, false);
    features[7]->addQualifier(QStringLiteral("note"), QStringLiteral("kept"));
    GroupFTItem* groupRow = table->findGroupItem(group);
    table->expandItem(groupRow);
    table->expandItem(table->findGroupItem(sub));
    // features[7] and features[10] are not multiples of 3, so the bulk removal below leaves both
    // rows in place.
    table->expandItem(rowOf(features[7]));
    table->setCurrentItem(rowOf(features[10]));
    Selection* selection = workspace->getSelection();
    QSignalSpy selectionChanges(selection, SIGNAL(si_onSelectionChanged()));

    FeatureRefVector doomed;
    for (int i = 0; i < 300; i += 3)
        doomed.append(features[i]->getFeatureRefs().first());
    group->removeFeatureRefs(doomed, false);
    // 100 of the 300 references go (every index divisible by 3), leaving 200 feature rows plus the
    // sub row: 201.
    EXPECT_EQ(groupRow->childCount(), 201);
    EXPECT_EQ(groupRow->child(0)->text(0), QStringLiteral("k001"));
    // Index 199 is the last feature row, k299, because the sub row sits at index 200.
    EXPECT_EQ(groupRow->child(199)->text(0), QStringLiteral("k299"));
    EXPECT_EQ(table->findFeatureRefItem(doomed[5]), nullptr);
    EXPECT_TRUE(groupRow->isExpanded());
    EXPECT_TRUE(table->findGroupItem(sub)->isExpanded());
    EXPECT_TRUE(rowOf(features[7])->isExpanded());
    EXPECT_EQ(table->currentItem(), rowOf(features[10]));
    // The current row survived, so the removal must not change the selection at all.
    EXPECT_EQ(selectionChanges.count(), 0);

    // The current row among many removed ones hands over to the next remaining sibling.
    doomed.clear();
    // Of 100 to 199, 33 indices are multiples of 3 and were already removed, so these 67
    // references are every row still left in that range, the current row k100 among them.
    for (int i = 100; i < 200; ++i) {
        if (i % 3 != 0)
            doomed.append(features[i]->getFeatureRefs().first());
    }
    table->setCurrentItem(rowOf(features[100]));
    group->removeFeatureRefs(doomed, false);
    // The next remaining sibling after that range is k200, since 200 is not a multiple of 3.
    EXPECT_EQ(table->currentItem(), rowOf(features[200]));
    EXPECT_EQ(selection->getFeature(), features[200]);
    EXPECT_EQ(groupRow->childCount(), 201 - doomed.size());
}

TEST_F(FeatureTableTest, CurrentRowAndSelectionFollowEachOther)
{
    smallDocument();
    Selection* selection = workspace->getSelection();
    EXPECT_TRUE(table->getFeaturesView()->getSelectedItems().isEmpty());

    table->setCurrentItem(rowOf(cds));
    // Making a feature row current pushes its feature into the workspace selection and into the
    // features view's selected items.
    EXPECT_EQ(selection->getFeature(), cds);
    QList<FeaturesView::Item*> items = table->getFeaturesView()->getSelectedItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0]->isFeatureRefItem());
    EXPECT_EQ(items[0]->getGroup(), genes);
    EXPECT_EQ(items[0]->getParentItem()->getGroup(), genes);

    // A feature referenced from two groups: its first reference's row becomes current and visible.
    table->collapseItem(table->findGroupItem(genes));
    // Selecting gene from outside picks the row of its first reference, in genes, and expands the
    // collapsed group so that row becomes visible.
    selection->setFeature(gene, false);
    EXPECT_EQ(table->currentItem(), rowOf(gene, 0));
    EXPECT_TRUE(table->findGroupItem(genes)->isExpanded());

    // Following a feature selected at its second location keeps that location selected.
    cds->addLocation(500, 600);
    // cds now has two locations, and it is selected at location part 1, the second one.
    static_cast<SelectionImpl*>(selection)->selectFeature(cds, false, 1);
    EXPECT_EQ(table->currentItem(), rowOf(cds));
    // Moving the table's current row to follow the selection keeps part 1 rather than resetting to
    // the first location.
    EXPECT_EQ(static_cast<SelectionImpl*>(selection)->getLocationPart(), 1);

    // A qualifier row selects its feature and stays current.
    table->expandItem(rowOf(gene, 1));
    // The first qualifier row, sorted by name, belongs to gene's reference under misc.
    QTreeWidgetItem* qualifierRow = rowOf(gene, 1)->child(0);
    table->setCurrentItem(rowOf(cds));
    table->setCurrentItem(qualifierRow);
    EXPECT_EQ(selection->getFeature(), gene);
    EXPECT_EQ(table->currentItem(), qualifierRow);
    // A qualifier row reports the group of the reference row it sits under, here misc and not
    // genes.
    EXPECT_EQ(FTItem::cast(qualifierRow)->getGroup(), misc);

    // A region selected elsewhere, or a cleared selection, leaves no feature row highlighted;
    // making the row current again takes its feature back.
    table->setCurrentItem(rowOf(repeat));
    // Selecting a region drops the feature from the selection, and the table follows by clearing
    // its current row and highlight.
    selection->setRegion(5, 8, false, true);
    EXPECT_FALSE(selection->hasFeature());
    EXPECT_EQ(table->currentItem(), nullptr);
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_TRUE(table->getFeaturesView()->getSelectedItems().isEmpty());
    EXPECT_FALSE(selection->hasFeature()) << "clearing the row must not select anything";

    table->setCurrentItem(rowOf(repeat));
    EXPECT_EQ(selection->getFeature(), repeat);

    // Selecting the empty region 0 to 0 clears the current row the same way.
    table->setCurrentItem(rowOf(cds));
    selection->setRegion(0, 0, false, true);
    EXPECT_EQ(table->currentItem(), nullptr);

    // A group row selects nothing and stays current.
    table->setCurrentItem(table->findGroupItem(genes));
    // The group row is not cleared by a region selection, because it never stood for a selected
    // feature.
    selection->setRegion(5, 8, false, true);
    EXPECT_EQ(table->currentItem(), table->findGroupItem(genes));
}

TEST_F(FeatureTableTest, QualifierColumnsComeFromTheSettingsAndGoBackThere)
{
    Settings* settings = workspace->getSettings();
    table.reset();
    // The default "unset" would come back if the key were missing; an empty string shows that
    // destroying the table wrote an empty column list.
    EXPECT_EQ(settings->getString(FeatureTableView::columnsSettingsKey, QStringLiteral("unset")), QString());

    // The blank line between the names is an empty entry, and it is dropped.
    settings->setString(FeatureTableView::columnsSettingsKey, QStringLiteral("gene\n\nnote"));
    makeTable();
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->headerItem()->text(2), QStringLiteral("gene"));
    EXPECT_EQ(table->headerItem()->text(3), QStringLiteral("note"));
    // The location column is 350 wide and each qualifier column 175.
    EXPECT_EQ(table->header()->sectionSize(1), 350);
    EXPECT_EQ(table->header()->sectionSize(3), 175);
    table.reset();
    // The stored list is written back as each name followed by a newline, without the dropped
    // empty entry.
    EXPECT_EQ(settings->getString(FeatureTableView::columnsSettingsKey, QString()), QStringLiteral("gene\nnote\n"));
    makeTable();

    smallDocument();
    FeatureRefFTItem* row = rowOf(gene);
    // Each qualifier column shows the value of that qualifier; cds has no gene qualifier, so its
    // cell is empty.
    EXPECT_EQ(row->text(2), QStringLiteral("abc"));
    EXPECT_EQ(row->text(3), QStringLiteral("second"));
    EXPECT_EQ(rowOf(cds)->text(2), QString());

    // The columns and the location follow edits of the feature.
    FeatureQualifier* older = gene->addQualifier(QStringLiteral("note"), QStringLiteral("third"));
    // With two note qualifiers, the cell shows the one added later; removing it brings back the
    // earlier value, and removing the last one empties the cell.
    EXPECT_EQ(row->text(3), QStringLiteral("third"));
    gene->removeQualifier(older);
    EXPECT_EQ(row->text(3), QStringLiteral("second"));
    gene->removeQualifier(gene->findQualifier(QStringLiteral("note")));
    EXPECT_EQ(row->text(3), QString());
    gene->getLocations().first()->setEnd(950);
    EXPECT_EQ(row->text(1), gene->getLocationText());
    // The location text shows the stored start 10 as 11 and the end 950 as 950.
    EXPECT_EQ(row->text(1), QStringLiteral("11..950"));
}

TEST_F(FeatureTableTest, QualifierRowsComeWithTheFirstExpansionAndFollowTheFeature)
{
    smallDocument();
    FeatureRefFTItem* row = rowOf(gene);
    EXPECT_EQ(row->childCount(), 0);
    table->expandItem(row);
    // The qualifiers were added as note then gene, but the rows sort by name.
    EXPECT_EQ(childTexts(row), (QStringList{QStringLiteral("gene"), QStringLiteral("note")})) << "by name";
    EXPECT_EQ(row->child(0)->text(1), QStringLiteral("abc"));

    gene->addQualifier(QStringLiteral("locus_tag"), QStringLiteral("t1"));
    // A qualifier added to an expanded row is inserted at its sorted place right away.
    EXPECT_EQ(childTexts(row), (QStringList{QStringLiteral("gene"), QStringLiteral("locus_tag"), QStringLiteral("note")}));
    gene->removeQualifier(gene->findQualifier(QStringLiteral("gene")));
    EXPECT_EQ(childTexts(row), (QStringList{QStringLiteral("locus_tag"), QStringLiteral("note")}));
    EXPECT_EQ(rowOf(gene, 1)->childCount(), 0) << "the other reference's row was never opened";

    // A row never opened stays expandable while one qualifier is left.
    FeatureRefFTItem* other = rowOf(cds);
    // Without qualifiers an unopened row shows no expander; it gets one with the first qualifier
    // and keeps it until the last is removed.
    EXPECT_EQ(other->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    FeatureQualifier* first = cds->addQualifier(QStringLiteral("a"), QStringLiteral("1"));
    FeatureQualifier* second = cds->addQualifier(QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(other->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    cds->removeQualifier(first);
    EXPECT_EQ(other->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    cds->removeQualifier(second);
    EXPECT_EQ(other->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TEST_F(FeatureTableTest, HiddenContentIsGrayUpToTheGroupsThatHoldNothingElse)
{
    FeatureProperties* properties = workspace->getFeatureProperties();
    // The test relies on source features being hidden by default.
    ASSERT_FALSE(properties->isVisible(QStringLiteral("source")));
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    Group* outer = doc->getRootGroup()->addSubgroup(QStringLiteral("outer"));
    Group* inner = outer->addSubgroup(QStringLiteral("inner"));
    // The empty group checks that holding nothing at all does not count as holding only hidden
    // content.
    Group* empty = doc->getRootGroup()->addSubgroup(QStringLiteral("empty"));
    addFeature(inner, QStringLiteral("source"), 0, 100);
    Feature* visibleGene = addFeature(inner, QStringLiteral("gene"), 0, 10);
    addFeature(outer, QStringLiteral("source"), 0, 100);
    auto gray = [this](Group* g) { return table->findGroupItem(g)->data(0, Qt::ForegroundRole) == QColor(Qt::gray); };
    auto hiddenIcon = [this](Group* g) {
        return table->findGroupItem(g)->data(0, Qt::DecorationRole).value<QIcon>().cacheKey()
            == table->hiddenGroupClosedIcon.cacheKey();
    };

    EXPECT_FALSE(gray(empty)) << "an empty group shows normally";
    EXPECT_FALSE(hiddenIcon(empty));
    EXPECT_FALSE(gray(inner));
    EXPECT_FALSE(gray(outer));

    // The inner group turns gray when it is drawn next; that marks the outer group, whose other
    // content is hidden, and it turns gray when it is drawn next.
    inner->removeFeatureRef(visibleGene->getFeatureRefs().first(), true);
    // After the gene goes, inner holds only a hidden source, and outer holds only a hidden source
    // plus the gray inner, so both turn gray.
    EXPECT_TRUE(gray(inner));
    EXPECT_TRUE(hiddenIcon(inner));
    EXPECT_TRUE(gray(outer));
    // The expression finds outer's own source feature; its row is gray in the location column too,
    // not only in the key column.
    EXPECT_TRUE(rowOf(doc->getRootGroup()->getSubgroup(QStringLiteral("outer"))->getFeatureRefs().first()->getFeature())
                    ->data(1, Qt::ForegroundRole)
                == QColor(Qt::gray));

    // A key made visible again recomputes the whole tree at once.
    properties->setVisible(QStringLiteral("source"), true);
    // Showing source makes both groups normal again, and hiding it grays outer again, with no
    // removal or insertion needed.
    EXPECT_FALSE(gray(inner));
    EXPECT_FALSE(gray(outer));
    properties->setVisible(QStringLiteral("source"), false);
    EXPECT_TRUE(gray(outer));
}

TEST_F(FeatureTableTest, SortRulesForEveryKindOfRow)
{
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    Group* root = doc->getRootGroup();
    Group* g = root->addSubgroup(QStringLiteral("g"));
    // Starts and ends are chosen so each sort order gives a different row order: c spans 5..90
    // over two locations, a spans 10..70, b spans 50..60, and nowhere has no location.
    addFeature(g, QStringLiteral("b"), 50, 60);
    addFeature(g, QStringLiteral("a"), 10, 70);
    Feature* split = addFeature(g, QStringLiteral("c"), 5, 6);
    split->addLocation(80, 90);
    addFeature(g, QStringLiteral("nowhere"), -1, -1);
    g->addSubgroup(QStringLiteral("Z"));
    g->addSubgroup(QStringLiteral("Y"));
    // The first reference in g is b's, the first feature added, so b is the row that gets
    // qualifiers.
    Feature* withQualifiers = g->getFeatureRefs().first()->getFeature();
    withQualifiers->addQualifier(QStringLiteral("x"), QString());
    withQualifiers->addQualifier(QStringLiteral("w"), QString());
    QTreeWidgetItem* groupRow = table->findGroupItem(g);
    table->expandItem(rowOf(withQualifiers));

    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList rows;
    };
    // Group rows stay in ascending name order, Y before Z, in every case; they follow the feature
    // rows when ascending and precede them when descending.
    const QList<Case> cases = {
        {0, Qt::AscendingOrder, {"a", "b", "c", "nowhere", "Y  (0, 0)", "Z  (0, 0)"}},
        {0, Qt::DescendingOrder, {"Y  (0, 0)", "Z  (0, 0)", "nowhere", "c", "b", "a"}},
        // Ascending by the first start, a feature without locations first.
        {1, Qt::AscendingOrder, {"nowhere", "c", "a", "b", "Y  (0, 0)", "Z  (0, 0)"}},
        // Descending by the last end, the largest first.
        {1, Qt::DescendingOrder, {"Y  (0, 0)", "Z  (0, 0)", "c", "a", "b", "nowhere"}},
    };
    for (const Case& c : cases) {
        table->header()->setSortIndicator(c.column, c.order);
        EXPECT_EQ(childTexts(groupRow), c.rows) << c.column << " " << c.order;
        // Qualifier rows stay sorted by name, w before x, whatever column or order the view is
        // sorted by.
        EXPECT_EQ(childTexts(rowOf(withQualifiers)), (QStringList{QStringLiteral("w"), QStringLiteral("x")}));
    }

    // A click on a header sorts by that column, a second click reverses.
    table->header()->setSortIndicator(0, Qt::AscendingOrder);
    // The window must be exposed so the header has real section positions for the simulated
    // clicks.
    table->resize(800, 400);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    // Five pixels inside the location section, at half the header's height.
    const QPoint section1(table->header()->sectionViewportPosition(1) + 5, table->header()->height() / 2);
    QTest::mouseClick(table->header()->viewport(), Qt::LeftButton, {}, section1);
    EXPECT_EQ(table->header()->sortIndicatorSection(), 1);
    // Coming from column 0, the first click sorts the location column ascending, so the feature
    // without a location comes first.
    EXPECT_EQ(childTexts(groupRow).first(), QStringLiteral("nowhere"));
    QTest::mouseClick(table->header()->viewport(), Qt::LeftButton, {}, section1);
    EXPECT_EQ(childTexts(groupRow), cases[3].rows);
}

TEST_F(FeatureTableTest, FeatureRowsAskForTheirWidths)
{
    // One qualifier column, note, at index 2.
    workspace->getSettings()->setString(FeatureTableView::columnsSettingsKey, QStringLiteral("note\n"));
    makeTable();
    Document* doc = workspace->createDocument(QStringLiteral("doc"));
    Feature* f = addFeature(doc->getRootGroup(), QStringLiteral("misc_feature"), 0, 10);
    f->addQualifier(QStringLiteral("note"), QString(300, QLatin1Char('w')));
    FeatureRefFTItem* row = rowOf(f);
    const QFontMetrics metrics(table->font());
    // In column 0 the width is the key's text advance plus the third argument plus 10.
    EXPECT_EQ(row->width(metrics, 0, 18, 0), metrics.horizontalAdvance(QStringLiteral("misc_feature")) + 18 + 10);
    // A 300-character note is capped at 400 when the limit is larger, and at the limit itself when
    // that is smaller.
    EXPECT_EQ(row->width(metrics, 2, 18, 2000), 400);
    EXPECT_EQ(row->width(metrics, 2, 18, 120), 120);
    QStyleOptionViewItem option;
    option.initFrom(table.get());
    // Row 0 under the document row is the feature's row, because the feature sits directly in the
    // root group; column 2 is the note cell.
    const QModelIndex index = table->model()->index(0, 2, table->model()->index(0, 0));
    // The delegate's size hint reports the row's capped width of 400 for the note cell.
    EXPECT_EQ(table->itemDelegate()->sizeHint(option, index).width(), 400) << "the delegate asks the row";
}

TEST(FeatureListTipText, EscapesAndCutsValues)
{
    struct Case {
        QList<std::pair<QString, QString>> qualifiers;
        QString tip;
    };
    // Forty characters is the longest value shown whole; longer values are cut.
    const QString forty(40, QLatin1Char('v'));
    // Names and values are HTML-escaped and entries are joined with <br>; in the fourth case the
    // 42-character value is cut after 40 characters and " ..." is appended, so the '<' is cut off
    // rather than escaped.
    const QList<Case> cases = {
        {{}, "<nobr></nobr>"},
        {{{"gene", "abc"}, {"note", "x<y"}}, "<nobr><b>gene</b> = abc<br><b>note</b> = x&lt;y</nobr>"},
        {{{"a&b", forty}}, "<nobr><b>a&amp;b</b> = " + forty + "</nobr>"},
        {{{"n", forty + "<z"}}, "<nobr><b>n</b> = " + forty + " ...</nobr>"},
        {{{"pseudo", QString()}}, "<nobr><b>pseudo</b> = </nobr>"},
    };
    for (const Case& c : cases) {
        // A fresh feature for each case, so no qualifiers carry over between cases.
        FeatureImpl feature;
        for (const auto& [name, value] : c.qualifiers)
            feature.addQualifier(name, value);
        EXPECT_EQ(FeatureListTip::tipText(&feature), c.tip);
    }
}

TEST_F(FeatureTableTest, TheTipShowsOnlyOverTheKeyOfAFeatureRow)
{
    smallDocument();
    table->expandItem(rowOf(gene));
    // Scrolling to the qualifier row makes sure both gene's row and its child are laid out before
    // their rectangles are read.
    table->scrollToItem(rowOf(gene)->child(0));
    table->resize(900, 400);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    // The tip helper is a child object of the table, found by type.
    auto* tip = table->findChild<FeatureListTip*>();
    ASSERT_NE(tip, nullptr);
    // Probes 20 pixels into the given column at the row's vertical centre; the area the tip covers
    // is written to a local and not checked.
    auto tipAt = [&](QTreeWidgetItem* row, int column) {
        const QRect rect = table->visualItemRect(row);
        QRect area;
        return tip->tipAt(QPoint(table->header()->sectionViewportPosition(column) + 20, rect.center().y()), &area);
    };
    EXPECT_EQ(tipAt(rowOf(gene), 0), FeatureListTip::tipText(gene));
    EXPECT_EQ(tipAt(rowOf(gene), 1), QString());
    // Group rows, qualifier rows and the location column give no tip; only the key cell of a
    // feature row does.
    EXPECT_EQ(tipAt(table->findGroupItem(genes), 0), QString());
    EXPECT_EQ(tipAt(rowOf(gene)->child(0), 0), QString());

    const QPoint overKey = table->visualItemRect(rowOf(gene)).topLeft() + QPoint(30, 3);
    // A real tooltip event 30 pixels into gene's row checks that the viewport shows the same text
    // the helper returns.
    QHelpEvent event(QEvent::ToolTip, overKey, table->viewport()->mapToGlobal(overKey));
    QApplication::sendEvent(table->viewport(), &event);
    EXPECT_EQ(QToolTip::text(), FeatureListTip::tipText(gene));
}
