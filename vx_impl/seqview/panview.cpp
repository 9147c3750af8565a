#include "panview.h"

#include "panrowslayout.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/sliderbar.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/workspace.h>

#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QToolButton>

#include <algorithm>

namespace {

const QColor directArrowColor(QStringLiteral("#009900"));
const QColor complementArrowColor(QStringLiteral("#007DE3"));

} // namespace

PanView::PanView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
                 DNADocument* sequenceDocument, QWidget* parent)
    : GSequenceView(workspace, selection, featureProperties, sequenceDocument, parent, PanoramicKind)
    , rows(std::make_unique<PanRowsLayout>())
{
    const int h = getLineHeight();
    rowHeight = h + 2;
    rowsBottom = visibleRows * rowHeight + 1;
    setDrawHeight(h + visibleRows * rowHeight + 5);
    getMainLayout()->addWidget(getDrawArea(), 0, 0);
    SliderBar* slider = getSliderBar();
    slider->tbUp->setEnabled(false);
    slider->tbDown->setEnabled(false);
    connect(slider->tbUp, &QToolButton::clicked, this, &PanView::sl_onUpRowClicked);
    connect(slider->tbDown, &QToolButton::clicked, this, &PanView::sl_onDownRowClicked);
}

PanView::~PanView() = default;

bool PanView::isKeyVisible(const Feature* feature) const
{
    return getFeatureProperties()->isVisible(feature->getKey());
}

// Called for every location drawn: the pointer lookups come first, the key's text only for a feature
// that would be shown.
int PanView::visibleRowOf(const Feature* feature) const
{
    const PanRow* row = rows->getRowOf(feature);
    if (row == nullptr)
        return -1;
    const int r = row->getIndex() - firstVisibleRow;
    return r >= 0 && r < visibleRows && isKeyVisible(feature) ? r : -1;
}

int PanView::belowImage() const
{
    const QImage* image = getCachedImage();
    return (image != nullptr ? image->height() : getDrawArea()->height()) + 1;
}

int PanView::getLocationRowY(Feature* feature, int)
{
    const int r = visibleRowOf(feature);
    return r < 0 ? belowImage() : rowsBottom - (r + 1) * rowHeight + 1;
}

void PanView::drawFeature(QPainter* painter, Feature* feature, const QColor& penColor, bool highlighted)
{
    if (visibleRowOf(feature) >= 0)
        GSequenceView::drawFeature(painter, feature, penColor, highlighted);
}

void PanView::updateRowButtons()
{
    getSliderBar()->tbDown->setEnabled(firstVisibleRow > 0);
    getSliderBar()->tbUp->setEnabled(firstVisibleRow + visibleRows < rows->getRowCount());
}

// Rows go when a document is unloaded, features are deleted or a key is hidden. A first visible row
// left beyond the last one would show an empty view whose buttons could not bring the rows back, so
// it moves down to show the last eight rows, as the buttons would have left it.
void PanView::keepFirstVisibleRowInRange()
{
    firstVisibleRow = std::clamp(firstVisibleRow, 0, std::max(rows->getRowCount() - visibleRows, 0));
    updateRowButtons();
}

void PanView::rowCountChanged(int before)
{
    if (rows->getRowCount() == before)
        return;
    keepFirstVisibleRowInRange();
    requestRepaint(RedrawContent);
}

void PanView::drawContent()
{
    // Compaction may drop rows, so the buttons are set for the rows that are left.
    rows->compact();
    keepFirstVisibleRowInRange();
    QImage* image = getCachedImage();
    QPainter painter(image);
    painter.fillRect(image->rect(), getBackgroundColor());
    painter.setFont(getSequenceFont());
    drawRowGrid(&painter);
    drawFeatures(&painter);
    drawAllJoins(&painter);
    drawRowLabels(&painter);
    drawRuler(&painter, rowsBottom);
}

void PanView::drawRowGrid(QPainter* painter)
{
    painter->setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    const int width = getCachedImage()->width();
    for (int i = 0; i < visibleRows; ++i) {
        const int y = rowsBottom - i * rowHeight;
        painter->drawLine(0, y, width, y);
    }
}

void PanView::drawRowLabels(QPainter* painter)
{
    // Drawn over the features, on a patch of background, so a row full of features keeps its label.
    painter->setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    const QFontMetrics metrics = painter->fontMetrics();
    for (int i = 0; i < visibleRows; ++i) {
        const int index = firstVisibleRow + i;
        if (index >= rows->getRowCount())
            break;
        const int y = rowsBottom - i * rowHeight;
        const QString label =
            QStringLiteral("%1/%2(%3)").arg(index + 1).arg(rows->getRowCount()).arg(rows->getRow(index)->getKey());
        const QPoint baseline(10, y - 3);
        painter->fillRect(metrics.boundingRect(label).translated(baseline).adjusted(-1, -1, 1, 1), getBackgroundColor());
        painter->drawText(baseline, label);
    }
}

void PanView::drawSelection(QPainter* painter)
{
    const SelectionImpl* selection = getSelection();
    if (selection->hasRegion() && isRangeVisible(selection->getStart(), selection->getEnd())) {
        const int x1 = positionToX(selection->getStart(), false);
        const int x2 = positionToX(selection->getEnd(), false);
        const int y = getLineHeight() / 4 + rowsBottom;
        const int width = getCachedImage()->width();
        painter->setPen(QPen(getSelectionFrameColor()));
        for (const int x : {x1, x2}) {
            if (x > 0 && x < width)
                painter->drawLine(x, 0, x, y);
        }
        const bool complement = selection->isComplement();
        const int tip = complement ? x1 : x2;
        const int d = complement ? 5 : -5;
        painter->setPen(QPen(complement ? complementArrowColor : directArrowColor, 3, Qt::SolidLine));
        painter->drawLine(x1, y, x2, y);
        painter->drawLine(tip, y, tip + d, y + 5);
        painter->drawLine(tip, y, tip + d, y - 5);
    }
    drawSelectedFeature(painter);
}

void PanView::drawOverlay(QPainter* painter)
{
    const GSequenceView* detailed = getDetView();
    if (detailed == nullptr || detailed->getVisibleLength() == getVisibleLength())
        return;
    const int start = detailed->getVisibleStart();
    const int x = positionToX(start, true);
    const int w = std::max(positionToX(start + detailed->getVisibleLength(), false) - x, 6);
    painter->setPen(QPen(Qt::lightGray, 2, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(x, 0, w, getCachedImage()->height());
}

void PanView::sl_onUpRowClicked()
{
    ++firstVisibleRow;
    updateRowButtons();
    requestRepaint(RedrawContent);
}

void PanView::sl_onDownRowClicked()
{
    --firstVisibleRow;
    updateRowButtons();
    requestRepaint(RedrawContent);
}

void PanView::showFeature(Feature* feature, int locationIndex, bool force)
{
    GSequenceView::showFeature(feature, locationIndex, force);
    if (!isKeyVisible(feature))
        return;
    // Row indices are final only after compaction, which would otherwise wait for the next paint.
    rows->compact();
    const PanRow* row = rows->getRowOf(feature);
    if (row == nullptr)
        return;
    const int r = row->getIndex();
    if (r >= firstVisibleRow && r < firstVisibleRow + visibleRows)
        return;
    firstVisibleRow = std::max(std::min(std::max(r - visibleRows / 2, 0), rows->getRowCount() - visibleRows), 0);
    updateRowButtons();
    requestRepaint(RedrawContent);
}

void PanView::sl_onFeatureAdded(Feature* feature)
{
    const int n = rows->getRowCount();
    if (isKeyVisible(feature))
        rows->addFeature(feature, feature->getKey());
    rowCountChanged(n);
    GSequenceView::sl_onFeatureAdded(feature);
}

// Whatever its key now says, a feature that leaves its document leaves its row: one whose key was
// hidden after it was placed would otherwise stay behind as a dangling pointer.
void PanView::sl_onFeatureRemoving(Feature* feature)
{
    const int n = rows->getRowCount();
    rows->removeFeature(feature);
    rowCountChanged(n);
    GSequenceView::sl_onFeatureRemoving(feature);
}

// A new key or new locations may need another row; a key that is hidden now needs none.
void PanView::sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info)
{
    using Info = FeatureImpl::FeatureModificationInfo;
    Feature* feature = info.feature;
    if (feature == nullptr || (info.type != Info::KeyChanged && info.type != Info::LocationChanged))
        return;
    const int n = rows->getRowCount();
    const bool wasPlaced = rows->getRowOf(feature) != nullptr;
    rows->removeFeatureByScan(feature);
    const bool visible = isKeyVisible(feature);
    if (visible)
        rows->addFeature(feature, feature->getKey());
    rowCountChanged(n);
    if (wasPlaced || visible)
        requestRepaint(RedrawContent);
}

void PanView::sl_onVisibilityChanged(const QString& key, bool visible)
{
    const int n = rows->getRowCount();
    for (Document* document : getWorkspace()->getDocuments()) {
        for (Feature* feature : document->getFeatures()) {
            if (feature->getKey() != key)
                continue;
            if (visible)
                rows->addFeature(feature, key);
            else
                rows->removeFeature(feature);
        }
    }
    rowCountChanged(n);
    GSequenceView::sl_onVisibilityChanged(key, visible);
}
