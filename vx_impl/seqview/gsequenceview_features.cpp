// Which features a sequence view draws, how it draws them, and which feature lies under a point.

#include "gsequenceview.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/qualifierstip.h>
#include <vx_impl/model/selectionimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/workspace.h>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Start and end of a feature's first location; a feature without locations sorts as an empty one at 0.
std::pair<int, int> firstLocation(const Feature* feature)
{
    // Only the first location counts, so features are ordered by where they begin on the sequence.
    // The warning is logged at every call, including once per comparison in compareFeatures.
    const FeatureLocationVector& locations = feature->getLocations();
    if (locations.isEmpty()) {
        qWarning("GSequenceView: feature '%s' has no locations", qPrintable(feature->getKey()));
        return {0, 0};
    }
    return {locations.first()->getStart(), locations.first()->getEnd()};
}

} // namespace

// Rebuilds the index from the features of every document in the workspace, but only while
// featureIndexValid is false. Clearing that flag is what forces the next rebuild. build() runs
// after all features are added, and a null workspace leaves an empty index that still counts as
// valid.
void GSequenceView::ensureIndex()
{
    if (featureIndexValid)
        return;
    featureIndex.clear();
    if (workspace != nullptr)
        for (const Document* document : workspace->getDocuments())
            for (Feature* feature : document->getFeatures())
                featureIndex.addFeature(feature);
    featureIndex.build();
    featureIndexValid = true;
}

// The query range is inclusive: start 100 with length 50 asks for bases 100 to 149. An empty
// window leaves the list empty without touching the index. Features whose keys are hidden are
// dropped, and without FeatureProperties every feature is kept.
void GSequenceView::collectVisibleFeatures()
{
    collectedFeatures.clear();
    const int s = getVisibleStart();
    const int v = getVisibleLength();
    if (v <= 0)
        return;
    ensureIndex();
    const FeatureProperties* properties = getFeatureProperties();
    for (Feature* feature : featureIndex.query(s, s + v - 1))
        if (properties == nullptr || properties->isVisible(feature->getKey()))
            collectedFeatures.append(feature);
}

// Orders features by first-location start ascending, then by end descending, so the longer of two
// features starting together comes first: [10,50] before [10,20]. The pointer comparison last
// makes the order total, so equal locations still sort the same way every time within a run.
bool GSequenceView::compareFeatures(const Feature* a, const Feature* b)
{
    const auto [aStart, aEnd] = firstLocation(a);
    const auto [bStart, bEnd] = firstLocation(b);
    if (aStart != bStart)
        return aStart < bStart;
    if (aEnd != bEnd)
        return aEnd > bEnd;
    return std::less<const Feature*>()(a, b);
}

void GSequenceView::drawFeatures(QPainter* painter)
{
    if (collectedFeatures.isEmpty())
        return;
    // The same order as compareFeatures, with each feature's first location read once instead of at
    // every comparison: a whole genome at the widest zoom sorts tens of thousands of features.
    struct SortKey {
        int start;
        int end;
        Feature* feature;
    };
    std::vector<SortKey> keys;
    keys.reserve(size_t(collectedFeatures.size()));
    for (Feature* feature : std::as_const(collectedFeatures)) {
        const auto [start, end] = firstLocation(feature);
        keys.push_back({start, end, feature});
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end > b.end;
        return std::less<const Feature*>()(a.feature, b.feature);
    });
    // The sorted order is written back into collectedFeatures, so later passes over the list, such
    // as drawAllJoins and findFeatureAt, see the features in drawing order.
    for (size_t i = 0; i < keys.size(); ++i)
        collectedFeatures[qsizetype(i)] = keys[i].feature;
    FeatureProperties* properties = getFeatureProperties();
    for (Feature* feature : std::as_const(collectedFeatures))
        if (properties == nullptr || properties->isVisible(feature->getKey()))
            drawFeature(painter, feature, Qt::black, false);
}

// locationIndex must be a valid index into the feature's locations. If both ends land on pixel 37,
// the width becomes 1. If both land on 0 or on the image width, the width stays 0, and drawFeature
// skips that location.
QRect GSequenceView::getLocationRect(Feature* feature, int locationIndex)
{
    const FeatureLocation* location = feature->getLocations().at(locationIndex);
    const int x1 = positionToX(location->getStart(), true);
    int x2 = positionToX(location->getEnd(), true);
    // A location narrower than a pixel still gets one, unless it lies outside the window.
    if (x1 == x2 && x1 != 0 && x1 != scale.getImageWidth())
        ++x2;
    // The row comes from getLocationRowY per location, so the locations of one feature may lie on
    // different rows.
    const int y = getLocationRowY(feature, locationIndex);
    return QRect(x1, y, x2 - x1, lineHeight);
}

// Draws each location as a box. A width of 0 is skipped and a width of 1 is widened to 2. A
// highlighted feature is 2 pixels wider and unfilled, so its thick outline sits over the normal
// drawing. Only boxes wider than 2 pixels get an outline. The panoramic view adds a strand arrow
// and, when not highlighted, a label.
void GSequenceView::drawFeature(QPainter* painter, Feature* feature, const QColor& penColor, bool highlighted)
{
    FeatureProperties* properties = getFeatureProperties();
    const QColor fill = properties != nullptr ? properties->getColor(feature->getKey()) : QColor(Qt::gray);
    painter->setPen(QPen(penColor, highlighted ? 3 : 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int count = int(feature->getLocations().size());
    for (int i = 0; i < count; ++i) {
        QRect r = getLocationRect(feature, i);
        if (r.width() == 0)
            continue;
        if (r.width() == 1)
            r.setWidth(2);
        if (highlighted)
            r.setWidth(r.width() + 2);
        else
            painter->fillRect(r, fill);
        if (r.width() > 2)
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        if (kind != PanoramicKind)
            continue;
        if (r.width() > 2) {
            // The arrow points along the strand: with r.right() at 100 on the direct strand, two
            // lines run from just above and just below x 100 to x 104 near mid-height. On the
            // complement strand they run left from r.left().
            const int tip = feature->isComplement() ? r.left() : r.right();
            const int e = feature->isComplement() ? tip - 4 : tip + 4;
            const int m = r.height() / 2;
            painter->drawLine(tip, r.top() - 1, e, r.top() + m);
            painter->drawLine(tip, r.bottom() + 1, e, r.top() + m - 2);
        }
        if (!highlighted)
            drawLabel(painter, r, feature->getKey());
    }
    // Restores width 1 while keeping the pen's colour for the next caller.
    QPen pen = painter->pen();
    pen.setWidth(1);
    painter->setPen(pen);
}

// The full text was just found too wide, so the search covers prefix lengths 0 to size minus 1.
// For "gene", it tries 2, then 3 or 1, ending at the longest prefix that fits, which may be empty.
QString GSequenceView::fitLabel(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The widths of the prefixes grow with their length: the longest that fits is found by halving.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low);
}

// Boxes narrower than one small character get no label. The sequence font is used when the whole
// text fits; otherwise the smaller label font is used and the text is cut to fit. The label is
// centred, with its baseline 3 pixels above the box's bottom edge, and the sequence font is
// restored at the end.
void GSequenceView::drawLabel(QPainter* painter, const QRect& rect, const QString& text)
{
    if (rect.width() < smallCharWidth)
        return;
    const bool fitsLarge = sequenceFontMetrics.horizontalAdvance(text) <= rect.width();
    const QFontMetrics& metrics = fitsLarge ? sequenceFontMetrics : labelFontMetrics;
    painter->setFont(fitsLarge ? sequenceFont : labelFont);
    const QString shown = fitLabel(metrics, text, rect.width());
    const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(shown)) / 2;
    painter->drawText(x, rect.top() + (rect.bottom() - rect.top() - 2), shown);
    painter->setFont(sequenceFont);
}

// Draws the selected feature outlined in its key's colour darkened by a factor of 250, over the
// normal drawing. Joins are drawn only when the feature has more than one location, and nothing is
// drawn without FeatureProperties.
void GSequenceView::drawSelectedFeature(QPainter* painter)
{
    const SelectionImpl* selection = getSelection();
    FeatureProperties* properties = getFeatureProperties();
    Feature* feature = selection != nullptr ? selection->getFeature() : nullptr;
    if (feature == nullptr || properties == nullptr)
        return;
    const QColor color = properties->getColor(feature->getKey()).darker(250);
    drawFeature(painter, feature, color, true);
    if (feature->getLocations().size() > 1)
        drawJoins(painter, feature);
}

// Each feature's joins use its key's colour, or gray without FeatureProperties. Single-location
// features and hidden keys are skipped.
void GSequenceView::drawAllJoins(QPainter* painter)
{
    FeatureProperties* properties = getFeatureProperties();
    for (Feature* feature : std::as_const(collectedFeatures)) {
        if (feature->getLocations().size() < 2)
            continue;
        if (properties != nullptr && !properties->isVisible(feature->getKey()))
            continue;
        const QColor color = properties != nullptr ? properties->getColor(feature->getKey()) : QColor(Qt::gray);
        painter->setPen(QPen(color, 1, Qt::SolidLine));
        drawJoins(painter, feature);
    }
}

// Links each pair of consecutive locations with a caret from the middle of the earlier location's
// row, up to the higher of the two rows at the midpoint, then down to the later location.
void GSequenceView::drawJoins(QPainter* painter, Feature* feature)
{
    const int s = getVisibleStart();
    const int v = getVisibleLength();
    const double k = getPixelsPerBase();
    const FeatureLocationVector& locations = feature->getLocations();
    for (int i = 1; i < locations.size(); ++i) {
        const FeatureLocation* previous = locations.at(i - 1);
        const FeatureLocation* current = locations.at(i);
        // A join is drawn only when the later location starts at or after the window start and the
        // earlier one ends at or before the window end.
        if (current->getStart() < s || previous->getEnd() > s + v - 1)
            continue;
        const int x1 = int(SequenceViewScale::nearest((previous->getEnd() - s) * k));
        const int x2 = int(SequenceViewScale::nearest((current->getStart() - s) * k));
        const int xm = (x1 + x2) / 2;
        const int y1 = getLocationRowY(feature, i - 1);
        const int y2 = getLocationRowY(feature, i);
        // A join between locations on the same row that are at most one pixel apart would be
        // invisible, so it is skipped.
        if (y1 == y2 && std::abs(x2 - x1) <= 1)
            continue;
        const int top = std::min(y1, y2);
        painter->drawLine(x1, y1 + lineHeight / 2, xm, top);
        painter->drawLine(xm, top, x2, y2 + lineHeight / 2);
    }
}

// Hidden keys never hit. A feature with no location inside the window is rejected early, before
// any per-location pixel math. Pixel spans and row spans are inclusive at both ends, and the first
// matching location is reported.
bool GSequenceView::hitTestFeature(Feature* feature, const QPoint& point, int* locationIndex)
{
    const FeatureProperties* properties = getFeatureProperties();
    if (properties != nullptr && !properties->isVisible(feature->getKey()))
        return false;
    const FeatureLocationVector& locations = feature->getLocations();
    const bool overlaps = std::any_of(locations.begin(), locations.end(), [this](const FeatureLocation* location) {
        return isRangeVisible(location->getStart(), location->getEnd());
    });
    if (!overlaps)
        return false;
    const int s = getVisibleStart();
    const double k = getPixelsPerBase();
    for (int i = 0; i < locations.size(); ++i) {
        const qint64 x1 = SequenceViewScale::nearest((locations.at(i)->getStart() - s) * k);
        const qint64 x2 = SequenceViewScale::nearest((locations.at(i)->getEnd() - s) * k);
        if (point.x() < x1 || point.x() > x2)
            continue;
        const int y = getLocationRowY(feature, i);
        if (y <= point.y() && point.y() <= y + lineHeight) {
            if (locationIndex != nullptr)
                *locationIndex = i;
            return true;
        }
    }
    return false;
}

// Returns null when the scale is not positive. Only features in collectedFeatures are tested.
Feature* GSequenceView::findFeatureAt(const QPoint& point, int* locationIndex, bool visibleKeysOnly)
{
    const int s = getVisibleStart();
    const int v = getVisibleLength();
    const double k = getPixelsPerBase();
    if (k <= 0)
        return nullptr;
    // Hit tests stay inside the window even for points beyond its edges.
    const int c = int(std::clamp<qint64>(s + SequenceViewScale::nearest(point.x() / k), s, qint64(s) + v));
    const FeatureProperties* properties = getFeatureProperties();
    Feature* best = nullptr;
    int bestIndex = 0;
    qint64 bestDistance = 0;
    qint64 bestLength = 0;
    for (Feature* feature : std::as_const(collectedFeatures)) {
        if (visibleKeysOnly && properties != nullptr && !properties->isVisible(feature->getKey()))
            continue;
        int index = 0;
        if (!hitTestFeature(feature, point, &index))
            continue;
        const FeatureLocation* location = feature->getLocations().at(index);
        // The distance is from c to the location's nearer edge, and the smallest wins, with ties
        // going to the shorter location. For c at 1015, [1010,1030] gives 5 and beats [1000,1100],
        // which gives 15.
        const qint64 distance = std::min<qint64>(c - location->getStart(), location->getEnd() - c);
        const qint64 length = qint64(location->getEnd()) - location->getStart();
        if (best == nullptr || distance < bestDistance || (distance == bestDistance && length < bestLength)) {
            best = feature;
            bestIndex = index;
            bestDistance = distance;
            bestLength = length;
        }
    }
    if (best != nullptr && locationIndex != nullptr)
        *locationIndex = bestIndex;
    return best;
}

// Parented to the view, so it is deleted with it. It watches tooltip events on the draw area.
SequenceViewFeatureTip::SequenceViewFeatureTip(GSequenceView* view)
    : QObject(view)
    , view(view)
{
    view->getDrawArea()->installEventFilter(this);
}

QString SequenceViewFeatureTip::tipText(const Feature* feature)
{
    return QualifiersTip::text(feature);
}

// Other events, and events on other objects, pass through to the base filter. Returning true after
// hiding the tip stops any other tooltip from showing where no feature lies. Passing the
// location's rect makes Qt hide the tip once the cursor leaves that location.
bool SequenceViewFeatureTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != view->getDrawArea())
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    int locationIndex = 0;
    Feature* feature = view->findFeatureAt(help->pos(), &locationIndex, true);
    if (feature == nullptr) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), tipText(feature), view->getDrawArea(),
                       view->getLocationRect(feature, locationIndex));
    return true;
}
