/*
 * Draws the detailed sequence view: the direct and complementary strands as letters with their
 * three-frame translations when zoomed to base level, and start and stop codon marks on the
 * translation rows otherwise. One bit set, `extraHighlight`, controls base colouring and codon
 * marks. It is read from the settings at construction and written back in the destructor. Three
 * checkable actions flip its bits and ask for a content repaint. drawContent paints in a fixed
 * order: background, strand bands, features, letters or marks, joins, then the ruler, so later
 * layers cover earlier ones.
 */
#include "detview.h"

#include "detviewtranslation.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/sliderbar.h>

#include <openapi/dnatable.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/proteintable.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QGlyphRun>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using Row = DetViewLayout::Row;

// The three toggle actions that get a drawn icon.
enum class ActionIcon { Colourise, StartCodons, StopCodons };

// Paints a 16 by 16 transparent pixmap. The colourise icon shows four 3-pixel bars at x = 1, 5, 9
// and 13 in the colours of A, C, G and T. The codon icons show one band in the mark colour.
QIcon actionIcon(ActionIcon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (which) {
    case ActionIcon::Colourise: {
        const char bases[] = "ACGT";
        for (int i = 0; i < 4; ++i)
            p.fillRect(1 + 4 * i, 2, 3, 12, DetViewLayout::getBaseColor(bases[i]));
        break;
    }
    case ActionIcon::StartCodons:
        p.fillRect(1, 5, 14, 6, DetViewLayout::getStartCodonColor());
        break;
    case ActionIcon::StopCodons:
        p.fillRect(1, 5, 14, 6, DetViewLayout::getStopCodonColor());
        break;
    }
    return QIcon(pixmap);
}

// The letters of a run that share a colour, drawn as one glyph run.
struct LetterGroup {
    // Groups are matched on this packed value, so two QColors with the same RGB share one glyph
    // run.
    QRgb colour;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// A codon mark covers its three bases and one pixel more, so that a mark never vanishes between two
// columns.
QRect markRect(const DetViewLayout& layout, const SequenceViewScale& scale, Row row, int p)
{
    // The rectangle spans bases p to p+3, one codon on the given row.
    QRect rect = layout.getRowRect(scale, row, p, p + 3);
    rect.setWidth(rect.width() + 1);
    return rect;
}

} // namespace

// Settings key under which the highlight bit set is stored between sessions.
const QString DetView::extraHighlightKey = QStringLiteral("/seqview/det/extra_highlight");

DetView::DetView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
                 DNADocument* sequenceDocument, QWidget* parent)
    : GSequenceView(workspace, selection, featureProperties, sequenceDocument, parent, DetailedKind)
    , letterFont(QRawFont::fromFont(getSequenceFont()))
{
    // Read only when the workspace offers settings; the destructor writes it back under the same
    // key.
    if (Settings* store = settings())
        extraHighlight = store->getInt(extraHighlightKey, DetViewLayout::defaultExtraHighlight);

    // Row positions are cached once here. getLocationRowY and isComplementAt use these cached
    // values instead of a fresh layout.
    const DetViewLayout layout = getLayout();
    directRowY = layout.getDirectRowY();
    complementRowY = layout.getComplementRowY();
    rulerY = layout.getRulerY();
    setDrawHeight(layout.getDrawHeight());
    getMainLayout()->addWidget(getDrawArea(), 0, 0);
    // The up and down buttons scroll feature rows, and this view has a fixed set of rows.
    getSliderBar()->tbUp->hide();
    getSliderBar()->tbDown->hide();

    // Each action is checkable, and its slot flips one bit of extraHighlight.
    colouriseAction = createToggleAction("colourise", tr("colourise_bases_action"), tr("colourise_bases_status_tip"),
                                         &DetView::sl_colouriseBases);
    startCodonAction = createToggleAction("viewStartCodons", tr("highlight_start_codons_action"),
                                          tr("highlight_start_codons_status_tip"), &DetView::sl_showStartCodons);
    stopCodonAction = createToggleAction("viewStopCodons", tr("highlight_stop_codons_action"),
                                         tr("highlight_stop_codons_status_tip"), &DetView::sl_showStopCodons);
    colouriseAction->setIcon(actionIcon(ActionIcon::Colourise));
    startCodonAction->setIcon(actionIcon(ActionIcon::StartCodons));
    stopCodonAction->setIcon(actionIcon(ActionIcon::StopCodons));

    // A change of feature placement repaints, because it can move features between strand and
    // translation rows.
    if (FeatureProperties* properties = getFeatureProperties())
        connect(properties, &FeatureProperties::si_onPlacementChanged, this, &DetView::sl_onPlacementChanged);
}

DetView::~DetView()
{
    if (Settings* store = settings())
        store->setInt(extraHighlightKey, extraHighlight);
}

QAction* DetView::createToggleAction(const char* name, const QString& text, const QString& statusTip,
                                     void (DetView::*slot)())
{
    // The view parents the action. Its object name is "detview." followed by the given name.
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("detview.") + QLatin1String(name));
    action->setStatusTip(statusTip);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

Settings* DetView::settings() const
{
    // With no workspace there are no settings, and callers skip reading and saving.
    return getWorkspace() != nullptr ? getWorkspace()->getSettings() : nullptr;
}

DetViewLayout DetView::getLayout() const
{
    // Built fresh on each call from the current line height and sequence length.
    return DetViewLayout(getLineHeight(), getSequenceLength());
}

std::string_view DetView::sequence() const
{
    // A non-owning view of the workspace's sequence data. It is empty when there is no sequence or
    // no data, and a negative length is clamped to 0.
    const Sequence* seq = getWorkspace() != nullptr ? getWorkspace()->getSequence() : nullptr;
    if (seq == nullptr || seq->getData() == nullptr)
        return {};
    return std::string_view(seq->getData(), std::size_t(std::max(seq->getLength(), 0)));
}

void DetView::drawContent()
{
    // Without a cached image there is nothing to paint into.
    QImage* image = getCachedImage();
    if (image == nullptr)
        return;
    QPainter painter(image);
    painter.fillRect(image->rect(), getBackgroundColor());

    const DetViewLayout layout = getLayout();
    const int s = getVisibleStart();
    const int v = getVisibleLength();
    // Each strand band covers one base past the visible end and one extra pixel, so its right edge
    // is not left unpainted.
    for (Row row : {Row::DirectStrand, Row::ComplementStrand}) {
        QRect rect = layout.getRowRect(getScale(), row, s, s + v + 1);
        rect.setWidth(rect.width() + 1);
        painter.fillRect(rect, DetViewLayout::getStrandBackgroundColor());
    }

    painter.setFont(getSequenceFont());
    drawFeatures(&painter);
    const std::string_view seq = sequence();
    // Letters are drawn only at base level; zoomed out, codon marks take their place.
    if (isBaseLevel()) {
        drawStrands(painter, seq, layout);
        drawTranslations(painter, seq, layout);
    } else {
        drawCodonMarks(painter, seq, layout);
    }
    // Joins and the ruler come last so they lie over letters and marks.
    drawAllJoins(&painter);
    painter.setPen(QPen(Qt::black, 1));
    drawRuler(&painter, rulerY);
}

void DetView::drawStrands(QPainter& painter, std::string_view seq, const DetViewLayout& layout)
{
    // Clamps the window to the sequence. With length 100, start 95 and visible length 10, 5 bases
    // are drawn. With start 120, s becomes 100, v becomes 0, and nothing is drawn.
    const int s = std::clamp(getVisibleStart(), 0, int(seq.size()));
    const int v = std::clamp(getVisibleLength(), 0, int(seq.size()) - s);
    if (v == 0)
        return;
    const QByteArray direct(seq.data() + s, v);
    // Filled with spaces first; DNATable::complement then writes all v bytes.
    QByteArray complement(v, ' ');
    DNATable::complement(direct.constData(), complement.data(), unsigned(v));
    drawLetterRun(painter, direct, layout.getDirectRowY(), true);
    drawLetterRun(painter, complement, layout.getComplementRowY(), true);
}

void DetView::drawTranslations(QPainter& painter, std::string_view seq, const DetViewLayout& layout)
{
    const ProteinTable* table = getWorkspace() != nullptr ? getWorkspace()->getProteinTable() : nullptr;
    if (table == nullptr)
        return;
    const int s = getVisibleStart();
    const int v = getVisibleLength();
    // Each Frames value holds three letter runs, indexed by reading frame 0 to 2 and drawn on that
    // frame's row.
    const DetViewTranslation::Frames direct = DetViewTranslation::directFrames(seq, s, v, *table);
    const DetViewTranslation::Frames complement = DetViewTranslation::complementFrames(seq, s, v, *table);
    for (int frame = 0; frame < 3; ++frame) {
        drawLetterRun(painter, direct[frame], layout.getDirectFrameRowY(frame), false);
        drawLetterRun(painter, complement[frame], layout.getComplementFrameRowY(frame), false);
    }
}

void DetView::drawCodonMarks(QPainter& painter, std::string_view seq, const DetViewLayout& layout)
{
    const ProteinTable* table = getWorkspace() != nullptr ? getWorkspace()->getProteinTable() : nullptr;
    // Marks are drawn only when a protein table exists and codonMarksShown accepts the current
    // level and pixels per base.
    if (table == nullptr || !DetViewTranslation::codonMarksShown(isBaseLevel(), getPixelsPerBase()))
        return;
    const DetViewTranslation::CodonMarks marks =
        DetViewTranslation::findCodonMarks(seq, getVisibleStart(), getVisibleLength(), *table, extraHighlight);
    const SequenceViewScale& scale = getScale();
    const auto fill = [&](const std::vector<int>& positions, Row row, const QColor& color) {
        for (int p : positions)
            painter.fillRect(markRect(layout, scale, row, p), color);
    };
    // Stops are filled before starts, so where a start and a stop mark overlap on one row, the
    // start colour lies on top.
    fill(marks.directStops, Row::DirectTranslation, DetViewLayout::getStopCodonColor());
    fill(marks.complementStops, Row::ComplementTranslation, DetViewLayout::getStopCodonColor());
    fill(marks.directStarts, Row::DirectTranslation, DetViewLayout::getStartCodonColor());
    fill(marks.complementStarts, Row::ComplementTranslation, DetViewLayout::getStartCodonColor());
}

void DetView::drawLetterRun(QPainter& painter, const QByteArray& letters, int y, bool bases)
{
    // Only strand letters are coloured, and only while the ColourBases bit is set; translations
    // keep the plain letter colour.
    const bool colourise = bases && (extraHighlight & DetViewLayout::ColourBases) != 0;
    const double k = getPixelsPerBase();
    const int baseline = y + getSequenceFontMetrics().ascent();
    // Letter i starts at pixel floor(i * k). For example, with k = 1.5 letter 3 starts at x = 4.
    const auto cellX = [k](qsizetype i) { return int(double(i) * k); };

    if (!letterFont.isValid()) {
        // Without the font's glyphs, one letter at a time through one reused text.
        QString letter(1, QLatin1Char(' '));
        for (qsizetype i = 0; i < letters.size(); ++i) {
            // Spaces are gaps and are left undrawn.
            if (letters[i] == ' ')
                continue;
            painter.setPen(colourise ? DetViewLayout::getBaseColor(letters[i]) : DetViewLayout::getLetterColor());
            letter[0] = QLatin1Char(letters[i]);
            painter.drawText(QPoint(cellX(i), baseline), letter);
        }
        return;
    }

    // The loop below stops at the shorter of the letters and the glyph indexes, in case the two
    // counts differ.
    const QList<quint32> glyphs = letterFont.glyphIndexesForString(QString::fromLatin1(letters));
    // A run has at most six colours, so a short list beats a map.
    std::vector<LetterGroup> groups;
    for (qsizetype i = 0; i < letters.size() && i < glyphs.size(); ++i) {
        if (letters[i] == ' ')
            continue;
        const QRgb colour =
            (colourise ? DetViewLayout::getBaseColor(letters[i]) : DetViewLayout::getLetterColor()).rgb();
        // Looks for an existing group with this colour; a new colour appends a group.
        auto group = std::find_if(groups.begin(), groups.end(), [colour](const LetterGroup& g) {
            return g.colour == colour;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), LetterGroup{colour, {}, {}});
        group->glyphs.append(glyphs[i]);
        group->positions.append(QPointF(cellX(i), baseline));
    }
    // One glyph run per colour. Positions are already absolute, so each run is drawn from the
    // origin.
    for (const LetterGroup& group : groups) {
        QGlyphRun run;
        run.setRawFont(letterFont);
        run.setGlyphIndexes(group.glyphs);
        run.setPositions(group.positions);
        painter.setPen(QColor(group.colour));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

void DetView::addViewMenuItems(QMenu* menu)
{
    // The checked state is refreshed from the bits each time the menu is built. The codon toggles
    // are enabled only away from base level and colouring only at it, matching the branch in
    // drawContent.
    menu->addAction(colouriseAction);
    menu->addAction(startCodonAction);
    menu->addAction(stopCodonAction);
    const bool baseLevel = isBaseLevel();
    startCodonAction->setChecked((extraHighlight & DetViewLayout::StartCodons) != 0);
    startCodonAction->setEnabled(!baseLevel);
    stopCodonAction->setChecked((extraHighlight & DetViewLayout::StopCodons) != 0);
    stopCodonAction->setEnabled(!baseLevel);
    colouriseAction->setChecked((extraHighlight & DetViewLayout::ColourBases) != 0);
    colouriseAction->setEnabled(baseLevel);
}

void DetView::drawSelection(QPainter* painter)
{
    const SelectionImpl* selection = getSelection();
    if (selection != nullptr && selection->hasRegion()) {
        // The selection may run either way, so its ends are put in order before testing
        // visibility.
        const int a = std::min(selection->getStart(), selection->getEnd());
        const int b = std::max(selection->getStart(), selection->getEnd());
        if (isRangeVisible(a, b)) {
            const bool complement = selection->isComplement();
            const DetViewLayout layout = getLayout();
            painter->save();
            // White in exclusive-or inverts every pixel, letters and marks included.
            painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // Inverts the strand row and the translation row of the selection's strand.
            painter->fillRect(layout.getRowRect(getScale(), complement ? Row::ComplementStrand : Row::DirectStrand, a, b),
                              getSelectionColor());
            painter->fillRect(layout.getRowRect(getScale(),
                                                complement ? Row::ComplementTranslation : Row::DirectTranslation, a, b),
                              getSelectionColor());
            painter->restore();
        }
    }
    // The selected feature is drawn after the painter state is restored, outside exclusive-or
    // mode.
    drawSelectedFeature(painter);
}

int DetView::getLocationRowY(Feature* feature, int locationIndex)
{
    const FeatureLocationVector& locations = feature->getLocations();
    // An index outside the feature's locations falls back to the row of the feature's strand.
    if (locationIndex < 0 || locationIndex >= locations.size())
        return feature->isComplement() ? complementRowY : directRowY;
    const FeatureLocation* location = locations[locationIndex];
    const FeatureProperties* properties = getFeatureProperties();
    // Features whose key is placed on the translation are drawn on a translation row instead of
    // the strand row.
    const bool onTranslation = properties != nullptr && properties->isOnTranslation(feature->getKey());
    return getLayout().getLocationRowY(location->getStart(), location->getEnd(), feature->isComplement(),
                                       onTranslation);
}

bool DetView::isComplementAt(int y, bool)
{
    // Any y at or below the cached complement row counts as the complementary strand; the second
    // argument is ignored.
    return y >= complementRowY;
}

void DetView::flipExtraHighlight(int bit)
{
    // Exclusive-or flips one bit, so calling twice restores the previous state.
    extraHighlight ^= bit;
    requestRepaint(RedrawContent);
}

void DetView::sl_colouriseBases()
{
    flipExtraHighlight(DetViewLayout::ColourBases);
}

void DetView::sl_showStopCodons()
{
    flipExtraHighlight(DetViewLayout::StopCodons);
}

void DetView::sl_showStartCodons()
{
    flipExtraHighlight(DetViewLayout::StartCodons);
}

void DetView::sl_onPlacementChanged(const QString&, bool)
{
    // Both arguments are ignored; any placement change repaints the whole content.
    requestRepaint(RedrawContent);
}
