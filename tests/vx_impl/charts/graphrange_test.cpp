/*
 * Checks the scan that turns a graph's window values into regions whose values lie within a low
 * and a high bound. It first works on synthetic graphs through the static windowsFor and scan
 * calls, then through charts in a shown main window. windowsFor fixes the first window's start,
 * the step and the window count for a stretch. scan calls the graph's calculate over those
 * windows, optionally in pieces with a progress callback. It appends one region per run of
 * in-range windows, from the centre of the run's first window to the centre of the first window
 * after it, clipped to the stretch. The fixture records every prompt, so the form tests can check
 * which message or question came up and where focus landed.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/charts/ga_gccontent.h>
#include <vx_impl/charts/graphrangecontentprovider.h>
#include <vx_impl/charts/graphrangewidgetbase.h>
#include <vx_impl/featureedit/createfeaturesdialog.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/group.h>
#include <openapi/sequence.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <memory>

// Found by argument lookup: the region type lives in the global namespace.
bool operator==(const CFDRegion& a, const CFDRegion& b)
{
    return a.start == b.start && a.end == b.end && a.complement == b.complement;
}

// gtest prints mismatched regions through this overload, as half-open intervals with a complement
// mark.
void PrintTo(const CFDRegion& r, std::ostream* out)
{
    *out << "[" << r.start << ", " << r.end << (r.complement != 0 ? ") complement" : ")");
}

namespace {

// Builds direct regions (complement 0) from start and end pairs, keeping their order.
std::vector<CFDRegion> regions(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<CFDRegion> out;
    for (auto [s, e] : list)
        out.push_back(CFDRegion{s, e, 0});
    return out;
}

// Series whose value at a window is a function of the window's start, so that any piece of the
// windows gives the same values as the whole; the window size and step are forced on a chart.
class PatternGraph : public GraphAlgorithm {
public:
    using Value = std::function<float(int series, qint64 windowStart)>;
    // The static scan tests pass a null workspace, and the chart tests pass the real one.
    PatternGraph(Workspace* workspace, int seriesCount, Value value)
        : GraphAlgorithm(nullptr, workspace, "Pattern", "", ""), seriesCount(seriesCount), value(std::move(value))
    {
    }

    // Fills each of the seriesCount series with p.count values, window i taking value(k, p.start +
    // i * p.step). The sum is computed in qint64, so long sequences cannot overflow it. The new
    // GraphData objects are pushed into result as raw pointers.
    void calculate(const WindowParams& p, std::vector<GraphData*>& result) override
    {
        ++calls;
        for (int k = 0; k < seriesCount; ++k) {
            auto* data = new GraphData(p.count, Qt::blue, getName(), 0);
            for (int i = 0; i < p.count; ++i)
                data->values[std::size_t(i)] = value(k, qint64(p.start) + qint64(i) * p.step);
            result.push_back(data);
        }
    }
    // Returns false while forcedWindow is 0, leaving the chart's own window and step. Otherwise it
    // overwrites both with the forced pair, as the huge-stretch test does with 2 and 1.
    bool updateWindowParams(int& windowSize, int& step) override
    {
        if (forcedWindow == 0)
            return false;
        windowSize = forcedWindow;
        step = forcedStep;
        return true;
    }

    int seriesCount;
    Value value;
    int calls = 0;
    int forcedWindow = 0;
    int forcedStep = 0;
};

// One row of the scan table: a stretch of a sequence of the given length, the window and step, the
// graph's series and value function, the inclusive bounds lo to hi, and the regions expected in
// order.
struct ScanCase {
    const char* name;
    qint64 from, to, length;
    int window, step, seriesCount;
    PatternGraph::Value value;
    float lo, hi;
    std::vector<CFDRegion> expected;
};

// Window i of the worked example starts at 20 i; windows 3 to 5 hold 1, the others 0.
float workedExample(int, qint64 start)
{
    // With window 100, the in-range windows 3, 4 and 5 have centres 110, 130 and 150, and window
    // 6, the first after them, is centred at 170.
    return start >= 60 && start <= 100 ? 1.0f : 0.0f;
}

TEST(GraphRangeScan, RegionsRunFromTheFirstCentreInRangeToTheFirstCentreAfterIt)
{
    // For the stretch 0 to 1000 of a 1000-base sequence with window 100 and step 20, windows start
    // at 0, 20, ..., 900: 46 of them, the last ending exactly at 1000.
    const std::optional<WindowParams> example = GraphRangeContentProvider::windowsFor(0, 1000, 1000, 100, 20);
    ASSERT_TRUE(example);
    EXPECT_EQ(example->start, 0);
    EXPECT_EQ(example->count, 46);

    // With lo 0 and hi 0.999, windows 0 to 2 give [50, 110). Windows 6 to 45 run to the centre one
    // step past the last window, 900 + 20 + 50 = 970. Both bounds are inclusive, as the lo = hi =
    // 1 row shows. In the last row, the second series' windows 4 to 6 give [130, 190), listed
    // after the first series' overlapping [110, 170) rather than merged with it.
    const ScanCase cases[] = {
        {"worked example", 0, 1000, 1000, 100, 20, 1, workedExample, 1, 1, regions({{110, 170}})},
        {"bounds count as inside", 0, 1000, 1000, 100, 20, 1, workedExample, 0, 0.999f,
         regions({{50, 110}, {170, 970}})},
        {"nothing in range", 0, 1000, 1000, 100, 20, 1, workedExample, 2, 3, {}},
        // The run lasting to the last window would end at 65, past the examined stretch.
        {"last run kept inside the stretch", 0, 50, 1000, 10, 30, 1, [](int, qint64) { return 1.0f; }, 1, 1,
         regions({{5, 50}})},
        // The first window starts half a window and a step before the stretch.
        {"first run kept inside the stretch", 1000, 1100, 5000, 100, 30, 1, [](int, qint64) { return 1.0f; }, 1, 1,
         regions({{1000, 1100}})},
        {"one window is one region", 0, 100, 100, 100, 20, 1, [](int, qint64) { return 5.0f; }, 5, 5,
         regions({{0, 100}})},
        {"series after series, not merged", 0, 1000, 1000, 100, 20, 2,
         [](int k, qint64 s) { return k == 0 ? workedExample(0, s) : (s >= 80 && s <= 120 ? 1.0f : 0.0f); }, 1, 1,
         regions({{110, 170}, {130, 190}})},
    };
    // Each row gets a fresh graph. With no progress callback scan has nothing that can cancel it,
    // so it must return true.
    for (const ScanCase& c : cases) {
        PatternGraph graph(nullptr, c.seriesCount, c.value);
        const std::optional<WindowParams> p =
            GraphRangeContentProvider::windowsFor(c.from, c.to, c.length, c.window, c.step);
        ASSERT_TRUE(p) << c.name;
        std::vector<CFDRegion> found;
        EXPECT_TRUE(GraphRangeContentProvider::scan(graph, *p, c.lo, c.hi, c.from, c.to, {}, found)) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST(GraphRangeScan, PiecesCancelAndEmptyGraphs)
{
    // The value cycles through 0, 1 and 2 every 70 bases of window start, so bounds 1 to 2 keep
    // two of every three spans and give many runs.
    PatternGraph graph(nullptr, 1, [](int, qint64 s) { return float((s / 70) % 3); });
    const WindowParams p = *GraphRangeContentProvider::windowsFor(0, 10000, 10000, 50, 10);
    std::vector<CFDRegion> whole;
    ASSERT_TRUE(GraphRangeContentProvider::scan(graph, p, 1, 2, 0, 10000, {}, whole));
    ASSERT_GT(whole.size(), 10u);
    // Piece sizes 1, 7 and 333 split the windows at different points, and runs crossing a piece
    // boundary must come out as in the whole scan. Progress is reported once per piece, ceil(count
    // / piece) times, plus once more, and the last report equals count.
    for (int piece : {1, 7, 333}) {
        std::vector<CFDRegion> pieces;
        std::vector<qint64> reported;
        const auto progress = [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, p.count);
            reported.push_back(done);
            return true;
        };
        EXPECT_TRUE(GraphRangeContentProvider::scan(graph, p, 1, 2, 0, 10000, progress, pieces, piece));
        EXPECT_EQ(pieces, whole) << piece;
        EXPECT_EQ(reported.back(), p.count);
        EXPECT_EQ(reported.size(), std::size_t((p.count + piece - 1) / piece + 1));
    }

    // cancelSecond lets the first report through and refuses the second. scan then returns false
    // and leaves the vector's earlier contents as they were, appending nothing.
    std::vector<CFDRegion> kept = regions({{1, 2}});
    const auto cancelSecond = [calls = 0](qint64, qint64) mutable { return ++calls < 2; };
    EXPECT_FALSE(GraphRangeContentProvider::scan(graph, p, 1, 2, 0, 10000, cancelSecond, kept, 100));
    EXPECT_EQ(kept, regions({{1, 2}}));

    // A graph with no series gives scan no data: it returns false and appends nothing. The empty
    // value function is never called because seriesCount is 0.
    PatternGraph none(nullptr, 0, {});
    EXPECT_FALSE(GraphRangeContentProvider::scan(none, p, 0, 1, 0, 10000, {}, kept));
    EXPECT_EQ(kept.size(), 1u);
}

// A real workspace in a shown main window; every modal interaction recorded.
class GraphRangeTest : public ::testing::Test {
protected:
    // Builds a main window around a workspace for the file, with a document saver that reports
    // success without writing. It waits until the window is exposed before the test uses its
    // widgets.
    void open(const QString& path)
    {
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(path), mainWindow->getGlobalActions());
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        mainWindow->attachWorkspace(workspace);
        mainWindow->resize(1200, 900);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    // Drops the dialog hook first, then the standalone chart, whose context holds the workspace's
    // selection and views, before the workspace is closed and the window destroyed.
    void TearDown() override
    {
        prompts.dialogAction = nullptr;
        standalone.reset();
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    // Checks the graph action with this id, which creates its chart, then waits until the chart
    // has series, since the values are not there at once.
    Chart* switchOn(int graphId)
    {
        auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(graphId));
        action->setChecked(true);
        Chart* chart = action->getChart();
        EXPECT_NE(chart, nullptr);
        if (chart != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([chart] { return !chart->getSeries().empty(); }));
        }
        return chart;
    }

    // Shows a chart outside the main window for the given graph, wired to the workspace's
    // selection and views. It waits until the chart is exposed and has series. Only one is kept,
    // so a second call replaces the first.
    Chart* showStandalone(GraphAlgorithm* graph)
    {
        ChartContext context{workspace, workspace->getSelectionImpl(), workspace->getPanoramicView(),
                             workspace->getDetailedView(), workspace->getCentralWidget(), nullptr, {}};
        standalone = std::make_unique<Chart>(nullptr, context, graph, nullptr);
        standalone->resize(1016, 150);
        standalone->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(standalone.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !standalone->getSeries().empty(); }));
        return standalone.get();
    }

    // Text of the last recorded message, or a null string when none has been shown.
    QString lastMessage() const { return prompts.messages.isEmpty() ? QString() : prompts.messages.last().text; }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    std::unique_ptr<Chart> standalone;
};

// Each window's GC share counted base by base, and the runs cut from those values.
std::vector<CFDRegion> bruteForceGcRuns(const Sequence& sequence, const WindowParams& p, float lo, float hi,
                                        qint64 from, qint64 to)
{
    std::vector<CFDRegion> out;
    qint64 runStart = -1;
    // Window i's centre is its start plus half the window. centre(p.count) lies one step past the
    // last window, and a run still open at the end closes there.
    const auto centre = [&](qint64 i) { return p.start + i * p.step + p.windowSize / 2; };
    // Clips a run to [from, to] and keeps it only if something is left, matching what scan must
    // produce.
    const auto close = [&](qint64 end) {
        const qint64 s = std::clamp(runStart, from, to);
        const qint64 e = std::clamp(end, from, to);
        if (s < e)
            out.push_back(CFDRegion{qint32(s), qint32(e), 0});
        runStart = -1;
    };
    for (qint64 i = 0; i < p.count; ++i) {
        int gc = 0;
        for (qint64 b = p.start + i * p.step; b < p.start + i * p.step + p.windowSize; ++b)
            gc += sequence.getData()[b] == 'G' || sequence.getData()[b] == 'C';
        // The GC share in percent. Only upper-case G and C are counted.
        const float v = float(gc / double(p.windowSize) * 100);
        const bool inside = lo <= v && v <= hi;
        if (inside && runStart < 0)
            runStart = centre(i);
        else if (!inside && runStart >= 0)
            close(centre(i));
    }
    if (runStart >= 0)
        close(centre(p.count));
    return out;
}

TEST_F(GraphRangeTest, GcContentRangesOfARealGenomeEqualABruteForceScan)
{
    open(dataPath(QStringLiteral("NC_005816.gb")));
    const Sequence& sequence = *workspace->getSequence();
    GA_GCContent gc('G', 'C', nullptr, workspace, "GC", QString());
    const struct {
        qint64 from, to;
        int window, step;
        float lo, hi;
    } cases[] = {{0, 9609, 200, 40, 45, 60}, {0, 9609, 1000, 100, 40, 100}, {3001, 5000, 50, 7, 0, 38}};
    for (const auto& c : cases) {
        const WindowParams p = *GraphRangeContentProvider::windowsFor(c.from, c.to, sequence.getLength(), c.window,
                                                                      c.step);
        std::vector<CFDRegion> found;
        // Three cases, one starting mid-sequence at 3001 with window 50 and step 7, are scanned in
        // pieces of 97 windows and compared region by region with the brute-force scan. Requiring
        // found to be non-empty keeps the test from passing on two empty lists.
        ASSERT_TRUE(GraphRangeContentProvider::scan(gc, p, c.lo, c.hi, c.from, c.to, {}, found, 97));
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(found, bruteForceGcRuns(sequence, p, c.lo, c.hi, c.from, c.to)) << c.window;
    }
}

TEST_F(GraphRangeTest, TheFormRefusesBadInputWithTheFocusOnTheFaultyFieldThenCreatesTheFeatures)
{
    open(dataPath(QStringLiteral("NC_005816.gb")));
    // Graph action 1 gives the chart whose features land in the group named GC Content, checked at
    // the end.
    Chart* chart = switchOn(1);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->getFeaturesFromRangeAction()->isEnabled());
    const float min = chart->getMinimum();
    const float max = chart->getMaximum();
    ASSERT_LT(min, max);
    const QString number = QStringLiteral("%1");

    struct Step {
        QRadioButton* GraphRangeWidgetBase::*stretch;
        QString lo, hi;
        QLineEdit* GraphRangeWidgetBase::*focus;
        const char* message;
    };
    // Each refused step picks a stretch radio and sets the bounds: a null QString keeps the
    // preset, while "" empties the field. It expects one message, with focus on the named field,
    // or on the selection radio when focus is null. No selection exists, so the selection stretch
    // is refused.
    const Step refused[] = {
        {&GraphRangeWidgetBase::selectionRB, {}, {}, nullptr, "error_gcp_no_selection_text"},
        {&GraphRangeWidgetBase::visibleRB, "abc", {}, &GraphRangeWidgetBase::maxLE, "error_gcp_range_text"},
        {&GraphRangeWidgetBase::visibleRB, {}, "", &GraphRangeWidgetBase::maxLE, "error_gcp_range_text"},
        {&GraphRangeWidgetBase::wholeRB, number.arg(min - 1), {}, &GraphRangeWidgetBase::minLE,
         "error_gcp_range_text"},
        // Refused even where the whole sequence could reach it: the bounds are the chart's.
        {&GraphRangeWidgetBase::wholeRB, {}, number.arg(max + 1), &GraphRangeWidgetBase::maxLE,
         "error_gcp_range_text"},
        {&GraphRangeWidgetBase::visibleRB, number.arg(max), number.arg(min), &GraphRangeWidgetBase::minLE,
         "error_gcp_range_text"},
    };
    bool checked = false;
    // Runs inside the modal dialog. Every refused press leaves the result at 0, and only the
    // untouched preset then creates the features in a new document named ranges.
    prompts.dialogAction = [&](QDialog& dialog) {
        auto& create = dynamic_cast<CreateFeaturesDialog&>(dialog);
        auto* form = create.findChild<GraphRangeWidgetBase*>(QStringLiteral("graphRangeBG"));
        ASSERT_NE(form, nullptr);
        dialog.show();
        EXPECT_TRUE(form->visibleRB->isChecked());
        const QString presetMin = form->minLE->text();
        const QString presetMax = form->maxLE->text();
        // The presets are the chart's minimum and maximum written with six decimals.
        EXPECT_EQ(presetMin, QString::number(min, 'f', 6));
        EXPECT_EQ(presetMax, QString::number(max, 'f', 6));
        for (const Step& step : refused) {
            (form->*step.stretch)->setChecked(true);
            form->minLE->setText(step.lo.isNull() ? presetMin : step.lo);
            form->maxLE->setText(step.hi.isNull() ? presetMax : step.hi);
            const qsizetype messages = prompts.messages.size();
            create.createButton();
            // Each press must add exactly one message, so a refusal neither passes silently nor
            // shows two.
            EXPECT_EQ(prompts.messages.size(), messages + 1) << step.message;
            EXPECT_EQ(lastMessage(), QLatin1String(step.message));
            QWidget* expectedFocus = step.focus != nullptr ? static_cast<QWidget*>(form->*step.focus)
                                                           : static_cast<QWidget*>(form->selectionRB);
            EXPECT_EQ(dialog.focusWidget(), expectedFocus) << step.message;
            EXPECT_EQ(dialog.result(), 0);
        }
        // The untouched proposal is always accepted, however its six decimals round.
        form->visibleRB->setChecked(true);
        form->minLE->setText(presetMin);
        form->maxLE->setText(presetMax);
        create.findChild<QComboBox*>(QStringLiteral("cbDocument"))->setEditText(QStringLiteral("ranges"));
        create.createButton();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        checked = true;
    };
    // Triggering opens the dialog modally. checked confirms that the hook ran and its assertions
    // were reached.
    chart->getFeaturesFromRangeAction()->trigger();
    ASSERT_TRUE(checked);

    // Every window of the visible stretch is in range: one feature from the first window's centre to
    // one step past the last one's, inside the visible stretch.
    Document* ranges = workspace->getDocument(QStringLiteral("ranges"));
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->getFeatures().size(), 1);
    const Feature* feature = ranges->getFeatures().first();
    EXPECT_EQ(feature->getKey(), QStringLiteral("graph_range"));
    EXPECT_FALSE(feature->isComplement());
    // The expected ends come from the same window layout the chart used. The start is the first
    // centre, p.start + windowSize / 2, and the end is one step past the last window's centre,
    // both clipped to the visible stretch.
    const int from = chart->getVisibleStart();
    const int to = chart->getVisibleEnd();
    const WindowParams p = *GraphRangeContentProvider::windowsFor(from, to, workspace->getSequence()->getLength(),
                                                                  chart->getWindowSize(), chart->getStepValue());
    EXPECT_EQ(feature->getLocations().first()->getStart(), std::max(from, p.start + p.windowSize / 2));
    EXPECT_EQ(feature->getLocations().first()->getEnd(),
              std::min(to, p.start + p.count * p.step + p.windowSize / 2));
    EXPECT_EQ(feature->getFeatureRefs().first()->getGroup()->getName(), QStringLiteral("GC Content"));
}

TEST_F(GraphRangeTest, ASelectedStretchOnTheComplementGivesDirectRegionsInsideIt)
{
    open(dataPath(QStringLiteral("NC_005816.gb")));
    Chart* chart = switchOn(1);
    ASSERT_NE(chart, nullptr);
    // Selects 2000 to 2600 on the complement strand. The form's default bounds are the chart's
    // extremes, so every window qualifies, and the single region is the selection itself on the
    // direct strand.
    workspace->getSelectionImpl()->setRegion(2000, 2600, true, false);
    GraphRangeContentProvider provider(chart);
    GraphRangeWidgetBase form;
    provider.setForm(&form);
    form.selectionRB->setChecked(true);
    ASSERT_TRUE(provider.validate());
    std::vector<CFDRegion> found;
    ASSERT_TRUE(provider.getLocations(found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (CFDRegion{2000, 2600, 0}));
}

TEST_F(GraphRangeTest, UntouchedBoundsStandForTheChartsExactExtremes)
{
    // Six decimals of these read back as 0.123456 (below the minimum) and 0.987654 (below the maximum).
    open(dataPath(QStringLiteral("NC_005816.gb")));
    // Window starts alternate every 100 bases between 0.1234564 and 0.9876543, so these two values
    // are the chart's exact minimum and maximum.
    auto* graph = new PatternGraph(workspace, 1, [](int, qint64 start) {
        return (start / 100) % 2 == 0 ? 0.1234564f : 0.9876543f;
    });
    Chart* chart = showStandalone(graph);
    GraphRangeContentProvider provider(chart);
    GraphRangeWidgetBase form;
    provider.setForm(&form);
    ASSERT_EQ(form.minLE->text(), QStringLiteral("0.123456"));
    ASSERT_EQ(form.maxLE->text(), QStringLiteral("0.987654"));
    // validate must accept the untouched text without a message. The scan must use the exact
    // extremes, not the rounded text, or the 0.9876543 windows would exceed 0.987654 and drop out.
    EXPECT_TRUE(provider.validate());
    EXPECT_TRUE(prompts.messages.isEmpty());
    std::vector<CFDRegion> found;
    ASSERT_TRUE(provider.getLocations(found));
    // Every window counts: one run, where the literal bounds would have dropped every other stretch.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(GraphRangeTest, HugeStretchesAndHugeResultsAskFirst)
{
    // Two million bases whose graph alternates window by window: two million windows of 2 with step
    // 1, and a region for every other window.
    QTemporaryDir dir;
    // A FASTA file of 2,000,000 A bases in a temporary directory. The graph ignores the bases.
    const QString path = dir.filePath(QStringLiteral("big.fa"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(">big\n");
        file.write(QByteArray(2000000, 'A'));
        file.write("\n");
    }
    open(path);
    auto* graph = new PatternGraph(workspace, 1, [](int, qint64 start) { return float(start % 2); });
    // Forcing window 2 and step 1 gives 2,000,000 - 2 + 1 = 1,999,999 windows, the number in the
    // first question.
    graph->forcedWindow = 2;
    graph->forcedStep = 1;
    Chart* chart = showStandalone(graph);
    ASSERT_EQ(chart->getWindowSize(), 2);
    GraphRangeContentProvider provider(chart);
    GraphRangeWidgetBase form;
    provider.setForm(&form);
    form.wholeRB->setChecked(true);
    // With min 1 only odd-start windows qualify. Each is a run of one window, from its centre
    // start + 1 to the next centre start + 2. The first is therefore [2, 3), and there are
    // 999,999, one per odd start from 1 to 1,999,997.
    form.minLE->setText(QStringLiteral("1"));

    // answers holds the replies to the next questions. Refusing the window count makes validate
    // fail, and accepting it lets validate pass.
    prompts.answers = {false};
    EXPECT_FALSE(provider.validate());
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("gcp_many_windows_1999999_text"));
    prompts.answers = {true};
    EXPECT_TRUE(provider.validate());

    // Cancelled on the way: nothing, and no question.
    qint64 reports = 0;
    // The comma expression counts the report and continues only while done is 0, so the second
    // report cancels. The result stays empty and no question about results is asked.
    provider.setProgress([&](qint64 done, qint64) { return ++reports, done == 0; });
    std::vector<CFDRegion> found;
    EXPECT_FALSE(provider.getLocations(found));
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(prompts.questions.size(), 2);

    provider.setProgress([](qint64, qint64) { return true; });
    // Scanned to the end, the 999,999 regions raise the third question. Refusing it returns false
    // with nothing kept, and accepting it fills found.
    prompts.answers = {false};
    EXPECT_FALSE(provider.getLocations(found));
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(prompts.questions.size(), 3);
    EXPECT_EQ(prompts.questions[2].text, QStringLiteral("gcp_many_features_999999_text"));

    prompts.answers = {true};
    EXPECT_TRUE(provider.getLocations(found));
    EXPECT_EQ(found.size(), 999999u);
    EXPECT_EQ(found.front(), (CFDRegion{2, 3, 0}));
}

} // namespace
