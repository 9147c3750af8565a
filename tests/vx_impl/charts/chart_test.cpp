/*
 * Tests a chart widget that draws graph values over the stretch shown by a workspace's panoramic
 * view, inside a real main window that has a workspace read from a GenBank file. RecordingGraph
 * supplies predictable values and logs every window request it gets, so each test can check when
 * and over what the chart computes. The fixture builds the main window and workspace for each test
 * and can also make a standalone chart that is not in the pane column. Tests drive the chart
 * through mouse events, keys, actions and dialogs. A WorkspacePrompts member is filled with
 * answers for file dialogs, questions and dialog callbacks, and its recorded captions, paths and
 * messages are read back afterwards.
 */
#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/charts/chartexport.h>
#include <vx_impl/charts/chartpropertiesdialog.h>
#include <vx_impl/charts/setgraphcolordialog.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/widgets/workspacesplitter.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <vx_impl/widgets/helpinterface.h>

#include <openapi/graphalgorithm.h>
#include <openapi/settings.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <unistd.h>

namespace {

// A graph that records every computation: value i of series s is i × (s + 1), in the colour it is given.
class RecordingGraph : public GraphAlgorithm {
public:
    // Passes a null parent to GraphAlgorithm, so the chart or the test that holds the pointer
    // decides when the graph goes. addsMenuItems makes the popup menu gain one extra entry.
    RecordingGraph(Workspace* workspace, const QColor& color, bool addsMenuItems)
        : GraphAlgorithm(nullptr, workspace, "Recorder", "", ""), color(color), addsMenuItems(addsMenuItems)
    {
    }

    // Appends the params before computing, so calls.size() counts every computation the chart asks
    // for. It makes seriesCount new GraphData objects of params.count values, named "Recorder0",
    // "Recorder1" and so on. For example, with count 3, series 1 holds 0, 2 and 4.
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override
    {
        // Tests read calls.back().start and calls.back().count to see which window the chart
        // requested last.
        calls.push_back(params);
        for (int s = 0; s < seriesCount; ++s) {
            // The series name is getName() followed by the index, which the colour dialog test
            // expects to see as its row texts.
            auto* data = new GraphData(params.count, color, getName() + QString::number(s), 0);
            // The values rise with i, so the minimum is 0, the maximum is count − 1 and the mean
            // is (count − 1) / 2, as the statistics test expects.
            for (int i = 0; i < params.count; ++i)
                data->values[i] = static_cast<float>(i * (s + 1));
            result.push_back(data);
        }
    }

    // Turned off by the colour test to check that series rows disappear from the colour dialog.
    bool allowsGraphColorOverride() const override { return colorOverride; }
    // Turned off by a properties test to check that the manual window box becomes disabled.
    bool allowManualWindowMode() override { return manualAllowed; }

    // The base items are built first, so the test's own item comes after them. Because it has no
    // object name, menuEntries lists it as an empty string.
    void onPopupMenuBuild(QMenu* menu) override
    {
        GraphAlgorithm::onPopupMenuBuild(menu);
        if (addsMenuItems)
            menu->addAction(QStringLiteral("own item"));
    }

    // Every WindowParams the chart passed to calculate, oldest first.
    std::vector<WindowParams> calls;
    // Not const: a test changes it after the chart exists to check that later computations do not
    // redo the background choice.
    QColor color;
    bool addsMenuItems;
    // The number of series each calculate produces. The CSV and colour tests raise it to 2.
    int seriesCount = 1;
    bool colorOverride = true;
    bool manualAllowed = true;
};

// Collects the topic of every showHelp call, so tests can check that each dialog's Help button
// asks for its own topic.
class RecordingHelp : public HelpInterface {
public:
    void showHelp(const QString& topic) override { topics.append(topic); }
    QStringList topics;
};

// Hands out one new RecordingGraph per request and keeps a QPointer to the newest one. The
// QPointer lets a test see whether the chart destroyed the graph.
class RecordingFactory : public GraphAlgorithmFactory {
public:
    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject*) override
    {
        // With refuse set, the factory returns no algorithm, which the command test expects to
        // switch the command back off without adding a pane.
        if (refuse)
            return nullptr;
        last = new RecordingGraph(workspace, Qt::red, false);
        return last;
    }

    QString name = QStringLiteral("Recorder");
    QIcon icon;
    bool refuse = false;
    // QPointer, so it turns null instead of dangling once the chart deletes the graph.
    QPointer<RecordingGraph> last;
};

// Flattens a menu into comparable strings: "-" for a separator, "menu:" plus the title for a
// submenu, and otherwise the action's object name. An action without an object name therefore
// shows up as an empty string.
QStringList menuEntries(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            names.append(QStringLiteral("-"));
        else if (action->menu() != nullptr)
            names.append(QStringLiteral("menu:") + action->menu()->title());
        else
            names.append(action->objectName());
    }
    return names;
}

// Builds a fresh main window and workspace for every test, and closes them again afterwards.
class ChartTest : public ::testing::Test {
protected:
    // The genome member is read at this point, so a subclass has to set genome before calling this
    // SetUp.
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        // The head actions are added before the workspace is built from the window's global
        // actions.
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(genome), mainWindow->getGlobalActions());
        // A saver that always reports success, so closing the workspace never needs a save prompt.
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        mainWindow->attachWorkspace(workspace);
        mainWindow->resize(1200, 900);
        mainWindow->show();
        // Waits until the window is on screen, since later mouse clicks and pixel reads need a
        // laid-out, painted widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    // The standalone chart is destroyed first, while the workspace whose selection, views and
    // central widget context() handed it still exists. The workspace is closed before the window
    // is destroyed.
    void TearDown() override
    {
        standalone.reset();
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    // Collects what a standalone chart needs from the workspace: the selection, both sequence
    // views, the central widget, the help recorder and a callback that builds export file names.
    ChartContext context()
    {
        // The lambda captures this copied pointer by value rather than the fixture.
        WorkspaceImpl* ws = workspace;
        return ChartContext{workspace,
                            workspace->getSelectionImpl(),
                            workspace->getPanoramicView(),
                            workspace->getDetailedView(),
                            workspace->getCentralWidget(),
                            &help,
                            [ws](const QString& suffix) { return ws->buildExportFileName(suffix); }};
    }

    // Panes of the central splitter, top first. The command test counts them and checks where a
    // chart lands.
    const QList<QWidget*>& panes() const { return workspace->getCentralWidget()->getSplitter()->getPanes(); }

    // A chart outside the pane column, 1000 pixels of drawing area, showing [1000, 2000).
    Chart* makeStandalone(RecordingGraph* graph)
    {
        // The chart takes the graph pointer it is given. Tests never delete those graphs
        // themselves.
        standalone = std::make_unique<Chart>(nullptr, context(), graph, nullptr);
        // 1016 pixels wide; the tests rely on a drawing area of 1000 pixels (drawWidth).
        standalone->resize(1016, 150);
        standalone->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(standalone.get()));
        // Makes the visible stretch start at 1000 and last 1000 bases, so each drawing column
        // covers one base. For example, x = 500 maps to 1500.
        emit workspace->getPanoramicView()->si_positionChanged(1000, 1000);
        // Leaves time for the deferred computation to run, so tests can read calls.back() straight
        // away.
        QTest::qWait(250);
        return standalone.get();
    }

    // The file the workspace is read from.
    QString genome = dataPath(QStringLiteral("NC_005816.gb"));
    // Holds the canned answers for file dialogs, questions and dialog callbacks, and records what
    // was shown.
    WorkspacePrompts prompts;
    RecordingHelp help;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    std::unique_ptr<Chart> standalone;
};

} // namespace

// Covers the whole life of a chart made through a registered factory: switching it on, following
// the view, switching it off, unregistering and a factory that refuses.
TEST_F(ChartTest, TheCommandPutsTheChartAboveTheViewsAndTakesItAway)
{
    RecordingFactory factory;
    // The id returned here selects the graph command among the workspace's actions.
    const int id = workspace->registerGraphAlgorithmFactory(&factory);
    auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(id));
    ASSERT_NE(action, nullptr);
    const qsizetype paneCount = panes().size();

    // Checking the command creates the chart. The test expects it as the first pane, directly
    // above the panoramic view.
    action->setChecked(true);
    QPointer<Chart> chart = action->getChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(panes().size(), paneCount + 1);
    EXPECT_EQ(panes().first(), chart.data());
    EXPECT_EQ(panes().at(1), workspace->getPanoramicView());
    // Computation is not synchronous with creation, so the test polls until the first call is
    // recorded.
    QTRY_VERIFY(!factory.last->calls.empty());
    // The chart follows the panoramic view from the start and computes over what it shows.
    const PanView* pan = workspace->getPanoramicView();
    EXPECT_EQ(chart->getVisibleStart(), pan->getVisibleStart());
    EXPECT_EQ(chart->getVisibleEnd(), pan->getVisibleStart() + pan->getVisibleLength());
    ASSERT_EQ(chart->getSeries().size(), 1u);
    // One value per drawing column, whatever the number of windows the graph computed.
    EXPECT_EQ(static_cast<int>(chart->getSeries()[0]->values.size()), chart->drawWidth());

    QPointer<RecordingGraph> graph = factory.last;
    // Unchecking must destroy both the chart and the graph the factory made. Both QPointers turn
    // null.
    action->setChecked(false);
    EXPECT_TRUE(chart.isNull());
    EXPECT_TRUE(graph.isNull());
    EXPECT_EQ(panes().size(), paneCount);

    // A shown chart goes before its command when the factory is unregistered.
    action->setChecked(true);
    chart = action->getChart();
    ASSERT_NE(chart, nullptr);
    // Unregistering while the chart is shown must take the chart and its pane away as well.
    workspace->unregisterGraphAlgorithmFactory(id);
    EXPECT_TRUE(chart.isNull());
    EXPECT_EQ(panes().size(), paneCount);

    // A factory that makes no algorithm: the command switches itself off, no pane appears.
    factory.refuse = true;
    const int again = workspace->registerGraphAlgorithmFactory(&factory);
    QAction* refused = workspace->getWorkspaceActions()->getGraphAction(again);
    // The factory returns null, so the command is expected to uncheck itself.
    refused->setChecked(true);
    EXPECT_FALSE(refused->isChecked());
    EXPECT_EQ(panes().size(), paneCount);
    workspace->unregisterGraphAlgorithmFactory(again);
}

// Uses the graph command with id 1, the first one the workspace registers, through the real pane
// column.
TEST_F(ChartTest, CloseIconSwitchesTheCommandOff)
{
    QAction* gc = workspace->getWorkspaceActions()->getGraphAction(1);
    gc->setChecked(true);
    QPointer<Chart> chart = qobject_cast<ChartAction*>(gc)->getChart();
    ASSERT_NE(chart, nullptr);
    // The close icon area is only valid once the chart has been laid out and painted, so the test
    // polls for it.
    QTRY_VERIFY(chart->getCloseIconArea().isValid());
    // A release elsewhere does nothing.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::qWait(20);
    EXPECT_TRUE(gc->isChecked());
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->getCloseIconArea().center());
    QTRY_VERIFY(chart.isNull());
    EXPECT_FALSE(gc->isChecked());
}

// Three scroll signals arrive with no pause between them. The chart must wait and compute once,
// for the last position, without changing its window size.
TEST_F(ChartTest, ScrollingKeepsTheWindowAndRecomputesOnceAfterTheLastStep)
{
    auto* graph = new RecordingGraph(workspace, Qt::red, false);
    Chart* chart = makeStandalone(graph);
    ASSERT_FALSE(graph->calls.empty());
    const int window = chart->getWindowSize();
    // The step of 10 expected next is 20 percent of this window of 50, the default percentage the
    // properties dialog shows.
    EXPECT_EQ(window, 50); // 1000 bases: k = 5, position 1
    EXPECT_EQ(chart->getStep(), 10);
    const WindowParams before = graph->calls.back();
    // The first window is expected to start 30 bases before the visible start of 1000.
    EXPECT_EQ(before.start, 970);
    const std::size_t calls = graph->calls.size();

    PanView* pan = workspace->getPanoramicView();
    for (int start : {1100, 1200, 1300})
        emit pan->si_positionChanged(start, 1000);
    // 40 ms after the last scroll there is still no new computation, so the recompute is deferred.
    QTest::qWait(40);
    EXPECT_EQ(graph->calls.size(), calls);
    QTRY_COMPARE(graph->calls.size(), calls + 1);
    QTest::qWait(150);
    // A further 150 ms brings no second call, so the three scrolls merge into exactly one
    // computation.
    EXPECT_EQ(graph->calls.size(), calls + 1);
    EXPECT_EQ(chart->getWindowSize(), window);
    // The same 30-base offset as before, now from the last visible start of 1300.
    EXPECT_EQ(graph->calls.back().start, 1270);

    // Zooming chooses the window again.
    emit pan->si_positionChanged(0, 300);
    QTRY_COMPARE(graph->calls.size(), calls + 2);
    EXPECT_EQ(chart->getWindowSize(), 50); // 300 bases: k = 5
    emit pan->si_positionChanged(0, 200);
    QTRY_COMPARE(graph->calls.size(), calls + 3);
    // At 200 visible bases the automatic window drops to 20.
    EXPECT_EQ(chart->getWindowSize(), 20);

    // A stretch narrower than the window computes nothing and draws no series.
    emit pan->si_positionChanged(0, 10);
    QTest::qWait(250);
    EXPECT_EQ(graph->calls.size(), calls + 3);
    // The old series are cleared rather than kept from the previous stretch.
    EXPECT_TRUE(chart->getSeries().empty());
}

// Positions come from x over the visible stretch [1000, 2000). The anchor is set by a press and
// kept by Shift-clicks. Every region stays on the direct strand.
TEST_F(ChartTest, DragsAndShiftClicksSelectOnTheDirectStrand)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    ASSERT_EQ(chart->drawWidth(), 1000);
    SelectionImpl* selection = workspace->getSelectionImpl();
    // A region exists beforehand so the test can see a plain press clear it.
    selection->setRegion(10, 20, true, false);
    EXPECT_EQ(chart->positionAtX(500), 1500);
    // Beyond the drawing area the position stays inside the visible stretch.
    EXPECT_EQ(chart->positionAtX(-50), 1000);
    EXPECT_EQ(chart->positionAtX(5000), 2000);

    // A press alone clears the region and only records the anchor at 1500.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(500, 80));
    EXPECT_FALSE(selection->hasRegion());
    EXPECT_EQ(chart->getAnchor(), 1500);
    // Builds the move event by hand so that it carries the held left button, which a drag needs.
    // It returns the region after the move.
    const auto move = [&](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 80), chart->mapToGlobal(QPointF(x, 80)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &event);
        return std::make_pair(selection->getStart(), selection->getEnd());
    };
    using Region = std::pair<int, int>;
    // A first move of three pixels re-anchors at 1503 and gives a one-base region there.
    EXPECT_EQ(move(503), Region(1503, 1503));
    EXPECT_EQ(chart->getAnchor(), 1503);
    EXPECT_EQ(move(600), Region(1503, 1600));
    // Dragging left of the anchor puts the anchor at the end of the region, so start ≤ end always
    // holds.
    EXPECT_EQ(move(450), Region(1450, 1503));
    EXPECT_FALSE(selection->isComplement());
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(450, 80));

    const auto shiftClick = [&](int x) {
        QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, 80));
        return std::make_pair(selection->getStart(), selection->getEnd());
    };
    // Each Shift-click spans from the fixed anchor 1503 to the clicked position, on either side of
    // it.
    EXPECT_EQ(shiftClick(700), Region(1503, 1700));
    EXPECT_EQ(shiftClick(480), Region(1480, 1503));
    EXPECT_EQ(shiftClick(490), Region(1490, 1503));
    EXPECT_EQ(chart->getAnchor(), 1503);

    // Without a region a Shift-click is a plain click.
    selection->clearRegion();
    // With no region, the click is treated as a plain press, so the anchor moves to 1300 and no
    // region appears.
    shiftClick(300);
    EXPECT_FALSE(selection->hasRegion());
    EXPECT_EQ(chart->getAnchor(), 1300);
}

// Double-clicking at x 700, which maps to 1700, must centre both the detailed and the panoramic
// view on that base, within one base of rounding.
TEST_F(ChartTest, DoubleClickCentresBothViews)
{
    PanView* pan = workspace->getPanoramicView();
    DetView* det = workspace->getDetailedView();
    // Zoom the panoramic view in so that it has room to move.
    pan->getSliderBar()->setValue(pan->getSliderBar()->maxValue());
    QTest::qWait(50);
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(700, 80));
    const int position = 1700;
    for (const GSequenceView* view : {static_cast<const GSequenceView*>(det), static_cast<const GSequenceView*>(pan)}) {
        const int centre = view->getVisibleStart() + view->getVisibleLength() / 2;
        EXPECT_LE(std::abs(centre - position), 1) << view->getKind();
    }
}

// Plus moves the chart's own slider one position up, which selects a larger window. Minus brings
// both back. Focus must survive the key presses.
TEST_F(ChartTest, PlusAndMinusMoveTheSliderAndTheWindow)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const int position = chart->getSliderBar()->value();
    const int window = chart->getWindowSize();
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Plus);
    // Polled, because the slider change is applied asynchronously to the key event.
    QTRY_COMPARE(chart->getSliderBar()->value(), position + 1);
    EXPECT_GT(chart->getWindowSize(), window);
    QTest::keyClick(chart, Qt::Key_Minus);
    QTRY_COMPARE(chart->getSliderBar()->value(), position);
    EXPECT_EQ(chart->getWindowSize(), window);
    EXPECT_TRUE(chart->isFocused());
}

// Checks the statistics against the known ramp 0 … count − 1. A yellow series gets the dark
// background (90, 90, 90) with white text, while a red one keeps (240, 240, 240).
TEST_F(ChartTest, StatisticsAndTheDarkBackgroundForLightSeries)
{
    auto* light = new RecordingGraph(workspace, QColor(255, 255, 0), false);
    Chart* chart = makeStandalone(light);
    const WindowParams last = light->calls.back();
    EXPECT_EQ(chart->getMinimum(), 0.0f);
    EXPECT_EQ(chart->getMaximum(), static_cast<float>(last.count - 1));
    EXPECT_FLOAT_EQ(chart->getMean(), (last.count - 1) / 2.0f);
    EXPECT_EQ(chart->getBackgroundColor(), QColor(90, 90, 90));
    EXPECT_EQ(chart->getForegroundColor(), QColor(255, 255, 255));
    // The check runs once: a later computation keeps the colours.
    light->color = Qt::black;
    // Forces a recomputation with black series; the background is expected to stay dark.
    emit light->si_graphsChanged();
    EXPECT_EQ(chart->getBackgroundColor(), QColor(90, 90, 90));

    standalone.reset();
    Chart* red = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    EXPECT_EQ(red->getBackgroundColor(), QColor(240, 240, 240));
}

// The base menu has a fixed order of entries. Unchecking the automatic window item turns on manual
// mode, and checking it again restores the automatic window for the current zoom.
TEST_F(ChartTest, ContextMenuAndTheAutomaticWindowSwitch)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const QStringList plain = {"chartActionExportAsPixmap", "chartActionSaveAsCSVFile", "chartFeaturesFromRange", "-",
                               "menu:colors_submenu",       "chartActionAutoWinSize",   "zoom_in_selected_action",
                               "chartActionProperties"};
    std::unique_ptr<QMenu> menu(chart->buildPopupMenu());
    EXPECT_EQ(menuEntries(menu.get()), plain);

    auto* autoWindow = menu->findChild<QAction*>(QStringLiteral("chartActionAutoWinSize"));
    ASSERT_NE(autoWindow, nullptr);
    EXPECT_TRUE(autoWindow->isChecked());
    const int window = chart->getWindowSize();
    // Unchecking the item is expected to switch the chart to manual mode by itself, with no
    // further call.
    autoWindow->setChecked(false);
    EXPECT_TRUE(chart->isManualWindowMode());
    // Manual mode keeps the window when the view zooms.
    emit workspace->getPanoramicView()->si_positionChanged(0, 200);
    QTest::qWait(250);
    EXPECT_EQ(chart->getWindowSize(), window);
    autoWindow->setChecked(true);
    EXPECT_FALSE(chart->isManualWindowMode());
    // Back in automatic mode, the window is chosen at once for the 200 visible bases, giving 20 as
    // in the scrolling test.
    EXPECT_EQ(chart->getWindowSize(), 20);

    standalone.reset();
    chart = makeStandalone(new RecordingGraph(workspace, Qt::red, true));
    menu.reset(chart->buildPopupMenu());
    QStringList own = plain;
    // The graph's own item has no object name and so lists as an empty string. It is followed by a
    // separator, both placed right after the first separator. The two inserts at index 4 put the
    // empty string first.
    own.insert(4, QStringLiteral("-"));
    own.insert(4, QString());
    EXPECT_EQ(menuEntries(menu.get()), own);
}

// The zoom-to-selection action needs a region shorter than a third of the panoramic view's visible
// length. A region reaching exactly a third is not enough.
TEST_F(ChartTest, ZoomToSelectionIsOfferedForRegionsUnderAThirdOfTheView)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const PanView* pan = workspace->getPanoramicView();
    // At base level the view could not zoom further, which would make the check meaningless.
    ASSERT_FALSE(pan->isBaseLevel());
    const int third = pan->getVisibleLength() / 3;
    SelectionImpl* selection = workspace->getSelectionImpl();
    EXPECT_FALSE(chart->getZoomAction()->isEnabled());
    selection->setRegion(100, 100 + third, false, false);
    EXPECT_FALSE(chart->getZoomAction()->isEnabled());
    // One base shorter than the case above, so the region now falls under a third and the action
    // turns on.
    selection->setRegion(100, 100 + third - 1, false, false);
    EXPECT_TRUE(chart->getZoomAction()->isEnabled());
}

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Casts the dialog handed to a prompts callback to its concrete type. The test fails, but does not
// stop, when the dialog is of another type; the caller then gets null.
template <typename Dialog>
Dialog* as(QDialog& dialog)
{
    auto* typed = qobject_cast<Dialog*>(&dialog);
    EXPECT_NE(typed, nullptr);
    return typed;
}

} // namespace

// Writes a CSV with one line per drawing column and one comma-separated value per series. It adds
// ".csv" only when the name has no ending, remembers the chosen folder, and reports files it
// cannot open.
TEST_F(ChartTest, CsvExportWritesTheChartsOwnValues)
{
    auto* graph = new RecordingGraph(workspace, Qt::red, false);
    graph->seriesCount = 2;
    Chart* chart = makeStandalone(graph);
    ASSERT_EQ(chart->getSeries().size(), 2u);
    QTemporaryDir dir;

    // A name without an ending gets ".csv"; the folder chosen is offered next time.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("gc"))};
    chart->getExportCSVAction()->trigger();
    EXPECT_EQ(prompts.fileDialogCaptions.last(), QStringLiteral("Save"));
    // The suggested path combines the genome file name, the graph name "Recorder" and 1001 and
    // 2000 for the stretch that starts at 1000.
    EXPECT_EQ(prompts.fileDialogStartPaths.last(), QStringLiteral("./NC_005816_gb_Recorder__1001_2000"));
    const QList<QByteArray> lines = fileBytes(dir.filePath(QStringLiteral("gc.csv"))).split('\n');
    // drawWidth lines, each ending in a newline, so splitting leaves one empty piece at the end.
    ASSERT_EQ(lines.size(), chart->drawWidth() + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    const std::vector<GraphData*>& series = chart->getSeries();
    for (int x = 0; x < chart->drawWidth(); ++x) {
        const auto column = static_cast<std::size_t>(x);
        // Each value uses %g style with six significant digits, with series 0 first.
        const QByteArray expected = QByteArray::number(series[0]->values[column], 'g', 6) + ',' +
                                    QByteArray::number(series[1]->values[column], 'g', 6);
        ASSERT_EQ(lines[x], expected) << "column " << x;
    }
    // The chart's values are its windows resampled to the columns, not a constant.
    EXPECT_LT(series[0]->values.front(), series[0]->values.back());
    // The folder is stored under this settings key and used as the start of the next suggestion.
    EXPECT_EQ(workspace->getSettings()->getString(QStringLiteral("/charts/export_dir"), QString()), dir.path());

    prompts.chosenFiles = {dir.filePath(QStringLiteral("again.CSV"))};
    chart->getExportCSVAction()->trigger();
    EXPECT_TRUE(prompts.fileDialogStartPaths.last().startsWith(dir.path() + QStringLiteral("/NC_005816_gb_Recorder__")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("again.CSV"))));
    // An ending of ".CSV" counts as present, so no second ending is added.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("again.CSV.csv"))));

    // Cancelling changes nothing, not even the remembered folder.
    workspace->getSettings()->setString(QStringLiteral("/charts/export_dir"), QStringLiteral("/nowhere"));
    // chosenFiles is empty now, so the dialog is taken as cancelled.
    chart->getExportCSVAction()->trigger();
    EXPECT_EQ(workspace->getSettings()->getString(QStringLiteral("/charts/export_dir"), QString()),
              QStringLiteral("/nowhere"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A file that cannot be made is reported; the folder is remembered all the same.
    const QString missing = dir.filePath(QStringLiteral("missing/out.csv"));
    prompts.chosenFiles = {missing};
    chart->getExportCSVAction()->trigger();
    // Exactly one critical message appears. Its text starts with the message key and the path, and
    // an opening parenthesis before the reason.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("error"));
    EXPECT_TRUE(
        prompts.messages[0].text.startsWith(QStringLiteral("cant_open_file_to_write_") + missing + QStringLiteral(" (")))
        << "the reason follows the name: " << qPrintable(prompts.messages[0].text);
    EXPECT_FALSE(QFile::exists(missing));

    // A chart without series offers no export at all.
    emit workspace->getPanoramicView()->si_positionChanged(0, 10);
    QTRY_VERIFY(chart->getSeries().empty());
    const auto dialogs = prompts.fileDialogCaptions.size();
    chart->getExportCSVAction()->trigger();
    // No new file dialog was opened, so the export returns before asking.
    EXPECT_EQ(prompts.fileDialogCaptions.size(), dialogs);
}

// Saves getImage() in the format named by the file's ending, whatever its case. Lossless formats
// must match pixel for pixel. An unknown ending writes nothing and produces one message.
TEST_F(ChartTest, PictureExportWritesTheDrawingAreaInTheFormatOfTheEnding)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const QImage drawn = chart->getImage();
    // The image covers only the drawing area, drawWidth by the chart's full height of 150.
    ASSERT_EQ(drawn.size(), QSize(chart->drawWidth(), 150));
    QTemporaryDir dir;
    for (const char* name : {"chart.PNG", "chart.bmp", "chart.jpg"}) {
        const QString path = dir.filePath(QLatin1String(name));
        prompts.chosenFiles = {path};
        chart->getExportPictureAction()->trigger();
        const QImage written(path);
        ASSERT_FALSE(written.isNull()) << name;
        EXPECT_EQ(written.size(), drawn.size()) << name;
        // Lossless formats keep every pixel of the drawing.
        if (!QByteArray(name).endsWith("jpg")) {
            // Converted to RGB32 before comparing, because a format read back from disk may differ
            // from the one the chart draws in.
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), drawn) << name;
        }
    }
    // The first bytes of each file are the standard signatures of PNG, BMP and JPEG, which shows
    // that the format follows the ending.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("chart.PNG"))).left(4), QByteArray("\x89PNG"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("chart.bmp"))).left(2), QByteArray("BM"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("chart.jpg"))).left(2), QByteArray("\xff\xd8"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // The suggestion ends as the entry the dialog opens with asks, so that accepting it saves.
    EXPECT_TRUE(prompts.fileDialogStartPaths.last().endsWith(QStringLiteral("_Recorder__1001_2000.bmp")))
        << qPrintable(prompts.fileDialogStartPaths.last());
    // Accepting the suggestion unchanged must save without an error, which requires it to end in
    // an ending the export accepts.
    prompts.chosenFiles = {prompts.fileDialogStartPaths.last()};
    chart->getExportPictureAction()->trigger();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(fileBytes(prompts.fileDialogStartPaths.last()).left(2), QByteArray("BM"));

    // An ending that names no picture format saves nothing and says so.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("chart.gif"))};
    chart->getExportPictureAction()->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("chart.gif"))));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("chart.gif")));
}

// A workspace read from a copy of the genome in a folder of the test's own, beside which exports go.
class ChartExportTargetTest : public ChartTest {
protected:
    void SetUp() override
    {
        // Set before ChartTest::SetUp, which opens the workspace from genome. Calling the base
        // first would read the shared test file instead.
        genome = dir.filePath(QStringLiteral("MT_copy.gbk"));
        ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("NC_005816.gb")), genome));
        ChartTest::SetUp();
    }

    // Destroyed after TearDown, so the folder outlives the workspace that reads from it.
    QTemporaryDir dir;
};

// A symbolic link and a hard link both lead to the open genome. Exporting to either, or to a name
// that only reaches it once ".csv" is added, must leave the genome's bytes untouched.
TEST_F(ChartExportTargetTest, TheGenomeIsNeverReplacedWhateverNameLeadsToIt)
{
    const QByteArray original = fileBytes(genome);
    const QString link = dir.filePath(QStringLiteral("MT_copy_link.png"));
    const QString hardLink = dir.filePath(QStringLiteral("MT_copy_hard.csv"));
    ASSERT_TRUE(QFile::link(genome, link));
    // POSIX link returns 0 when the hard link is made.
    ASSERT_EQ(::link(QFile::encodeName(genome).constData(), QFile::encodeName(hardLink).constData()), 0);
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));

    const struct {
        QAction* command;
        QString target;
    } cases[] = {
        {chart->getExportPictureAction(), link},
        {chart->getExportCSVAction(), hardLink},
        // The name as the dialog gives it, without an ending the export adds.
        {chart->getExportCSVAction(), dir.filePath(QStringLiteral("MT_copy_hard"))},
    };
    for (const auto& [command, target] : cases) {
        prompts.messages.clear();
        const auto dialogs = prompts.fileDialogCaptions.size();
        // The dialog comes back at the refused name; the second time the user cancels.
        prompts.chosenFiles = {target};
        // Only one answer is queued. The test expects a critical message naming the file as open
        // in the workspace, a second file dialog, and no overwrite question.
        command->trigger();
        EXPECT_EQ(fileBytes(genome), original) << qPrintable(target);
        ASSERT_EQ(prompts.messages.size(), 1) << qPrintable(target);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("file_")))
            << qPrintable(prompts.messages[0].text);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("is_open_in_workspace")));
        // Two dialogs per case: the refused name, then the cancelled retry.
        ASSERT_EQ(prompts.fileDialogCaptions.size(), dialogs + 2);
        EXPECT_TRUE(prompts.fileDialogStartPaths.last().startsWith(dir.filePath(QStringLiteral("MT_copy_"))));
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
    // The symbolic link itself must still exist and still be a link afterwards.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A yes/no question with "yes" first guards every existing target. choices holds the index of the
// answer: 1 is no and 0 is yes.
TEST_F(ChartExportTargetTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const QString picture = dir.filePath(QStringLiteral("gc.png"));
    const QString values = dir.filePath(QStringLiteral("gc.csv"));
    for (const QString& path : {picture, values}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    // No keeps the file and brings the dialog back; cancelling it then writes nothing.
    prompts.chosenFiles = {picture};
    prompts.choices = {1};
    chart->getExportPictureAction()->trigger();
    EXPECT_EQ(fileBytes(picture), QByteArray("kept"));
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].text.contains(picture)) << qPrintable(prompts.questions[0].text);
    EXPECT_EQ(prompts.choiceButtons.last(), QStringList({QStringLiteral("yes"), QStringLiteral("no")}));
    // The first dialog and the one after No, which was then cancelled because no file was left in
    // chosenFiles.
    EXPECT_EQ(prompts.fileDialogCaptions.size(), 2);

    // The question names the file the export writes, with the ending it adds.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("gc"))};
    prompts.choices = {1};
    chart->getExportCSVAction()->trigger();
    EXPECT_EQ(fileBytes(values), QByteArray("kept"));
    ASSERT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(prompts.questions[1].text.contains(values)) << qPrintable(prompts.questions[1].text);

    // Yes replaces it.
    prompts.chosenFiles = {picture};
    prompts.choices = {0};
    chart->getExportPictureAction()->trigger();
    EXPECT_EQ(fileBytes(picture).left(4), QByteArray("\x89PNG"));
    // One question per export so far, with no error message.
    EXPECT_EQ(prompts.questions.size(), 3);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The dialog must open showing the chart's current settings. Cancel keeps the chart as it was, and
// OK applies the window bounds, step, colours and line width.
TEST_F(ChartTest, PropertiesDialogGivesBackWhatItWasShown)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    ASSERT_EQ(chart->getWindowSize(), 50);
    ASSERT_EQ(chart->getStep(), 10);
    prompts.dialogAction = [&](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        EXPECT_FALSE(properties->manualCB->isChecked());
        EXPECT_TRUE(properties->manualCB->isEnabled());
        EXPECT_FALSE(properties->gbWindowSize->isEnabled());
        EXPECT_FALSE(properties->gbWindowStep->isEnabled());
        // Defaults of 25 to 250 over 10 positions put the positions 25 apart, so the current
        // window of 50 is position 1.
        EXPECT_EQ(properties->sbMinWinSize->value(), 25);
        EXPECT_EQ(properties->sbMaxWinSize->value(), 250);
        EXPECT_EQ(properties->sbNumberOfSteps->value(), 10);
        // In percent mode the step box holds the percentage, not the step in bases.
        EXPECT_TRUE(properties->rbPercent->isChecked());
        // 20 percent of the window of 50 is the step of 10 checked above.
        EXPECT_EQ(properties->sbWinStep->value(), 20);
        EXPECT_EQ(properties->sbWinStep->suffix(), QStringLiteral("%"));
        EXPECT_EQ(properties->backgroundColor(), QColor(240, 240, 240));
        EXPECT_EQ(properties->foregroundColor(), QColor(0, 0, 0));
        EXPECT_EQ(properties->sbLineWidth->value(), 1);
        // What the user types before Cancel is dropped.
        properties->sbLineWidth->setValue(4);
        properties->pbCancel->click();
    };
    chart->getPropertiesAction()->trigger();
    EXPECT_EQ(prompts.dialogsRun, 1);
    EXPECT_EQ(chart->getLineWidth(), 1);

    // OK on the unchanged dialog keeps window and step.
    prompts.dialogAction = [](QDialog& dialog) { as<ChartPropertiesDialog>(dialog)->pbOK->click(); };
    chart->getPropertiesAction()->trigger();
    EXPECT_FALSE(chart->isManualWindowMode());
    EXPECT_EQ(chart->getWindowSize(), 50);
    EXPECT_EQ(chart->getStep(), 10);
    EXPECT_TRUE(chart->isStepInPercent());

    // Manual bounds, a percentage, colours through the colour buttons and the line width.
    prompts.chosenColors = {QColor(0, 0, 128), QColor(255, 255, 224)};
    prompts.dialogAction = [&](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        properties->manualCB->setChecked(true);
        EXPECT_TRUE(properties->gbWindowSize->isEnabled());
        properties->sbMaxWinSize->setValue(1000);
        properties->sbMinWinSize->setValue(100);
        properties->sbNumberOfSteps->setValue(10);
        // 50 percent of the window of 100 gives the step of 50 expected below.
        properties->sbWinStep->setValue(50);
        properties->tbBgColor->click();
        properties->tbFgColor->click();
        properties->sbLineWidth->setValue(3);
        properties->pbOK->click();
    };
    chart->getPropertiesAction()->trigger();
    EXPECT_TRUE(chart->isManualWindowMode());
    EXPECT_EQ(chart->getMinWindowSize(), 100);
    EXPECT_EQ(chart->getMaxWindowSize(), 1000);
    // The old window of 50 lies below the new minimum.
    EXPECT_EQ(chart->getSliderBar()->value(), 0);
    // 10 positions give slider values 0 to 9. With 100 to 1000, the windows lie (1000 − 100) / 9 =
    // 100 apart.
    EXPECT_EQ(chart->getSliderBar()->maxValue(), 9);
    EXPECT_EQ(chart->getWindowSize(), 100);
    EXPECT_EQ(chart->getStep(), 50);
    EXPECT_EQ(chart->getBackgroundColor(), QColor(0, 0, 128));
    EXPECT_EQ(chart->getForegroundColor(), QColor(255, 255, 224));
    EXPECT_EQ(chart->getLineWidth(), 3);

    // Window 400 sits at position 3; confirming the same bounds leaves it there.
    chart->getSliderBar()->setValue(3);
    // 100 + 3 × 100 = 400. At 50 percent, the step becomes 200.
    ASSERT_EQ(chart->getWindowSize(), 400);
    // dialogAction still holds the previous callback, which sets the same bounds again before OK.
    chart->getPropertiesAction()->trigger();
    EXPECT_EQ(chart->getSliderBar()->value(), 3);
    EXPECT_EQ(chart->getWindowSize(), 400);
    EXPECT_EQ(chart->getStep(), 200);
    // New bounds 50 to 950: 400 lies between 350 and 450, so the slider goes to 4 and the window with it.
    prompts.dialogAction = [](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        properties->sbMinWinSize->setValue(50);
        properties->sbMaxWinSize->setValue(950);
        properties->pbOK->click();
    };
    chart->getPropertiesAction()->trigger();
    // Bounds of 50 to 950 over 10 positions give windows 100 apart: 350 at position 3 and 450 at
    // position 4.
    EXPECT_EQ(chart->getSliderBar()->value(), 4);
    EXPECT_EQ(chart->getWindowSize(), 450);

    // A step in bases larger than the 99 a spin box allows by default comes back as it was.
    prompts.dialogAction = [](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        properties->sbMinWinSize->setValue(300);
        properties->rbValue->setChecked(true);
        properties->sbWinStep->setValue(250);
        properties->pbOK->click();
    };
    // In value mode the step box holds bases. The dialog's value range reaches 200 by the next
    // test, and 250 must still round-trip.
    chart->getPropertiesAction()->trigger();
    EXPECT_TRUE(chart->isStepAbsolute());
    EXPECT_EQ(chart->getStep(), 250);
    prompts.dialogAction = [](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        EXPECT_TRUE(properties->rbValue->isChecked());
        EXPECT_EQ(properties->sbWinStep->value(), 250);
        EXPECT_TRUE(properties->sbWinStep->suffix().isEmpty());
        properties->pbOK->click();
    };
    chart->getPropertiesAction()->trigger();
    EXPECT_EQ(chart->getStep(), 250);

    // Back to automatic: the chart chooses its window from the visible length again.
    prompts.dialogAction = [](QDialog& dialog) {
        auto* properties = as<ChartPropertiesDialog>(dialog);
        properties->manualCB->setChecked(false);
        properties->pbOK->click();
    };
    chart->getPropertiesAction()->trigger();
    EXPECT_FALSE(chart->isManualWindowMode());
    // Leaving manual mode restores the default bounds and percent step. The colours chosen earlier
    // stay.
    EXPECT_EQ(chart->getMinWindowSize(), 25);
    EXPECT_EQ(chart->getMaxWindowSize(), 250);
    EXPECT_TRUE(chart->isStepInPercent());
    EXPECT_EQ(chart->getBackgroundColor(), QColor(0, 0, 128));
}

// Works on a dialog that belongs to no chart. The two window bounds push each other so that min ≤
// max always holds. The step box changes its range with the mode.
TEST_F(ChartTest, PropertiesDialogKeepsItsBoundsInOrder)
{
    ChartPropertiesDialog dialog(&help, nullptr);
    // One slider position would leave no interval to spread the windows over.
    EXPECT_EQ(dialog.sbNumberOfSteps->minimum(), 2);
    dialog.sbMaxWinSize->setValue(500);
    dialog.sbMinWinSize->setValue(600);
    // A minimum above the maximum is lowered to the maximum of 500.
    EXPECT_EQ(dialog.sbMinWinSize->value(), 500);
    dialog.sbMinWinSize->setValue(200);
    dialog.sbMaxWinSize->setValue(100);
    // A maximum below the minimum is raised to the minimum of 200.
    EXPECT_EQ(dialog.sbMaxWinSize->value(), 200);

    dialog.rbPercent->setChecked(true);
    EXPECT_EQ(dialog.sbWinStep->minimum(), 10);
    EXPECT_EQ(dialog.sbWinStep->maximum(), 100);
    EXPECT_EQ(dialog.sbWinStep->singleStep(), 10);
    dialog.rbValue->setChecked(true);
    EXPECT_EQ(dialog.sbWinStep->minimum(), 1);
    EXPECT_EQ(dialog.sbWinStep->maximum(), 200);
    EXPECT_EQ(dialog.sbWinStep->singleStep(), 1);
    EXPECT_TRUE(dialog.sbWinStep->suffix().isEmpty());

    // Unchecking manual mode disables the window groups but keeps their values.
    dialog.manualCB->setChecked(true);
    dialog.manualCB->setChecked(false);
    EXPECT_FALSE(dialog.gbWindowSize->isEnabled());
    EXPECT_FALSE(dialog.gbWindowStep->isEnabled());
    EXPECT_EQ(dialog.sbMinWinSize->value(), 200);

    dialog.pbHelp->click();
    SetGraphColorDialog colors(&help, nullptr);
    colors.pbHelp->click();
    // Each Help button reports its own topic once, in the order clicked.
    EXPECT_EQ(help.topics, QStringList({QStringLiteral("ChartPropertiesDialog"), QStringLiteral("SetGraphColorDialog")}));

    // A graph that keeps its own window: the manual box is off and cannot be switched on.
    auto* fixed = new RecordingGraph(workspace, Qt::red, false);
    fixed->manualAllowed = false;
    Chart* chart = makeStandalone(fixed);
    // The graph disallows a manual window, so the box must be unchecked and disabled, along with
    // both window groups.
    prompts.dialogAction = [](QDialog& shown) {
        auto* properties = as<ChartPropertiesDialog>(shown);
        EXPECT_FALSE(properties->manualCB->isChecked());
        EXPECT_FALSE(properties->manualCB->isEnabled());
        EXPECT_FALSE(properties->gbWindowSize->isEnabled());
        EXPECT_FALSE(properties->gbWindowStep->isEnabled());
        properties->pbOK->click();
    };
    chart->getPropertiesAction()->trigger();
    EXPECT_FALSE(chart->isManualWindowMode());
}

// Lists one row per series, then the foreground and background, each with its colour. Set colour
// and double-click pick a colour for the selected row. OK applies the picks to the series, the
// graph and the chart. Cancel drops them.
TEST_F(ChartTest, ColourDialogRecoloursSeriesAndTheChart)
{
    auto* graph = new RecordingGraph(workspace, Qt::red, false);
    graph->seriesCount = 2;
    Chart* chart = makeStandalone(graph);
    const QColor background = chart->getBackgroundColor();
    const QColor foreground = chart->getForegroundColor();

    const auto rowTexts = [](const SetGraphColorDialog* dialog) {
        QStringList texts;
        for (int row = 0; row < dialog->lbGraphs->count(); ++row)
            texts.append(dialog->lbGraphs->item(row)->text());
        return texts;
    };
    // Blue goes to the Set colour button and green to the double click, in that order.
    prompts.chosenColors = {Qt::blue, Qt::green};
    prompts.dialogAction = [&](QDialog& dialog) {
        auto* colors = as<SetGraphColorDialog>(dialog);
        EXPECT_EQ(rowTexts(colors), QStringList({QStringLiteral("Recorder0"), QStringLiteral("Recorder1"),
                                                 QStringLiteral("foreground_color"), QStringLiteral("background_color")}));
        EXPECT_EQ(colors->colors, QList<QColor>({Qt::red, Qt::red, foreground, background}));
        // Set colour stays disabled until a row is selected.
        EXPECT_FALSE(colors->pbSetColor->isEnabled());
        colors->lbGraphs->item(1)->setSelected(true);
        EXPECT_TRUE(colors->pbSetColor->isEnabled());
        colors->pbSetColor->click();
        // A double click on a row picks its colour at once, without the button.
        colors->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(colors));
        QListWidget* list = colors->lbGraphs;
        const QPoint row3 = list->visualItemRect(list->item(3)).center();
        // A single click first selects row 3, the background, then the double click picks its
        // colour.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, row3, list->viewport()->mapToGlobal(row3), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &doubleClick);
        // Only rows 1 and 3 changed; row 0 kept red.
        EXPECT_EQ(colors->colors, QList<QColor>({Qt::red, Qt::blue, foreground, Qt::green}));
        colors->pbOK->click();
    };
    chart->getColorsAction()->trigger();
    EXPECT_EQ(chart->getSeries()[0]->color, QColor(Qt::red));
    EXPECT_EQ(chart->getSeries()[1]->color, QColor(Qt::blue));
    // Later computations use it too.
    EXPECT_EQ(graph->getGraphColor(1), QColor(Qt::blue));
    EXPECT_EQ(chart->getBackgroundColor(), QColor(Qt::green));
    // A pixel near the left edge of the drawing shows the new background.
    EXPECT_EQ(chart->getImage().pixelColor(2, 40), QColor(Qt::green));

    // Cancel drops whatever was picked.
    prompts.chosenColors = {Qt::yellow};
    prompts.dialogAction = [](QDialog& dialog) {
        auto* colors = as<SetGraphColorDialog>(dialog);
        colors->lbGraphs->item(0)->setSelected(true);
        colors->pbSetColor->click();
        colors->pbCancel->click();
    };
    chart->getColorsAction()->trigger();
    EXPECT_EQ(chart->getSeries()[0]->color, QColor(Qt::red));

    // Swapping makes the background the old foreground and the foreground the green background.
    chart->getSwapColorsAction()->trigger();
    EXPECT_EQ(chart->getBackgroundColor(), foreground);
    EXPECT_EQ(chart->getForegroundColor(), QColor(Qt::green));
    EXPECT_EQ(chart->getImage().pixelColor(2, 40), foreground);

    // A graph that colours its series itself offers only the chart's two colours.
    standalone.reset();
    auto* own = new RecordingGraph(workspace, Qt::red, false);
    own->colorOverride = false;
    chart = makeStandalone(own);
    prompts.dialogAction = [&](QDialog& dialog) {
        auto* colors = as<SetGraphColorDialog>(dialog);
        EXPECT_EQ(rowTexts(colors), QStringList({QStringLiteral("foreground_color"), QStringLiteral("background_color")}));
        colors->pbOK->click();
    };
    chart->getColorsAction()->trigger();
    // The third colour dialog in this test, which shows that the two-row dialog still opens.
    EXPECT_EQ(prompts.dialogsRun, 3);
}

// Calls the chart's sl_close slot by name through the meta-object system, which returns false if
// no such invokable exists. Closing must destroy the chart and uncheck its command.
TEST_F(ChartTest, CloseCommandSwitchesTheChartOff)
{
    QAction* gc = workspace->getWorkspaceActions()->getGraphAction(1);
    gc->setChecked(true);
    QPointer<Chart> chart = qobject_cast<ChartAction*>(gc)->getChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(chart, "sl_close"));
    QTRY_VERIFY(chart.isNull());
    EXPECT_FALSE(gc->isChecked());
}
