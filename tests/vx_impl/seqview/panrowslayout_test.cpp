/*
 * Checks how PanRowsLayout assigns features to rows: a feature goes into the lowest-indexed row of
 * its own key where none of its half-open locations shares a base with intervals already placed
 * there, or else into a new row appended at the end. The Fixture owns the features so the pointers
 * held by the layout stay valid, and it reads row keys from the highest index down, as the view
 * draws them. Further tests cover compaction, which drops empty rows and orders keys by code
 * units, and removal, where a row that becomes empty goes at once. A brute-force ScanningLayout is
 * the reference for a long seeded run of random adds and removals.
 */
#include <vx_impl/seqview/panrowslayout.h>

#include <util_dna/featureimpl.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<int, int>;

// One feature to build: its key, and its locations as [start, end) pairs.
struct FeatureSpec {
    const char* key;
    std::vector<Range> locations;
};

// Builds a feature with one location per pair, in the given order. The caller owns it and must
// keep it alive while any layout refers to it.
std::unique_ptr<FeatureImpl> makeFeature(const QString& key, const std::vector<Range>& locations)
{
    auto f = std::make_unique<FeatureImpl>();
    f->setKey(key);
    for (const auto& [start, end] : locations)
        f->addLocation(start, end);
    return f;
}

// Features of a case, kept alive for the layout that points at them.
struct Fixture {
    std::vector<std::unique_ptr<FeatureImpl>> features;
    PanRowsLayout layout;

    // Stores the feature before placing it, so the pointer handed to the layout stays valid for
    // the whole test. Returns the row index the layout chose.
    int add(const FeatureSpec& spec)
    {
        features.push_back(makeFeature(QString::fromLatin1(spec.key), spec.locations));
        return layout.addFeature(features.back().get(), features.back()->getKey());
    }

    // Keys of the rows from the top of the view down (rows are drawn from index 0 upwards).
    QStringList keysTopDown() const
    {
        QStringList keys;
        for (int i = layout.getRowCount() - 1; i >= 0; --i)
            keys.append(layout.getRow(i)->getKey());
        return keys;
    }
};

// A named sequence of features, added in order, with the row index each add must return.
struct PlacementCase {
    const char* name;
    std::vector<FeatureSpec> features;
    std::vector<int> expectedRows;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Besides the returned index, getRowOf must give the same row object for every feature, so the
// layout's lookup agrees with where it placed each one.
TEST_P(PlacementTest, FirstRowOfTheKeyWhereEveryLocationFits)
{
    const PlacementCase& c = GetParam();
    Fixture fx;
    std::vector<int> rows;
    for (const FeatureSpec& spec : c.features)
        rows.push_back(fx.add(spec));
    EXPECT_EQ(rows, c.expectedRows);
    for (std::size_t i = 0; i < fx.features.size(); ++i)
        EXPECT_EQ(fx.layout.getRowOf(fx.features[i].get()), fx.layout.getRow(rows[i])) << "feature " << i;
}

// Locations are half-open, so [100, 200) and [200, 300) touch without sharing a base. Trace of the
// join case: the second feature touches both parts of the first and joins row 0. The third has
// [250, 260) free in row 0, but [450, 460) hits [400, 500), so it opens row 1. Then [200, 300)
// fills the gap left in row 0.
INSTANTIATE_TEST_SUITE_P(
    PanRowsLayout, PlacementTest,
    ::testing::Values(
        PlacementCase{"ThirdCdsOverlappingNeitherGoesToTheFirstRow",
                      {{"CDS", {{0, 100}}}, {"CDS", {{50, 150}}}, {"CDS", {{200, 300}}}},
                      {0, 1, 0}},
        PlacementCase{"TouchingLocationsShareARow",
                      {{"CDS", {{100, 200}}}, {"CDS", {{200, 300}}}, {"CDS", {{0, 100}}}},
                      {0, 0, 0}},
        PlacementCase{"OneBaseOfOverlapIsEnough",
                      {{"CDS", {{100, 200}}}, {"CDS", {{199, 300}}}, {"CDS", {{0, 101}}}},
                      {0, 1, 1}},
        PlacementCase{"JoinedFeatureFitsOnlyWhenEveryLocationFits",
                      {{"CDS", {{0, 100}, {400, 500}}},
                       {"CDS", {{100, 200}, {300, 400}}},
                       {"CDS", {{250, 260}, {450, 460}}},
                       {"CDS", {{200, 300}}}},
                      {0, 0, 1, 0}},
        PlacementCase{"FeatureFitsIntoTheGapOfAJoin",
                      {{"CDS", {{0, 10}, {90, 100}}}, {"CDS", {{20, 30}}}, {"CDS", {{5, 95}}}},
                      {0, 0, 1}},
        PlacementCase{"FirstFitIsTheLowestRowThatFits",
                      {{"CDS", {{0, 100}}},
                       {"CDS", {{0, 100}}},
                       {"CDS", {{0, 100}}},
                       {"CDS", {{0, 300}}},
                       {"CDS", {{150, 250}}}},
                      {0, 1, 2, 3, 0}},
        PlacementCase{"EachKeyHasItsOwnRows",
                      {{"CDS", {{0, 100}}}, {"gene", {{200, 300}}}, {"gene", {{0, 100}}}, {"CDS", {{300, 400}}}},
                      {0, 1, 1, 0}},
        PlacementCase{"OwnOverlappingLocationsBlockTheirWholeUnion",
                      {{"CDS", {{0, 10}, {5, 25}, {20, 30}, {40, 100}}},
                       {"CDS", {{24, 26}}},
                       {"CDS", {{30, 40}}},
                       {"CDS", {{0, 50}, {0, 10}}},
                       {"CDS", {{100, 110}}}},
                      {0, 1, 0, 2, 0}},
        PlacementCase{"TouchingOnBothSidesFitsButAnyCommonBaseDoesNot",
                      {{"CDS", {{0, 10}}},
                       {"CDS", {{20, 30}}},
                       {"CDS", {{40, 50}}},
                       {"CDS", {{5, 45}}},
                       {"CDS", {{10, 20}}},
                       {"CDS", {{10, 20}}}},
                      {0, 0, 0, 1, 0, 2}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Rows are appended in the order they are needed, whatever their key. The second gene feature
// overlaps the first, so it opens row 2 above the CDS row. Compaction then sorts the rows so that
// keys rise from the top down, CDS before gene, renumbers the rows and clears their changed mark.
TEST(PanRowsLayout, NewRowsStandAtTheEndAndMarkedUntilCompaction)
{
    Fixture fx;
    EXPECT_EQ(fx.add({"gene", {{0, 100}}}), 0);
    EXPECT_EQ(fx.add({"CDS", {{0, 100}}}), 1);
    EXPECT_EQ(fx.add({"gene", {{0, 100}}}), 2);
    EXPECT_EQ(fx.add({"CDS", {{200, 300}}}), 1);
    EXPECT_EQ(fx.keysTopDown(), (QStringList{"gene", "CDS", "gene"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fx.layout.getRow(i)->isChanged()) << i;

    fx.layout.compact();
    EXPECT_EQ(fx.keysTopDown(), (QStringList{"CDS", "gene", "gene"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(fx.layout.getRow(i)->isChanged()) << i;
        EXPECT_EQ(fx.layout.getRow(i)->getIndex(), i);
    }
    // Rows of one key keep their order: the first gene row is still below the second.
    EXPECT_EQ(fx.layout.getRowOf(fx.features[0].get())->getIndex(), 0);
    EXPECT_EQ(fx.layout.getRowOf(fx.features[2].get())->getIndex(), 1);

    // CDS [400, 500) fits the CDS row, which is index 2 after compaction.
    EXPECT_EQ(fx.add({"CDS", {{400, 500}}}), 2);
    EXPECT_FALSE(fx.layout.getRow(2)->isChanged()) << "adding to an existing row does not mark it";
}

// Code-unit order puts every ASCII upper-case letter before every lower-case one, so CDS and Gene
// come before cds and gene. rRNA comes before rep_origin because R sorts before e, and rep_origin
// comes before repeat_region because the underscore sorts before e.
TEST(PanRowsLayout, CompactionOrdersKeysByCodeUnitsTopDownAscending)
{
    struct Case {
        QStringList added;
        QStringList topDown;
    };
    const Case cases[] = {
        {{"gene", "CDS", "misc_feature"}, {"CDS", "gene", "misc_feature"}},
        {{"cds", "Gene", "CDS", "gene"}, {"CDS", "Gene", "cds", "gene"}},
        {{"rRNA", "repeat_region", "tRNA", "rep_origin"}, {"rRNA", "rep_origin", "repeat_region", "tRNA"}},
    };
    for (const Case& c : cases) {
        Fixture fx;
        for (const QString& key : c.added) {
            fx.features.push_back(makeFeature(key, {{0, 10}}));
            fx.layout.addFeature(fx.features.back().get(), key);
        }
        fx.layout.compact();
        EXPECT_EQ(fx.keysTopDown(), c.topDown) << c.added.join(QLatin1Char(',')).toStdString();
    }
}

// Removing a feature from a row that keeps other features marks the row changed but leaves the
// removed feature's interval occupied. A new CDS over [0, 100) cannot reuse that space and opens
// row 1.
TEST(PanRowsLayout, RemovedFeatureLeavesItsPlaceTakenWhileTheRowLives)
{
    Fixture fx;
    fx.add({"CDS", {{0, 100}}});
    fx.add({"CDS", {{200, 300}}});
    fx.layout.compact();

    fx.layout.removeFeature(fx.features[0].get());
    EXPECT_EQ(fx.layout.getRowOf(fx.features[0].get()), nullptr);
    EXPECT_TRUE(fx.layout.getRow(0)->isChanged());
    EXPECT_EQ(fx.layout.getRow(0)->getFeatureCount(), 1);
    EXPECT_EQ(fx.add({"CDS", {{0, 100}}}), 1);
}

// Runs once through removeFeature and once through removeFeatureByScan. Both must drop an emptied
// row at once, without waiting for compact, and shift the rows above it down by one.
TEST(PanRowsLayout, RowThatBecomesEmptyGoesAtOnceWithItsIntervals)
{
    for (const bool byScan : {false, true}) {
        Fixture fx;
        fx.add({"gene", {{0, 100}}});
        fx.add({"gene", {{50, 150}}});
        fx.add({"CDS", {{0, 100}}});
        ASSERT_EQ(fx.layout.getRowCount(), 3);

        Feature* first = fx.features[0].get();
        byScan ? fx.layout.removeFeatureByScan(first) : fx.layout.removeFeature(first);
        ASSERT_EQ(fx.layout.getRowCount(), 2) << "byScan " << byScan;
        EXPECT_EQ(fx.keysTopDown(), (QStringList{"CDS", "gene"}));
        EXPECT_EQ(fx.layout.getRowOf(fx.features[1].get())->getIndex(), 0);
        EXPECT_EQ(fx.layout.getRowOf(fx.features[2].get())->getIndex(), 1);
        // The dropped row's interval [0, 100) is gone; the surviving row holds only [50, 150).
        EXPECT_EQ(fx.add({"gene", {{0, 50}}}), 0);
        // [0, 60) overlaps both [0, 50), just placed, and [50, 150), so it needs a third row.
        EXPECT_EQ(fx.add({"gene", {{0, 60}}}), 2);
    }
}

// Removing a feature the layout never placed, or one already removed, must change nothing and
// leave row 0 unmarked.
TEST(PanRowsLayout, FeatureThatIsNotPlacedIsNotRemoved)
{
    Fixture fx;
    fx.add({"CDS", {{0, 100}}});
    fx.layout.compact();
    const auto stranger = makeFeature(QStringLiteral("CDS"), {{0, 100}});

    fx.layout.removeFeature(stranger.get());
    fx.layout.removeFeatureByScan(stranger.get());
    EXPECT_FALSE(fx.layout.getRow(0)->isChanged());

    // Row 0 loses its only feature and goes at once, leaving no rows.
    fx.layout.removeFeature(fx.features[0].get());
    EXPECT_EQ(fx.layout.getRowCount(), 0);
    fx.layout.removeFeature(fx.features[0].get());
    fx.layout.removeFeatureByScan(fx.features[0].get());
    EXPECT_EQ(fx.layout.getRowOf(fx.features[0].get()), nullptr);
}

// Adding a feature that is already placed never duplicates it. Under the same key it stays put,
// and the count of 2 is the two distinct features. Under another key it moves to a new row of that
// key.
TEST(PanRowsLayout, FeatureIsInOneRowAtMost)
{
    Fixture fx;
    fx.add({"CDS", {{0, 100}}});
    fx.add({"CDS", {{500, 600}}});
    Feature* f = fx.features[0].get();

    EXPECT_EQ(fx.layout.addFeature(f, QStringLiteral("CDS")), 0) << "a second add under its key keeps the row";
    EXPECT_EQ(fx.layout.getRow(0)->getFeatureCount(), 2);

    EXPECT_EQ(fx.layout.addFeature(f, QStringLiteral("gene")), 1);
    EXPECT_FALSE(fx.layout.getRow(0)->contains(f));
    EXPECT_EQ(fx.layout.getRowOf(f)->getKey(), QStringLiteral("gene"));

    fx.layout.removeFeature(f);
    EXPECT_EQ(fx.layout.getRowCount(), 1);
    EXPECT_EQ(fx.layout.getRow(0)->getKey(), QStringLiteral("CDS"));
}

// The straightforward form of the placement rule: every interval ever placed in a row, scanned.
class ScanningLayout {
public:
    // Intervals are only appended, never removed. A removed feature therefore keeps blocking its
    // row until the row empties, as the layout does in the removal test above.
    struct Row {
        QString key;
        std::vector<Range> intervals;
        std::vector<const Feature*> features;
    };

    // Scans rows by index and takes the first row of the same key that fits. Otherwise it appends
    // a row, so new rows stand at the end, as in PanRowsLayout.
    int add(const Feature* f)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].key == f->getKey() && fits(rows[i], f)) {
                place(rows[i], f);
                return int(i);
            }
        }
        rows.push_back({f->getKey(), {}, {}});
        place(rows.back(), f);
        return int(rows.size() - 1);
    }

    // Compacts as soon as a row empties, which drops that row and re-sorts the rest. The layout's
    // row indexes must match this after every such removal, or later add results would not agree.
    void remove(const Feature* f)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (std::erase(rows[i].features, f) > 0) {
                if (rows[i].features.empty())
                    compact();
                return;
            }
        }
    }

    // Drops empty rows and stable-sorts by descending key. Index 0 then holds the greatest key,
    // rows read top-down in ascending code-unit order, and the rows of each key keep their
    // relative order.
    void compact()
    {
        std::erase_if(rows, [](const Row& r) { return r.features.empty(); });
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key > b.key; });
    }

    std::vector<Row> rows;

private:
    // Two half-open ranges overlap only when each starts before the other ends; sharing just an
    // endpoint does not count. For example, [100, 200) and [199, 300) overlap, but [100, 200) and
    // [200, 300) do not.
    static bool fits(const Row& row, const Feature* f)
    {
        for (const FeatureLocation* l : f->getLocations())
            for (const auto& [a, b] : row.intervals)
                if (b > l->getStart() && a < l->getEnd())
                    return false;
        return true;
    }

    static void place(Row& row, const Feature* f)
    {
        for (const FeatureLocation* l : f->getLocations())
            row.intervals.emplace_back(l->getStart(), l->getEnd());
        row.features.push_back(f);
    }
};

// The fixed seed makes the 3000 steps repeat exactly. When features are placed, a step removes a
// random one with probability one in four; otherwise it adds a feature with one to three ascending
// locations, where a gap of zero gives touching locations. Both layouts compact every 97 steps and
// at the end, after which keys, feature counts and membership must match row by row.
TEST(PanRowsLayout, AgreesWithScanningEveryIntervalOverRandomEdits)
{
    std::mt19937 random(20261214);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* keys[] = {"CDS", "gene", "misc_feature"};

    Fixture fx;
    ScanningLayout reference;
    std::vector<Feature*> placed;
    for (int step = 0; step < 3000; ++step) {
        if (!placed.empty() && between(0, 3) == 0) {
            const std::size_t i = std::size_t(between(0, int(placed.size()) - 1));
            fx.layout.removeFeature(placed[i]);
            reference.remove(placed[i]);
            placed.erase(placed.begin() + std::ptrdiff_t(i));
        } else {
            std::vector<Range> locations;
            int start = between(0, 5000);
            for (int n = between(1, 3); n > 0; --n) {
                const int end = start + between(1, 300);
                locations.emplace_back(start, end);
                start = end + between(0, 400);
            }
            const int row = fx.add({keys[between(0, 2)], locations});
            // ASSERT ends the test at the first step whose row differs and reports that step.
            ASSERT_EQ(row, reference.add(fx.features.back().get())) << "step " << step;
            placed.push_back(fx.features.back().get());
        }
        if (step % 97 == 0) {
            fx.layout.compact();
            reference.compact();
        }
    }
    fx.layout.compact();
    reference.compact();
    ASSERT_EQ(fx.layout.getRowCount(), int(reference.rows.size()));
    for (std::size_t i = 0; i < reference.rows.size(); ++i) {
        const PanRow* row = fx.layout.getRow(int(i));
        EXPECT_EQ(row->getKey(), reference.rows[i].key);
        EXPECT_EQ(row->getFeatureCount(), int(reference.rows[i].features.size()));
        for (const Feature* f : reference.rows[i].features)
            EXPECT_EQ(fx.layout.getRowOf(f), row);
    }
}

} // namespace
