/*
 * Tests the paired sequence views by driving them through synthetic mouse, key and wheel events or
 * direct calls, then checking the selection, the visible window, the pending repaint state, which
 * feature is under the pointer, the context menu and the saved files. The fixture builds a main
 * window and a workspace over a 9,609-base record, places a panoramic and a detailed
 * StrandRowsView in one host widget as each other's partner, paints them, and creates an empty
 * document that receives every feature a test adds. WorkspacePrompts stands in for dialogs: tests
 * preset the files and answers it returns and read back the questions, messages and opened files
 * it recorded. The tests that take no fixture call GSequenceView's static helpers and the tooltip
 * builder directly.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "strandrowsview.h"
#include "workspaceprompts.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featureimpl.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>

namespace {

void sendMouse(QWidget* area, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Presses and moves hold the button, and a release holds none, the same as the button state Qt
    // reports after a real release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // A move event carries no triggering button, only the held ones; presses, releases and double
    // clicks name the button that caused them.
    QMouseEvent event(type, pos, area->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    // Delivered synchronously, so the view has handled the event by the time the helper returns.
    QApplication::sendEvent(area, &event);
}

// Takes its argument by value, so the caller's bytes stay as they were.
QByteArray reverseComplement(QByteArray bases)
{
    std::reverse(bases.begin(), bases.end());
    // Only the upper-case letters A, C, G and T are swapped; any other byte, lower case included,
    // is kept as it is. For example "AACG" reverses to "GCAA" and then becomes "CGTT".
    for (char& c : bases)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return bases;
}

// The entries of a menu: "-" for a separator, a submenu's title, otherwise the action's object name.
QStringList describe(const QMenu* menu)
{
    QStringList entries;
    // A separator is checked first, then a submenu, so a submenu is listed by its title (such as
    // "goto_menu") rather than by the object name of its action.
    for (const QAction* action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-")
                       : action->menu() != nullptr ? action->menu()->title()
                                                   : action->objectName());
    return entries;
}

class SequenceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        // The document saver below does nothing and reports success for any document it is given.
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        // Both views are children of the host, so resetting the host in TearDown deletes them.
        pan = new StrandRowsView(workspace.get(), GSequenceView::PanoramicKind, host.get());
        det = new StrandRowsView(workspace.get(), GSequenceView::DetailedKind, host.get());
        layout->addWidget(pan);
        layout->addWidget(det);
        // Each view is given the other as its partner; the test that has the two views follow each
        // other depends on this link in both directions.
        pan->setPartnerView(det);
        det->setPartnerView(pan);
        host->resize(800, 400);
        // Showing the host and then processing events lets the layout give both views their sizes
        // before the first paint.
        host->show();
        QCoreApplication::processEvents();
        paint();
        // Every feature that addFeature creates goes into this document.
        document = workspace->createDocument(QStringLiteral("test"));
        paint();
    }

    void TearDown() override
    {
        // The host goes first, taking the views with it, because the views were built over the
        // workspace; the workspace then goes before the main window it was created with.
        host.reset();
        workspace.reset();
        mainWindow.reset();
    }

    void paint()
    {
        // repaint() paints at once, which lets a test read the repaint state and the cached image
        // right after this call.
        pan->getDrawArea()->repaint();
        det->getDrawArea()->repaint();
    }

    Feature* addFeature(const QString& key, std::initializer_list<std::pair<int, int>> locations,
                        bool complement = false)
    {
        // The locations are added before the document receives the feature, so it already has them
        // all when it is added.
        Feature* feature = workspace->createFeature(key, -1, -1, complement);
        for (const auto& [start, end] : locations)
            feature->addLocation(start, end);
        document->addFeature(feature, nullptr, false);
        return feature;
    }

    // A point in the middle of a feature row of a view, over the given position.
    static QPoint pointAt(StrandRowsView* view, int position, bool complement = false)
    {
        // Half a line height below the row's top, which puts the point inside the row rather than
        // on its edge.
        const int y = (complement ? view->complementRowY() : StrandRowsView::directRowY()) + view->getLineHeight() / 2;
        return QPoint(view->positionToX(position, false), y);
    }

    void drag(StrandRowsView* view, int fromX, int toX, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* area = view->getDrawArea();
        // Only the press carries the modifiers; every point is at y 10, above the feature rows.
        sendMouse(area, QEvent::MouseButtonPress, QPoint(fromX, 10), Qt::LeftButton, modifiers);
        sendMouse(area, QEvent::MouseMove, QPoint(toX, 10), Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, QPoint(toX, 10), Qt::LeftButton);
    }

    SelectionImpl* selection() { return pan->getSelection(); }
    int length() const { return pan->getSequenceLength(); }

    // Declared first, so it is destroyed after all the other members.
    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    std::unique_ptr<QWidget> host;
    StrandRowsView* pan = nullptr;
    StrandRowsView* det = nullptr;
    Document* document = nullptr;
};

} // namespace

TEST_F(SequenceViewTest, ZoomLevelsStartWithTheDetailedViewAtItsBasesAndThePanoramicViewAtAThousand)
{
    // The sequence is 9,609 bases long, so there are levels of 1,000, 3,000 and 9,000 bases and
    // one for the whole sequence above the base level (slider value 5). This gives the scale
    // checked below: 4 is 1,000 bases, 2 is 9,000 and 1 is the whole sequence.
    ASSERT_EQ(length(), 9609);
    // Levels of 1,000, 3,000 and 9,000 bases and the whole sequence above the base level.
    EXPECT_EQ(det->getSliderBar()->maxValue(), 5);
    EXPECT_EQ(det->getSliderBar()->value(), 5);
    EXPECT_EQ(pan->getSliderBar()->value(), 4);
    EXPECT_TRUE(det->isBaseLevel());
    EXPECT_EQ(pan->getVisibleLength(), 1000);
    // At the base level the window holds as many bases as whole characters fit in the draw area,
    // found by integer division.
    EXPECT_EQ(det->getVisibleLength(), det->getDrawArea()->width() / det->getCharWidth());
    EXPECT_EQ(det->getCachedImage()->size(), det->getDrawArea()->size());
    // The largest start puts the window's last base on the sequence's last base: 9,609 − 1,000 =
    // 8,609.
    EXPECT_EQ(pan->getScrollBar()->maximum(), length() - 1000);
}

TEST_F(SequenceViewTest, DraggingSelectsARegionWhoseStrandFollowsTheDirection)
{
    const int a = pan->positionAtX(100);
    const int b = pan->positionAtX(300);
    // The same pair of pixels dragged both ways gives the same start and end. Only the strand
    // changes, and the anchor stays where the press was.
    drag(pan, 100, 300);
    EXPECT_EQ(std::make_tuple(selection()->getStart(), selection()->getEnd(), selection()->isComplement()),
              std::make_tuple(a, b, false));
    drag(pan, 300, 100);
    EXPECT_EQ(std::make_tuple(selection()->getStart(), selection()->getEnd(), selection()->isComplement()),
              std::make_tuple(a, b, true));
    EXPECT_EQ(pan->getAnchor(), b);
}

TEST_F(SequenceViewTest, DraggingPastTheLeftEdgeStopsAtTheFirstBase)
{
    // The pointer ends 40 pixels left of the area, and the start is clamped to base 0 instead of
    // going negative.
    drag(pan, 30, -40);
    EXPECT_EQ(selection()->getStart(), 0);
    EXPECT_EQ(selection()->getEnd(), pan->positionAtX(30));

    pan->setVisibleStart(3000, false);
    paint();
    // Starting 3,000 bases in, a drag far past the left edge moves the window left and keeps the
    // start at 0 or above.
    drag(pan, 30, -400);
    EXPECT_GE(selection()->getStart(), 0);
    EXPECT_LT(pan->getVisibleStart(), 3000) << "dragging beyond the edge scrolls";
}

TEST_F(SequenceViewTest, ShiftClickMovesTheFreeEndOrTurnsTheRegionAroundTheAnchor)
{
    struct Case {
        int fromX, toX, shiftX;
        int start, end;
        bool complement;
    };
    // Positions are read from the view at the time of the call, so the cases are correct whatever
    // width the view has.
    const auto p = [this](int x) { return pan->positionAtX(x); };
    const Case cases[] = {
        // The anchor is the start: left of it the region turns, right of the end its end moves.
        {200, 300, 100, p(100), p(200), false},
        {200, 300, 400, p(200), p(400), false},
        // The anchor is the end: left of the start the start moves, keeping the strand; right of the
        // end the region turns onto the direct strand.
        {300, 200, 100, p(100), p(300), true},
        {300, 200, 400, p(300), p(400), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh drag, which sets the anchor at the press; the shift-click
        // then moves the end away from it. For example, the third case drags 300→200, giving
        // p(200)..p(300) on the complement strand, and shift at 100 moves the start to p(100)
        // while the strand stays the same.
        drag(pan, c.fromX, c.toX);
        sendMouse(pan->getDrawArea(), QEvent::MouseButtonPress, QPoint(c.shiftX, 10), Qt::LeftButton,
                  Qt::ShiftModifier);
        sendMouse(pan->getDrawArea(), QEvent::MouseButtonRelease, QPoint(c.shiftX, 10), Qt::LeftButton);
        EXPECT_EQ(std::make_tuple(selection()->getStart(), selection()->getEnd(), selection()->isComplement()),
                  std::make_tuple(c.start, c.end, c.complement))
            << c.fromX << "->" << c.toX << " shift " << c.shiftX;
    }
}

TEST_F(SequenceViewTest, KeysAndWheelScrollTheWindow)
{
    const int v = det->getVisibleLength();
    // The view must hold at least 20 bases so that v/20, the small step, is at least one base.
    ASSERT_GE(v, 20);
    det->setFocus();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int start;
    };
    // The rows run in sequence, each starting where the last one stopped. With v = 100: Right
    // moves to 5, Ctrl+Right stays at 5, Shift+Right takes two steps to 10, Left goes back to 5,
    // PageDown goes to 105, PageUp to 5, End to 9,509, Home to 0, and PageUp at 0 stays at 0.
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, v / 20},
        {Qt::Key_Right, Qt::ControlModifier, v / 20},
        {Qt::Key_Right, Qt::ShiftModifier, 2 * (v / 20)},
        {Qt::Key_Left, Qt::NoModifier, v / 20},
        {Qt::Key_PageDown, Qt::NoModifier, v / 20 + v},
        {Qt::Key_PageUp, Qt::NoModifier, v / 20},
        {Qt::Key_End, Qt::NoModifier, length() - v},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        QTest::keyClick(det, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(det->getVisibleStart(), c.start) << QKeySequence(c.key | c.modifiers).toString().toStdString();
        // The scroll bar's value is kept equal to the visible start after every key.
        EXPECT_EQ(det->getScrollBar()->value(), c.start);
    }

    // An angle delta of −120 is one notch downward; starting from 0 it moves the window forward by
    // a single small step of v/20.
    QWheelEvent down(QPointF(10, 10), det->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(det, &down);
    EXPECT_EQ(det->getVisibleStart(), v / 20);
    EXPECT_TRUE(det->isFocused());
}

TEST_F(SequenceViewTest, TheScrollBarMovesTheWindowByTheViewsSteps)
{
    const int v = pan->getVisibleLength();
    // A page step is a whole window and a single step is a twentieth of one: with v = 1,000 the
    // start goes to 1,000 and then back to 950.
    pan->getScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(pan->getVisibleStart(), v);
    pan->getScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(pan->getVisibleStart(), v - v / 20);
    EXPECT_EQ(pan->getScrollBar()->value(), v - v / 20);
}

TEST_F(SequenceViewTest, EnsureVisibleCentresOnlyPositionsNearOrPastTheWindowsEnd)
{
    det->setVisibleStart(1000, false);
    const int v = det->getVisibleLength();
    // The window shows 1000 to 1000 + v − 1. A position 11 bases before its end is left alone,
    // while one 5 bases before it is centred, so the start becomes the position minus v/2. With v
    // = 100 that is 1,095 − 50 = 1,045.
    det->ensureVisible(1000 + v - 11);
    EXPECT_EQ(det->getVisibleStart(), 1000);
    det->ensureVisible(1000 + v - 5);
    EXPECT_EQ(det->getVisibleStart(), 1000 + v - 5 - v / 2);
    det->ensureVisible(50);
    // A position before the window is centred too, and the start is clamped at 0: 50 − v/2 is
    // negative for any v above 101.
    EXPECT_EQ(det->getVisibleStart(), std::max(50 - v / 2, 0));
}

TEST_F(SequenceViewTest, TheTwoViewsFollowEachOther)
{
    QSignalSpy moved(pan, &GSequenceView::si_positionChanged);
    const int v = det->getVisibleLength();
    // The detailed window has to fit with room to spare inside the panoramic window of 0..999, so
    // that moving it to 500 does not move the panoramic view.
    ASSERT_LT(v + 500, 1000);

    // Inside the panoramic window: the panoramic view only repaints its outline from the cache.
    det->setVisibleStart(500, false);
    // With no change to its start, the panoramic view only asks for a selection repaint and sends
    // no position signal.
    EXPECT_EQ(pan->getVisibleStart(), 0);
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::RepaintSelection);
    EXPECT_EQ(moved.count(), 0);
    paint();

    // Past its right end the right ends meet; before its start the left ends meet.
    det->setVisibleStart(4000, false);
    // The detailed view now ends at 4000 + v − 1, so the panoramic start is set to make both
    // windows end on that same base.
    EXPECT_EQ(pan->getVisibleStart(), 4000 + v - 1000);
    ASSERT_EQ(moved.count(), 1);
    // The signal sends the new start and then the visible length.
    EXPECT_EQ(moved.last(), (QList<QVariant>{4000 + v - 1000, 1000}));
    det->setVisibleStart(2000, false);
    // 2,000 is before the panoramic start, so the left ends now line up instead.
    EXPECT_EQ(pan->getVisibleStart(), 2000);

    // A double click centres both views on the position under the pointer.
    const int p = pan->positionAtX(300);
    sendMouse(pan->getDrawArea(), QEvent::MouseButtonDblClick, QPoint(300, 10), Qt::LeftButton);
    // The double click centres each view on p by its own width: the detailed view by half of v,
    // the panoramic one by 500.
    EXPECT_EQ(det->getVisibleStart(), p - v / 2);
    EXPECT_EQ(pan->getVisibleStart(), p - 500);

    // The panoramic view never shows less than the detailed one.
    det->getSliderBar()->setValue(2);
    EXPECT_EQ(det->getVisibleLength(), 9000);
    EXPECT_EQ(pan->getSliderBar()->value(), 2);
    EXPECT_EQ(pan->getVisibleLength(), 9000);
    // Taking the panoramic view to its base level sends the detailed one to its base level too,
    // back to its first width of v.
    pan->getSliderBar()->setValue(pan->getSliderBar()->maxValue());
    EXPECT_TRUE(det->isBaseLevel());
    EXPECT_EQ(det->getVisibleLength(), v);
}

TEST_F(SequenceViewTest, ZoomingToTheSelectionCentresIt)
{
    // The region covers 400 bases, which fits the 1,000-base level. Its middle, 5,200, is centred,
    // so the start becomes 5,200 − 500.
    selection()->setRegion(5000, 5400, false, true);
    pan->sl_zoomToSelection();
    // 400 bases fit the first level above the base.
    EXPECT_EQ(pan->getVisibleLength(), 1000);
    EXPECT_EQ(pan->getVisibleStart(), 5200 - 500);
    selection()->setRegion(100, 2000, false, true);
    pan->sl_zoomToSelection();
    EXPECT_TRUE(pan->isBaseLevel()) << "a selection wider than the window sends the view to its bases";
}

TEST_F(SequenceViewTest, RepaintStatesOnlyRiseAndANarrowViewPaintsNothing)
{
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::NothingPending);
    // redraws counts full redraws of the content; it lets the test tell a redraw from a copy of
    // the cached image.
    const int redraws = pan->redraws;
    pan->requestRepaint(GSequenceView::RepaintSelection);
    pan->getDrawArea()->repaint();
    EXPECT_EQ(pan->redraws, redraws) << "a selection repaint copies the cached image";
    pan->requestRepaint(GSequenceView::RedrawContent);
    // A lower request does not overwrite a higher pending one: after RedrawContent, asking for
    // RepaintSelection leaves RedrawContent pending.
    pan->requestRepaint(GSequenceView::RepaintSelection);
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::RedrawContent);
    pan->getDrawArea()->repaint();
    EXPECT_EQ(pan->redraws, redraws + 1);
    // A completed paint clears the pending state.
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::NothingPending);

    StrandRowsView narrow(workspace.get(), GSequenceView::PanoramicKind);
    // At 80 pixels wide, the view stays in Relayout through a paint and never makes an image or
    // does a redraw.
    narrow.resize(80, 120);
    narrow.show();
    QCoreApplication::processEvents();
    narrow.getDrawArea()->repaint();
    EXPECT_EQ(narrow.getRepaintState(), GSequenceView::Relayout);
    EXPECT_EQ(narrow.redraws, 0);
    EXPECT_EQ(narrow.getCachedImage(), nullptr);
}

TEST_F(SequenceViewTest, FeatureChangesRepaintOnlyWhatIsShown)
{
    // Hiding a key affects every feature that has it, not just features that exist at this moment.
    workspace->getFeatureProperties()->setVisible(QStringLiteral("hidden_key"), false);
    paint();
    struct Case {
        QString key;
        int start;
        bool selectFirst;
        GSequenceView::RepaintState state;
    };
    // The panoramic window shows bases 0..999. A gene at 100 falls inside it and needs a redraw,
    // while one at 5,000 does not. A hidden key needs no redraw unless its feature was already
    // selected when it was added.
    const Case cases[] = {
        {QStringLiteral("gene"), 100, false, GSequenceView::RedrawContent},
        {QStringLiteral("gene"), 5000, false, GSequenceView::NothingPending},
        {QStringLiteral("hidden_key"), 100, false, GSequenceView::NothingPending},
        {QStringLiteral("hidden_key"), 100, true, GSequenceView::RedrawContent},
    };
    for (const Case& c : cases) {
        Feature* feature = workspace->createFeature(c.key, c.start, c.start + 50, false);
        if (c.selectFirst)
            selection()->setFeature(feature, true);
        // The paint between cases resets the state to NothingPending, so each case sees only its
        // own change.
        paint();
        document->addFeature(feature, nullptr, false);
        EXPECT_EQ(pan->getRepaintState(), c.state) << c.key.toStdString() << " at " << c.start;
        paint();
    }

    Feature* outside = addFeature(QStringLiteral("gene"), {{7000, 7100}});
    paint();
    // The location moves from 7,000, outside the window, to 200, inside it, and that triggers a
    // redraw.
    outside->getLocations().first()->setStart(200);
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::RedrawContent) << "a moved location redraws";
    paint();
    outside->addQualifier(QStringLiteral("note"), QStringLiteral("text"));
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::NothingPending) << "a qualifier does not";
    // Changing a key's colour redraws even though no feature moved.
    workspace->getFeatureProperties()->setColor(QStringLiteral("gene"), Qt::red);
    EXPECT_EQ(pan->getRepaintState(), GSequenceView::RedrawContent);
}

TEST_F(SequenceViewTest, RemovedFeaturesAreNeverReachedBeforeTheNextRedraw)
{
    Feature* single = addFeature(QStringLiteral("gene"), {{100, 300}});
    addFeature(QStringLiteral("CDS"), {{400, 500}});
    paint();
    ASSERT_EQ(pan->getCollectedFeatures().size(), 2);
    const QPoint point = pointAt(pan, 200);
    int index = -1;
    // The index is an out-parameter: after the call it holds which location of the feature was
    // hit.
    ASSERT_EQ(pan->findFeatureAt(point, &index, true), single);

    document->removeFeature(single, true);
    // The feature is dropped from the collected set as soon as it is removed, without waiting for
    // a paint, so a hit test can no longer return it.
    EXPECT_EQ(pan->getCollectedFeatures().size(), 1);
    EXPECT_EQ(pan->findFeatureAt(point, &index, true), nullptr);

    // Unloading the document empties the collection. The document is then deleted here, and a
    // paint afterwards still finds no features.
    ASSERT_TRUE(workspace->unloadDocument(document, false));
    EXPECT_TRUE(pan->getCollectedFeatures().isEmpty());
    delete document;
    document = nullptr;
    paint();
    EXPECT_TRUE(pan->getCollectedFeatures().isEmpty());
}

TEST_F(SequenceViewTest, TheFeatureUnderThePointerIsTheOneWithTheNearestEndThenTheShortest)
{
    workspace->getFeatureProperties()->setVisible(QStringLiteral("hidden_key"), false);
    det->setVisibleStart(100, false);
    // With 72 bases from 100, the window shows 100..171, so the hidden feature at 100..172 covers
    // every case position and would be found if hidden keys were hit-tested.
    ASSERT_GE(det->getVisibleLength(), 72);
    Feature* a = addFeature(QStringLiteral("gene"), {{100, 160}});
    Feature* shorter = addFeature(QStringLiteral("gene"), {{100, 120}});
    Feature* b = addFeature(QStringLiteral("CDS"), {{140, 170}});
    Feature* c = addFeature(QStringLiteral("gene"), {{100, 160}}, true);
    Feature* joined = addFeature(QStringLiteral("misc_feature"), {{162, 165}, {167, 171}}, true);
    addFeature(QStringLiteral("hidden_key"), {{100, 172}});
    paint();

    struct Case {
        int position;
        bool complementRow;
        Feature* expected;
        int index;
    };
    // A location's distance is the shorter one from the position to either end; the smallest
    // distance wins, and a tie goes to the shorter location. At 158, a (100..160) is 2 from its
    // end and b (140..170) is 12, so a wins. At 150 both are 10 away, so b wins because it spans
    // 30 bases to a's 60.
    const Case cases[] = {
        {110, false, shorter, 0}, // equally near an end: the shorter location
        {115, false, shorter, 0},
        {130, false, a, 0},
        {158, false, a, 0}, // the longer one, whose end is nearer
        {150, false, b, 0},
        {165, false, b, 0},
        {130, true, c, 0},
        {168, true, joined, 1},
    };
    for (const Case& tc : cases) {
        int index = -1;
        EXPECT_EQ(det->findFeatureAt(pointAt(det, tc.position, tc.complementRow), &index, true), tc.expected)
            << tc.position << (tc.complementRow ? " complement" : " direct");
        EXPECT_EQ(index, tc.index) << tc.position;
    }
    int index = -1;
    // Three line heights below the complement row's top there is no row, so nothing is found.
    EXPECT_EQ(det->findFeatureAt(QPoint(pointAt(det, 130).x(), det->complementRowY() + 3 * det->getLineHeight()),
                                 &index, true),
              nullptr)
        << "below every row";

    // A press selects the feature and the location under it.
    sendMouse(det->getDrawArea(), QEvent::MouseButtonPress, pointAt(det, 168, true), Qt::LeftButton);
    EXPECT_EQ(selection()->getFeature(), joined);
    EXPECT_EQ(selection()->getLocationPart(), 1);
    // A press away from every feature clears the selected feature.
    sendMouse(det->getDrawArea(), QEvent::MouseButtonPress, QPoint(5, 200), Qt::LeftButton);
    EXPECT_EQ(selection()->getFeature(), nullptr);
}

TEST(SequenceViewFeatures, FeaturesAreDrawnByStartThenLongestFirst)
{
    FeatureImpl early, longer, shorter, same;
    early.addLocation(5, 100);
    longer.addLocation(10, 30);
    shorter.addLocation(10, 20);
    same.addLocation(10, 20);
    struct Case {
        const Feature* a;
        const Feature* b;
        bool less;
    };
    // Earlier starts come first; for equal starts the longer location comes first; a feature never
    // comes before itself.
    const Case cases[] = {
        {&early, &longer, true}, {&longer, &early, false}, {&longer, &shorter, true},
        {&shorter, &longer, false}, {&shorter, &shorter, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GSequenceView::compareFeatures(c.a, c.b), c.less);
    // Two features whose locations are equal are still ordered one way, so exactly one of the two
    // calls returns true.
    EXPECT_NE(GSequenceView::compareFeatures(&shorter, &same), GSequenceView::compareFeatures(&same, &shorter))
        << "equal locations are still ordered";
}

TEST(SequenceViewFeatures, TipTextsListEscapedQualifiersWithLongValuesCut)
{
    const QString forty(40, QLatin1Char('a'));
    struct Case {
        QList<std::pair<QString, QString>> qualifiers;
        QString text;
    };
    // Values are cut only when longer than 40 characters: one of exactly 40 is kept whole, and one
    // of 41 keeps its first 40 followed by " ...". Names and values are HTML-escaped, and the
    // entries are joined with <br> inside a single <nobr>.
    const Case cases[] = {
        {{}, "<nobr></nobr>"},
        {{{"gene", forty}}, "<nobr><b>gene</b> = " + forty + "</nobr>"},
        {{{"note", forty + "b"}}, "<nobr><b>note</b> = " + forty + " ...</nobr>"},
        {{{"a<b", "x & <y>"}, {"product", "p"}},
         "<nobr><b>a&lt;b</b> = x &amp; &lt;y&gt;<br><b>product</b> = p</nobr>"},
    };
    for (const Case& c : cases) {
        FeatureImpl feature;
        for (const auto& [name, value] : c.qualifiers)
            feature.addQualifier(name, value);
        EXPECT_EQ(SequenceViewFeatureTip::tipText(&feature), c.text);
    }
}

TEST(SequenceViewFeatures, LabelsAreCutAtTheirEndToTheWidth)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Sans Serif"), 8));
    const QString text = QStringLiteral("misc_feature");
    EXPECT_EQ(GSequenceView::fitLabel(metrics, text, metrics.horizontalAdvance(text)), text);
    // For the width of each shorter prefix, the result has to be a prefix of the text that fits
    // that width while being the longest such prefix: one more character would overflow.
    for (int chars = 0; chars < text.size(); ++chars) {
        const int width = metrics.horizontalAdvance(text.left(chars));
        const QString fitted = GSequenceView::fitLabel(metrics, text, width);
        EXPECT_TRUE(text.startsWith(fitted));
        EXPECT_LE(metrics.horizontalAdvance(fitted), width);
        EXPECT_GT(metrics.horizontalAdvance(text.left(fitted.size() + 1)), width) << chars;
    }
    // At width 0 no character fits, so the result is the empty string.
    EXPECT_EQ(GSequenceView::fitLabel(metrics, text, 0), QString());
}

TEST_F(SequenceViewTest, LocationsNarrowerThanAPixelAreDrawnTwoPixelsWide)
{
    det->getSliderBar()->setValue(1);
    paint();
    // With less than half a pixel per base, the two-base location covers less than one pixel.
    ASSERT_LT(det->getPixelsPerBase(), 0.5f);
    Feature* wide = addFeature(QStringLiteral("gene"), {{1000, 5000}});
    Feature* base = addFeature(QStringLiteral("gene"), {{6000, 6001}});
    paint();
    const QRgb fill = workspace->getFeatureProperties()->getColor(QStringLiteral("gene")).rgb();
    const QImage& image = *det->getCachedImage();
    const QRect wideRect = det->getLocationRect(wide, 0);
    EXPECT_EQ(image.pixel(wideRect.center()), fill);
    const QRect baseRect = det->getLocationRect(base, 0);
    // Its location rect is one pixel wide, yet it is painted over two pixels: the rect's left
    // column and the column after it get the fill, and the third does not.
    EXPECT_EQ(baseRect.width(), 1);
    const int y = baseRect.center().y();
    EXPECT_EQ(image.pixel(baseRect.left(), y), fill);
    EXPECT_EQ(image.pixel(baseRect.left() + 1, y), fill);
    EXPECT_NE(image.pixel(baseRect.left() + 2, y), fill);
}

TEST_F(SequenceViewTest, LocationStepsBringTheNewLocationIntoViewEvenWhenPartlyShown)
{
    Feature* feature = addFeature(QStringLiteral("CDS"), {{1000, 1010}, {3000, 3010}, {5000, 5010}});
    selection()->selectFeature(feature, true, 0);
    const int v = det->getVisibleLength();
    // Selecting a location through selectFeature centres the detailed view on that location's
    // start.
    EXPECT_EQ(det->getVisibleStart(), 1000 - v / 2);

    det->sl_gotoNextFeatureLocation();
    EXPECT_EQ(selection()->getLocationPart(), 1);
    EXPECT_EQ(det->getVisibleStart(), 3000 - v / 2);

    // The window ends inside the third location: a plain selection leaves it, a step centres it.
    det->setVisibleStart(5005 - v, false);
    selection()->selectFeature(feature, true, 2);
    EXPECT_EQ(det->getVisibleStart(), 5005 - v);
    selection()->selectFeature(feature, true, 1);
    det->setVisibleStart(5005 - v, false);
    det->sl_gotoNextFeatureLocation();
    EXPECT_EQ(selection()->getLocationPart(), 2);
    // Stepping to the partly shown location centres its start anyway: the window moves to 5,000 −
    // v/2.
    EXPECT_EQ(det->getVisibleStart(), 5000 - v / 2);

    det->sl_gotoNextFeatureLocation();
    // Stepping past the last location leaves the selection on it, and going back three times from
    // 2 stops at 0.
    EXPECT_EQ(selection()->getLocationPart(), 2);
    det->sl_gotoPrevFeatureLocation();
    det->sl_gotoPrevFeatureLocation();
    det->sl_gotoPrevFeatureLocation();
    EXPECT_EQ(selection()->getLocationPart(), 0);
}

TEST_F(SequenceViewTest, TheContextMenuHoldsTheCommandsThatApply)
{
    pan->sl_buildPopupMenu();
    QMenu* menu = pan->getContextMenu();
    EXPECT_EQ(describe(menu), (QStringList{"goto_menu", "copy_submenu", "workspace.createNewFeature", "-",
                                           "panview.saveSelection", "panview.saveSelectionAndOpenInNewWindow"}));
    // QPointer becomes null once its menu is deleted, which lets the test check that rebuilding
    // the menu deletes the previous submenus.
    QPointer<QMenu> oldGoto = menu->actions().at(0)->menu();
    EXPECT_EQ(describe(oldGoto), (QStringList{"panview.gotoNextFeatureLocation", "panview.gotoPrevFeatureLocation",
                                              "-", "workspace.goto"}));

    // With a feature the highlight toggle joins in, and plug-ins add theirs last.
    QObject::connect(pan->getAdapter(), &SequenceView::si_onPopupMenuBuild, pan, [](QMenu* built) {
        built->addAction(QStringLiteral("plugin"))->setObjectName(QStringLiteral("plugin.entry"));
    });
    Feature* feature = addFeature(QStringLiteral("CDS"), {{10, 20}});
    selection()->setFeature(feature, true);
    pan->sl_buildPopupMenu();
    EXPECT_TRUE(oldGoto.isNull()) << "the last showing's submenus are deleted";
    EXPECT_EQ(describe(menu),
              (QStringList{"goto_menu", "copy_submenu", "workspace.createNewFeature", "-", "highlight_selected_feature",
                           "-", "panview.saveSelection", "panview.saveSelectionAndOpenInNewWindow", "plugin.entry"}));
    EXPECT_EQ(describe(menu->actions().at(0)->menu()).last(), QStringLiteral("workspace.goto"));
    // The copy submenu holds four actions when a feature is selected.
    EXPECT_EQ(menu->actions().at(1)->menu()->actions().size(), 4);
}

TEST_F(SequenceViewTest, MenuCommandsAreEnabledByTheSelection)
{
    Feature* three = addFeature(QStringLiteral("CDS"), {{1000, 1010}, {3000, 3010}, {5000, 5010}});
    Feature* tiny = addFeature(QStringLiteral("CDS"), {{7000, 7003}});
    struct Case {
        std::function<void()> select;
        bool next, previous, save;
    };
    // next and previous depend on where the selected location sits: next is on only before the
    // last location and previous only after the first. A region of 100..110 leaves saving off
    // while 100..111 turns it on. The four-base feature can be saved even though its span is under
    // that width.
    const Case cases[] = {
        {[&] { selection()->setFeature(nullptr, true); }, false, false, false},
        {[&] { selection()->setRegion(100, 110, false, true); }, false, false, false},
        {[&] { selection()->setRegion(100, 111, false, true); }, false, false, true},
        {[&] { selection()->selectFeature(three, true, 0); }, true, false, true},
        {[&] { selection()->selectFeature(three, true, 1); }, true, true, true},
        {[&] { selection()->selectFeature(three, true, 2); }, false, true, true},
        {[&] { selection()->selectFeature(tiny, true, 0); }, false, false, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        c.select();
        // Enabled states are worked out when the menu is built, so it is rebuilt after every
        // change of selection.
        det->sl_buildPopupMenu();
        EXPECT_EQ(det->getNextLocationAction()->isEnabled(), c.next) << "row " << row;
        EXPECT_EQ(det->getPrevLocationAction()->isEnabled(), c.previous) << "row " << row;
        EXPECT_EQ(det->getSaveAction()->isEnabled(), c.save) << "row " << row;
        EXPECT_EQ(det->getSaveAndOpenAction()->isEnabled(), c.save) << "row " << row;
        ++row;
    }
    // The detailed view's own actions have object names that begin with detview.
    EXPECT_EQ(det->getSaveAction()->objectName(), QStringLiteral("detview.saveSelection"));
    EXPECT_EQ(det->getNextLocationAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
}

TEST_F(SequenceViewTest, ASelectedStretchIsSavedAsFastaOnItsStrand)
{
    QTemporaryDir dir;
    const Sequence* sequence = workspace->getSequence();
    // The 100 bytes at offsets 100..199, the region 100..200 selected below, given as 101..200 in
    // the suggested file name.
    const QByteArray forward(sequence->getData() + 100, 100);
    const QString sequenceName = workspace->getSourceDocument()->getSequenceName();

    // The third argument puts the region on the complement strand, so the file holds the reverse
    // complement.
    selection()->setRegion(100, 200, true, true);
    prompts.chosenFiles = QStringList{dir.filePath(QStringLiteral("out.txt"))};
    const QString path = det->saveSelectionToFile();
    // The chosen name has no FASTA extension, so ".fa" is added to it.
    EXPECT_EQ(path, dir.filePath(QStringLiteral("out.txt.fa")));
    EXPECT_TRUE(
        prompts.fileDialogStartPaths.last().endsWith(QStringLiteral("/NC_005816.gb_part_101_200_rev_compl_.fa")))
        << prompts.fileDialogStartPaths.last().toStdString();
    const QList<QByteArray> lines = readFileBytes(path).trimmed().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), ">" + sequenceName.toLatin1());
    EXPECT_EQ(lines.mid(1).join(), reverseComplement(forward));
    // The folder of the saved file is stored so that the next save dialog opens there.
    EXPECT_EQ(workspace->getSettings()->getString(QStringLiteral("/seqview/save_seq_dir"), QString()),
              QFileInfo(dir.path()).absoluteFilePath());

    // An existing file is replaced only on "yes".
    selection()->setRegion(300, 400, false, true);
    prompts.chosenFiles = QStringList{path};
    // Answer 1 declines the overwrite: nothing is returned and the file keeps its first contents.
    // Answer 0 overwrites it.
    prompts.choices = {1};
    EXPECT_EQ(det->saveSelectionToFile(), QString());
    EXPECT_EQ(prompts.questions.last().text, QStringLiteral("rewrite_file?"));
    EXPECT_EQ(readFileBytes(path).trimmed().split('\n').mid(1).join(), reverseComplement(forward));
    prompts.chosenFiles = QStringList{path};
    prompts.choices = {0};
    EXPECT_EQ(det->saveSelectionToFile(), path);
    EXPECT_EQ(readFileBytes(path).trimmed().split('\n').mid(1).join(), QByteArray(sequence->getData() + 300, 100));

    // A selected feature is saved from its smallest start to its largest end, gaps included.
    Feature* joined = addFeature(QStringLiteral("CDS"), {{1000, 1010}, {1200, 1250}}, true);
    selection()->setFeature(joined, true);
    prompts.chosenFiles = QStringList{dir.filePath(QStringLiteral("feature.FASTA"))};
    const QString featurePath = det->saveSelectionToFile();
    // The name "feature.FASTA" already has an extension, so it is kept as it is.
    EXPECT_EQ(featurePath, dir.filePath(QStringLiteral("feature.FASTA")));
    EXPECT_TRUE(prompts.fileDialogStartPaths.last().endsWith(QStringLiteral("_part_1001_1250_rev_compl_.fa")));
    EXPECT_EQ(readFileBytes(featurePath).trimmed().split('\n').mid(1).join(),
              reverseComplement(QByteArray(sequence->getData() + 1000, 250)));
}

TEST_F(SequenceViewTest, SaveAndOpenOpensOnlyWhatWasWritten)
{
    QTemporaryDir dir;
    selection()->setRegion(100, 200, false, true);

    // With no file chosen, the save is cancelled, nothing opens and no message is shown.
    prompts.chosenFiles.clear();
    det->sl_saveSelectionAndOpenInNewWindow();
    EXPECT_TRUE(prompts.openedFiles.isEmpty()) << "cancelled";

    // The folder does not exist, so the write fails; the single warning is the only result and no
    // file is opened.
    prompts.chosenFiles = QStringList{dir.filePath(QStringLiteral("missing/folder/out.fa"))};
    det->sl_saveSelectionAndOpenInNewWindow();
    EXPECT_TRUE(prompts.openedFiles.isEmpty()) << "the write failed";
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().icon, QMessageBox::Warning);

    prompts.chosenFiles = QStringList{dir.filePath(QStringLiteral("out.fa"))};
    det->sl_saveSelectionAndOpenInNewWindow();
    EXPECT_EQ(prompts.openedFiles, QStringList{dir.filePath(QStringLiteral("out.fa"))});
    // A successful open shows no message, so the count stays at the one warning from before.
    EXPECT_EQ(prompts.messages.size(), 1) << "opened without a word";

    // A desktop without a program for the file: the file is saved, and the user hears why nothing opened.
    prompts.openSucceeds = false;
    prompts.chosenFiles = QStringList{dir.filePath(QStringLiteral("other.fa"))};
    det->sl_saveSelectionAndOpenInNewWindow();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("other.fa"))));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages.last().icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("saved_file_not_opened_%1").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("other.fa")))));
}

TEST_F(SequenceViewTest, TheToolTipShowsTheQualifiersOfTheFeatureUnderThePointer)
{
    Feature* feature = addFeature(QStringLiteral("CDS"), {{100, 300}});
    feature->addQualifier(QStringLiteral("product"), QStringLiteral("a <small> protein"));
    paint();
    const QPoint point = pointAt(pan, 200);
    // The tooltip is requested through a ToolTip help event on the draw area, the same way Qt asks
    // for one from a resting pointer.
    QHelpEvent event(QEvent::ToolTip, point, pan->getDrawArea()->mapToGlobal(point));
    QApplication::sendEvent(pan->getDrawArea(), &event);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("<nobr><b>product</b> = a &lt;small&gt; protein</nobr>"));
}

TEST_F(SequenceViewTest, ThePositionIndexFollowsMovedLocationsWhateverASubclassDoesWithTheChange)
{
    // A view that handles location changes on its own, without the base's slot.
    class OwnModificationsView : public StrandRowsView {
    public:
        using StrandRowsView::StrandRowsView;
        // The override asks for a redraw but never calls the base slot, so any work the base does
        // in that slot is skipped.
        void sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo&) override
        {
            requestRepaint(GSequenceView::RedrawContent);
        }
    };
    OwnModificationsView view(workspace.get(), GSequenceView::PanoramicKind);
    view.resize(800, 120);
    view.show();
    QCoreApplication::processEvents();
    view.getDrawArea()->repaint();

    Document* later = workspace->createDocument(QStringLiteral("later"));
    Feature* feature = workspace->createFeature(QStringLiteral("gene"), 7000, 7100, false);
    // The feature is added to a second document after the view was created, at 7,000, and the
    // repaint that follows leaves it out of the collected set.
    later->addFeature(feature, nullptr, false);
    view.getDrawArea()->repaint();
    EXPECT_FALSE(view.getCollectedFeatures().contains(feature));
    // Once the location moves to 200 and the view repaints, the feature is collected, showing that
    // the view's position index saw the move without help from the base slot.
    feature->getLocations().first()->setStart(200);
    view.getDrawArea()->repaint();
    EXPECT_TRUE(view.getCollectedFeatures().contains(feature));
}
