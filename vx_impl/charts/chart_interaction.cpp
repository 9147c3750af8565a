/*
 * Handles the chart's input and menus. The chart's actions are made here, and pixel columns are
 * turned into sequence positions. Those positions drive the shared selection: a press sets an
 * anchor, or with Shift extends the region. Later moves drag the region's ends around the anchor.
 * Focus and selection changes redraw only the cached image at level 1, while leaving manual window
 * mode computes again at level 2. createActions must run before updateZoomAction or
 * buildPopupMenu, since both use the action pointers it fills.
 */
#include "chart.h"

#include "chartaction.h"

#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/gsequenceview.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/sliderbar.h>

#include <openapi/graphalgorithm.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace {

QIcon colorsIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Four 7-pixel squares in a 2×2 grid: i % 2 picks the column and i / 2 the row, so i = 3 lands
    // at (8, 8).
    const QColor colors[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 90, 220), QColor(240, 200, 0)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7, colors[i]);
    p.setPen(QColor(60, 60, 60));
    p.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

} // namespace

// Turning a range into features comes with its own command; until then its entry is shown disabled.
void Chart::createActions()
{
    QStyle* s = style();
    struct Spec {
        // A reference, so the loop below stores each new action straight into the chart's member
        // pointer.
        QAction*& action;
        const char* objectName;
        QString text;
        QString tip;
        QIcon icon;
    };
    const Spec specs[] = {
        {zoomAction, "zoom_in_selected_action", tr("zoom_in_to_selection_action"), tr("zoom_in_to_selection_status_tip"),
         s->standardIcon(QStyle::SP_TitleBarMaxButton)},
        {colorsAction, "graph_colors_actions", tr("set_graph_colors_action"), tr("set_graph_colors_status_tip"),
         colorsIcon()},
        {swapColorsAction, "swap_bg_fg_color_action", tr("swap_bg_fg_color_action"), tr("swap_bg_fg_color_tip"),
         s->standardIcon(QStyle::SP_BrowserReload)},
        {exportPictureAction, "chartActionExportAsPixmap", tr("export_as_picture_action"),
         tr("export_chart_as_picture_status_tip"), s->standardIcon(QStyle::SP_DialogSaveButton)},
        {exportCSVAction, "chartActionSaveAsCSVFile", tr("export_as_csv_action"), tr("export_chart_as_csv_status_tip"),
         s->standardIcon(QStyle::SP_FileIcon)},
        {propertiesAction, "chartActionProperties", tr("chart_properties_action"), tr("chart_properties_status_tip"),
         s->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {featuresFromRangeAction, "chartFeaturesFromRange", tr("chart_features_from_range_action"),
         tr("chart_features_from_range_status_tip"), s->standardIcon(QStyle::SP_FileDialogNewFolder)},
    };
    for (const Spec& spec : specs) {
        // Each action is a child of the chart and is deleted with it, not with any menu that shows
        // it.
        auto* a = new QAction(spec.icon, spec.text, this);
        a->setObjectName(QLatin1String(spec.objectName));
        a->setStatusTip(spec.tip);
        spec.action = a;
    }
    featuresFromRangeAction->setEnabled(false);
    // The zoom command is connected only when a panoramic view exists at this point.
    if (panView != nullptr)
        connect(zoomAction, &QAction::triggered, panView, &GSequenceView::sl_zoomToSelection);
    connect(colorsAction, &QAction::triggered, this, &Chart::sl_customizeGraphColors);
    connect(swapColorsAction, &QAction::triggered, this, &Chart::sl_swapBGFGColors);
    connect(exportPictureAction, &QAction::triggered, this, &Chart::sl_exportAsPicture);
    connect(exportCSVAction, &QAction::triggered, this, &Chart::sl_exportAsCSV);
    connect(propertiesAction, &QAction::triggered, this, &Chart::sl_properties);
    // Sets the zoom entry's first enabled state.
    updateZoomAction();
}

void Chart::updateZoomAction()
{
    const SelectionImpl* selection = context.selection;
    // For example, with 3000 bases visible in the panoramic view, a region of 999 bases enables
    // zooming but one of 1000 does not.
    zoomAction->setEnabled(selection != nullptr && panView != nullptr && selection->hasRegion() &&
                           selection->getRegionLength() < panView->getVisibleLength() / 3 && !panView->isBaseLevel());
}

int Chart::positionAtX(int x) const
{
    // Using at least 1 keeps a chart with no drawing width from dividing by zero.
    const double width = std::max(1, drawWidth());
    // With visible stretch 1..1000 and a drawing width of 500, each pixel covers 2 bases, so x =
    // 10 gives position 21.
    const double basesPerPixel = static_cast<double>(visibleEnd - visibleStart + 1) / width;
    const qint64 position = static_cast<qint64>(x * basesPerPixel + visibleStart);
    const int last = std::min(visibleEnd, sequenceLength());
    // The lower bound uses min(visibleStart, last) so the bounds stay ordered even when the
    // visible start lies past the sequence's end.
    return static_cast<int>(std::clamp<qint64>(position, std::min(visibleStart, last), last));
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    // Any button gives the chart focus, not only the left one.
    focused = true;
    SelectionImpl* selection = context.selection;
    if (event->button() != Qt::LeftButton || selection == nullptr)
        return;
    const int position = positionAtX(static_cast<int>(event->position().x()));
    // On a Shift-click, the region turns over to the anchor's other side when the click passes the
    // anchor's far side. Otherwise the end nearer the click moves, and a click on the anchor
    // changes nothing.
    if (selection->hasRegion() && (event->modifiers() & Qt::ShiftModifier)) {
        const int r = selection->getStart();
        const int e = selection->getEnd();
        if ((anchor == e && anchor < position) || (anchor == r && anchor > position))
            selection->setRegion(std::min(anchor, position), std::max(anchor, position), false, false);
        else if (position > anchor)
            selection->setRegion(r, position, false, false);
        else if (position < anchor)
            selection->setRegion(position, e, false, false);
        return;
    }
    // A plain click drops the selected feature and region and only sets the anchor; the region
    // itself appears at the first move.
    selection->setFeature(nullptr, false);
    selection->clearRegion();
    anchor = position;
}

// A drag from the anchor to the right moves the region's end, to the left its start; crossing the
// anchor turns the region over to the anchor's other side.
void Chart::mouseMoveEvent(QMouseEvent* event)
{
    SelectionImpl* selection = context.selection;
    if (!(event->buttons() & Qt::LeftButton) || selection == nullptr)
        return;
    const int position = positionAtX(static_cast<int>(event->position().x()));
    // The first move makes a one-position region and anchors it where the mouse now is.
    if (!selection->hasRegion()) {
        selection->setRegion(position, position, false, false);
        anchor = position;
        return;
    }
    const int r = selection->getStart();
    const int e = selection->getEnd();
    // For example, region 100..200 with the anchor at 200 dragged to 250 becomes 200..250.
    if ((anchor == e && anchor < position) || (anchor == r && anchor > position))
        selection->setRegion(std::min(anchor, position), std::max(anchor, position), false, false);
    else if (position > anchor)
        selection->setEnd(position);
    else if (position < anchor)
        selection->setStart(position);
}

void Chart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right release opens the context menu; only other buttons can hit the close icon.
        sl_showPopupMenu(event->globalPosition().toPoint());
        return;
    }
    // The command deletes the chart: it runs once this handler has returned.
    if (closeIconArea.contains(event->position().toPoint()) && action != nullptr)
        QMetaObject::invokeMethod(action, &QAction::toggle, Qt::QueuedConnection);
}

void Chart::mouseDoubleClickEvent(QMouseEvent* event)
{
    const qint64 x = static_cast<qint64>(event->position().x());
    const qint64 length = visibleEnd - visibleStart;
    // The product is taken in 64 bits so a long visible stretch times x cannot overflow int; with
    // visible 0..1000, an image 500 wide and x = 250, both views centre on 500.
    const int position = visibleStart + static_cast<int>(length * x / std::max(1, image.width()));
    if (detView != nullptr)
        detView->centerOnPosition(position);
    if (panView != nullptr)
        panView->centerOnPosition(position);
}

void Chart::keyPressEvent(QKeyEvent* event)
{
    // "+" and "-" act like the slider bar's own buttons, so they change the window the same way;
    // other keys go to QWidget.
    if (event->key() == Qt::Key_Plus)
        sliderBar->clickPlus();
    else if (event->key() == Qt::Key_Minus)
        sliderBar->clickMinus();
    else
        QWidget::keyPressEvent(event);
}

void Chart::focusInEvent(QFocusEvent*)
{
    // The central widget is asked to scroll this pane into view.
    if (context.centralWidget != nullptr)
        context.centralWidget->ensurePaneVisible(this);
    focused = true;
    repaintNow(1);
}

void Chart::focusOutEvent(QFocusEvent*)
{
    focused = false;
    repaintNow(1);
}

void Chart::sl_onSelectionChanged()
{
    // A selection change can change whether zooming is allowed, and it moves the selection marks
    // drawn over the graphs.
    updateZoomAction();
    repaintNow(1);
}

QMenu* Chart::buildPopupMenu()
{
    QMainWindow* mainWindow = context.workspace != nullptr ? context.workspace->getMainWindow() : nullptr;
    auto* menu = new QMenu(mainWindow);
    menu->addAction(exportPictureAction);
    menu->addAction(exportCSVAction);
    menu->addAction(featuresFromRangeAction);
    menu->addSeparator();
    // The separator after the algorithm's entries is added only when the algorithm added any.
    const auto count = menu->actions().size();
    algorithm->onPopupMenuBuild(menu);
    if (menu->actions().size() != count)
        menu->addSeparator();
    auto* colors = new QMenu(tr("colors_submenu"), menu);
    colors->setIcon(colorsAction->icon());
    colors->addAction(swapColorsAction);
    colors->addAction(colorsAction);
    menu->addMenu(colors);
    // Made anew for each menu and parented to it. Its tick reflects the current mode each time the
    // menu opens.
    auto* autoWindow = new QAction(tr("auto_win_size_action"), menu);
    autoWindow->setObjectName(QStringLiteral("chartActionAutoWinSize"));
    autoWindow->setStatusTip(tr("auto_win_size_action_status_tip"));
    autoWindow->setCheckable(true);
    autoWindow->setChecked(!manualWindowMode);
    connect(autoWindow, &QAction::toggled, this, &Chart::sl_toggleAutoWinSizeMode);
    menu->addAction(autoWindow);
    menu->addAction(zoomAction);
    menu->addAction(propertiesAction);
    return menu;
}

void Chart::sl_showPopupMenu(const QPoint& globalPos)
{
    // Deleting the menu after exec returns also deletes its colour submenu and auto-window entry.
    const std::unique_ptr<QMenu> menu(buildPopupMenu());
    menu->exec(globalPos);
}

void Chart::sl_toggleAutoWinSizeMode(bool)
{
    // The toggled state is ignored and the mode flips. Leaving manual mode chooses a window for
    // the visible length and computes at once, while entering it keeps the current window as it
    // is.
    if (manualWindowMode) {
        manualWindowMode = false;
        chooseAutoWindow();
        repaintNow(2);
    } else {
        manualWindowMode = true;
    }
}
