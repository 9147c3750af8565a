/*
 * Exercises PanView against a workspace loaded from a test record file. Adding and removing
 * features, changing keys, hiding keys and unloading documents must all show up in the view's rows
 * layout, its first visible row and its row-scrolling buttons. The fixture builds the main window,
 * the workspace, a 1000-pixel-wide view and a test document that receives features. Pixel checks
 * paint the draw area into an image and examine the selection arrow, the row labels and the
 * outline of a partnered detailed view. The tests rely on the rows layout stacking overlapping
 * features and ordering keys as its own tests establish.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/panrowslayout.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A detailed view that draws nothing: the panoramic view only reads its visible range.
class PlainDetailedView : public GSequenceView {
public:
    // Sets a draw height and puts the draw area in the grid, so the widget can be sized and shown
    // like a detailed view.
    PlainDetailedView(WorkspaceImpl* workspace, QWidget* parent)
        : GSequenceView(workspace, workspace->getSelection(), workspace->getFeatureProperties(),
                        workspace->getSourceDocument(), parent, DetailedKind)
    {
        setDrawHeight(40);
        getMainLayout()->addWidget(getDrawArea(), 0, 0);
    }

    void drawContent() override { getCachedImage()->fill(Qt::white); }
    void drawSelection(QPainter*) override {}
    // Every location is reported at y 0; the tests never read this view's rows.
    int getLocationRowY(Feature*, int) override { return 0; }
};

class PanViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
        view = std::make_unique<PanView>(workspace.get(), workspace->getSelection(), workspace->getFeatureProperties(),
                                         workspace->getSourceDocument(), nullptr);
        view->resize(1000, view->sizeHint().height());
        view->show();
        document = workspace->createDocument(QStringLiteral("test"));
    }

    // Destroys in reverse order of creation: the view first, while the workspace it was built from
    // still exists, then the workspace, then the main window it was given.
    void TearDown() override
    {
        view.reset();
        workspace.reset();
        mainWindow.reset();
    }

    // The workspace creates the feature and the test document receives it. The view picks it up
    // from there, as the row counts in the tests show, with no direct call on the view.
    Feature* add(const QString& key, int start, int end, bool complement = false)
    {
        Feature* f = workspace->createFeature(key, start, end, complement);
        document->addFeature(f, nullptr, false);
        return f;
    }

    // count features of one key over the same bases: feature i lies in row i.
    std::vector<Feature*> stack(int count, const QString& key = QStringLiteral("CDS"))
    {
        std::vector<Feature*> features;
        for (int i = 0; i < count; ++i)
            features.push_back(add(key, 100, 200));
        return features;
    }

    QImage paint() { return view->getDrawArea()->grab().toImage(); }

    // -1 stands for a feature that has no row, as with a hidden key.
    int rowIndexOf(const Feature* f) const
    {
        const PanRow* row = view->getRowsLayout()->getRowOf(f);
        return row == nullptr ? -1 : row->getIndex();
    }

    // The y of the visible row r counted from the bottom.
    int rowY(int r) const { return view->getRowsBottom() - (r + 1) * view->getRowHeight() + 1; }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    std::unique_ptr<PanView> view;
    Document* document = nullptr;
};

// The button test shows eight rows in view. A row already in view stays put; otherwise the first
// visible row becomes the shown row minus four, kept between 0 and the row count minus eight.
// Traced: row 9 of 20 gives 5; row 9 of 10 would give 5 but is capped at 2; row 6 seen from 12
// gives 2; row 0 seen from 2 gives 0.
TEST_F(PanViewTest, ShowingAFeatureBringsItsRowNearTheMiddle)
{
    struct Case {
        int rows;
        int shown;
        int firstBefore;
        int firstAfter;
    };
    const Case cases[] = {
        {20, 9, 0, 5}, {10, 9, 0, 2}, {20, 7, 0, 0}, {20, 12, 5, 5}, {20, 13, 5, 9},
        {20, 19, 9, 12}, {20, 6, 12, 2}, {20, 0, 2, 0}, {3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, showing row " << c.shown << " from " << c.firstBefore);
        // Each case starts from an empty document, so stack numbers its rows from 0 again.
        const FeatureVector old = document->getFeatures();
        document->removeFeatures(old, true);
        const std::vector<Feature*> features = stack(c.rows);
        // Up raises the first visible row and down lowers it; the two loops bring the view to the
        // case's starting row.
        while (view->getFirstVisibleRow() < c.firstBefore)
            view->sl_onUpRowClicked();
        while (view->getFirstVisibleRow() > c.firstBefore)
            view->sl_onDownRowClicked();
        view->showFeature(features[std::size_t(c.shown)], 0, false);
        EXPECT_EQ(view->getFirstVisibleRow(), c.firstAfter);
    }
}

// Ten stacked rows with eight in view: at first rows 0 to 7 show, so only up can scroll. Two
// clicks reach the top, showing rows 2 to 9, with row 9 in the eighth slot, rowY(7), and up is
// then disabled.
TEST_F(PanViewTest, RowButtonsScrollOnlyWhileRowsRemainOutOfView)
{
    const std::vector<Feature*> features = stack(10);
    paint();
    QToolButton* up = view->getSliderBar()->tbUp;
    QToolButton* down = view->getSliderBar()->tbDown;
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    EXPECT_EQ(view->getLocationRowY(features[0], 0), rowY(0));
    EXPECT_GT(view->getLocationRowY(features[8], 0), paint().height()) << "the ninth row is not shown";

    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    paint();
    EXPECT_EQ(view->getFirstVisibleRow(), 2);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    EXPECT_GT(view->getLocationRowY(features[1], 0), paint().height());
    EXPECT_EQ(view->getLocationRowY(features[2], 0), rowY(0));
    EXPECT_EQ(view->getLocationRowY(features[9], 0), rowY(7));

    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(view->getFirstVisibleRow(), 2) << "a disabled button scrolls no further, painted or not";
    // Two clicks take the view back to 0; the third lands on a disabled button.
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(view->getFirstVisibleRow(), 0);
    EXPECT_FALSE(down->isEnabled());
}

// Row 0, at the bottom, holds the greatest key, misc_feature, and y grows downward, so CDS has the
// smallest y.
TEST_F(PanViewTest, KeysReadInCodeUnitOrderFromTheTopDown)
{
    Feature* gene = add(QStringLiteral("gene"), 100, 200);
    Feature* cds = add(QStringLiteral("CDS"), 100, 200);
    Feature* misc = add(QStringLiteral("misc_feature"), 100, 200);
    paint();
    const int yCds = view->getLocationRowY(cds, 0);
    const int yGene = view->getLocationRowY(gene, 0);
    const int yMisc = view->getLocationRowY(misc, 0);
    EXPECT_LT(yCds, yGene);
    EXPECT_LT(yGene, yMisc);
    EXPECT_EQ(yMisc, rowY(0));
}

// source is hidden before its feature is added, so that feature is never placed: three stacked
// gene rows plus one CDS row make four. Hiding gene removes its three rows at once, so CDS drops
// to the bottom slot. Showing both keys places their features again, five rows in all.
TEST_F(PanViewTest, HidingAKeyTakesEveryFeatureOfItOutAndShowingPutsThemBack)
{
    FeatureProperties* properties = workspace->getFeatureProperties();
    properties->setVisible(QStringLiteral("source"), false);
    const std::vector<Feature*> genes = stack(3, QStringLiteral("gene"));
    Feature* cds = add(QStringLiteral("CDS"), 100, 200);
    Feature* source = add(QStringLiteral("source"), 0, 9609);
    EXPECT_EQ(rowIndexOf(source), -1) << "a hidden key gets no row";
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 4);

    properties->setVisible(QStringLiteral("gene"), false);
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 1);
    for (const Feature* f : genes)
        EXPECT_EQ(rowIndexOf(f), -1);
    paint();
    EXPECT_EQ(view->getLocationRowY(cds, 0), rowY(0));

    properties->setVisible(QStringLiteral("gene"), true);
    properties->setVisible(QStringLiteral("source"), true);
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 5);
    paint();
    for (const Feature* f : genes)
        EXPECT_NE(rowIndexOf(f), -1);
    EXPECT_NE(rowIndexOf(source), -1);
}

TEST_F(PanViewTest, FeatureFollowsItsKeyAndLeavesNoRowBehind)
{
    const QString hidden = QStringLiteral("repeat_region");
    workspace->getFeatureProperties()->setVisible(hidden, false);
    Feature* f = add(QStringLiteral("CDS"), 100, 200);
    add(QStringLiteral("gene"), 100, 200);
    paint();

    // f overlaps the existing gene, so it takes a second gene row. The count stays at two because
    // the emptied CDS row goes.
    f->setKey(QStringLiteral("gene"));
    EXPECT_EQ(view->getRowsLayout()->getRowOf(f)->getKey(), QStringLiteral("gene"));
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 2) << "the emptied CDS row went";

    f->setKey(hidden);
    EXPECT_EQ(rowIndexOf(f), -1) << "a key that is hidden leaves no row";
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 1);

    // The feature is deleted with its key hidden: nothing may keep pointing at it.
    document->removeFeature(f, true);
    // Showing the key again must not bring back the deleted feature, and the paint that follows
    // must draw without it.
    workspace->getFeatureProperties()->setVisible(hidden, true);
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 1);
    paint();
}

TEST_F(PanViewTest, DocumentThatLeavesTakesItsFeaturesOutOfTheRows)
{
    // The kept CDS in the other document overlaps the three stacked CDS, which gives four CDS rows
    // and two gene rows.
    Document* other = workspace->createDocument(QStringLiteral("other"));
    Feature* kept = workspace->createFeature(QStringLiteral("CDS"), 100, 200, false);
    other->addFeature(kept, nullptr, false);
    stack(3);
    stack(2, QStringLiteral("gene"));
    EXPECT_EQ(view->getRowsLayout()->getRowCount(), 6);

    ASSERT_TRUE(workspace->unloadDocument(document, false));
    // The test deletes the unloaded document itself and clears the fixture's pointer to it.
    delete document;
    document = nullptr;
    // Only the other document's feature is left, in row 0.
    ASSERT_EQ(view->getRowsLayout()->getRowCount(), 1);
    EXPECT_EQ(view->getRowsLayout()->getRowOf(kept)->getKey(), QStringLiteral("CDS"));
    paint();
    EXPECT_EQ(view->getLocationRowY(kept, 0), rowY(0));
}

// The view is scrolled to the top of many rows when most of them go: it must still show the rows
// that are left, with buttons that agree, whether a document is unloaded, features are deleted or a
// key is hidden.
TEST_F(PanViewTest, ScrolledViewKeepsShowingRowsWhenRowsGo)
{
    struct Case {
        const char* name;
        std::function<void(Document* loaded)> takeRowsAway;
    };
    // Each case removes the forty repeat_region rows a different way: unloading and deleting their
    // document, deleting its features, or hiding their key.
    const Case cases[] = {
        {"unloaded document",
         [this](Document* loaded) {
             ASSERT_TRUE(workspace->unloadDocument(loaded, false));
             delete loaded;
         }},
        {"deleted features", [](Document* loaded) { loaded->removeFeatures(loaded->getFeatures(), true); }},
        {"hidden key",
         [this](Document*) { workspace->getFeatureProperties()->setVisible(QStringLiteral("repeat_region"), false); }},
    };
    QToolButton* up = view->getSliderBar()->tbUp;
    QToolButton* down = view->getSliderBar()->tbDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round shows the key again and starts over with twelve CDS rows, then adds forty
        // overlapping repeat_region features in a separate document, for 52 rows.
        workspace->getFeatureProperties()->setVisible(QStringLiteral("repeat_region"), true);
        document->removeFeatures(document->getFeatures(), true);
        const std::vector<Feature*> kept = stack(12);
        Document* loaded = workspace->createDocument(QStringLiteral("loaded"));
        for (int i = 0; i < 40; ++i)
            loaded->addFeature(workspace->createFeature(QStringLiteral("repeat_region"), 100, 200, false), nullptr, false);
        paint();
        ASSERT_EQ(view->getRowsLayout()->getRowCount(), 52);
        while (up->isEnabled())
            QTest::mouseClick(up, Qt::LeftButton);
        // repeat_region sorts after CDS, so its rows take indexes 0 to 39 and the CDS rows 40 to
        // 51. The top eight rows start at 52 - 8 = 44.
        ASSERT_EQ(view->getFirstVisibleRow(), 44);

        c.takeRowsAway(loaded);
        ASSERT_EQ(view->getRowsLayout()->getRowCount(), 12);
        // With twelve rows left, the highest start that still fills the eight slots is 12 - 8 = 4.
        // The CDS rows now have indexes 0 to 11, so kept[i] is in row i.
        EXPECT_EQ(view->getFirstVisibleRow(), 4) << "the last eight rows that are left";
        EXPECT_FALSE(up->isEnabled());
        EXPECT_TRUE(down->isEnabled());
        paint();
        EXPECT_EQ(view->getLocationRowY(kept[4], 0), rowY(0));
        EXPECT_EQ(view->getLocationRowY(kept[11], 0), rowY(7));
        QTest::mouseClick(down, Qt::LeftButton);
        EXPECT_EQ(view->getFirstVisibleRow(), 3);
        EXPECT_TRUE(up->isEnabled());

        // In the deleted-features and hidden-key rounds the loaded document is still open, so it
        // is unloaded here. The unloaded-document round has already removed it.
        if (Document* left = workspace->getDocument(QStringLiteral("loaded"))) {
            ASSERT_TRUE(workspace->unloadDocument(left, false));
            delete left;
        }
    }

    // With fewer rows than fit, the lowest row is the first shown.
    while (up->isEnabled())
        QTest::mouseClick(up, Qt::LeftButton);
    // Keeping only the first three features leaves three rows, fewer than the eight slots.
    document->removeFeatures(document->getFeatures().mid(3), true);
    EXPECT_EQ(view->getFirstVisibleRow(), 0);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
}

TEST_F(PanViewTest, ChangedLocationsArePlacedAgain)
{
    Feature* a = add(QStringLiteral("CDS"), 100, 200);
    Feature* b = add(QStringLiteral("CDS"), 300, 400);
    paint();
    // b starts at 300, beside a, in row 0. Moving its start to 150 makes it overlap a, so b is
    // placed again and opens row 1.
    ASSERT_EQ(rowIndexOf(b), 0);
    b->getLocations().first()->setStart(150);
    EXPECT_EQ(rowIndexOf(a), 0);
    EXPECT_EQ(rowIndexOf(b), 1);

    // A feature moved into the window from outside it is drawn there.
    Feature* c = add(QStringLiteral("CDS"), 5000, 5100);
    paint();
    // At 5000 the feature lies outside the region the view shows, so the view has not collected
    // it.
    ASSERT_FALSE(view->getCollectedFeatures().contains(c));
    c->getLocations().first()->setStart(600);
    c->getLocations().first()->setEnd(700);
    paint();
    EXPECT_TRUE(view->getCollectedFeatures().contains(c));
    EXPECT_EQ(view->getLocationRowY(c, 0), rowY(rowIndexOf(c)));
}

// Pixel checks away from any text: the arrow line under the rows and the arrow's barbs.
TEST_F(PanViewTest, SelectionArrowPointsAlongItsStrand)
{
    struct Case {
        bool complement;
        QColor color;
    };
    // The arrow line runs a quarter of a line height below the bottom of the rows, in the colour
    // given for its strand.
    for (const Case& c : {Case{false, QColor(QStringLiteral("#009900"))}, Case{true, QColor(QStringLiteral("#007DE3"))}}) {
        SCOPED_TRACE(c.complement ? "complement" : "direct");
        workspace->getSelection()->setRegion(200, 600, c.complement, true);
        const QImage image = paint();
        const int x1 = view->positionToX(200, false);
        const int x2 = view->positionToX(600, false);
        const int y = view->getLineHeight() / 4 + view->getRowsBottom();
        EXPECT_EQ(image.pixelColor((x1 + x2) / 2, y), c.color);
        // The tip is at the end for the direct strand and at the start for the complement. The
        // barbs lie three pixels back from the tip, three above and three below the line. The
        // tail, three pixels in from the other end, must have none.
        const int tip = c.complement ? x1 : x2;
        const int barb = c.complement ? tip + 3 : tip - 3;
        const int tail = c.complement ? x2 - 3 : x1 + 3;
        EXPECT_EQ(image.pixelColor(barb, y - 3), c.color);
        EXPECT_EQ(image.pixelColor(barb, y + 3), c.color);
        EXPECT_NE(image.pixelColor(tail, y - 3), c.color) << "no barb at the tail";
        EXPECT_EQ(image.pixelColor(x1, 2), QColor(Qt::black)) << "the frame line at the start";
    }
}

// Row labels sit inside their row, where the row's features are: they are drawn last, on a patch of
// background, so a row full of features keeps a readable label.
TEST_F(PanViewTest, RowLabelsStayReadableOverTheirFeatures)
{
    // One CDS over the whole sequence fills its row along the whole width of the label.
    add(QStringLiteral("CDS"), 0, view->getSequenceLength());
    const QImage image = paint();
    const QColor fill = workspace->getFeatureProperties()->getColor(QStringLiteral("CDS"));
    const QFontMetrics metrics(view->getSequenceFont());
    const QString label = QStringLiteral("1/%1(CDS)").arg(view->getRowsLayout()->getRowCount());
    // boundingRect is relative to the text baseline. The box therefore covers the label as drawn
    // from x 10 on a baseline three pixels above the bottom of the rows.
    const QRect box = metrics.boundingRect(label).translated(10, view->getRowsBottom() - 3);
    int background = 0;
    int covered = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            background += image.pixelColor(x, y) == view->getBackgroundColor() ? 1 : 0;
            covered += image.pixelColor(x, y) == fill ? 1 : 0;
        }
    }
    // More than a third of the box must be background and none of it the CDS colour, so the label
    // is drawn over the feature on its own patch.
    EXPECT_GT(background, box.width() * box.height() / 3);
    EXPECT_EQ(covered, 0) << "the feature shows through the label";
}

// The detailed view shows fewer bases than the panoramic one, so the panoramic view marks the
// detailed range. After the detailed start moves to 300, a light gray outline is sought in the top
// pixels at that x, one pixel either side.
TEST_F(PanViewTest, DetailedViewIsOutlinedWhenItShowsLess)
{
    PlainDetailedView detailed(workspace.get(), nullptr);
    detailed.resize(1000, detailed.sizeHint().height());
    detailed.show();
    view->setPartnerView(&detailed);
    detailed.setPartnerView(view.get());
    detailed.getDrawArea()->grab();
    paint();
    ASSERT_LT(detailed.getVisibleLength(), view->getVisibleLength());

    detailed.setVisibleStart(300, true);
    const QImage image = paint();
    const int x = view->positionToX(300, true);
    bool outlined = false;
    for (int y = 0; y < std::min(8, view->getRowHeight()) && !outlined; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            outlined = outlined || image.pixelColor(x + dx, y) == QColor(Qt::lightGray);
    EXPECT_TRUE(outlined);
    // The detailed view is a local destroyed at the end of this test, before the fixture's view.
    // Clearing the partner link leaves the view no pointer to it.
    view->setPartnerView(nullptr);
}

} // namespace
