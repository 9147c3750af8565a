/*
 * Exercises SelectionImpl inside a fake workspace that holds a 15-base sequence and a swappable
 * protein table. The tests cover how regions and features are selected and when
 * si_onSelectionChanged fires. They also cover how the six copy actions are enabled and named, and
 * what copiedBytes yields for each strand, reverse and translate setting, including completed
 * partial codons, joins, /codon_start and a real GenBank record. Feature tests clear the selection
 * before a stack-allocated feature dies, and removal tests drive the selection's slots directly or
 * through a real FeatureSource's signals.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../shell/fakeworkspace.h"
#include "../sourcerecord.h"

#include <openapi/featurequalifier.h>
#include <util_dna/featureimpl.h>
#include <util_dna/featuresource.h>
#include <util_dna/proteintableimpl.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

namespace {

// The codons sit at 0..3 ATG, 3..6 AAA, 6..9 CCC, 9..12 GGG and 12..15 TTT. The cases below use
// end-exclusive bounds, so region 3..9 is AAACCC.
const QByteArray bases = "ATGAAACCCGGGTTT";

FakeProteinTable standardCodons()
{
    // CAT is listed because it is the reverse complement of ATG at 0..3, the codon a
    // complement-strand read ends with.
    return FakeProteinTable({{"ATG", 'M'}, {"AAA", 'K'}, {"CCC", 'P'}, {"GGG", 'G'}, {"TTT", 'F'}, {"CAT", 'H'}});
}

class SelectionTest : public ::testing::Test {
protected:
    QMainWindow window;
    // Members are built in declaration order: the workspace takes &window and &table, selection
    // comes from the workspace, and the spy watches selection. Reordering them would use members
    // before they exist.
    FakeProteinTable table = standardCodons();
    FakeWorkspace workspace{&window, bases, &table};
    SelectionImpl& selection = *workspace.selectionImpl();
    QSignalSpy changed{&selection, &SelectionImpl::si_onSelectionChanged};
    FakeDocument document;
};

} // namespace

TEST_F(SelectionTest, StartsEmptyWithEveryCopyDisabled)
{
    EXPECT_FALSE(selection.hasRegion());
    // An empty selection reads as start 1 past end 0.
    EXPECT_EQ(selection.getStart(), 1);
    EXPECT_EQ(selection.getEnd(), 0);
    EXPECT_FALSE(selection.hasFeature());
    EXPECT_EQ(selection.objectName(), QStringLiteral("SelectionImpl"));
    for (QAction* a : window.findChildren<QAction*>())
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->objectName());
    // The window owns exactly the six copy actions, and all of them are disabled with nothing
    // selected.
    EXPECT_EQ(window.findChildren<QAction*>().size(), 6);
}

TEST_F(SelectionTest, SetRegionOrdersTheBoundsAndSignalsOnlyChanges)
{
    selection.setRegion(10, 4, false, false);
    EXPECT_EQ(selection.getStart(), 4);
    EXPECT_EQ(selection.getEnd(), 10);
    EXPECT_EQ(changed.count(), 1);
    // Repeating identical bounds, even in reverse order, emits no further signal.
    selection.setRegion(10, 4, false, false);
    EXPECT_EQ(changed.count(), 1);

    FakeFeature feature(&document, false, {{0, 3}});
    selection.setFeature(&feature, false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(selection.hasRegion()) << "selecting a feature without clearing keeps the region";
    // With its fourth argument true, setRegion drops the feature, so the call signals even though
    // the bounds are unchanged.
    selection.setRegion(4, 10, false, true);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(selection.hasFeature());
    selection.setRegion(4, 10, true, false);
    EXPECT_TRUE(selection.isComplement());
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(SelectionTest, SingleBoundSettersDoNotOrderTheRegion)
{
    selection.setStart(7);
    EXPECT_TRUE(selection.hasRegion());
    EXPECT_EQ(selection.getStart(), 7);
    EXPECT_EQ(selection.getEnd(), 0);
    // The length reads 7 although end is below start, yet no bytes are copied for such a region.
    EXPECT_EQ(selection.getRegionLength(), 7);
    EXPECT_EQ(selection.copiedBytes(false, false, false), QByteArray());
    selection.setStart(7);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SelectionTest, ClearRegionKeepsTheStrand)
{
    selection.setRegion(1, 5, true, false);
    selection.clearRegion();
    EXPECT_FALSE(selection.hasRegion());
    selection.clearRegion();
    // One signal from setRegion and one from the first clear: clearing an empty region signals
    // nothing.
    EXPECT_EQ(changed.count(), 2);
    selection.setStart(2);
    selection.setEnd(8);
    EXPECT_TRUE(selection.isComplement());
    // Region 2..8 is GAAACC, and its reverse complement is GGTTTC. This shows that the complement
    // flag survived clearRegion.
    EXPECT_EQ(selection.copiedBytes(false, false, false), QByteArray("GGTTTC"));
}

TEST_F(SelectionTest, FeatureSelectionAndItsLocationPart)
{
    FakeFeature feature(&document, false, {{0, 3}, {6, 9}, {12, 15}});
    selection.setRegion(3, 9, false, false);
    selection.setFeature(&feature, false);
    EXPECT_EQ(changed.count(), 2);
    selection.setFeature(&feature, false);
    // Selecting the feature already selected, with its part still 0, emits nothing.
    EXPECT_EQ(changed.count(), 2);
    selection.setLocationPart(2);
    EXPECT_EQ(changed.count(), 3);
    // Reselecting the same feature after a part change resets the part to 0 and counts as a
    // change.
    selection.setFeature(&feature, false);
    EXPECT_EQ(selection.getLocationPart(), 0);
    EXPECT_EQ(changed.count(), 4);
    selection.selectFeature(&feature, true, 1);
    EXPECT_FALSE(selection.hasRegion());
    EXPECT_EQ(selection.getLocationPart(), 1);
    EXPECT_EQ(changed.count(), 5);
    selection.selectFeature(&feature, true, 1);
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(SelectionTest, CopyCommandsFollowTheSelection)
{
    QAction* nucls = selection.getCopyNuclsAction();
    QAction* featureNucls = selection.getCopyFeatureNuclsAction();
    selection.setRegion(3, 9, false, false);
    EXPECT_TRUE(nucls->isEnabled());
    EXPECT_TRUE(selection.getCopyTranslationReverseAction()->isEnabled());
    EXPECT_FALSE(featureNucls->isEnabled());

    FakeFeature feature(&document, false, {{0, 3}});
    selection.setFeature(&feature, true);
    // Selecting a feature with the region cleared disables the region copies and enables the
    // feature copies.
    EXPECT_FALSE(nucls->isEnabled());
    EXPECT_TRUE(featureNucls->isEnabled());
    EXPECT_TRUE(selection.getCopyFeatureTranslationAction()->isEnabled());

    const struct {
        QAction* action;
        const char* name;
        QKeySequence key;
    } names[] = {
        {selection.getCopyNuclsAction(), "selection.copyNucls", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {selection.getCopyNuclsReverseAction(), "selection.copyRevComplNucls", QKeySequence()},
        {selection.getCopyTranslationAction(), "selection.copyTranslation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {selection.getCopyTranslationReverseAction(), "selection.copyTranslationReverse", QKeySequence()},
        {selection.getCopyFeatureNuclsAction(), "selection.copyFeatureNucls", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {selection.getCopyFeatureTranslationAction(), "selection.copyFeatureTranslation",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C)},
    };
    // Each action's object name and shortcut must match this table; only the reverse copies have
    // no key.
    for (const auto& n : names) {
        EXPECT_EQ(n.action->objectName(), QString::fromLatin1(n.name));
        EXPECT_EQ(n.action->shortcut(), n.key) << n.name;
    }
}

TEST_F(SelectionTest, RegionCopiesCoverStrandReverseAndTranslation)
{
    const struct {
        bool complement;
        bool reverse;
        bool translate;
        const char* expected;
    } cases[] = {
        {false, false, false, "AAACCC"}, {false, true, false, "CCCAAA"}, {true, false, false, "GGGTTT"},
        {true, true, false, "TTTGGG"},   {false, false, true, "KP"},     {false, true, true, "PK"},
        {true, false, true, "GF"},       {true, true, true, "FG"},
    };
    for (const auto& c : cases) {
        selection.setRegion(3, 9, c.complement, false);
        // AAACCC reversed is CCCAAA, and on the complement strand it reads GGGTTT, which
        // translates to GF. The reverse flag then reverses the output letters, giving FG.
        EXPECT_EQ(selection.copiedBytes(false, c.translate, c.reverse), QByteArray(c.expected))
            << "complement " << c.complement << " reverse " << c.reverse << " translate " << c.translate;
    }
}

TEST_F(SelectionTest, TranslationCopiesCompleteThePartialCodon)
{
    const struct {
        int start;
        int end;
        bool complement;
        const char* expected;
    } cases[] = {
        {0, 10, false, "MKP"},  // remainder 1: codon count unchanged
        {0, 11, false, "MKPG"}, // remainder 2: the end moves to 13
        {3, 14, false, "KPGF"}, // the end moves past the sequence and is clamped to it
        {1, 6, true, "FH"},     // the start moves before base 0 and is clamped to it
    };
    // In the last case the 5-base region must grow to 0..6 to give ATGAAA, whose reverse
    // complement TTTCAT reads FH.
    for (const auto& c : cases) {
        selection.setRegion(c.start, c.end, c.complement, false);
        EXPECT_EQ(selection.copiedBytes(false, true, false), QByteArray(c.expected)) << c.start << ".." << c.end;
    }
}

TEST_F(SelectionTest, TranslationsUseTheWorkspacesActiveTable)
{
    FakeProteinTable other({{"AAA", 'Q'}, {"CCC", 'P'}});
    selection.setRegion(3, 9, false, false);
    // The table is swapped after the region is set, so copiedBytes reads the workspace's table at
    // copy time.
    workspace.table = &other;
    EXPECT_EQ(selection.copiedBytes(false, true, false), QByteArray("QP"));
}

TEST_F(SelectionTest, FeatureCopiesPutOneLinePerLocation)
{
    FakeFeature direct(&document, false, {{0, 3}, {6, 9}, {12, 15}});
    selection.setFeature(&direct, true);
    EXPECT_EQ(selection.copiedBytes(true, false, false), QByteArray("ATG\nCCC\nTTT"));

    FakeFeature complement(&document, true, {{0, 3}, {20, 30}, {12, 15}});
    selection.setFeature(&complement, true);
    // A complement feature keeps its locations' listed order and reverse-complements each one:
    // 0..3 gives CAT, 20..30 lies outside the sequence and gives an empty line, and 12..15 gives
    // AAA.
    EXPECT_EQ(selection.copiedBytes(true, false, false), QByteArray("CAT\n\nAAA"));
}

// The reverse complement of the whole fixture reads AAACCCGGGTTTCAT: KPGFH.
TEST_F(SelectionTest, AFeatureTranslationIsTheProteinItsLocationsEncodeTogether)
{
    const struct {
        bool complement;
        std::vector<std::pair<int, int>> locations;
        const char* expected;
    } cases[] = {
        {false, {{0, 3}, {6, 9}, {12, 15}}, "MPF"},
        {false, {{0, 4}, {4, 9}}, "MKP"},      // a codon split by the join
        {false, {{9, 15}, {0, 3}}, "GFM"},     // a join over the origin keeps its order
        {false, {{0, 3}, {9, 11}}, "MG"},      // a last partial codon of two is completed
        {true, {{0, 7}, {7, 15}}, "KPGFH"},    // complement(join(1..7,8..15)) begins at the highest
        {true, {{7, 15}, {0, 7}}, "KPGFH"},    // join(complement(8..15),complement(1..7))
        {true, {{0, 3}, {20, 30}, {12, 15}}, ""}, // a location outside the sequence gives no protein
        {true, {{3, 3}, {12, 15}, {0, 3}}, "KH"},  // an empty location adds nothing
    };
    for (const auto& c : cases) {
        FakeFeature feature(&document, c.complement, c.locations);
        // The locations are joined before translating, and complement joins read from the highest
        // location down. For the last case, 12..15 gives AAA (K), then 0..3 gives CAT (H).
        selection.setFeature(&feature, true);
        EXPECT_EQ(selection.copiedBytes(true, true, false), QByteArray(c.expected)) << c.expected;
        // Deselects before the loop-scoped feature is destroyed, so the selection never holds a
        // dead pointer.
        selection.setFeature(nullptr, true);
    }
}

TEST_F(SelectionTest, CopyCommandsPutTheBytesOnTheClipboard)
{
    selection.setRegion(3, 9, true, false);
    selection.getCopyNuclsAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("GGGTTT"));
    selection.getCopyNuclsReverseAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TTTGGG"));
    selection.getCopyTranslationAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("GF"));

    FakeFeature feature(&document, false, {{0, 3}, {6, 9}});
    // Selecting without clearing keeps the region, but the feature copy reads the feature: ATG at
    // 0..3 and CCC at 6..9 give MP.
    selection.setFeature(&feature, false);
    selection.getCopyFeatureTranslationAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MP"));

    selection.setRegion(20, 30, false, false);
    selection.getCopyNuclsAction()->trigger();
    // A region wholly past the sequence copies an empty text onto the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(SelectionTest, RemovedFeaturesAreDeselected)
{
    FakeFeature feature(&document, false, {{0, 3}});
    FakeFeature other(&document, false, {{6, 9}});
    FakeDocument otherDocument;
    FakeFeature foreign(&otherDocument, false, {{6, 9}});
    document.features = {&feature, &other};
    selection.setRegion(3, 9, false, false);
    selection.setFeature(&feature, false);
    // Resets the count so that only the removal slots' signals are measured below.
    changed.clear();

    selection.sl_onFeatureRemoving(&other);
    selection.sl_onFeaturesRemoving({&foreign, &feature});
    selection.sl_onFeaturesRemoving({});
    EXPECT_TRUE(selection.hasFeature());
    EXPECT_EQ(changed.count(), 0);

    // When the selected feature is removed together with another feature of its own document, the
    // feature is dropped but the region stays, with one signal.
    selection.sl_onFeaturesRemoving({&other, &feature});
    EXPECT_FALSE(selection.hasFeature());
    EXPECT_TRUE(selection.hasRegion());
    EXPECT_EQ(changed.count(), 1);

    selection.setFeature(&feature, false);
    selection.sl_onFeatureRemoving(&feature);
    EXPECT_FALSE(selection.hasFeature());

    selection.setFeature(&other, false);
    // Removing the whole document that owns the selected feature drops the feature but keeps the
    // region.
    selection.sl_onDocumentRemoving(&document);
    EXPECT_FALSE(selection.hasFeature());
    EXPECT_TRUE(selection.hasRegion());
}

TEST_F(SelectionTest, MenusGetFourCopiesAndToolBarsAllSix)
{
    QMenu menu;
    // With true, the menu gets the forward nucleotide and translation copies of the region and the
    // feature, split by a separator; the reverse copies are left out.
    selection.addCopyActions(&menu, true);
    QStringList items;
    for (QAction* a : menu.actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(items, (QStringList{QStringLiteral("selection.copyNucls"), QStringLiteral("selection.copyTranslation"),
                                  QStringLiteral("-"), QStringLiteral("selection.copyFeatureNucls"),
                                  QStringLiteral("selection.copyFeatureTranslation")}));
    QToolBar bar;
    selection.addCopyActionsToToolBar(&bar, false);
    // A tool bar gets all six copy actions.
    EXPECT_EQ(bar.actions().size(), 6);
}

namespace {

// The smallest real feature source: a document of the document model without a file.
class MemorySource : public FeatureSource {
public:
    MemorySource() : FeatureSource(0) {}
    // An empty QFileInfo: the source is backed by no file.
    QFileInfo getFileInfo() const override { return QFileInfo(); }
};

FeatureImpl* realFeature(int start, int end)
{
    // Builds a CDS feature with one location, start..end, ready for addFeatures.
    auto* f = new FeatureImpl;
    f->setKey(QStringLiteral("CDS"));
    f->addLocation(start, end);
    return f;
}

} // namespace

TEST_F(SelectionTest, ADocumentsRemovalSignalsDropTheSelectedFeature)
{
    MemorySource source;
    FeatureImpl* first = realFeature(0, 3);
    FeatureImpl* second = realFeature(6, 9);
    FeatureImpl* third = realFeature(9, 12);
    source.addFeatures({first, second, third}, nullptr, false);
    // Announcing the document lets the selection react to features removed through the source
    // itself.
    selection.sl_onDocumentAdded(&source);

    selection.setFeature(first, false);
    // Removing an unselected feature leaves the selection as it is.
    source.removeFeature(second, true);
    EXPECT_EQ(selection.getFeature(), first);
    source.removeFeature(first, true);
    EXPECT_FALSE(selection.hasFeature());

    selection.setFeature(third, false);
    // The batch removal call drops the selected feature just as the single removal does.
    source.removeFeatures({third}, true);
    EXPECT_FALSE(selection.hasFeature());
}

TEST_F(SelectionTest, TheStandardGeneticCodeTranslatesBothStrands)
{
    ProteinTableImpl standard;
    workspace.table = &standard;
    selection.setRegion(0, 15, false, false);
    // The default-constructed table is the standard code: MKPGF forward, KPGFH on the complement,
    // and HFGPK when reversed.
    EXPECT_EQ(selection.copiedBytes(false, true, false), QByteArray("MKPGF"));
    selection.setRegion(0, 15, true, false);
    EXPECT_EQ(selection.copiedBytes(false, true, false), QByteArray("KPGFH"));
    EXPECT_EQ(selection.copiedBytes(false, true, true), QByteArray("HFGPK"));
}

namespace {

QString unquoted(const QString& value)
{
    // Strips one pair of enclosing double quotes. For example, "MKP" in quotes becomes MKP, while
    // a lone quote or an unquoted value is returned unchanged.
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"') ? value.sliced(1, value.size() - 2)
                                                                               : value;
}

} // namespace

// A contig of a draft genome begins and ends inside genes: /codon_start tells where the first whole
// codon begins, on the complement strand counted from the high end. Every CDS must copy as its
// /translation and the stop codon that ends it. The first letter is left out: a whole gene's
// /translation begins with M whichever start codon the gene uses, and the copy reads the codon as any
// other (this record has one gene that starts with ATA).
TEST_F(SelectionTest, ACopiedCdsTranslationFollowsTheRecordsCodonStart)
{
    std::unique_ptr<DNADocument> record(openSourceRecord(dataPath(QStringLiteral("genbank/NZ_AHMY02000065.gbk"))));
    auto* source = dynamic_cast<FeatureSource*>(record.get());
    ASSERT_NE(source, nullptr);
    // Replaces the fixture sequence with the record's bases, so the copies read the record's own
    // sequence.
    workspace.sequence.bytes = QByteArray(record->getSequence()->getData(), record->getSequence()->getLength());
    ProteinTableImpl standard;
    workspace.table = &standard;
    QStringList partial;
    for (Feature* cds : source->getFeatures()) {
        if (cds->getKey() != QLatin1String("CDS"))
            continue;
        // This record gives every CDS both /translation and /codon_start, since both lookups are
        // dereferenced unchecked.
        const QString protein = unquoted(cds->findQualifier(QStringLiteral("translation"))->getValue());
        if (cds->findQualifier(QStringLiteral("codon_start"))->getValue() != QLatin1String("1"))
            partial.append(cds->getLocationText());
        selection.setFeature(cds, true);
        selection.getCopyFeatureTranslationAction()->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        const std::string where = cds->getLocationText().toStdString();
        EXPECT_EQ(copied.size(), protein.size() + 1) << where;
        // The copy must equal the /translation after its first letter, followed by '*' for the
        // stop codon that ends the gene.
        EXPECT_EQ(copied.mid(1).toStdString(), (protein.mid(1) + u'*').toStdString()) << where;
    }
    // Exactly two CDSs of the record have a codon_start other than 1.
    EXPECT_EQ(partial, (QStringList{QStringLiteral("<1..922"), QStringLiteral("complement(2490..>3480)")}));
    selection.setFeature(nullptr, true);
}

// On the fixture ATGAAACCCGGGTTT; its reverse complement reads AAACCCGGGTTTCAT.
TEST_F(SelectionTest, OnlyACodonStartOfOneTwoOrThreeMovesTheFrame)
{
    ProteinTableImpl standard;
    workspace.table = &standard;
    const struct {
        bool complement;
        std::vector<std::pair<int, int>> locations;
        const char* codonStart; // null: no qualifier
        const char* expected;
    } cases[] = {
        {false, {{0, 15}}, nullptr, "MKPGF"},
        {false, {{0, 15}}, "1", "MKPGF"},
        {false, {{2, 15}}, "2", "KPGF"},         // GAAACCC...: the frame of the whole gene
        {false, {{1, 15}}, "3", "KPGF"},
        {false, {{0, 1}, {5, 15}}, "3", "PGF"},  // the skipped bases run across the join: A|ACCCGGGTTT
        {true, {{0, 13}}, "2", "PGFH"},          // complement(1..>13): ACCCGGGTTTCAT
        {true, {{0, 14}}, "3", "PGFH"},
        {true, {{0, 3}, {14, 15}}, "2", "H"},    // the high location holds the one skipped base
        {false, {{0, 2}}, "3", ""},              // nothing left to translate
        {false, {{0, 15}}, "0", "MKPGF"},        // values outside 1..3 leave the frame as the location's
        {false, {{0, 15}}, "4", "MKPGF"},
        {false, {{0, 15}}, "two", "MKPGF"},
        {false, {{0, 15}}, "", "MKPGF"},
        {false, {{2, 15}}, " 2 ", "KPGF"},
        {false, {{2, 15}}, "\"2\"", "KPGF"},     // quoted as free text is
    };
    // Worked case: codon_start 2 on 2..15 skips one base, leaving 3..15 AAACCCGGGTTT, which reads
    // KPGF.
    for (const auto& c : cases) {
        FeatureImpl feature;
        feature.setKey(QStringLiteral("CDS"));
        feature.setComplement(c.complement);
        for (const auto& [s, e] : c.locations)
            feature.addLocation(s, e);
        // A null codon_start means the feature gets no qualifier at all, which differs from the
        // empty-string case.
        if (c.codonStart != nullptr)
            feature.addQualifier(QStringLiteral("codon_start"), QString::fromLatin1(c.codonStart));
        selection.setFeature(&feature, true);
        EXPECT_EQ(selection.copiedBytes(true, true, false), QByteArray(c.expected))
            << (c.codonStart != nullptr ? c.codonStart : "none") << " " << qPrintable(feature.getLocationText());
        // Clears the selection before the loop-scoped feature goes away.
        selection.setFeature(nullptr, true);
    }
}
