#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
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

#include <openapi/graphalgorithm.h>

#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A graph that records every computation: value i is i, in the colour it is given.
class RecordingGraph : public GraphAlgorithm {
public:
    RecordingGraph(Workspace* workspace, const QColor& color, bool addsMenuItems)
        : GraphAlgorithm(nullptr, workspace, "Recorder", "", ""), color(color), addsMenuItems(addsMenuItems)
    {
    }

    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override
    {
        calls.push_back(params);
        auto* data = new GraphData(params.count, color, getName(), 0);
        for (int i = 0; i < params.count; ++i)
            data->values[i] = static_cast<float>(i);
        result.push_back(data);
    }

    void onPopupMenuBuild(QMenu* menu) override
    {
        GraphAlgorithm::onPopupMenuBuild(menu);
        if (addsMenuItems)
            menu->addAction(QStringLiteral("own item"));
    }

    std::vector<WindowParams> calls;
    QColor color;
    bool addsMenuItems;
};

class RecordingFactory : public GraphAlgorithmFactory {
public:
    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject*) override
    {
        if (refuse)
            return nullptr;
        last = new RecordingGraph(workspace, Qt::red, false);
        return last;
    }

    QString name = QStringLiteral("Recorder");
    QIcon icon;
    bool refuse = false;
    QPointer<RecordingGraph> last;
};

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

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                      mainWindow->getGlobalActions());
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        mainWindow->attachWorkspace(workspace);
        mainWindow->resize(1200, 900);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    void TearDown() override
    {
        standalone.reset();
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    ChartContext context() const
    {
        return ChartContext{workspace, workspace->getSelectionImpl(), workspace->getPanoramicView(),
                            workspace->getDetailedView(), workspace->getCentralWidget()};
    }

    const QList<QWidget*>& panes() const { return workspace->getCentralWidget()->getSplitter()->getPanes(); }

    // A chart outside the pane column, 1000 pixels of drawing area, showing [1000, 2000).
    Chart* makeStandalone(RecordingGraph* graph)
    {
        standalone = std::make_unique<Chart>(nullptr, context(), graph, nullptr);
        standalone->resize(1016, 150);
        standalone->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(standalone.get()));
        emit workspace->getPanoramicView()->si_positionChanged(1000, 1000);
        QTest::qWait(250);
        return standalone.get();
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    std::unique_ptr<Chart> standalone;
};

} // namespace

TEST_F(ChartTest, TheCommandPutsTheChartAboveTheViewsAndTakesItAway)
{
    RecordingFactory factory;
    const int id = workspace->registerGraphAlgorithmFactory(&factory);
    auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(id));
    ASSERT_NE(action, nullptr);
    const qsizetype paneCount = panes().size();

    action->setChecked(true);
    QPointer<Chart> chart = action->getChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(panes().size(), paneCount + 1);
    EXPECT_EQ(panes().first(), chart.data());
    EXPECT_EQ(panes().at(1), workspace->getPanoramicView());
    QTRY_VERIFY(!factory.last->calls.empty());
    // The chart follows the panoramic view from the start and computes over what it shows.
    const PanView* pan = workspace->getPanoramicView();
    EXPECT_EQ(chart->getVisibleStart(), pan->getVisibleStart());
    EXPECT_EQ(chart->getVisibleEnd(), pan->getVisibleStart() + pan->getVisibleLength());
    ASSERT_EQ(chart->getSeries().size(), 1u);
    EXPECT_EQ(static_cast<int>(chart->getSeries()[0]->values.size()), chart->drawWidth());

    QPointer<RecordingGraph> graph = factory.last;
    action->setChecked(false);
    EXPECT_TRUE(chart.isNull());
    EXPECT_TRUE(graph.isNull());
    EXPECT_EQ(panes().size(), paneCount);

    // A shown chart goes before its command when the factory is unregistered.
    action->setChecked(true);
    chart = action->getChart();
    ASSERT_NE(chart, nullptr);
    workspace->unregisterGraphAlgorithmFactory(id);
    EXPECT_TRUE(chart.isNull());
    EXPECT_EQ(panes().size(), paneCount);

    // A factory that makes no algorithm: the command switches itself off, no pane appears.
    factory.refuse = true;
    const int again = workspace->registerGraphAlgorithmFactory(&factory);
    QAction* refused = workspace->getWorkspaceActions()->getGraphAction(again);
    refused->setChecked(true);
    EXPECT_FALSE(refused->isChecked());
    EXPECT_EQ(panes().size(), paneCount);
    workspace->unregisterGraphAlgorithmFactory(again);
}

TEST_F(ChartTest, CloseIconSwitchesTheCommandOff)
{
    QAction* gc = workspace->getWorkspaceActions()->getGraphAction(1);
    gc->setChecked(true);
    QPointer<Chart> chart = qobject_cast<ChartAction*>(gc)->getChart();
    ASSERT_NE(chart, nullptr);
    QTRY_VERIFY(chart->getCloseIconArea().isValid());
    // A release elsewhere does nothing.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::qWait(20);
    EXPECT_TRUE(gc->isChecked());
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->getCloseIconArea().center());
    QTRY_VERIFY(chart.isNull());
    EXPECT_FALSE(gc->isChecked());
}

TEST_F(ChartTest, ScrollingKeepsTheWindowAndRecomputesOnceAfterTheLastStep)
{
    auto* graph = new RecordingGraph(workspace, Qt::red, false);
    Chart* chart = makeStandalone(graph);
    ASSERT_FALSE(graph->calls.empty());
    const int window = chart->getWindowSize();
    EXPECT_EQ(window, 50); // 1000 bases: k = 5, position 1
    EXPECT_EQ(chart->getStep(), 10);
    const WindowParams before = graph->calls.back();
    EXPECT_EQ(before.start, 970);
    const std::size_t calls = graph->calls.size();

    PanView* pan = workspace->getPanoramicView();
    for (int start : {1100, 1200, 1300})
        emit pan->si_positionChanged(start, 1000);
    QTest::qWait(40);
    EXPECT_EQ(graph->calls.size(), calls);
    QTRY_COMPARE(graph->calls.size(), calls + 1);
    QTest::qWait(150);
    EXPECT_EQ(graph->calls.size(), calls + 1);
    EXPECT_EQ(chart->getWindowSize(), window);
    EXPECT_EQ(graph->calls.back().start, 1270);

    // Zooming chooses the window again.
    emit pan->si_positionChanged(0, 300);
    QTRY_COMPARE(graph->calls.size(), calls + 2);
    EXPECT_EQ(chart->getWindowSize(), 50); // 300 bases: k = 5
    emit pan->si_positionChanged(0, 200);
    QTRY_COMPARE(graph->calls.size(), calls + 3);
    EXPECT_EQ(chart->getWindowSize(), 20);

    // A stretch narrower than the window computes nothing and draws no series.
    emit pan->si_positionChanged(0, 10);
    QTest::qWait(250);
    EXPECT_EQ(graph->calls.size(), calls + 3);
    EXPECT_TRUE(chart->getSeries().empty());
}

TEST_F(ChartTest, DragsAndShiftClicksSelectOnTheDirectStrand)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    ASSERT_EQ(chart->drawWidth(), 1000);
    SelectionImpl* selection = workspace->getSelectionImpl();
    selection->setRegion(10, 20, true, false);
    EXPECT_EQ(chart->positionAtX(500), 1500);
    // Beyond the drawing area the position stays inside the visible stretch.
    EXPECT_EQ(chart->positionAtX(-50), 1000);
    EXPECT_EQ(chart->positionAtX(5000), 2000);

    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(500, 80));
    EXPECT_FALSE(selection->hasRegion());
    EXPECT_EQ(chart->getAnchor(), 1500);
    const auto move = [&](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 80), chart->mapToGlobal(QPointF(x, 80)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &event);
        return std::make_pair(selection->getStart(), selection->getEnd());
    };
    using Region = std::pair<int, int>;
    EXPECT_EQ(move(503), Region(1503, 1503));
    EXPECT_EQ(chart->getAnchor(), 1503);
    EXPECT_EQ(move(600), Region(1503, 1600));
    EXPECT_EQ(move(450), Region(1450, 1503));
    EXPECT_FALSE(selection->isComplement());
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(450, 80));

    const auto shiftClick = [&](int x) {
        QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, 80));
        return std::make_pair(selection->getStart(), selection->getEnd());
    };
    EXPECT_EQ(shiftClick(700), Region(1503, 1700));
    EXPECT_EQ(shiftClick(480), Region(1480, 1503));
    EXPECT_EQ(shiftClick(490), Region(1490, 1503));
    EXPECT_EQ(chart->getAnchor(), 1503);

    // Without a region a Shift-click is a plain click.
    selection->clearRegion();
    shiftClick(300);
    EXPECT_FALSE(selection->hasRegion());
    EXPECT_EQ(chart->getAnchor(), 1300);
}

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

TEST_F(ChartTest, PlusAndMinusMoveTheSliderAndTheWindow)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const int position = chart->getSliderBar()->value();
    const int window = chart->getWindowSize();
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Plus);
    QTRY_COMPARE(chart->getSliderBar()->value(), position + 1);
    EXPECT_GT(chart->getWindowSize(), window);
    QTest::keyClick(chart, Qt::Key_Minus);
    QTRY_COMPARE(chart->getSliderBar()->value(), position);
    EXPECT_EQ(chart->getWindowSize(), window);
    EXPECT_TRUE(chart->isFocused());
}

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
    emit light->si_graphsChanged();
    EXPECT_EQ(chart->getBackgroundColor(), QColor(90, 90, 90));

    standalone.reset();
    Chart* red = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    EXPECT_EQ(red->getBackgroundColor(), QColor(240, 240, 240));
}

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
    autoWindow->setChecked(false);
    EXPECT_TRUE(chart->isManualWindowMode());
    // Manual mode keeps the window when the view zooms.
    emit workspace->getPanoramicView()->si_positionChanged(0, 200);
    QTest::qWait(250);
    EXPECT_EQ(chart->getWindowSize(), window);
    autoWindow->setChecked(true);
    EXPECT_FALSE(chart->isManualWindowMode());
    EXPECT_EQ(chart->getWindowSize(), 20);

    standalone.reset();
    chart = makeStandalone(new RecordingGraph(workspace, Qt::red, true));
    menu.reset(chart->buildPopupMenu());
    QStringList own = plain;
    own.insert(4, QStringLiteral("-"));
    own.insert(4, QString());
    EXPECT_EQ(menuEntries(menu.get()), own);
}

TEST_F(ChartTest, ZoomToSelectionIsOfferedForRegionsUnderAThirdOfTheView)
{
    Chart* chart = makeStandalone(new RecordingGraph(workspace, Qt::red, false));
    const PanView* pan = workspace->getPanoramicView();
    ASSERT_FALSE(pan->isBaseLevel());
    const int third = pan->getVisibleLength() / 3;
    SelectionImpl* selection = workspace->getSelectionImpl();
    EXPECT_FALSE(chart->getZoomAction()->isEnabled());
    selection->setRegion(100, 100 + third, false, false);
    EXPECT_FALSE(chart->getZoomAction()->isEnabled());
    selection->setRegion(100, 100 + third - 1, false, false);
    EXPECT_TRUE(chart->getZoomAction()->isEnabled());
}
