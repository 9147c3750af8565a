/*
 * Drives a CentralWidget laid out in an 800 by 700 host: the fixture makes the splitter, a table
 * under it and two fixed-height panes in the pane container, and each test calls setupViews()
 * (sometimes insertPane() or removePane()), shows the host and calls settle() before reading any
 * geometry. The checks fix how the scroll column takes the panes' summed height plus twice its
 * frame, turns its vertical scroll bar on only when the panes do not fit, and follows pane order
 * in both position and focus. They also fix that clear() deletes the whole column, leaving
 * getPaneContainer() null until createSplitter() runs again.
 */
#include "../qtapplication.h"

#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/centralwidgetscrollview.h>
#include <vx_impl/widgets/workspacesplitter.h>

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Gives the pane a fixed height, so every expected column height is a plain sum, such as 150 + 120
// = 270 for pan and det.
QWidget* pane(QWidget* container, int height, const char* name)
{
    auto* w = new QWidget(container);
    w->setObjectName(QString::fromLatin1(name));
    w->setFixedHeight(height);
    w->setFocusPolicy(Qt::StrongFocus); // views and charts take the keyboard focus
    return w;
}

// A main window stand-in holding the central widget, laid out and shown offscreen.
class CentralWidgetTest : public ::testing::Test {
protected:
    // The order matters: getPaneContainer() has a container to parent the panes to only once
    // createSplitter() has run, and the table is parented to the splitter itself.
    void SetUp() override
    {
        host.resize(800, 700);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        central = new CentralWidget(&host);
        layout->addWidget(central);
        splitter = central->createSplitter();
        table = new QWidget(splitter);
        pan = pane(central->getPaneContainer(), 150, "pan");
        det = pane(central->getPaneContainer(), 120, "det");
    }

    // Runs the event loop five times, so that posted layout requests and scheduled recalculations
    // are handled before a test reads any size.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The scroll view that holds the panes; the tests compare its height with the panes' total
    // plus twice its frame width.
    CentralWidgetScrollView* column() const { return splitter->getScrollView(); }

    QWidget host;
    CentralWidget* central = nullptr;
    WorkspaceSplitter* splitter = nullptr;
    QWidget* table = nullptr;
    QWidget* pan = nullptr;
    QWidget* det = nullptr;
};

} // namespace

// With 270 pixels of panes in a 700-pixel host, the column is exactly that tall with no scroll
// bar, and the table takes what is left after the column and the splitter handle.
TEST_F(CentralWidgetTest, FittingPanesGiveTheTableTheRestWithoutAScrollBar)
{
    central->setupViews(table, pan, det);
    host.show();
    settle();

    EXPECT_EQ(splitter->objectName(), QStringLiteral("wsSplitter"));
    EXPECT_EQ(splitter->getPanes(), (QList<QWidget*>{pan, det}));
    EXPECT_EQ(column()->height(), 270 + 2 * column()->frameWidth());
    EXPECT_EQ(column()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(splitter->getPaneContainer()->size(), QSize(column()->viewport()->width(), 270));
    EXPECT_EQ(pan->width(), column()->viewport()->width());
    EXPECT_GT(table->height(), 300);
    EXPECT_EQ(column()->height() + splitter->handleWidth() + table->height(), splitter->height());
}

TEST_F(CentralWidgetTest, APaneOfFixedPolicyTakesTheHeightItsLayoutAsksFor)
{
    // As the sequence views are built: a fixed vertical policy and a fixed-height child, but no fixed
    // height of their own.
    auto* view = new QWidget(central->getPaneContainer());
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(view);
    area->setFixedHeight(90);
    layout->addWidget(area);
    central->setupViews(table, view, det);
    host.show();
    settle();
    // The view's height comes from its layout, that is from the 90-pixel child, so the column sums
    // 90 + 120 = 210.
    EXPECT_EQ(view->height(), 90);
    EXPECT_EQ(column()->height(), 210 + 2 * column()->frameWidth());
}

TEST_F(CentralWidgetTest, ANullSecondPaneLeavesOnlyTheFirst)
{
    // A null second pane is skipped, so the column holds only pan's 150 pixels.
    central->setupViews(table, pan, nullptr);
    host.show();
    settle();
    EXPECT_EQ(splitter->getPanes(), QList<QWidget*>{pan});
    EXPECT_EQ(column()->height(), 150 + 2 * column()->frameWidth());
}

TEST_F(CentralWidgetTest, PanesThatDoNotFitScrollWithAScrollBar)
{
    central->setupViews(table, pan, det);
    host.show();
    settle();
    // At 200 pixels the viewport is shorter than the 270 pixels of panes: the scroll bar is forced
    // on, and the pane container keeps its full height rather than being squeezed.
    host.resize(800, 200);
    settle();
    EXPECT_LT(column()->viewport()->height(), 270);
    EXPECT_EQ(column()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(splitter->getPaneContainer()->height(), 270);
}

TEST_F(CentralWidgetTest, AChartInsertedOnTopLeadsTheFocusOrder)
{
    central->setupViews(table, pan, det);
    QWidget* chart = pane(central->getPaneContainer(), 100, "chart");
    // Index 0 puts the chart first in getPanes(), first in the focus chain and at the top, adding
    // its 100 pixels for 370; removing it brings back 270.
    central->insertPane(0, chart);
    host.show();
    settle();
    EXPECT_EQ(splitter->getPanes(), (QList<QWidget*>{chart, pan, det}));
    EXPECT_EQ(chart->nextInFocusChain(), pan);
    EXPECT_EQ(pan->nextInFocusChain(), det);
    EXPECT_LT(chart->y(), pan->y());
    EXPECT_EQ(column()->height(), 370 + 2 * column()->frameWidth());

    central->removePane(chart);
    settle();
    EXPECT_EQ(splitter->getPanes(), (QList<QWidget*>{pan, det}));
    EXPECT_EQ(column()->height(), 270 + 2 * column()->frameWidth());
    // The chart is still alive after removePane(), so the test deletes it itself.
    delete chart;
}

TEST_F(CentralWidgetTest, AHiddenPaneIsShownAgainAtTheNextRecalculation)
{
    central->setupViews(table, pan, det);
    host.show();
    settle();
    det->hide();
    // The recalculation shows det again, so hiding a pane by itself does not take it out of the
    // column.
    splitter->scheduleRecalculation();
    settle();
    EXPECT_TRUE(det->isVisible());
}

TEST_F(CentralWidgetTest, EnsurePaneVisibleScrollsOnlyAsFarAsNeeded)
{
    QWidget* tall = pane(central->getPaneContainer(), 400, "tall");
    central->setupViews(table, pan, det);
    // Index 2 comes after det, so the order is pan, det, tall; the host is then shrunk until the
    // 400-pixel pane no longer fits in the viewport.
    central->insertPane(2, tall);
    host.show();
    settle();
    host.resize(800, 300);
    settle();
    QScrollBar* bar = column()->verticalScrollBar();
    const int visible = column()->viewport()->height();
    ASSERT_LT(visible, 400);

    // A pane already in view leaves the scroll bar alone. A pane above the view, or one taller
    // than the viewport, is scrolled to its top. A pane below the view is scrolled only until its
    // bottom meets the viewport's bottom, with 0 as the lower bound.
    central->ensurePaneVisible(pan);
    EXPECT_EQ(bar->value(), 0) << "a pane already in view does not scroll";
    central->ensurePaneVisible(tall);
    EXPECT_EQ(bar->value(), tall->y()) << "a pane taller than the view shows its top";
    central->ensurePaneVisible(det);
    EXPECT_EQ(bar->value(), det->y());
    bar->setValue(0);
    central->ensurePaneVisible(det);
    EXPECT_EQ(bar->value(), std::max(0, det->y() + det->height() - visible));
}

TEST_F(CentralWidgetTest, ClearDeletesTheWholeColumn)
{
    central->setupViews(table, pan, det);
    host.show();
    settle();
    QPointer<QWidget> panGuard(pan);
    QPointer<QWidget> tableGuard(table);
    // clear() deletes the splitter, the pane container and every widget in them, the table
    // included, as the null guards show.
    central->clear();
    EXPECT_EQ(central->getSplitter(), nullptr);
    EXPECT_EQ(central->getPaneContainer(), nullptr);
    EXPECT_TRUE(panGuard.isNull());
    EXPECT_TRUE(tableGuard.isNull());

    // After clear(), a new createSplitter() gives a fresh pane container, so setupViews() works
    // again on a new column.
    WorkspaceSplitter* next = central->createSplitter();
    EXPECT_NE(central->getPaneContainer(), nullptr);
    central->setupViews(new QWidget(next), pane(central->getPaneContainer(), 80, "again"), nullptr);
    settle();
    EXPECT_EQ(next->getPanes().size(), 1);
}
