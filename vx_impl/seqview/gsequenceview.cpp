/*
 * Implements the common base of the panoramic and detailed sequence views. It builds the draw
 * area, scroll bar and slider bar, and turns scroll-bar actions, keys, the wheel, the mouse and
 * zoom changes into moves that SequenceViewScale computes. Each move runs through applyMove, which
 * updates the scroll bar, tells or moves the panoramic view and raises the pending repaint state.
 * Painting is lazy: requestRepaint records the highest pending RepaintState and schedules one
 * update, and paintView then rebuilds the cached image only as far as that state needs before
 * painting the selection over a copy. Workspace and feature-source signals mark the feature index
 * stale, prune the collected features and ask for a redraw only when an affected feature is on
 * screen.
 */
#include "gsequenceview.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/coordinateruler.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/widgets/tracelog.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>
#include <util_dna/featuresource.h>

#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The draw area and the whole view need this many pixels before anything is painted.
constexpr int minimumPaintWidth = 100;

// Sequence letters use the system's fixed-pitch font, so the width measured from one letter in the
// constructor serves as the width of every base.
QFont sequenceViewFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

// The style hint lets Qt pick some sans-serif face when no family of this name is installed.
QFont smallSansFont()
{
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Gives zero when there is no workspace or it has no sequence, so the scale can still be built.
int sequenceLengthOf(Workspace* workspace)
{
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    return sequence != nullptr ? sequence->getLength() : 0;
}

} // namespace

// False except during a location step, so a selection change scrolls only to a feature that is not
// already visible.
bool GSequenceView::forceShowing = false;

SequenceViewDrawArea::SequenceViewDrawArea(GSequenceView* view, QWidget* parent)
    : QWidget(parent)
    , view(view)
{
    setObjectName(QStringLiteral("draw_area"));
    // The paint routine covers every pixel from the cached image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Nothing is filled behind the area before a paint, because paintView copies a full-size image
    // over it.
    setAttribute(Qt::WA_NoSystemBackground);
    // Expands horizontally; the height stays fixed until setDrawHeight sets it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SequenceViewDrawArea::paintEvent(QPaintEvent*)
{
    // All painting goes through the view, so the area itself keeps no drawing state.
    view->paintView();
}

GSequenceView::SequenceViewImpl::SequenceViewImpl(GSequenceView* view)
    : view(view)
{
}

int GSequenceView::SequenceViewImpl::getVisibleStart() const
{
    return view->getVisibleStart();
}

int GSequenceView::SequenceViewImpl::getVisibleEnd() const
{
    // Computed as start plus length, so a start of 100 with 50 visible bases gives 150.
    return view->getVisibleStart() + view->getVisibleLength();
}

void GSequenceView::SequenceViewImpl::showFeature(Feature* feature, int locationIndex, bool force)
{
    // Calls the virtual showFeature, so a subclass override also applies to plug-ins that use the
    // adapter.
    view->showFeature(feature, locationIndex, force);
}

// The metrics can be built from the fonts in the initialiser list because the fonts are declared
// before them. The scale is built from the kind and the current sequence length before any child
// widget exists.
GSequenceView::GSequenceView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
                             DNADocument* sequenceDocument, QWidget* parent, int kind)
    : QWidget(parent)
    , kind(kind)
    , workspace(workspace)
    , selection(selection)
    , featureProperties(featureProperties)
    , sequenceDocument(sequenceDocument)
    , scale(kind, sequenceLengthOf(workspace))
    , sequenceFont(sequenceViewFont())
    , rulerFont(smallSansFont())
    , labelFont(smallSansFont())
    , sequenceFontMetrics(sequenceFont)
    , rulerFontMetrics(rulerFont)
    , labelFontMetrics(labelFont)
{
    setObjectName(QStringLiteral("seqeunce_view"));
    // Reserving room up front avoids repeated reallocation when features are collected during
    // paints.
    collectedFeatures.reserve(10000);

    // A wide capital measures the cell of one base. Its height is the feature row height that
    // subclasses use.
    charWidth = sequenceFontMetrics.horizontalAdvance(QLatin1Char('W'));
    lineHeight = sequenceFontMetrics.height();
    smallCharWidth = labelFontMetrics.horizontalAdvance(QLatin1Char('w'));
    smallLineHeight = labelFontMetrics.height();

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    mainLayout = new QGridLayout(this);
    mainLayout->setObjectName(QStringLiteral("sequence_view_mainLayout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    scrollBar = new QScrollBar(Qt::Horizontal, this);
    scrollBar->setObjectName(QStringLiteral("scrollBar"));
    scrollBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The scroll bar spans both columns of the row below, and the slider bar sits at the right of
    // the top row.
    mainLayout->addWidget(scrollBar, 1, 0, 1, 2);
    sliderBar = new SliderBar(this, "sliderBar");
    sliderBar->setObjectName(QStringLiteral("sliderBar"));
    sliderBar->setEnabled(true);
    sliderBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sliderBar->setFixedWidth(16);
    mainLayout->addWidget(sliderBar, 0, 1);
    drawArea = new SequenceViewDrawArea(this, this);
    contextMenu = new QMenu(this);
    featureTip = new SequenceViewFeatureTip(this);

    // The context menu is refilled each time it is about to show, so its entries match the
    // selection of that moment.
    connect(contextMenu, &QMenu::aboutToShow, this, &GSequenceView::sl_buildPopupMenu);
    // Clicks, steps and the wheel over the bar arrive as actions; handle drags arrive through
    // sliderMoved.
    connect(scrollBar, &QScrollBar::actionTriggered, this, &GSequenceView::sl_scrollBarAction);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &GSequenceView::sl_moveTo);
    connect(sliderBar, &SliderBar::si_valueChanged, this, &GSequenceView::sl_scaleChanged);

    adapter = std::make_unique<SequenceViewImpl>(this);

    // The slider's range and value come from the scale, so this must run after the slider bar
    // exists.
    setupScale();
    createActions();

    backgroundColor = Qt::white;
    selectionColor = Qt::white;
    selectionFrameColor = Qt::black;

    scrollBar->setMaximum(scale.getSequenceLength());
    scrollBar->setValue(scale.getVisibleStart());
    sliderBar->setPageStep(1);
    sliderBar->setMinValue(1);

    // The bookkeeping slots are connected before the overridable ones. Qt calls slots in
    // connection order, so the index is already stale and the removed features are gone when a
    // subclass reacts.
    if (workspace != nullptr) {
        connect(workspace, &Workspace::si_onDocumentAdded, this, &GSequenceView::watchDocument);
        connect(workspace, &Workspace::si_onDocumentRemoving, this, &GSequenceView::forgetDocument);
        connect(workspace, &Workspace::si_onDocumentAdded, this, &GSequenceView::sl_onDocumentAdded);
        connect(workspace, &Workspace::si_onDocumentRemoving, this, &GSequenceView::sl_onDocumentRemoving);
    }
    if (selection != nullptr)
        connect(selection, &SelectionImpl::si_onSelectionChanged, this, &GSequenceView::sl_onSelectionChanged);
    if (featureProperties != nullptr) {
        connect(featureProperties, &FeatureProperties::si_onColorChanged, this, &GSequenceView::sl_onColorChanged);
        connect(featureProperties, &FeatureProperties::si_onVisibilityChanged, this,
                &GSequenceView::sl_onVisibilityChanged);
    }
}

GSequenceView::~GSequenceView() = default;

void GSequenceView::setupScale()
{
    const SequenceViewScale::ZoomSetup& zoom = scale.getZoomSetup();
    // The bounds first, so that the value is not clipped to the slider's default range.
    sliderBar->setMinValue(1);
    sliderBar->setMaxValue(zoom.maximum);
    sliderBar->setValue(zoom.value);
    sliderBar->setEnabled(zoom.enabled);
}

// Before the first relayout there is no cached image, so the draw area's width is used instead.
int GSequenceView::imageWidth() const
{
    return cachedImage ? cachedImage->width() : drawArea->width();
}

void GSequenceView::updateVisibleLength()
{
    // The visible length follows from the image width, the base width and the zoom level. The
    // scroll bar's range and page step are then taken from the updated scale.
    scale.updateVisibleLength(imageWidth(), charWidth, sliderBar->getInvertedValue());
    scrollBar->setMaximum(scale.getScrollBarMaximum());
    scrollBar->setPageStep(scale.getScrollBarPageStep());
    // A wider window may have pulled the start back from the sequence's end.
    scrollBar->setValue(scale.getVisibleStart());
}

bool GSequenceView::isBaseLevel() const
{
    // The slider's maximum is the closest zoom, at which single bases are drawn.
    return sliderBar->value() == sliderBar->maxValue();
}

void GSequenceView::setDrawHeight(int height)
{
    // Both heights are fixed together so the slider bar lines up with the draw area.
    drawArea->setFixedHeight(height);
    sliderBar->setFixedHeight(height);
}

void GSequenceView::setPartnerView(GSequenceView* view)
{
    partner = view;
}

GSequenceView* GSequenceView::getPartnerView() const
{
    // A partner named directly wins; partner is a QPointer, so it reads as null once that view is
    // deleted.
    if (partner)
        return partner;
    if (workspace == nullptr)
        return nullptr;
    // Otherwise the workspace's view of the other kind is unwrapped through its adapter. An
    // adapter that leads back to this view yields null, so a view is never its own partner.
    SequenceView* other = kind == PanoramicKind ? workspace->getDetView() : workspace->getPanView();
    auto* impl = dynamic_cast<SequenceViewImpl*>(other);
    return impl != nullptr && impl->getView() != this ? impl->getView() : nullptr;
}

GSequenceView* GSequenceView::getPanView()
{
    return kind == PanoramicKind ? this : getPartnerView();
}

GSequenceView* GSequenceView::getDetView()
{
    return kind == PanoramicKind ? getPartnerView() : this;
}

void GSequenceView::applyMove(SequenceViewScale::Move move, int position)
{
    // When the scale rejects the move, nothing changes and no repaint is requested.
    if (!scale.apply(move, position))
        return;
    const int s = scale.getVisibleStart();
    const int v = scale.getVisibleLength();
    scrollBar->setValue(s);
    // A panoramic view announces its new range. A detailed view instead asks the scale where the
    // panoramic window must start to keep following it.
    if (kind == PanoramicKind) {
        emit si_positionChanged(s, v);
    } else if (GSequenceView* pan = getPanView()) {
        const std::optional<int> panStart =
            SequenceViewScale::panoramicStartFollowing(s, v, pan->getVisibleStart(), pan->getVisibleLength());
        // No new start means the panoramic window need not move, so that view only repaints its
        // selection layer.
        if (!panStart) {
            pan->requestRepaint(RepaintSelection);
            requestRepaint(RedrawContent);
            return;
        }
        // The panoramic view runs its own applyMove and emits si_positionChanged, so the chain
        // stops there.
        pan->setVisibleStart(*panStart, false);
    }
    requestRepaint(RedrawContent);
}

void GSequenceView::setVisibleStart(int position, bool force)
{
    applyMove(force ? SequenceViewScale::Move::SetStartForced : SequenceViewScale::Move::SetStart, position);
}

void GSequenceView::centerOnPosition(int position)
{
    applyMove(SequenceViewScale::Move::Center, position);
}

void GSequenceView::ensureVisible(int position)
{
    applyMove(SequenceViewScale::Move::Ensure, position);
}

void GSequenceView::sl_lineLeft()
{
    applyMove(SequenceViewScale::Move::LineLeft);
}

void GSequenceView::sl_lineRight()
{
    applyMove(SequenceViewScale::Move::LineRight);
}

void GSequenceView::sl_pageLeft()
{
    applyMove(SequenceViewScale::Move::PageLeft);
}

void GSequenceView::sl_pageRight()
{
    applyMove(SequenceViewScale::Move::PageRight);
}

void GSequenceView::sl_moveTo(int position)
{
    applyMove(SequenceViewScale::Move::MoveTo, position);
}

void GSequenceView::sl_scrollBarAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        sl_lineLeft();
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        sl_lineRight();
        break;
    case QAbstractSlider::SliderPageStepSub:
        sl_pageLeft();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        sl_pageRight();
        break;
    // Home and end of the bar map to position 0 and to the sequence length; the scale decides how
    // close to the end the start may go.
    case QAbstractSlider::SliderToMinimum:
        sl_moveTo(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        sl_moveTo(scale.getSequenceLength());
        break;
    case QAbstractSlider::SliderMove:
        // Dragging the handle arrives through sliderMoved; this is the wheel over the bar.
        if (!scrollBar->isSliderDown())
            sl_moveTo(scrollBar->sliderPosition());
        break;
    default:
        break;
    }
    // The scroll bar applies its own step after this signal; the view's rules decide where it goes.
    scrollBar->setSliderPosition(scale.getVisibleStart());
}

void GSequenceView::sl_scaleChanged(int)
{
    // A hidden slider bar cannot zoom, so its changes are ignored.
    if (!sliderBar->isVisible())
        return;
    // The old length is taken before recomputing, so the scale can choose which position to keep
    // in place.
    const int oldLength = scale.getVisibleLength();
    updateVisibleLength();
    const int newLength = scale.getVisibleLength();
    const int target = scale.zoomTarget(oldLength);
    GSequenceView* other = getPartnerView();
    // The partner takes over the same slider value only when the scale says it should follow this
    // zoom.
    if (other != nullptr && scale.otherViewFollowsZoom(other->getVisibleLength()))
        other->sliderBar->setValue(sliderBar->value());
    // The move is forced only when the zoom actually changed the visible length.
    setVisibleStart(target, newLength != oldLength);
}

void GSequenceView::sl_zoomToSelection()
{
    const SelectionImpl* selection = getSelection();
    if (selection == nullptr)
        return;
    // Selecting 100 to 300, for example, zooms to show 200 bases and centres on 200.
    const int a = selection->getStart();
    const int b = selection->getEnd();
    sliderBar->setValue(scale.getScaleValueForLength(b - a));
    centerOnPosition((a + b) / 2);
}

void GSequenceView::requestRepaint(RepaintState level)
{
    // Only the first request after a paint schedules an update. Later ones only raise the level:
    // RepaintSelection followed by Relayout leaves Relayout pending with one update queued.
    if (repaintState == NothingPending)
        drawArea->update();
    // std::max works because the enum values are ordered by how much work they include.
    repaintState = std::max(repaintState, level);
}

void GSequenceView::paintEvent(QPaintEvent*)
{
    // The view's own paint event only forwards to the draw area, where all drawing happens.
    drawArea->update();
}

void GSequenceView::paintView()
{
    // Below this width the pending state is kept, so the work is done at the first paint that is
    // wide enough.
    if (width() < minimumPaintWidth) {
        qCDebug(lcSeqView, "SEQVIEW:repaint->ignore!");
        return;
    }
    // Nothing to draw on before the subclass has given the area its height.
    if (drawArea->width() <= 0 || drawArea->height() <= 0)
        return;
    if (repaintState == Relayout) {
        qCDebug(lcSeqView, "SEQVIEW:repainting with recalc!");
        qCDebug(lcSeqView, "SEQVIEW:recalc draw size: %d %d, ", drawArea->width(), drawArea->height());
        // The image is reallocated only when the area's size has changed. The visible length is
        // then recomputed for the new width.
        if (!cachedImage || cachedImage->size() != drawArea->size())
            cachedImage = std::make_unique<QImage>(drawArea->size(), QImage::Format_RGB32);
        updateVisibleLength();
    }
    // Relayout also reaches this branch, since each state includes the work of the states below
    // it.
    if (repaintState >= RedrawContent) {
        if (repaintState == RedrawContent)
            qCDebug(lcSeqView, "SEQVIEW:repainting with redraw!");
        // Features are collected before drawContent, which draws from the collected list.
        collectVisibleFeatures();
        drawContent();
    } else if (repaintState == RepaintSelection) {
        qCDebug(lcSeqView, "SEQVIEW:repainting cached!");
    }
    // Without an image there is nothing to show; the state is still cleared so that a later
    // request schedules an update.
    if (!cachedImage) {
        repaintState = NothingPending;
        return;
    }
    // The selection is painted over a copy, so that the cached image stays as drawn and inverting
    // painters work the same on every platform.
    if (!lastFrame || lastFrame->size() != cachedImage->size())
        lastFrame = std::make_unique<QImage>(cachedImage->size(), QImage::Format_RGB32);
    {
        QPainter painter(lastFrame.get());
        painter.drawImage(0, 0, *cachedImage);
        drawSelection(&painter);
        drawOverlay(&painter);
        // The dotted focus frame goes on the copy, so losing focus needs only a selection-level
        // repaint.
        if (focused) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(0, 0, cachedImage->width() - 1, cachedImage->height() - 1);
        }
    }
    QPainter area(drawArea);
    area.drawImage(0, 0, *lastFrame);
    // Cleared last, so a request made during drawing does not schedule a second update.
    repaintState = NothingPending;
}

void GSequenceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    qCDebug(lcSeqView, "SEQVIEW:resize: %d %d visible %d", width(), height(), isVisible() ? 1 : 0);
    // Any resize forces a relayout, because the image and the visible length depend on the width.
    requestRepaint(Relayout);
}

void GSequenceView::drawOverlay(QPainter*)
{
}

void GSequenceView::addViewMenuItems(QMenu*)
{
}

// By default, dragging backwards from the anchor selects the complement strand; subclasses may
// decide by the row under y.
bool GSequenceView::isComplementAt(int, bool forward)
{
    return !forward;
}

void GSequenceView::drawRuler(QPainter* painter, int y)
{
    const SequenceViewScale::RulerGeometry ruler = scale.getRulerGeometry();
    // At base level the detailed view draws a lead line from the left edge to the ruler's origin,
    // ending in a tick. Otherwise only a tick near the left edge is drawn.
    if (kind == DetailedKind && scale.isBaseLevel()) {
        painter->drawLine(0, y, ruler.originX, y);
        painter->drawLine(ruler.originX, y - 2, ruler.originX, y + 2);
    } else {
        painter->drawLine(2, y - 2, 2, y + 2);
    }
    drawCoordinateRuler(*painter, QPoint(ruler.originX, y), ruler.length, ruler.first, ruler.last, rulerFont, 8, 4);
}

QPoint GSequenceView::toDrawArea(const QPointF& point) const
{
    // Mouse events arrive in this widget's coordinates, while positions are measured along the
    // draw area.
    return drawArea->mapFrom(this, point.toPoint());
}

void GSequenceView::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken for any button, even when the click does nothing else.
    setFocus(Qt::MouseFocusReason);
    SelectionImpl* selection = getSelection();
    if (event->button() != Qt::LeftButton || selection == nullptr)
        return;
    const QPoint point = toDrawArea(event->position());
    const int p = positionAtX(point.x());
    // Shift-click with a region extends it instead of selecting a feature, and leaves the anchor
    // where it was.
    if (selection->hasRegion() && (event->modifiers() & Qt::ShiftModifier)) {
        const int r = selection->getStart();
        const int e = selection->getEnd();
        // A click that crosses the anchor from the end it held rebuilds the region between anchor
        // and click: region 10 to 20 with anchor 20 and a shift-click at 30 gives 20 to 30.
        // Otherwise the end on the click's side moves, so a click at 15 with anchor 10 gives 10 to
        // 15.
        if ((anchor == e && anchor < p) || (anchor == r && anchor > p))
            selection->setRegion(std::min(anchor, p), std::max(anchor, p), false, false);
        else if (p > anchor)
            selection->setEnd(p);
        else if (p < anchor)
            selection->setStart(p);
        return;
    }
    // A plain click selects the feature location under the pointer, or clears the feature
    // selection.
    int locationIndex = 0;
    Feature* feature = findFeatureAt(point, &locationIndex, true);
    if (feature != nullptr)
        selection->selectFeature(feature, true, locationIndex);
    else
        selection->setFeature(nullptr, true);
    // The anchor is where later drags and shift-clicks measure from.
    anchor = p;
}

void GSequenceView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = toDrawArea(event->position());
    // The view scrolls a line whenever the pointer leaves the area sideways; this is checked
    // before the button test.
    if (point.x() > drawArea->width())
        sl_lineRight();
    else if (point.x() <= 0)
        sl_lineLeft();
    SelectionImpl* selection = getSelection();
    if (!(event->buttons() & Qt::LeftButton) || selection == nullptr)
        return;
    const int p = positionAtX(point.x());
    // The strand is decided from the drag direction: forward when the pointer is at or right of
    // the anchor.
    const bool complement = isComplementAt(point.y(), anchor <= p);
    // The first move away from the anchor creates the region; while the pointer stays on the
    // anchor, none exists.
    if (!selection->hasRegion()) {
        if (p != anchor)
            selection->setRegion(std::min(anchor, p), std::max(anchor, p), complement, false);
        return;
    }
    const int r = selection->getStart();
    const int e = selection->getEnd();
    // An anchor that matches neither end of the region is moved to its start, so the drag then
    // moves the end.
    if (anchor != r && anchor != e)
        anchor = r;
    if (anchor == r)
        selection->setRegion(anchor, p, complement, false);
    else
        selection->setRegion(p, anchor, complement, false);
}

void GSequenceView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a right-button release opens the menu; its entries are filled in by sl_buildPopupMenu.
    if (event->button() == Qt::RightButton)
        contextMenu->popup(event->globalPosition().toPoint());
}

void GSequenceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int p = positionAtX(toDrawArea(event->position()).x());
    // Both views may move; the partner is looked up once, before either does.
    GSequenceView* det = getDetView();
    GSequenceView* pan = getPanView();
    if (det != nullptr)
        det->centerOnPosition(p);
    if (pan != nullptr)
        pan->centerOnPosition(p);
}

void GSequenceView::wheelEvent(QWheelEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    focused = true;
    // One line is scrolled per wheel event whatever the delta's size: turning the wheel down moves
    // right, turning it up moves left.
    const int delta = event->angleDelta().y();
    if (delta < 0)
        sl_lineRight();
    else if (delta > 0)
        sl_lineLeft();
}

void GSequenceView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Left and Ctrl+Right belong to the location steps.
    const bool onlyCtrl = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Right:
        if (!onlyCtrl)
            sl_lineRight();
        break;
    case Qt::Key_Left:
        if (!onlyCtrl)
            sl_lineLeft();
        break;
    // PageUp and PageDown page sideways, since the view scrolls only horizontally.
    case Qt::Key_PageUp:
        sl_pageLeft();
        break;
    case Qt::Key_PageDown:
        sl_pageRight();
        break;
    case Qt::Key_Home:
        sl_moveTo(0);
        break;
    case Qt::Key_End:
        sl_moveTo(scale.getSequenceLength());
        break;
    // Plus and minus, up and down all work the slider bar, so zooming by keyboard follows the same
    // path as the mouse.
    case Qt::Key_Plus:
        sliderBar->clickPlus();
        break;
    case Qt::Key_Minus:
        sliderBar->clickMinus();
        break;
    case Qt::Key_Up:
        sliderBar->clickUp();
        break;
    case Qt::Key_Down:
        sliderBar->clickDown();
        break;
    default:
        // Unhandled keys go to the base class, which passes them on to the parent.
        QWidget::keyPressEvent(event);
        break;
    }
}

void GSequenceView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    QMainWindow* mainWindow = workspace != nullptr ? workspace->getMainWindow() : nullptr;
    // A view gaining focus asks the main window's central widget to bring its pane into view.
    if (auto* central = mainWindow != nullptr ? qobject_cast<CentralWidget*>(mainWindow->centralWidget()) : nullptr)
        central->ensurePaneVisible(this);
    focused = true;
    requestRepaint(RepaintSelection);
}

void GSequenceView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focused = false;
    requestRepaint(RepaintSelection);
}

void GSequenceView::watchDocument(Document* document)
{
    // The index is invalidated for every added document, whether or not it has features.
    featureIndexValid = false;
    auto* source = qobject_cast<FeatureSource*>(document);
    if (source == nullptr)
        return;
    // Kept apart from the overridable slots, so that no subclass can leave the index or the collected
    // features pointing at what has changed or gone.
    connect(source, &FeatureSource::si_onFeatureAdded, this, [this] { featureIndexValid = false; });
    connect(source, &FeatureSource::si_onFeaturesAdded, this, [this] { featureIndexValid = false; });
    connect(source, &FeatureSource::si_onFeatureRemoving, this, [this](Feature* feature) {
        featureIndexValid = false;
        // The removed feature is also dropped from the collected list, so a later paint cannot
        // reach it.
        collectedFeatures.removeAll(feature);
    });
    connect(source, &FeatureSource::si_onFeaturesRemoving, this, &GSequenceView::forgetFeatures);
    connect(source, &FeatureSource::si_onFeatureModified, this,
            [this](const FeatureImpl::FeatureModificationInfo& info) {
                // Only location changes move a feature in the position index; other changes leave
                // the index valid.
                if (info.type == FeatureImpl::FeatureModificationInfo::LocationChanged)
                    featureIndexValid = false;
            });
}

void GSequenceView::forgetDocument(Document* document)
{
    // The document's features go with it, without a removal of their own.
    forgetFeatures(document->getFeatures());
}

void GSequenceView::forgetFeatures(const FeatureVector& features)
{
    featureIndexValid = false;
    // With nothing collected, only the index needs invalidating.
    if (collectedFeatures.isEmpty())
        return;
    // A set turns the removal into one pass with constant-time lookups, instead of scanning the
    // removed features for each collected one.
    const QSet<Feature*> gone(features.begin(), features.end());
    collectedFeatures.removeIf([&gone](Feature* f) { return gone.contains(f); });
}

void GSequenceView::sl_onDocumentAdded(Document* document)
{
    if (auto* source = qobject_cast<FeatureSource*>(document)) {
        connect(source, &FeatureSource::si_onFeatureAdded, this, &GSequenceView::sl_onFeatureAdded);
        connect(source, &FeatureSource::si_onFeaturesAdded, this, &GSequenceView::sl_onFeaturesAdded);
        connect(source, &FeatureSource::si_onFeatureRemoving, this, &GSequenceView::sl_onFeatureRemoving);
        connect(source, &FeatureSource::si_onFeaturesRemoving, this, &GSequenceView::sl_onFeaturesRemoving);
        connect(source, &FeatureSource::si_onFeatureModified, this, &GSequenceView::sl_onFeatureModified);
    }
    // The new document's features are handled as if each had just been added.
    sl_onFeaturesAdded(document->getFeatures());
}

void GSequenceView::sl_onDocumentRemoving(Document* document)
{
    sl_onFeaturesRemoving(document->getFeatures());
    // Drops every connection from the document to this view once its features have been handled.
    disconnect(document, nullptr, this, nullptr);
}

void GSequenceView::sl_onFeaturesAdded(const FeatureVector& features)
{
    // Each feature goes through the single-feature slot, so a subclass that overrides it sees bulk
    // changes too.
    for (Feature* feature : features)
        sl_onFeatureAdded(feature);
}

void GSequenceView::sl_onFeaturesRemoving(const FeatureVector& features)
{
    for (Feature* feature : features)
        sl_onFeatureRemoving(feature);
}

void GSequenceView::sl_onFeatureAdded(Feature* feature)
{
    repaintIfShown(feature);
}

void GSequenceView::sl_onFeatureRemoving(Feature* feature)
{
    repaintIfShown(feature);
}

void GSequenceView::repaintIfShown(Feature* feature)
{
    // A bulk change asks this for every feature; once a redraw is due, no feature can add to it.
    if (repaintState >= RedrawContent)
        return;
    const SelectionImpl* selection = getSelection();
    const FeatureProperties* properties = getFeatureProperties();
    const bool selected = selection != nullptr && selection->getFeature() == feature;
    // A feature whose key is hidden is skipped unless it is the selected feature, which is drawn
    // anyway.
    if (properties != nullptr && !properties->isVisible(feature->getKey()) && !selected)
        return;
    // One visible location is enough to redraw; the rest are not checked.
    for (const FeatureLocation* location : feature->getLocations()) {
        if (isRangeVisible(location->getStart(), location->getEnd())) {
            requestRepaint(RedrawContent);
            return;
        }
    }
}

void GSequenceView::sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info)
{
    if (info.feature == nullptr)
        return;
    // A key change can alter colour or visibility, so it redraws only when the feature is shown. A
    // location change always redraws, since the feature may have moved into or out of view.
    if (info.type == FeatureImpl::FeatureModificationInfo::KeyChanged) {
        repaintIfShown(info.feature);
    } else if (info.type == FeatureImpl::FeatureModificationInfo::LocationChanged) {
        requestRepaint(RedrawContent);
    }
}

void GSequenceView::sl_onVisibilityChanged(const QString&, bool)
{
    // Visibility and colour apply to every feature of a key, so the whole content is redrawn.
    requestRepaint(RedrawContent);
}

void GSequenceView::sl_onColorChanged(const QString&, QColor, QColor)
{
    requestRepaint(RedrawContent);
}

void GSequenceView::sl_onSelectionChanged()
{
    SelectionImpl* selection = getSelection();
    // The view follows a selected feature's location before the selection layer is repainted.
    if (selection != nullptr && selection->hasFeature())
        showFeature(selection->getFeature(), selection->getLocationPart(), forceShowing);
    requestRepaint(RepaintSelection);
}

void GSequenceView::showFeature(Feature* feature, int locationIndex, bool force)
{
    // Null features and location indexes outside the list are ignored.
    if (feature == nullptr || locationIndex < 0 || locationIndex >= feature->getLocations().size())
        return;
    const FeatureLocation* location = feature->getLocations().at(locationIndex);
    // Unless forced, a location that overlaps the visible range keeps the view where it is.
    if (!force && isRangeVisible(location->getStart(), location->getEnd()))
        return;
    // Complement-strand features are brought into view by their end and others by their start: a
    // complement location from 500 to 800 uses 800. The view re-centres only when the scale does
    // not count that position as well visible.
    const int p = feature->isComplement() ? location->getEnd() : location->getStart();
    if (!scale.isWellVisible(p))
        centerOnPosition(p);
}
