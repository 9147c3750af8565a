// The index stage's parts on injected tables and functions: the four-point step and the searches, the
// exchange-sort order, the translocation models, one evaluation, the translation group and the layouts
// of the result lines.

#include "indexmodel_p.h"
#include "indexstage_p.h"
#include "recordio_p.h"
#include "runcontext_p.h"
#include "search_p.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

using namespace quillerlib;

// four_point_step finds the largest value (best, 1-based) and, in each case here, drops the outer
// point farther from it. It writes low + high − the remaining inner point into that slot (next,
// 1-based); span is the kept bracket's width. For golden points the kept points are 0, 0.382 and
// 0.618, so the new point is 0 + 0.618 − 0.382 = 0.236. With equal distances the kept points are
// 1, 2 and 4, giving 3.
TEST(FourPointStep, BestNextAndMirror)
{
    struct Case {
        const char* name;
        std::array<double, 4> x;
        std::array<double, 4> v;
        int best;
        int next;
        double newX;
        double span;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"golden points", {0, 0.382, 0.618, 1}, {0.1, 0.5, 0.4, 0.2}, 2, 4, 0.236, 0.618},
        {"equal largest values: the lower point", {0, 0.382, 0.618, 1}, {0.1, 0.5, 0.5, 0.2}, 2, 4, 0.236, 0.618},
        {"equal distances: the lower point goes", {0, 2, 4, 1}, {0, 1, 0, 0}, 2, 1, 3, 3},
        {"a value that is not a number never wins", {0, 1, 2, 3}, {0.2, nan, 0.1, 0.1}, 1, 4, 1, 2},
        {"three equal points", {5, 5, 5, 7}, {1, 0, 0, 0}, 1, 4, 5, 0},
    };
    for (const Case& c : cases) {
        // The step rewrites x in place, so a copy is passed, and afterwards only slot next − 1 may
        // differ.
        std::array<double, 4> x = c.x;
        const FourPointStep step = four_point_step(x, c.v);
        EXPECT_EQ(step.best, c.best) << c.name;
        EXPECT_EQ(step.next, c.next) << c.name;
        EXPECT_NEAR(x[static_cast<std::size_t>(c.next - 1)], c.newX, 1e-12) << c.name;
        EXPECT_NEAR(step.span, c.span, 1e-12) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            if (static_cast<int>(i) != c.next - 1) {
                EXPECT_EQ(x[i], c.x[i]) << c.name;
            }
        }
    }
}

// intervalFraction prints as the shortest round-trip form of (3 − √5)/2. initialPoints sets the
// inner points that fraction in from each end. Over 0 to 30 they are 30 × 0.381966 = 11.46 and 30
// − 11.46 = 18.54, truncated to 11 and 18. Over 0.1 to 1.0 they are 0.1 + 0.9 × 0.381966 and 1.0 −
// 0.9 × 0.381966.
TEST(FourPointStep, InitialPointsAndFraction)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, intervalFraction).ptr;
    EXPECT_EQ(std::string(text, end), "0.38196601125010515");
    const std::array<double, 4> trims = initialPoints(0, 30);
    EXPECT_EQ((std::array<double, 4>{0, std::trunc(trims[1]), std::trunc(trims[2]), 30}),
              (std::array<double, 4>{0, 11, 18, 30}));
    const std::array<double, 4> real = initialPoints(0.1, 1.0);
    EXPECT_DOUBLE_EQ(real[0], 0.1);
    EXPECT_NEAR(real[1], 0.4437694, 1e-7);
    EXPECT_NEAR(real[2], 0.6562306, 1e-7);
    EXPECT_DOUBLE_EQ(real[3], 1.0);
}

namespace {

// These are the labels runSearch writes into its trace. Lines come back with a leading space, so
// "Begin" is checked as " Begin" and the single space as two.
SearchTexts texts()
{
    SearchTexts t;
    t.beginLines = {" ", "Begin"};
    t.valuesLabel = "A(x)=";
    t.stepLabel = "   A=";
    t.radiusLabel = "Radius=";
    t.failureLine = "No optimal <x> found, too many iterations";
    t.resultLabel = "x=";
    t.spanLabel = "(+-)";
    t.indexLabel = "A-index=";
    t.endLine = "End";
    return t;
}

struct Trace {
    std::vector<double> trials;
    std::vector<std::string> lines;
};

// Runs the search from from to to, recording each trial x and every output line. The index reports
// x / 100 as its radius, so the outcome's radius can be checked against its setting.
SearchOutcome search(double from, double to, bool integral, const std::function<double(double)>& index, Trace& trace)
{
    return runSearch(
        {from, to, integral, texts()},
        [&](double x) {
            trace.trials.push_back(x);
            return IndexValue{index(x), x / 100};
        },
        [&](const std::string& line) { trace.lines.push_back(line); });
}

} // namespace

// Maximises −(x − 0.5)² over 0.1 to 1.0. Each of the eight steps keeps 1 − 0.381966 of the
// bracket, so the span is 0.9 × 0.618034⁸ ≈ 0.0192. The fifteen lines are two opening lines, the
// initial points and their values, step lines numbered 2 to 9, and three closing lines ending with
// End.
TEST(Search, RealSearchConvergesAtTheEighthStep)
{
    Trace trace;
    const SearchOutcome outcome = search(0.1, 1.0, false, [](double x) { return -(x - 0.5) * (x - 0.5); }, trace);
    ASSERT_GE(trace.trials.size(), 4u);
    const std::array<double, 4> initial = initialPoints(0.1, 1.0);
    EXPECT_EQ(std::vector<double>(trace.trials.begin(), trace.trials.begin() + 4),
              std::vector<double>(initial.begin(), initial.end()));
    // Eight steps: four evaluations, then one after each of the first seven.
    EXPECT_EQ(outcome.evaluations, 11);
    EXPECT_EQ(outcome.iterations, 10);
    EXPECT_NEAR(outcome.span, 0.9 * std::pow(1 - intervalFraction, 8), 1e-12);
    EXPECT_NEAR(outcome.span, 0.0192, 1e-4);
    EXPECT_NEAR(outcome.setting, 0.5, 0.02);
    EXPECT_EQ(outcome.best.radius, outcome.setting / 100);
    ASSERT_EQ(trace.lines.size(), 2u + 2 + 8 + 3);
    EXPECT_EQ(trace.lines[0], "  ");
    EXPECT_EQ(trace.lines[1], " Begin");
    EXPECT_TRUE(trace.lines[2].starts_with(" initial (x)= 0.1 0.4437694"));
    EXPECT_TRUE(trace.lines[3].starts_with(" A(x)= "));
    EXPECT_TRUE(trace.lines[4].starts_with(" 2    A= "));
    EXPECT_TRUE(trace.lines[11].starts_with(" 9    A= "));
    EXPECT_TRUE(trace.lines[12].starts_with(" x= "));
    EXPECT_EQ(trace.lines.back(), " End");
}

// With integral set the initial points are truncated. Over 5 to 6 with the index x, one step
// already leaves a span of at most 1, so the search ends after 4 evaluations at 6, the larger end.
TEST(Search, IntegralSearchTruncatesItsTrials)
{
    Trace trace;
    search(0, 30, true, [](double x) { return -std::fabs(x - 7); }, trace);
    EXPECT_EQ(std::vector<double>(trace.trials.begin(), trace.trials.begin() + 4),
              (std::vector<double>{0, 11, 18, 30}));
    EXPECT_EQ(trace.lines[2], " initial (x)= 0 11 18 30");

    Trace narrow;
    const SearchOutcome outcome = search(5, 6, true, [](double x) { return x; }, narrow);
    EXPECT_EQ(outcome.iterations, 3);      // one step, its span at most 1
    EXPECT_EQ(outcome.evaluations, 4);
    EXPECT_EQ(outcome.setting, 6);
}

// Over 0 to 100000 the span is still above 2 when the iteration limit stops the search after 22
// evaluations. The failure line is written, and the outcome is still the trial nearest 31234, with
// its value.
TEST(Search, IterationLimitKeepsTheBestPoint)
{
    Trace trace;
    const SearchOutcome outcome = search(0, 100000, true, [](double x) { return -std::fabs(x - 31234); }, trace);
    EXPECT_EQ(outcome.evaluations, 22);
    EXPECT_EQ(outcome.iterations, 21);
    EXPECT_GT(outcome.span, 2.0);
    EXPECT_NE(std::find(trace.lines.begin(), trace.lines.end(), " No optimal <x> found, too many iterations"),
              trace.lines.end());
    EXPECT_TRUE(trace.lines[trace.lines.size() - 6].starts_with(" 20    A= "));
    std::size_t bestTrial = 0;
    for (std::size_t i = 0; i < trace.trials.size(); ++i) {
        if (std::fabs(trace.trials[i] - 31234) < std::fabs(trace.trials[bestTrial] - 31234))
            bestTrial = i;
    }
    EXPECT_EQ(outcome.setting, trace.trials[bestTrial]);
    EXPECT_EQ(outcome.best.value, -std::fabs(outcome.setting - 31234));
}

// plain swaps only on strictly smaller values, so ties can be reordered. With {2, 2, 1} and ids
// {1, 2, 3}, its first swap exchanges positions 0 and 2, giving ids {3, 2, 1}, and exchangeSort
// must give the same.
TEST(ExchangeSort, SameOrderAsTheExchangeSortWithTies)
{
    const auto plain = [](std::vector<double>& v, std::vector<std::int32_t>& id) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i) {
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                if (v[j] < v[i]) {
                    std::swap(v[i], v[j]);
                    std::swap(id[i], id[j]);
                }
            }
        }
    };
    std::vector<double> values{2, 2, 1};
    std::vector<std::int32_t> ids{1, 2, 3};
    exchangeSort(values, ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3, 2, 1}));

    // The fixed seed repeats the 3000 rounds exactly. At most six values in steps of 0.5 force
    // ties, and the last 100 rounds reach 300 elements.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = 1 + random() % (round < 2900 ? 12 : 300);
        const unsigned distinct = 1 + random() % 6;
        std::vector<double> v(n);
        std::vector<std::int32_t> id(n);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = (random() % distinct) * 0.5;
            id[i] = static_cast<std::int32_t>(i + 1);
        }
        std::vector<double> expectedValues = v;
        std::vector<std::int32_t> expectedIds = id;
        plain(expectedValues, expectedIds);
        exchangeSort(v, id);
        ASSERT_EQ(id, expectedIds) << "round " << round;
        ASSERT_EQ(v, expectedValues);
    }
}

// Dz with points (2, 0.5) and (4, 0.8) and tsmin 0.1 maps helicities 2, 4 and 0 to 0.5, 0.8 and
// 0.1. The fourth gene has 20 codons, equal to mindlf, and gets time 0.
TEST(Translocation, ModelsAndTheirFailures)
{
    IndexModel model;
    model.kind = TranslocationKind::Dz;
    model.settings.tsmin = 0.1;
    model.settings.tsmax = 1.0;
    model.settings.stm1 = 2;
    model.settings.ttm1 = 0.5;
    model.settings.stm2 = 4;
    model.settings.ttm2 = 0.8;
    model.genes.resize(4);
    for (IndexGene& gene : model.genes)
        gene.codons = 50;
    model.genes[3].codons = model.settings.mindlf = 20;
    model.helicity = {2, 4, 0, 3};
    std::vector<double> tts;
    translocationTimes(model, tts);
    EXPECT_NEAR(tts[0], 0.5, 1e-12);
    EXPECT_NEAR(tts[1], 0.8, 1e-12);
    EXPECT_EQ(tts[2], 0.1);
    EXPECT_EQ(tts[3], 0);      // no longer than mindlf

    // flag00 1 mixes tsmin and tsmax. For helicity 2 the time is p × 0.1 + (1 − p) × 1.0, where p
    // is the Poisson chance of at most 2 events at mean 0.75 × 2 = 1.5.
    model.settings.flag00 = 1;
    model.settings.emat = 3;
    model.settings.esig = 2;   // z² 2.25: k 2, beta 0.75
    translocationTimes(model, tts);
    const double y = 0.75 * 2;
    const double p = std::exp(-y) * (1 + y + y * y / 2);
    EXPECT_NEAR(tts[0], p * 0.1 + (1 - p) * 1.0, 1e-12);
    EXPECT_EQ(tts[2], 0.1);
    // poissonAtMost(mean, k) is the Poisson chance of at most k events. At mean 1.3 and k 1 this
    // is e^(−1.3) × (1 + 1.3), and a mean of 0 gives 1 for any k.
    EXPECT_NEAR(poissonAtMost(1.3, 1), std::exp(-1.3) * 2.3, 1e-15);
    EXPECT_EQ(poissonAtMost(0, 4), 1.0);
    EXPECT_NEAR(poissonAtMost(1.3, 0), std::exp(-1.3), 1e-15);
    EXPECT_EQ(poissonAtMost(0, 0), 1.0);

    // A spread wider than the mean (z below 1, k = 0), as the helicities of the first 33 nucleotides of
    // real genomes give: the times still follow the helicity instead of all being tsmin.
    model.settings.emat = 1;
    // With k 0 the chance is e^(−0.25 × 2) = e^(−0.5), so helicity 2 still lands between tsmin and
    // tsmax.
    model.settings.esig = 2;   // z² 0.25: k 0, beta 0.25
    translocationTimes(model, tts);
    EXPECT_NEAR(tts[0], std::exp(-0.5) * 0.1 + (1 - std::exp(-0.5)) * 1.0, 1e-12);
    EXPECT_EQ(tts[2], 0.1);
    // Restores emat 3 and esig 2 for the models below.
    model.settings.emat = 3;
    model.settings.esig = 2;

    // The series is the lower incomplete gamma function (Simpson's rule over its integral).
    const double a = 3.25;
    const double u = 2.0;
    double integral = 0;
    const int steps = 20000;
    // Simpson's weights 1, 4, 2, …, 4, 1 over 20000 panels of [0, 2], scaled by the panel width
    // over 3, give the reference integral for a = 3.25.
    for (int i = 0; i <= steps; ++i) {
        const double t = u * i / steps;
        const double f = std::pow(t, a - 1) * std::exp(-t);
        integral += f * (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2);
    }
    integral *= u / steps / 3;
    EXPECT_NEAR(gammaSeries(u, a, 5, 200, 1e-14), integral, 1e-9);
    // With 0.5 as its fourth argument, gammaSeries returns only the first term, e^(−u)·u^a/a.
    EXPECT_EQ(gammaSeries(u, a, 5, 0.5, 1e-14), std::exp(-u) * std::pow(u, a) / a);

    // Under flag00 2, helicity 2 lands strictly between tsmin and tsmax and helicity 0 stays at
    // tsmin.
    model.settings.flag00 = 2;
    model.settings.gmsdv = 1;
    model.settings.gmmin = 5;
    model.settings.gmmax = 200;
    model.settings.gmeps = 1e-14;
    translocationTimes(model, tts);
    EXPECT_EQ(tts[2], 0.1);
    EXPECT_GT(tts[0], 0.1);
    EXPECT_LT(tts[0], 1.0);

    // Helicities of one value: the variance is clamped at 0 and the spread of 0 is refused.
    model.helicity = {0.1, 0.1, 0.1, 0.1};
    // mindlf 0 lets all four genes count. Four equal helicities give a spread of 0, which
    // translocationTimes refuses with a message opening with the mean.
    model.settings.mindlf = 0;
    const HelicityStatistics statistics = helicityStatistics(model);
    EXPECT_EQ(statistics.esig, 0);
    model.settings.emat = statistics.emat;
    model.settings.esig = statistics.esig;
    try {
        translocationTimes(model, tts);
        ADD_FAILURE() << "no failure";
    } catch (const StageFailure& failure) {
        EXPECT_TRUE(std::string(failure.what()).starts_with(" emat= 0.1")) << failure.what();
    }
    model.settings.flag00 = 0;
    model.settings.ttm1 = model.settings.tsmin;
    // flag00 0 with ttm1 equal to tsmin is refused too. mindlf 100 excludes every gene (50 and 20
    // codons), so the statistics fail.
    EXPECT_THROW(translocationTimes(model, tts), StageFailure);
    model.settings.mindlf = 100;
    EXPECT_THROW(helicityStatistics(model), StageFailure);
}

namespace {

// Four genes of ten codons: gene 1 of the codon aaa, the others of ccc; only gene 1 is in the training
// set, so aaa is fast (time 0.1) and ccc slow (clamped to 1.0).
IndexModel fourGenes(int markerGene)
{
    IndexModel model;
    IndexSettings& s = model.settings;
    s.obuord = "<da>";
    s.wes1 = 1;
    s.wes0 = 0;
    s.dolya = 0.0001;
    s.x1 = 1;
    s.x2 = -1;
    s.nobuch = 5;
    s.shbcmb = "<and>";
    s.eedd = "<net>";
    s.flgshb = "vsepoz";
    s.ido1 = 1;
    s.ido2 = 1;
    s.tipind = "ibs   ";
    s.atkoef = 1;
    s.atrmin = 0.1;
    s.atrmn1 = 0.1;
    s.atrmax = 1.0;
    s.atmin = 0.1;
    s.atmax = 1.0;
    s.cpr = 1;
    s.mrkflg = "<da>";
    s.mrkcmb = "<or> ";
    s.markerWords = {"genr="};
    model.codonTable.classes = {{"aaa", 1, "Lys"}, {"ccc", 1, "Pro"}, {"taa", 0, "End"}};
    // Classes index codonTable.classes from 1: gene 1 reads aaa ten times and the others ccc. mark
    // 1 puts only gene 1 in training, and the marker header goes to gene markerGene, or to no gene
    // when that is 0.
    for (int g = 1; g <= 4; ++g) {
        IndexGene gene;
        gene.codons = 10;
        gene.mark = g == 1 ? 1 : 0;
        gene.header = formatA(g == markerGene ? ">/genr=\"rplB\"" : ">/gene=\"abcD\"", 60);
        gene.classes.assign(10, g == 1 ? 1 : 2);
        model.genes.push_back(gene);
    }
    return model;
}

} // namespace

// The fast gene 1 sorts last in skorOrder {2, 3, 4, 1}, aaa's rate is 25 and ccc's is 1. With gene
// 1 as marker rasst is 1, and moving the marker to the slow gene 2 turns rasst to −1.
TEST(Evaluation, MarkersAtTheFastEndAndTheSlowEnd)
{
    EvaluationState state;
    evaluate(fourGenes(1), state, nullptr);
    EXPECT_EQ(state.skorOrder, (std::vector<std::int32_t>{2, 3, 4, 1}));
    EXPECT_DOUBLE_EQ(state.skor[0], 10);
    EXPECT_DOUBLE_EQ(state.skor[1], 1);
    EXPECT_EQ(state.igenov, 1);
    EXPECT_EQ(state.rasst, 1);
    EXPECT_EQ(state.radius, 0);
    EXPECT_NEAR(state.codonRates[0], 25, 1e-5);
    EXPECT_NEAR(state.codonRates[1], 1, 1e-5);
    // A class without codons keeps the time 0: its rate comes from the single-precision constants.
    EXPECT_NEAR(state.codonRates[2], -14.999999341865404, 1e-12);
    EXPECT_EQ(codonRate(0), state.codonRates[2]);
    EXPECT_EQ(codonFrequencies(state), (std::vector<double>{3, 0, 0}));

    EvaluationState slow;
    evaluate(fourGenes(2), slow, nullptr);
    EXPECT_EQ(slow.rasst, -1);
    EXPECT_EQ(slow.radius, 0);
}

// Without a marker gene, or with wes1 0 so that no gene is trained on, evaluate throws
// StageFailure instead of producing an index.
TEST(Evaluation, DegenerateCasesFailInsteadOfWritingNonNumbers)
{
    EvaluationState state;
    IndexModel noMarker = fourGenes(0);
    EXPECT_THROW(evaluate(noMarker, state, nullptr), StageFailure);

    IndexModel nothingTrained = fourGenes(1);
    nothingTrained.settings.wes1 = 0;
    try {
        evaluate(nothingTrained, state, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const StageFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  " tipind=ibs, obuch.viborka pusta: saai= 0.0\n vipolnenie programmi prekrascheno");
    }
}

TEST(FinalIndices, TranslationGroup)
{
    struct Case {
        FinalIndices indices;
        int group;
    };
    const Case cases[] = {
        {{{{0.734, 0.021}, {0.612, 0.034}, {0.588, 0.04}, {0.801, 0.019}, {0.779, 0.022}}}, 4},
        {{{{0.802, 0.02}, {0.5, 0}, {0.5, 0}, {0.798, 0.01}, {0.5, 0}}}, 4},
        {{{{0.802, 0.02}, {0.5, 0}, {0.5, 0}, {0.798, 0.02}, {0.5, 0}}}, 4},
        {{{{0.802, 0.01}, {0.5, 0}, {0.5, 0}, {0.798, 0.02}, {0.5, 0}}}, 1},
        {{{{0.75, 0.01}, {0.6, 0}, {0.7, 0}, {0.75, 0.02}, {0.65, 0}}}, 1},
        {{{{0.5, 0.03}, {0.5, 0.01}, {0.5, 0.02}, {0.5, 0}, {0.5, 0}}}, 1},
        {FinalIndices{}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translationGroup(c.indices), c.group);
}

// Values and spreads print as whole hundredths, so 0.734/0.021 is 73/ 2 and 0.588/0.04 is 59/ 4,
// and the line is 85 characters. A count of 1000 overflows its three columns as ***, a spread of
// 0.996 overflows as **, and −0.05 prints as −5.
TEST(ResultFiles, SummaryLine)
{
    const FinalIndices indices{{{0.734, 0.021}, {0.612, 0.034}, {0.588, 0.04}, {0.801, 0.019}, {0.779, 0.022}}};
    const std::string line = summaryLine(52, 4288, indices, 4);
    EXPECT_EQ(line, " 52    4288      73/ 2         61/ 3         59/ 4         80/ 2         78/ 2      4");
    EXPECT_EQ(line.size(), 85u);
    const FinalIndices odd{{{-0.05, 0.996}, {0.785, 0}, {0, 0}, {0, 0}, {0, 0}}};
    EXPECT_EQ(summaryLine(1000, 5, odd, 1),
              "***       5      -5/**         79/ 0          0/ 0          0/ 0          0/ 0      1");
}

// geneIndexLine writes the rank, the gene number, the value in E format and the header's name
// field padded to 60 characters, 90 characters in all. nameField keeps whichever /qualifier comes
// first, up to its closing quote. A header with no quoted qualifier gives ">", and ">thrL=\"x\""
// is kept whole.
TEST(ResultFiles, GeneLinesAndNameFields)
{
    const std::string line = geneIndexLine(1, 123, 1.2345, ">/genr=\"rplB\" /product=\"50S ribosomal protein L2\"");
    EXPECT_EQ(line, "     1   123 ind= 0.12345E+01 /genr=\"rplB\"" + std::string(48, ' '));
    EXPECT_EQ(line.size(), 90u);
    struct Case {
        const char* header;
        std::string name;
    };
    const Case cases[] = {
        {">/gene=\"thrL\"/product=\"leader\"", "/gene=\"thrL\""},
        {">/locus_tag=\"b0001\"/gene=\"thrL\"", "/locus_tag=\"b0001\""},
        {">no qualifier at all", ">"},
        {">thrL=\"x\"", ">thrL=\"x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameField(c.header), formatA(c.name, 60)) << c.header;
    // rateLine prints the class number, codon, label, rate and frequency in fixed columns with
    // three decimals.
    EXPECT_EQ(rateLine(1, "aaa", "Lys", 25.0, 3.0), "  1 aaa Lys rate=    25.000 freq=     3.000");
}
