/*
 * Drives a DetView inside a real MainWindow and WorkspaceImpl over a GenBank record. It checks how
 * the view stores its extra-highlight bits, offers the colouring and codon actions by zoom level,
 * maps mouse rows to strands, places features on rows, and paints selections and codon marks. The
 * fixture builds a fresh workspace per test, then hosts the view in a shown widget and paints it
 * once, so that the tests can read pixels from its last frame. Tests change state through actions,
 * the slider, the selection or mouse events, then call paint() before inspecting pixels.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/proteintable.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The button that caused the event is left for press and release and none for a move. The held
// buttons are left except after release, which is the sequence of a drag.
void sendMouse(QWidget* area, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, area->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

class DetViewTest : public ::testing::Test {
protected:
    void SetUp() override { openWorkspace(dataPath(QStringLiteral("NC_005816.gb"))); }

    // The host goes before the workspace, so the view, built from the workspace's selection,
    // properties and document, is destroyed before them. The workspace goes before the old main
    // window is replaced.
    void openWorkspace(const QString& path)
    {
        host.reset();
        workspace.reset();
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(path), mainWindow->getGlobalActions());
        // The saver reports success without doing anything, so workspace saves in a test never
        // fail or prompt.
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        // Clearing the stored bits makes a view without a stored value start from its default,
        // Stop and Start codons.
        workspace->getSettings()->removeEntry(DetView::extraHighlightKey);
    }

    // Teardown follows the same order as openWorkspace: the view's host, then the workspace, then
    // the window.
    void TearDown() override
    {
        host.reset();
        workspace.reset();
        mainWindow.reset();
    }

    // A shown detailed view, with the extra-highlight setting stored first when one is given.
    DetView* openView(std::optional<int> storedHighlight = std::nullopt)
    {
        // The value must be stored before the view is built, since the view reads it when it
        // opens.
        if (storedHighlight)
            workspace->getSettings()->setInt(DetView::extraHighlightKey, *storedHighlight);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        view = new DetView(workspace.get(), workspace->getSelection(), workspace->getFeatureProperties(),
                           workspace->getSourceDocument(), host.get());
        layout->addWidget(view);
        // Showing the host and processing events lets the layout give the view its real size
        // before the first paint.
        host->resize(800, 300);
        host->show();
        QCoreApplication::processEvents();
        // The first paint produces the frame that pixel() reads.
        paint();
        return view;
    }

    void closeView()
    {
        // Deleting the host deletes the view as its child, which is where the view writes its
        // highlight bits back. The raw pointer is cleared because it would dangle.
        host.reset();
        view = nullptr;
    }

    // repaint() draws synchronously, so the frame is ready when it returns.
    void paint() { view->getDrawArea()->repaint(); }

    void zoomTo(int sliderValue)
    {
        view->getSliderBar()->setValue(sliderValue);
        paint();
    }

    // The view's context menu as it is built before showing.
    QMenu* buildMenu()
    {
        // The view fills and updates its actions on aboutToShow, so emitting the signal gives the
        // menu's state without opening a popup.
        emit view->getContextMenu()->aboutToShow();
        return view->getContextMenu();
    }

    // Alpha is masked off so that comparisons use RGB only.
    QRgb pixel(int x, int y) const { return view->getLastFrame()->pixel(x, y) & 0xFFFFFF; }
    // A pixel in the middle of a row, over a position.
    QRgb pixelAt(int position, int rowY) const
    {
        // Sampling one pixel right of the base's left edge and halfway down the row lands inside
        // the base, clear of its borders.
        return pixel(view->positionToX(position, false) + 1, rowY + view->getLineHeight() / 2);
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    std::unique_ptr<QWidget> host;
    DetView* view = nullptr;
};

constexpr QRgb white = 0xFFFFFF;
constexpr QRgb black = 0x000000;
constexpr QRgb strandGrey = 0xC8C8C8;    // (200, 200, 200)
// 0x373737 is 0xFFFFFF - 0xC8C8C8, the inverse of the strand grey.
constexpr QRgb invertedGrey = 0x373737;  // (55, 55, 55)

} // namespace

TEST_F(DetViewTest, ExtraHighlightIsReadWhenTheViewOpensAndWrittenBackWhenItCloses)
{
    openView();
    EXPECT_EQ(view->getExtraHighlight(), DetViewLayout::StopCodons | DetViewLayout::StartCodons);
    ASSERT_TRUE(view->isBaseLevel());
    // The menu is built first so the action reflects the current state before it is triggered.
    buildMenu();
    view->getColouriseAction()->trigger();
    // 7 is the two default codon bits with ColourBases added.
    EXPECT_EQ(view->getExtraHighlight(), 7);
    closeView();
    EXPECT_EQ(workspace->getSettings()->getInt(DetView::extraHighlightKey, -1), 7);

    // A stored value is read back instead of the default.
    openView(DetViewLayout::ColourBases);
    EXPECT_EQ(view->getExtraHighlight(), DetViewLayout::ColourBases);
}

TEST_F(DetViewTest, ColouringIsOfferedAtTheBaseLevelAndCodonMarksOneLevelOut)
{
    openView(DetViewLayout::ColourBases | DetViewLayout::StopCodons);
    const auto states = [this] {
        return std::vector<std::pair<bool, bool>>{
            {view->getColouriseAction()->isEnabled(), view->getColouriseAction()->isChecked()},
            {view->getStartCodonAction()->isEnabled(), view->getStartCodonAction()->isChecked()},
            {view->getStopCodonAction()->isEnabled(), view->getStopCodonAction()->isChecked()},
        };
    };
    const QList<QAction*> entries = buildMenu()->actions();
    const qsizetype first = entries.indexOf(view->getColouriseAction());
    ASSERT_GE(first, 0);
    ASSERT_LT(first + 2, entries.size());
    EXPECT_EQ(entries[first + 1]->objectName(), QStringLiteral("detview.viewStartCodons"));
    EXPECT_EQ(entries[first + 2]->objectName(), QStringLiteral("detview.viewStopCodons"));
    EXPECT_EQ(view->getColouriseAction()->objectName(), QStringLiteral("detview.colourise"));
    using States = std::vector<std::pair<bool, bool>>;
    // At the base level, only colouring can be toggled. Stop stays checked from the stored bits
    // even while it is disabled.
    EXPECT_EQ(states(), (States{{true, true}, {false, false}, {false, true}}));

    // One slider step below the maximum is the first level out from the base level, where the
    // enabled states are reversed.
    zoomTo(view->getSliderBar()->maxValue() - 1);
    buildMenu();
    EXPECT_EQ(states(), (States{{false, true}, {true, false}, {true, true}}));

    // Each action flips its own bit and draws the view again.
    view->getStartCodonAction()->trigger();
    EXPECT_EQ(view->getExtraHighlight(), DetViewLayout::ColourBases | DetViewLayout::StopCodons |
                                             DetViewLayout::StartCodons);
    // Toggling a bit asks for a full redraw. The paint that follows draws it before the next
    // toggle.
    EXPECT_EQ(view->getRepaintState(), GSequenceView::RedrawContent);
    paint();
    view->getStopCodonAction()->trigger();
    EXPECT_EQ(view->getExtraHighlight(), DetViewLayout::ColourBases | DetViewLayout::StartCodons);
    buildMenu();
    EXPECT_EQ(states(), (States{{false, true}, {true, true}, {true, false}}));
}

TEST_F(DetViewTest, DraggingOnTheComplementRowOrBelowSelectsTheComplementStrand)
{
    openView();
    const DetViewLayout layout = view->getLayout();
    struct Case {
        int y;
        bool complement;
    };
    // Every row down to one pixel above the complement row counts as the direct strand. From the
    // complement row downward, including its frame rows, counts as complement.
    const Case cases[] = {
        {0, false},
        {layout.getDirectRowY(), false},
        {layout.getRulerY(), false},
        {layout.getComplementRowY() - 1, false},
        {layout.getComplementRowY(), true},
        {layout.getComplementFrameRowY(0) + 2, true},
    };
    for (const Case& c : cases)
        for (bool forward : {true, false})
            EXPECT_EQ(view->isComplementAt(c.y, forward), c.complement) << "y " << c.y << " forward " << forward;

    // A drag to the right on the complement strand.
    QWidget* area = view->getDrawArea();
    // Two pixels into the complement row keeps the drag inside it.
    const int y = layout.getComplementRowY() + 2;
    sendMouse(area, QEvent::MouseButtonPress, QPoint(100, y));
    sendMouse(area, QEvent::MouseMove, QPoint(300, y));
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(300, y));
    SelectionImpl* selection = view->getSelection();
    // The selection spans the positions under the press and release points, on the complement
    // strand.
    EXPECT_EQ(std::make_tuple(selection->getStart(), selection->getEnd(), selection->isComplement()),
              std::make_tuple(view->positionAtX(100), view->positionAtX(300), true));
}

TEST_F(DetViewTest, FeaturesShownOnTranslationLieOnTheRowOfTheirFrame)
{
    openView();
    // CDS is shown on translation in a fresh store; start from the strand rows.
    view->getFeatureProperties()->setOnTranslation(QStringLiteral("CDS"), false);
    Document* document = workspace->createDocument(QStringLiteral("test"));
    Feature* direct = workspace->createFeature(QStringLiteral("CDS"), 10, 40, false);
    // The complement feature ends at 41 rather than 40. Its frame is counted from its end, so it
    // lands on a different row from the direct one.
    Feature* complement = workspace->createFeature(QStringLiteral("CDS"), 10, 41, true);
    document->addFeature(direct, nullptr, false);
    document->addFeature(complement, nullptr, false);
    paint();
    const DetViewLayout layout = view->getLayout();
    const int L = view->getSequenceLength();
    EXPECT_EQ(view->getLocationRowY(direct, 0), layout.getDirectRowY());
    EXPECT_EQ(view->getLocationRowY(complement, 0), layout.getComplementRowY());

    view->getFeatureProperties()->setOnTranslation(QStringLiteral("CDS"), true);
    EXPECT_EQ(view->getRepaintState(), GSequenceView::RedrawContent)
        << "a change of placement draws the view again";
    // A direct feature takes the frame of its start, 10 % 3 = 1. A complement feature takes (L -
    // end) % 3.
    EXPECT_EQ(view->getLocationRowY(direct, 0), layout.getDirectFrameRowY(10 % 3));
    EXPECT_EQ(view->getLocationRowY(complement, 0), layout.getComplementFrameRowY((L - 41) % 3));
}

TEST_F(DetViewTest, TheSelectionIsInvertedOnItsStrandRowAndItsTranslationRow)
{
    // One level out there are no letters, and without codon marks the rows are plain.
    openView(0);
    zoomTo(view->getSliderBar()->maxValue() - 1);
    const DetViewLayout layout = view->getLayout();
    const int s = view->getVisibleStart();
    // a + 100 lies inside the selection [a, b) and b + 100 lies past it.
    const int a = s + 300, b = s + 600;
    EXPECT_EQ(pixelAt(a + 100, layout.getDirectRowY()), strandGrey);
    EXPECT_EQ(pixelAt(a + 100, layout.getComplementRowY()), strandGrey);

    view->getSelection()->setRegion(a, b, false, true);
    paint();
    EXPECT_EQ(pixelAt(a + 100, layout.getDirectRowY()), invertedGrey);
    // The selection also marks its own translation row, the frame a % 3, in black, while past b
    // that row stays white.
    EXPECT_EQ(pixelAt(a + 100, layout.getDirectFrameRowY(a % 3)), black);
    EXPECT_EQ(pixelAt(a + 100, layout.getComplementRowY()), strandGrey);
    EXPECT_EQ(pixelAt(b + 100, layout.getDirectRowY()), strandGrey);
    EXPECT_EQ(pixelAt(b + 100, layout.getDirectFrameRowY(a % 3)), white);
    // Inversion goes only into the last frame. The cached image keeps the plain grey, so it can be
    // reused for the next paint.
    EXPECT_EQ(view->getCachedImage()->pixel(view->positionToX(a + 100, false), layout.getDirectRowY() + 2) & 0xFFFFFF,
              strandGrey)
        << "the cached image stays as drawn";

    const int L = view->getSequenceLength();
    view->getSelection()->setRegion(a, b, true, true);
    paint();
    EXPECT_EQ(pixelAt(a + 100, layout.getDirectRowY()), strandGrey);
    EXPECT_EQ(pixelAt(a + 100, layout.getComplementRowY()), invertedGrey);
    // A complement selection marks the complement frame row of its end, (L - b) % 3.
    EXPECT_EQ(pixelAt(a + 100, layout.getComplementFrameRowY((L - b) % 3)), black);
}

TEST_F(DetViewTest, CodonMarksAppearOnTheirFrameRowOnlyWhileBasesAreATenthOfAPixelWide)
{
    openView(DetViewLayout::StopCodons);
    zoomTo(view->getSliderBar()->maxValue() - 1);
    ASSERT_GE(view->getPixelsPerBase(), 0.1f);
    const DetViewLayout layout = view->getLayout();
    const int s = view->getVisibleStart();
    const char* seq = workspace->getSequence()->getData();
    const ProteinTable* table = workspace->getProteinTable();
    int stop = -1;
    // This scans from s + 10 for the first stop codon lying wholly in the visible window. It reads
    // the direct strand through the workspace's own table, so it agrees with what the view draws.
    for (int p = s + 10; p + 3 <= s + view->getVisibleLength() && stop < 0; ++p)
        if (table->isStopCodon(seq[p], seq[p + 1], seq[p + 2], false))
            stop = p;
    ASSERT_GE(stop, 0);
    const int row = layout.getDirectFrameRowY(stop % 3);
    // The mark sits on the frame row of the codon's start, stop % 3, at the codon's left edge.
    EXPECT_EQ(pixel(view->positionToX(stop, false), row + 2), black);

    // The whole plasmid on 800 pixels: less than a tenth of a pixel per base.
    zoomTo(1);
    ASSERT_LT(view->getPixelsPerBase(), 0.1f);
    const QImage* frame = view->getLastFrame();
    for (int frameIndex = 0; frameIndex < 3; ++frameIndex)
        for (int x = 1; x < frame->width() - 1; ++x) {
            const int y = layout.getDirectFrameRowY(frameIndex) + 2;
            ASSERT_EQ(pixel(x, y), white) << "frame " << frameIndex << " x " << x;
        }
}

TEST_F(DetViewTest, ASequenceShorterThanACodonShowsItsBasesAndNoTranslation)
{
    QTemporaryDir dir;
    // Two bases are shorter than one codon, so no frame row has anything to translate.
    openWorkspace(writeTextFile(dir, QStringLiteral("tiny.fa"), ">tiny\nAT\n"));
    ASSERT_EQ(workspace->getSequence()->getLength(), 2);
    openView(DetViewLayout::ColourBases);
    ASSERT_TRUE(view->isBaseLevel());
    const DetViewLayout layout = view->getLayout();
    // The strand background still reaches the right edge of the draw area, even though the
    // sequence is only two bases long.
    EXPECT_EQ(pixel(view->getDrawArea()->width() - 2, layout.getDirectRowY() + 2), strandGrey);
    const QImage* frame = view->getLastFrame();
    // Every pixel of all six frame rows, over the full line height, must be white.
    for (int f = 0; f < 3; ++f)
        for (int row : {layout.getDirectFrameRowY(f), layout.getComplementFrameRowY(f)})
            for (int y = row; y < row + view->getLineHeight(); ++y)
                for (int x = 1; x < frame->width() - 1; ++x)
                    ASSERT_EQ(pixel(x, y), white) << "row " << row << " x " << x << " y " << y;
}
