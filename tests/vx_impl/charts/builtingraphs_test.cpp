/*
 * Tests the built-in chart algorithms against counts made independently in the test: GC content
 * and skew per window, Karlin dinucleotide relative abundance and signature difference, the menu
 * that picks a dinucleotide, the factory list and windows that reach outside the sequence. Each
 * graph runs over a SequenceWorkspace with WindowParams of start, window size, step and count, and
 * returns one GraphData holding one value per window. referenceAbundances recomputes the
 * two-strand abundances from scratch, so DinucleotideCounts and the sliding Karlin windows can be
 * compared with it value by value.
 */
#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "sequenceworkspace.h"

#include <vx_impl/charts/builtingraphsfactory.h>
#include <vx_impl/charts/dinucleotidecounts.h>
#include <vx_impl/charts/ga_gccontent.h>
#include <vx_impl/charts/ga_gcdeviationalgorithm.h>
#include <vx_impl/charts/ga_karlinsigalgorithm.h>
#include <vx_impl/charts/graphalgorithmfactoryimpl.h>

#include <openapi/dnatable.h>

#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Runs one calculation, expects exactly one result, copies its values and deletes the results the
// graph allocated.
std::vector<float> run(GraphAlgorithm& graph, WindowParams params)
{
    std::vector<GraphData*> result;
    graph.calculate(params, result);
    EXPECT_EQ(result.size(), 1u);
    std::vector<float> values = result.at(0)->values;
    qDeleteAll(result);
    return values;
}

// The relative abundances exactly as the textbook recipe reads: copy the stretch, make its reverse
// complement, count pairs and letters on both.
std::array<float, 16> referenceAbundances(const QByteArray& stretch)
{
    const int length = static_cast<int>(stretch.size());
    QByteArray reverse = stretch;
    // The reverse complement is made in place on a copy, leaving stretch unchanged.
    DNATable::reverseComplement(reverse.data(), static_cast<unsigned>(length));
    // Letters are indexed A = 0, C = 1, T = 2, G = 3, the same order as the graphs' pair index x *
    // 4 + y, so AT is 2 and CG is 1 * 4 + 3 = 7; lower case and N give -1.
    const auto index = [](char c) { return c == 'A' ? 0 : c == 'C' ? 1 : c == 'T' ? 2 : c == 'G' ? 3 : -1; };
    std::array<long, 4> letters{};
    std::array<long, 16> pairs{};
    for (const QByteArray* strand : {&stretch, static_cast<const QByteArray*>(&reverse)}) {
        for (int p = 1; p < length; ++p) {
            const int x = index(strand->at(p - 1));
            const int y = index(strand->at(p));
            // A letter counts only as the first of a valid pair, plus the last letter of each
            // strand below, so a base followed by N is not counted.
            if (x >= 0 && y >= 0) {
                ++letters[x];
                ++pairs[x * 4 + y];
            }
        }
        if (const int last = index(strand->at(length - 1)); last >= 0)
            ++letters[last];
    }
    std::array<float, 16> rho{};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Letter frequencies divide by 2 * length, both strands, even when some letters were
            // not counted.
            const double fx = letters[x] / (2.0 * length);
            const double fy = letters[y] / (2.0 * length);
            const double fxy = pairs[x * 4 + y] / static_cast<double>(static_cast<float>(2 * length - 2));
            // The max with FLT_MIN turns a pair whose letters never occur into 0 / FLT_MIN = 0
            // instead of 0 / 0.
            rho[x * 4 + y] = static_cast<float>(fxy / std::max(fx * fy, static_cast<double>(FLT_MIN)));
        }
    }
    return rho;
}

} // namespace

TEST(BuiltInGraphs, ContentAndDeviationCountUpperCaseLettersOnly)
{
    // Windows of 4 every 4: GGCC, ATNN, gcGC, AAAT, TTTT.
    SequenceWorkspace ws("GGCCATNNgcGCAAATTTTT");
    GA_GCContent gc('G', 'C', nullptr, &ws, "GC", QString());
    GA_GCDeviationAlgorithm gcSkew('G', 'C', nullptr, &ws, "GC skew", QString());
    GA_GCDeviationAlgorithm atSkew('A', 'T', nullptr, &ws, "AT skew", QString());
    const WindowParams params{0, 4, 4, 5};
    // Only upper-case G and C count while the divisor stays the window size: GGCC is 100, ATNN 0,
    // and gcGC 2 of 4, which is 50.
    EXPECT_EQ(run(gc, params), (std::vector<float>{100, 0, 50, 0, 0}));
    // Each window has as many G as C, or neither, so the skew is 0 throughout.
    EXPECT_EQ(run(gcSkew, params), (std::vector<float>{0, 0, 0, 0, 0}));
    const std::vector<float> at = run(atSkew, params);
    EXPECT_FLOAT_EQ(at[1], 0.0f);   // one A, one T
    EXPECT_FLOAT_EQ(at[3], 0.5f);   // three A, one T
    EXPECT_FLOAT_EQ(at[4], -1.0f);
    EXPECT_EQ(at[0], 0.0f);         // neither letter: 0, not a division error
    EXPECT_EQ(gc.getSuffix(), QStringLiteral("%"));
    EXPECT_TRUE(gcSkew.getSuffix().isEmpty());
}

TEST(BuiltInGraphs, OverlappingAndGappedWindowsMatchACountPerWindow)
{
    QByteArray bytes;
    // A 3000-base sequence cut from a 12-letter pattern, with N and lower-case letters the graphs
    // must skip.
    for (int i = 0; i < 3000; ++i)
        bytes.append("ACGTGGCANTgc"[(i * 7 + i / 13) % 12]);
    SequenceWorkspace ws(bytes);
    GA_GCContent gc('G', 'C', nullptr, &ws, "GC", QString());
    GA_GCDeviationAlgorithm skew('G', 'C', nullptr, &ws, "skew", QString());
    // Steps below, equal to and above the window.
    for (const WindowParams params : {WindowParams{3, 50, 7, 300}, WindowParams{0, 40, 40, 70}, WindowParams{5, 20, 33, 80}}) {
        const std::vector<float> content = run(gc, params);
        const std::vector<float> deviation = run(skew, params);
        for (int i = 0; i < params.count; ++i) {
            // Each expected window is cut straight from the bytes: window i starts at start + i *
            // step.
            const QByteArray window = bytes.mid(params.start + i * params.step, params.windowSize);
            const int g = static_cast<int>(window.count('G'));
            const int c = static_cast<int>(window.count('C'));
            ASSERT_FLOAT_EQ(content[i], static_cast<float>((g + c) / double(params.windowSize) * 100)) << i;
            // A window with no G or C divides by 0.001, so its expected skew is 0.
            ASSERT_FLOAT_EQ(deviation[i], static_cast<float>((g - c) / std::max(double(g + c), 0.001))) << i;
        }
    }
}

// Reference values: EMBOSS geecee on windows cut from the genome with Biopython, and the skew
// counted by a separate script (tests/data/charts/README.md).
TEST(BuiltInGraphs, GCContentAndSkewAgreeWithIndependentReferencesOnEColi)
{
    const QByteArray fasta = gunzipFile(dataPath(QStringLiteral("NC_000913.fna.gz")));
    ASSERT_FALSE(fasta.isEmpty());
    QByteArray genome;
    for (const QByteArray& line : fasta.split('\n')) {
        // Lines starting with '>' are headers; the rest are trimmed and joined into one genome
        // string.
        if (!line.startsWith('>'))
            genome.append(line.trimmed());
    }
    // The exact length shows the whole file was read.
    ASSERT_EQ(genome.size(), 4639675);
    SequenceWorkspace ws(genome);
    GA_GCContent gc('G', 'C', nullptr, &ws, "GC", QString());
    GA_GCDeviationAlgorithm skew('G', 'C', nullptr, &ws, "skew", QString());
    // 40 windows of 5000 bases, one every 115000 bases from 0.
    const WindowParams params{0, 5000, 115000, 40};
    const std::vector<float> content = run(gc, params);
    const std::vector<float> deviation = run(skew, params);

    QFile reference(dataPath(QStringLiteral("charts/NC_000913_gc_windows.tsv")));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    int row = 0;
    while (!reference.atEnd()) {
        const QByteArray line = reference.readLine().trimmed();
        // Blank and '#' lines are skipped, so row counts data lines only.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 3);
        // The first column must give each window's start, tying each row to content[row].
        ASSERT_EQ(fields[0].toInt(), params.start + row * params.step);
        // geecee prints two decimals.
        EXPECT_NEAR(content[row] / 100, fields[1].toDouble(), 0.005 + 1e-9) << "window " << row;
        EXPECT_NEAR(deviation[row], fields[2].toDouble(), 1e-6) << "window " << row;
        ++row;
    }
    // The file must hold exactly one row per window.
    EXPECT_EQ(row, params.count);
}

TEST(BuiltInGraphs, KarlinCountsMatchTheTwoStrandRecipe)
{
    // The stretches cover lower case, N, a run of one letter, a two-base stretch and Ns between
    // valid bases.
    const QByteArray stretches[] = {
        "ACGTTGCAACGGT", "AAAAAAAAAC", "acgtACGTnnACgt", "GATTACA", "ANNNNNNNC", "CG", "TTGCaTTGNCCA",
    };
    for (const QByteArray& stretch : stretches) {
        const std::array<float, 16> expected = referenceAbundances(stretch);
        const std::array<float, 16> got =
            DinucleotideCounts::ofStretch(stretch.constData(), 0, static_cast<int>(stretch.size()));
        for (int k = 0; k < 16; ++k)
            ASSERT_FLOAT_EQ(got[k], expected[k]) << stretch.constData() << " pair " << k;
    }
    // Both strands together: AC pairs with GT, AG with CT.
    const std::array<float, 16> rho = DinucleotideCounts::ofStretch("ACGTTGCAACGGTACCA", 0, 17);
    EXPECT_FLOAT_EQ(rho[0 * 4 + 1], rho[3 * 4 + 2]);
    EXPECT_FLOAT_EQ(rho[0 * 4 + 3], rho[1 * 4 + 2]);
    // A letter never counted leaves f(x) f(y) at 0: the pair divides by FLT_MIN.
    const std::array<float, 16> poly = DinucleotideCounts::ofStretch("AAAA", 0, 4);
    EXPECT_EQ(poly[1 * 4 + 1], 0.0f);   // CC: no pair
    EXPECT_GT(poly[0], 1.0f);           // AA
    // Shorter than two bases: nothing to measure.
    EXPECT_EQ(DinucleotideCounts::ofStretch("A", 0, 1), (std::array<float, 16>{}));
}

TEST(BuiltInGraphs, KarlinWindowsSlideToTheSameValuesAsEachWindowAlone)
{
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes.append("ACGTTGCAacgNTTAG"[(i * 5 + i / 17) % 16]);
    SequenceWorkspace ws(bytes);
    // Both graphs share one workspace; the difference graph keeps the whole-sequence abundances
    // that each window is compared with.
    GA_KarlinSigAlgorithm abundance(GA_KarlinSigAlgorithm::RelativeAbundance, nullptr, &ws, "rho");
    GA_KarlinSigAlgorithm difference(GA_KarlinSigAlgorithm::SignatureDifference, nullptr, &ws, "delta");
    const std::array<float, 16> whole = referenceAbundances(bytes);
    for (int k = 0; k < 16; ++k)
        ASSERT_FLOAT_EQ(difference.getWholeSequenceAbundances()[k], whole[k]);
    for (const WindowParams params : {WindowParams{1, 60, 12, 150}, WindowParams{0, 30, 45, 40}}) {
        const std::vector<float> at = run(abundance, params);
        const std::vector<float> delta = run(difference, params);
        for (int i = 0; i < params.count; ++i) {
            // The relative abundance graph shows one pair, AT (index 2) by default.
            const std::array<float, 16> rho = referenceAbundances(bytes.mid(params.start + i * params.step, params.windowSize));
            ASSERT_FLOAT_EQ(at[i], rho[0 * 4 + 2]) << i; // AT at first
            double sum = 0;
            for (int k = 0; k < 16; ++k)
                sum += std::fabs(double(whole[k]) - rho[k]);
            // The signature difference is the mean of the 16 absolute differences between the
            // whole and the window, so the sum is scaled by 1/16 = 0.0625.
            ASSERT_NEAR(delta[i], sum * 0.0625, 1e-5) << i;
        }
    }
    // A window of one base has no pairs: 0, not a division by zero.
    EXPECT_EQ(run(difference, WindowParams{0, 1, 1, 3}), (std::vector<float>{0, 0, 0}));
}

TEST(BuiltInGraphs, ChoosingADinucleotideRecomputesWithItsName)
{
    SequenceWorkspace ws("ACGCGTTACGCGAT");
    GA_KarlinSigAlgorithm abundance(GA_KarlinSigAlgorithm::RelativeAbundance, nullptr, &ws, "rho");
    GA_KarlinSigAlgorithm difference(GA_KarlinSigAlgorithm::SignatureDifference, nullptr, &ws, "delta");
    // The abundance graph names its current pair as R(x,y); the difference graph has no pair and
    // no details text.
    EXPECT_EQ(abundance.getDetailsText(), QStringLiteral("R(A,T)"));
    EXPECT_TRUE(difference.getDetailsText().isEmpty());

    QMenu menu, otherMenu;
    // Only the abundance graph adds a menu: one submenu of 16 checkable pairs in the x * 4 + y
    // order, with AT checked.
    abundance.onPopupMenuBuild(&menu);
    difference.onPopupMenuBuild(&otherMenu);
    EXPECT_TRUE(otherMenu.actions().isEmpty());
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* submenu = menu.actions().first()->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), QStringLiteral("dinucleotides"));
    ASSERT_EQ(submenu->actions().size(), 16);
    EXPECT_EQ(submenu->actions().at(2)->text(), QStringLiteral("A T"));
    EXPECT_TRUE(submenu->actions().at(2)->isChecked());

    QSignalSpy changed(&abundance, &GraphAlgorithm::si_graphsChanged);
    // Index 1 * 4 + 3 = 7 is CG in the A, C, T, G order.
    QAction* cg = submenu->actions().at(1 * 4 + 3);
    EXPECT_EQ(cg->text(), QStringLiteral("C G"));
    // Triggering the action emits si_graphsChanged once and switches both the details text and the
    // value computed.
    cg->trigger();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(abundance.getDetailsText(), QStringLiteral("R(C,G)"));
    const std::array<float, 16> rho = referenceAbundances("ACGCGTTACGCGAT");
    // A single window over all 14 bases matches the recipe's CG value.
    EXPECT_FLOAT_EQ(run(abundance, WindowParams{0, 14, 1, 1})[0], rho[1 * 4 + 3]);
}

TEST(BuiltInGraphs, FactoriesMakeTheirGraphsByType)
{
    SequenceWorkspace ws("ACGT");
    BuiltInGraphsFactory holder(nullptr);
    const std::vector<GraphAlgorithmFactoryImpl*> factories = holder.getFactories();
    // Seven factories: the first six make graphs of types 1 to 6, and the seventh is only checked
    // by name.
    ASSERT_EQ(factories.size(), 7u);
    const QStringList names = {"GC Content",
                               "AG Content",
                               "AT Deviation (A-T)/(A+T)",
                               "GC Deviation (G-C)/(G+C)",
                               "Dinucleotide Relative Abundance",
                               "Karlin Signature Difference",
                               "Density of Features"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(factories[i]->getType(), i + 1);
        EXPECT_EQ(factories[i]->getName(), names[i]);
        EXPECT_FALSE(factories[i]->getIcon().isNull());
        const std::unique_ptr<GraphAlgorithm> graph(factories[i]->createGraphAlgorithm(&ws, nullptr));
        ASSERT_NE(graph, nullptr) << i;
        EXPECT_EQ(graph->getName(), names[i]);
    }
    EXPECT_EQ(factories[6]->getName(), names[6]);
    // Types 8 and 0 make no graph.
    EXPECT_EQ(GraphAlgorithmFactoryImpl(8, "x", QIcon()).createGraphAlgorithm(&ws, nullptr), nullptr);
    EXPECT_EQ(GraphAlgorithmFactoryImpl(0, "x", QIcon()).createGraphAlgorithm(&ws, nullptr), nullptr);
}

TEST(BuiltInGraphs, WindowsOutsideTheSequenceGiveZerosNotAReadPastTheEnd)
{
    SequenceWorkspace ws("GGGGGGGGGG");
    GA_GCContent gc('G', 'C', nullptr, &ws, "GC", QString());
    // Two windows of 5 fill the 10 bases exactly and both give 100.
    EXPECT_EQ(run(gc, WindowParams{0, 5, 5, 2}), (std::vector<float>{100, 100}));
    // Once a third window reaches past the 10 bases, every value is 0, not just the last one.
    EXPECT_EQ(run(gc, WindowParams{0, 5, 5, 3}), (std::vector<float>{0, 0, 0}));
    // A negative start also gives 0.
    EXPECT_EQ(run(gc, WindowParams{-1, 5, 5, 1}), (std::vector<float>{0}));
}
