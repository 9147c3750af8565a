/*
 * Exercises FeatureImpl and FeatureSource: location ordering and warnings, qualifier lookup,
 * removal and copying, cloning, and the document's add, remove and dirty bookkeeping. Features are
 * built with makeFeature and read back as plain pairs through rangesOf and qualifiersOf, so whole
 * lists compare with EXPECT_EQ. Recorder hooks a FeatureSource's signals and turns each emission
 * into one log line, which lets a test compare the exact sequence of notifications a mutation
 * caused. Warning and assertion text is checked through MessageCapture's lines.
 */
#include "messagecapture.h"

#include <util_dna/featureimpl.h>
#include <util_dna/featuresource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include <QPair>
#include <QSignalSpy>
#include <QStringList>

namespace {

using Range = QPair<int, int>;
using Pair = QPair<QString, QString>;

// Smallest concrete FeatureSource the tests need: it can own features and emit the document
// signals, and it reports an empty QFileInfo.
class TestSource : public FeatureSource {
public:
    TestSource() : FeatureSource(2) {}
    QFileInfo getFileInfo() const override { return QFileInfo(); }
};

// Records the document's signals in the order they come.
struct Recorder {
    // Connected only after a test's setup, so only the mutations under test reach log.
    explicit Recorder(FeatureSource* s)
    {
        QObject::connect(s, &FeatureSource::si_onDirtyToggle, [this](Document*, bool d) {
            log << QStringLiteral("dirty %1").arg(d);
        });
        QObject::connect(s, &FeatureSource::si_onFeatureModified,
                         [this](const FeatureImpl::FeatureModificationInfo& i) {
                             // The entry starts with the numeric modification type; an added
                             // qualifier note=a logs as "modified 1 note=a".
                             QString entry = QStringLiteral("modified %1").arg(i.type);
                             if (i.qualifier != nullptr)
                                 entry += QLatin1Char(' ') + i.qualifier->getName() + QLatin1Char('=') + i.qualifier->getValue();
                             log << entry;
                         });
        QObject::connect(s, &FeatureSource::si_onFeatureAdded, [this](Feature*) { log << QStringLiteral("added"); });
        QObject::connect(s, &FeatureSource::si_onFeaturesAdded, [this](const FeatureVector& v) {
            log << QStringLiteral("added %1").arg(v.size());
        });
        QObject::connect(s, &FeatureSource::si_onFeatureRemoving, [this](Feature*) { log << QStringLiteral("removing"); });
        QObject::connect(s, &FeatureSource::si_onFeaturesRemoving, [this](const FeatureVector& v) {
            log << QStringLiteral("removing %1").arg(v.size());
        });
    }
    QStringList log;
};

// Keeps list order, so order-sensitive checks work with plain QList equality.
QList<Range> rangesOf(const Feature& f)
{
    QList<Range> out;
    for (const FeatureLocation* l : f.getLocations())
        out.append(Range(l->getStart(), l->getEnd()));
    return out;
}

QList<Pair> qualifiersOf(const Feature& f)
{
    QList<Pair> out;
    for (const FeatureQualifier* q : f.getQualifiers())
        out.append(Pair(q->getName(), q->getValue()));
    return out;
}

// Returns a heap feature that the caller owns until a FeatureSource takes it; qualifiers are added
// one by one in list order.
FeatureImpl* makeFeature(const QString& key, const QList<Pair>& qualifiers = {})
{
    auto* f = new FeatureImpl;
    f->setKey(key);
    for (const Pair& q : qualifiers)
        f->addQualifier(q.first, q.second);
    return f;
}

// Locations end up ordered by start whatever the add order, so (20,30),(0,10),(40,50) becomes
// (0,10),(20,30),(40,50). On equal starts the newer one goes first: (0,10) then (0,20) gives
// (0,20),(0,10) with one warning. Only full containment warns of overlap; the partial overlap of
// (10,20) with (5,15) is kept without a message.
TEST(FeatureLocations, AddKeepsOrderAndWarns)
{
    struct Case {
        QList<Range> added;
        QList<Range> expected;
        QStringList warnings;
    };
    const Case cases[] = {
        {{{0, 5}, {0, 5}}, {{0, 5}}, {"Locations has equal start!", "Locations are equal!"}},
        {{{10, 20}, {0, 30}}, {{0, 30}, {10, 20}}, {"Locations overlap!!"}},
        {{{0, 30}, {10, 20}}, {{0, 30}, {10, 20}}, {"Locations overlap!!"}},
        {{{10, 20}, {5, 15}}, {{5, 15}, {10, 20}}, {}},
        {{{0, 10}, {0, 20}}, {{0, 20}, {0, 10}}, {"Locations has equal start!"}},
        {{{20, 30}, {0, 10}, {40, 50}}, {{0, 10}, {20, 30}, {40, 50}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh capture and feature per case keeps one case's warnings out of the next.
        MessageCapture log;
        FeatureImpl f;
        for (const Range& r : c.added)
            f.addLocation(r.first, r.second);
        EXPECT_EQ(rangesOf(f), c.expected);
        EXPECT_EQ(log.lines, c.warnings);
    }
}

// An equal location is not added again; the existing pointer comes back and the list keeps one
// entry. The capture made just before takes that case's warnings.
TEST(FeatureLocations, EqualLocationIsReturnedNotDuplicated)
{
    FeatureImpl f;
    FeatureLocation* first = f.addLocation(0, 5);
    MessageCapture log;
    EXPECT_EQ(f.addLocation(0, 5), first);
    EXPECT_EQ(f.getLocations().size(), 1);
}

// Start above end is not refused: the location is stored, and only an assertion line appears in
// the capture.
TEST(FeatureLocations, InvertedLocationIsKeptWithAnAssertionLine)
{
    MessageCapture log;
    FeatureImpl f;
    f.addLocation(9, 3);
    EXPECT_EQ(f.getLocations().size(), 1);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("ASSERT: \"x1 < x2\" in ")));
}

// Position 7 lies in both (0,10) and (5,15), and the later location wins. 2 lies only in the
// first. 15 lies in neither, because ends are exclusive, as the contains checks on 0 and 10 show.
TEST(FeatureLocations, FindLocationPrefersTheLast)
{
    FeatureImpl f;
    f.addLocation(0, 10);
    FeatureLocation* second = f.addLocation(5, 15);
    EXPECT_EQ(f.findLocation(7), second);
    EXPECT_EQ(f.findLocation(2), f.getLocations().first());
    EXPECT_EQ(f.findLocation(15), nullptr);
    EXPECT_TRUE(f.getLocations().first()->contains(0));
    EXPECT_FALSE(f.getLocations().first()->contains(10));
}

// f's own (50,60) is replaced entirely by src's ranges and complement flag. The text prints starts
// one-based, so (0,10) reads 1..10 and (20,30) reads 21..30. Copying from itself leaves the list
// unchanged.
TEST(FeatureLocations, CopyLocationFromCopiesAndIgnoresItself)
{
    FeatureImpl src;
    src.setComplement(true);
    src.addLocation(0, 10);
    src.addLocation(20, 30);
    FeatureImpl f;
    f.addLocation(50, 60);
    f.copyLocationFrom(&src);
    EXPECT_EQ(rangesOf(f), rangesOf(src));
    EXPECT_TRUE(f.isComplement());
    EXPECT_EQ(f.getLocationText(), QStringLiteral("complement(join(1..10,21..30))"));

    f.copyLocationFrom(&f);
    EXPECT_EQ(rangesOf(f), rangesOf(src));
}

TEST(FeatureNotifications, EachChangeMarksTheDocumentAndIsAnnounced)
{
    TestSource doc;
    auto* f = makeFeature(QStringLiteral("gene"));
    // Adding marks the document dirty; resetting it makes the first toggle during the mutations
    // visible.
    doc.addFeature(f, nullptr, false);
    doc.setDirty(false);
    Recorder rec(&doc);

    f->setKey(QStringLiteral("gene"));
    f->setKey(QStringLiteral("CDS"));
    FeatureQualifier* q = f->addQualifier(QStringLiteral("note"), QStringLiteral("a"));
    f->removeQualifier(q);
    f->setComplement(false);
    f->setComplement(true);
    FeatureLocation* l = f->addLocation(0, 10);
    l->setEnd(12);
    f->removeLocation(l);

    // Only the first change flips dirty. setKey with the unchanged key emits nothing. As logged: 0
    // is the key, 1 an added qualifier and 2 a removed one. 4 covers the complement flag and each
    // location add, edit and removal. setComplement(false) on a non-complement feature is silent,
    // so four type-4 entries remain.
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "modified 0", "modified 1 note=a", "modified 2 note=a",
                                    "modified 4", "modified 4", "modified 4", "modified 4"}));
    EXPECT_TRUE(doc.isDirty());
}

// The text follows the current locations: (4,9) reads 5..9, the start one-based and the end as
// stored. setLocationText keeps the given text as is, including the < marker.
TEST(FeatureNotifications, LocationTextFollowsChanges)
{
    FeatureImpl f;
    FeatureLocation* l = f.addLocation(4, 9);
    EXPECT_EQ(f.getLocationText(), QStringLiteral("5..9"));
    l->setStart(0);
    EXPECT_EQ(f.getLocationText(), QStringLiteral("1..9"));
    f.setComplement(true);
    EXPECT_EQ(f.getLocationText(), QStringLiteral("complement(1..9)"));
    f.setLocationText(QStringLiteral("complement(<1..9)"));
    EXPECT_EQ(f.getLocationText(), QStringLiteral("complement(<1..9)"));
}

// Two note qualifiers exist: findQualifier returns the later one, b, and the name match is
// case-sensitive. findQualifierWithValue also matches the value, so it finds a. findQualifiers
// appends to out without clearing it, first to last, giving a, b after the a already there.
TEST(FeatureQualifiers, FindersScanFromTheLast)
{
    FeatureImpl f;
    FeatureQualifier* a = f.addQualifier(QStringLiteral("note"), QStringLiteral("a"));
    f.addQualifier(QStringLiteral("gene"), QStringLiteral("x"));
    FeatureQualifier* b = f.addQualifier(QStringLiteral("note"), QStringLiteral("b"));
    EXPECT_EQ(f.findQualifier(QStringLiteral("note")), b);
    EXPECT_EQ(f.findQualifier(QStringLiteral("Note")), nullptr);
    EXPECT_EQ(f.findQualifierWithValue(QStringLiteral("note"), QStringLiteral("a")), a);
    FeatureQualifierVector out{a};
    f.findQualifiers(QStringLiteral("note"), out);
    EXPECT_EQ(out, (FeatureQualifierVector{a, b, a}));
}

TEST(FeatureQualifiers, RemoveQualifiersMovesTheLastIntoPlace)
{
    FeatureImpl f;
    FeatureQualifier* first = f.addQualifier(QStringLiteral("a"), QStringLiteral("1"));
    f.addQualifier(QStringLiteral("b"), QStringLiteral("2"));
    f.addQualifier(QStringLiteral("c"), QStringLiteral("3"));
    // Removing a from a,b,c moves the last entry c into a's slot, giving c,b. The duplicate in the
    // request is removed only once.
    f.removeQualifiers({first, first});
    EXPECT_EQ(qualifiersOf(f), (QList<Pair>{{"c", "3"}, {"b", "2"}}));

    // Its own list, which the removal changes while it runs.
    f.removeQualifiers(f.getQualifiers());
    EXPECT_TRUE(f.getQualifiers().isEmpty());
}

// A plug-in makes features with literal keys and qualifiers, whose characters lie in its library; the
// features and the pool of shared names outlive that library. The buffer overwritten below stands
// for the unloaded library.
TEST(FeatureQualifiers, KeepNoTextOfTheCaller)
{
    // fromRawData builds QStrings that point into these arrays without copying. Overwriting the
    // arrays afterwards would change anything the feature still read from them.
    char16_t key[] = u"kitplugin_key";
    char16_t name[] = u"kitplugin_name";
    char16_t value[] = u"kitplugin value";
    const auto foreign = [](const char16_t* text) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(text), std::char_traits<char16_t>::length(text));
    };
    FeatureImpl f;
    f.setKey(foreign(key));
    f.addQualifier(foreign(name), foreign(value));
    // The fill stops before the terminating zero, so the text keeps its length but loses its
    // content.
    std::fill(std::begin(key), std::end(key) - 1, u'x');
    std::fill(std::begin(name), std::end(name) - 1, u'x');
    std::fill(std::begin(value), std::end(value) - 1, u'x');

    EXPECT_EQ(f.getKey(), "kitplugin_key");
    EXPECT_EQ(qualifiersOf(f), (QList<Pair>{{"kitplugin_name", "kitplugin value"}}));
    // A later feature given the same key as an ordinary string still reads it back intact.
    FeatureImpl later;
    later.setKey(QString::fromLatin1("kitplugin_key"));
    EXPECT_EQ(later.getKey(), "kitplugin_key");
}

TEST(FeatureQualifiers, CopyQualifiersFromSynchronisesPairs)
{
    struct Case {
        QList<Pair> mine;
        QList<Pair> src;
        QList<Pair> expected;
        QStringList notifications;
    };
    // Pairs of f that also appear in src stay in their order, unmatched ones are removed, and
    // src's extra pairs are appended in src order. Example: mine note=a,gene=x against
    // note=b,gene=x,product=p. note=a is removed (type 2), gene=x stays, and note=b and product=p
    // are added (type 1). The result is gene=x,note=b,product=p. Duplicates count one for one.
    const Case cases[] = {
        {{{"note", "a"}, {"gene", "x"}},
         {{"note", "b"}, {"gene", "x"}, {"product", "p"}},
         {{"gene", "x"}, {"note", "b"}, {"product", "p"}},
         {"modified 2 note=a", "modified 1 note=b", "modified 1 product=p"}},
        // Repeated names are kept pair by pair.
        {{{"note", "a"}, {"note", "b"}}, {{"note", "a"}, {"note", "b"}}, {{"note", "a"}, {"note", "b"}}, {}},
        {{{"note", "a"}, {"note", "a"}},
         {{"note", "a"}, {"gene", "x"}},
         {{"note", "a"}, {"gene", "x"}},
         {"modified 2 note=a", "modified 1 gene=x"}},
        {{}, {{"db_xref", "1"}, {"db_xref", "2"}}, {{"db_xref", "1"}, {"db_xref", "2"}},
         {"modified 1 db_xref=1", "modified 1 db_xref=2"}},
    };
    for (const Case& c : cases) {
        TestSource doc;
        FeatureImpl* f = makeFeature(QStringLiteral("gene"), c.mine);
        doc.addFeature(f, nullptr, false);
        // src never joins a document, so each case deletes it by hand.
        FeatureImpl* src = makeFeature(QStringLiteral("gene"), c.src);
        Recorder rec(&doc);
        f->copyQualifiersFrom(src);
        EXPECT_EQ(qualifiersOf(*f), c.expected);
        EXPECT_EQ(rec.log, c.notifications);
        delete src;
    }
}

// Qualifiers handed over in one step live in a block of the feature; each way of removing one must
// treat such a qualifier and a single one alike (the sanitizer run catches a wrong delete).
TEST(FeatureQualifiers, QualifiersAddedInOneStepGoEveryWayOthersGo)
{
    const auto block = [] {
        // Built twice, once to hand over and once to compare against. The third pair has a null
        // value, and the check after adding shows it stays null.
        return QList<Pair>{{sharedName(QStringLiteral("gene")), QStringLiteral("a")},
                           {sharedName(QStringLiteral("note")), QStringLiteral("b")},
                           {sharedName(QStringLiteral("note")), QString()}};
    };
    {
        FeatureImpl f;
        QList<Pair> read = block();
        f.addSharedQualifiers(read);
        EXPECT_EQ(qualifiersOf(f), block());
        EXPECT_TRUE(f.getQualifiers().last()->getValue().isNull());
        // A second batch is not in the block.
        QList<Pair> more{{sharedName(QStringLiteral("product")), QStringLiteral("p")}};
        f.addSharedQualifiers(more);
        f.addQualifier(QStringLiteral("gene"), QStringLiteral("c"));
        // Before removal the list is gene=a, note=b, note(null), product=p, gene=c. Single removal
        // keeps order, leaving gene=a, note, product=p, gene=c. The bulk removal of entries 0 and
        // 3 then moves the last entry into each gap: gene=c fills 0, and product=p fills gene=c's
        // slot. That ends at product=p, note.
        f.removeQualifier(f.getQualifiers()[1]);
        f.removeQualifiers({f.getQualifiers()[0], f.getQualifiers()[3]});
        EXPECT_EQ(qualifiersOf(f), (QList<Pair>{{"product", "p"}, {"note", ""}}));
        // The clone carries the block qualifiers as ordinary copies; unique_ptr deletes it through
        // Feature.
        std::unique_ptr<Feature> copy(f.clone());
        EXPECT_EQ(qualifiersOf(*copy), qualifiersOf(f));
    }
    {
        // Replaced by another feature's qualifiers; the rest is deleted with the feature.
        FeatureImpl f;
        QList<Pair> read = block();
        f.addSharedQualifiers(read);
        std::unique_ptr<FeatureImpl> src(makeFeature(QStringLiteral("gene"), {{"note", "b"}, {"gene", "z"}}));
        // None of the block's pairs appears in src, so all three are dropped and src's two are
        // appended.
        f.copyQualifiersFrom(src.get());
        EXPECT_EQ(qualifiersOf(f), (QList<Pair>{{"note", "b"}, {"gene", "z"}}));
    }
}


TEST(FeatureClone, IsAFreeCopy)
{
    TestSource doc;
    FeatureImpl* f = makeFeature(QStringLiteral("CDS"), {{"gene", "x"}, {"note", "n"}});
    f->setComplement(true);
    f->addLocation(0, 10);
    f->addLocation(20, 30);
    doc.addFeature(f, nullptr, false);
    Recorder rec(&doc);

    // The clone has no document or feature refs but the same key, flag, ranges and qualifiers.
    // Making it emits nothing on the source document.
    Feature* c = f->clone();
    EXPECT_EQ(c->getDocument(), nullptr);
    EXPECT_EQ(c->getKey(), QStringLiteral("CDS"));
    EXPECT_TRUE(c->isComplement());
    EXPECT_EQ(rangesOf(*c), rangesOf(*f));
    EXPECT_EQ(qualifiersOf(*c), qualifiersOf(*f));
    EXPECT_TRUE(c->getFeatureRefs().isEmpty());
    EXPECT_TRUE(rec.log.isEmpty());
    delete c;
}

// Adding a feature already in doc changes nothing. One owned by another document is ignored with
// false. With true, a different object is added and the original stays with other. The log shows
// dirty once, then one "added" per real addition.
TEST(FeatureSourceAdd, SingleAddTakesFreeFeaturesOnly)
{
    TestSource doc;
    TestSource other;
    Recorder rec(&doc);
    FeatureImpl* f = makeFeature(QStringLiteral("gene"));
    doc.addFeature(f, nullptr, false);
    doc.addFeature(f, nullptr, false);
    EXPECT_EQ(f->getDocument(), &doc);
    EXPECT_EQ(doc.getFeatures().size(), 1);

    FeatureImpl* foreign = makeFeature(QStringLiteral("gene"));
    other.addFeature(foreign, nullptr, false);
    doc.addFeature(foreign, nullptr, false);
    EXPECT_EQ(foreign->getDocument(), &other);

    doc.addFeature(foreign, nullptr, true);
    ASSERT_EQ(doc.getFeatures().size(), 2);
    EXPECT_NE(doc.getFeatures()[1], foreign);
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "added", "added"}));
}

TEST(FeatureSourceAdd, BulkAddIsAllOrNothing)
{
    TestSource doc;
    TestSource other;
    FeatureImpl* foreign = makeFeature(QStringLiteral("gene"));
    other.addFeature(foreign, nullptr, false);
    FeatureImpl* a = makeFeature(QStringLiteral("a"));
    FeatureImpl* b = makeFeature(QStringLiteral("b"));
    Recorder rec(&doc);

    // A single foreign feature makes the whole call do nothing: nothing is added, a stays free,
    // dirty is untouched and no signal fires.
    doc.addFeatures({a, b, foreign}, nullptr, false);
    EXPECT_TRUE(doc.getFeatures().isEmpty());
    EXPECT_EQ(a->getDocument(), nullptr);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_TRUE(rec.log.isEmpty());

    doc.addFeatures({}, nullptr, false);
    EXPECT_TRUE(rec.log.isEmpty());

    // Duplicates in the request are added once, so {a,b,a} logs "added 2".
    doc.addFeatures({a, b, a}, nullptr, false);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{a, b}));
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "added 2"}));

    // With true, the foreign feature is added as another object while its original stays with
    // other.
    doc.addFeatures({foreign}, nullptr, true);
    EXPECT_EQ(doc.getFeatures().size(), 3);
    EXPECT_EQ(foreign->getDocument(), &other);
}

TEST(FeatureSourceRemove, SingleRemovalKeepsOrderAndMayFreeTheFeature)
{
    TestSource doc;
    FeatureImpl* a = makeFeature(QStringLiteral("a"));
    FeatureImpl* b = makeFeature(QStringLiteral("b"));
    FeatureImpl* c = makeFeature(QStringLiteral("c"));
    doc.addFeatures({a, b, c}, nullptr, false);
    doc.setDirty(false);
    Recorder rec(&doc);

    // Single removal keeps the rest in order (b,c), clears the feature's document and, with false,
    // leaves deleting a to the caller.
    doc.removeFeature(a, false);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{b, c}));
    EXPECT_EQ(a->getDocument(), nullptr);
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "removing"}));

    doc.removeFeature(a, true); // no longer ours: nothing happens
    EXPECT_EQ(rec.log.size(), 2);
    // a was detached above, so the test frees it. b is not deleted here, because removal with true
    // frees it.
    delete a;
    doc.removeFeature(b, true);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{c}));
}

TEST(FeatureSourceRemove, BulkRemovalFillsFromTheEnd)
{
    TestSource doc;
    FeatureImpl* a = makeFeature(QStringLiteral("a"));
    FeatureImpl* b = makeFeature(QStringLiteral("b"));
    FeatureImpl* c = makeFeature(QStringLiteral("c"));
    doc.addFeatures({a, b, c}, nullptr, false);
    Recorder rec(&doc);

    // Bulk removal moves the current last entry into the gap, so a,b,c without a becomes c,b. One
    // "removing 1" covers the batch.
    doc.removeFeatures({a}, true);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{c, b}));
    EXPECT_EQ(rec.log, (QStringList{"removing 1"}));
}

TEST(FeatureSourceRemove, BulkRemovalDeletesEachFeatureOnce)
{
    TestSource doc;
    FeatureVector all;
    for (int i = 0; i < 6; ++i)
        all.append(makeFeature(QString::number(i)));
    doc.addFeatures(all, nullptr, false);
    Recorder rec(&doc);

    // Repeats are deleted once (a double delete would trip the sanitizer).
    doc.removeFeatures({all[1], all[4], all[1], all[5]}, true);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{all[0], all[3], all[2]}));
    EXPECT_EQ(rec.log, (QStringList{"removing 3"}));

    // The document's own list, which changes while it is removed.
    doc.removeFeatures(doc.getFeatures(), true);
    EXPECT_TRUE(doc.getFeatures().isEmpty());
}

TEST(FeatureSourceRemove, BulkRemovalOfAForeignFeatureDoesNothing)
{
    TestSource doc;
    FeatureImpl* a = makeFeature(QStringLiteral("a"));
    doc.addFeature(a, nullptr, false);
    FeatureImpl* free = makeFeature(QStringLiteral("free"));
    Recorder rec(&doc);
    // free is in no document, so the whole removal is skipped: a stays and nothing is logged.
    doc.removeFeatures({a, free}, true);
    EXPECT_EQ(doc.getFeatures(), (FeatureVector{a}));
    EXPECT_TRUE(rec.log.isEmpty());

    // Removal with false detaches a without deleting it, so the test frees both features.
    doc.removeFeatures({a}, false);
    EXPECT_EQ(a->getDocument(), nullptr);
    delete a;
    delete free;
}

TEST(FeatureSourceMisc, DetachAndRootGroup)
{
    TestSource doc;
    FeatureImpl* a = makeFeature(QStringLiteral("a"));
    doc.addFeature(a, nullptr, false);
    // detachFeatures empties the list and clears each feature's document, so the caller deletes a.
    doc.detachFeatures();
    EXPECT_TRUE(doc.getFeatures().isEmpty());
    EXPECT_EQ(a->getDocument(), nullptr);
    delete a;

    MessageCapture log;
    // This source has no root group: the call returns null and logs one assertion line.
    EXPECT_EQ(doc.getRootGroup(), nullptr);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("ASSERT: \"FALSE\" in ")));
}

TEST(FeatureSourceMisc, SetDirtyAnnouncesOnlyRealChanges)
{
    TestSource doc;
    QSignalSpy spy(&doc, &FeatureSource::si_onDirtyToggle);
    // Only real changes emit. false on a fresh source is silent; the first true emits and the
    // second does not; the final false emits. The signal's second argument carries the new state.
    doc.setDirty(false);
    doc.setDirty(true);
    doc.setDirty(true);
    doc.setDirty(false);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][1].toBool(), true);
    EXPECT_EQ(spy[1][1].toBool(), false);
}

} // namespace
