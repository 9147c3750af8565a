/*
 * Draws one graph algorithm's values as a chart widget over the stretch the sequence view shows.
 * The chart has a title, a window slider, min, max and mean labels and selection marks. Scrolls
 * and slider moves are debounced through a single-shot 100 ms timer before repaintNow raises
 * repaintLevel. paintEvent rebuilds the cached image when the size changed, recomputes the series
 * at level 2, redraws the image at any non-zero level and copies it to the widget. recompute has
 * the algorithm calculate values per window over the covered stretch, records their min, max and
 * mean, and resamples each series to pixel columns.
 */
#include "chart.h"

#include "chartaction.h"
#include "chartresampling.h"

#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/gsequenceview.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/widgets/tracelog.h>

#include <openapi/graphalgorithm.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

QImage makeCloseIcon()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(1, 1, 13, 13);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
    return icon;
}

} // namespace

Chart::Chart(QWidget* parent, const ChartContext& context, GraphAlgorithm* algorithm, ChartAction* action)
    : QWidget(parent)
    , context(context)
    , panView(context.panView)
    , detView(context.detView)
    , algorithm(algorithm)
    , lineWidth(static_cast<int>(algorithm->getLineWidth()))
    , action(action)
{
    setObjectName(QStringLiteral("chart"));
    // The cached image covers the whole chart, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (panView != nullptr) {
        visibleStart = panView->getVisibleStart();
        // visibleEnd is exclusive: start plus the visible length.
        visibleEnd = visibleStart + panView->getVisibleLength();
    }
    updateTimer.setObjectName(QStringLiteral("chartDelayedUpdate"));
    updateTimer.setSingleShot(true);
    closeIcon = makeCloseIcon();
    // A const-area graph starts in manual mode with window 1 and step 1, so the automatic window
    // choice never runs for it.
    if (algorithm->isConstAreaGraph()) {
        manualWindowMode = true;
        window.windowSize = 1;
        window.step = 1;
        window.stepInPercent = false;
    }
    setFocusPolicy(Qt::StrongFocus);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFixedHeight(150);
    backgroundColor = QColor(240, 240, 240);
    foregroundColor = QColor(0, 0, 0);
    titleBackgroundColor = QColor(255, 255, 255);
    titleColor = QColor(0, 0, 0);
    createActions();
    // Must follow the window setup above, since the slider's range depends on manualWindowMode.
    createSliderBar();
    if (context.selection != nullptr)
        connect(context.selection, &SelectionImpl::si_onSelectionChanged, this, &Chart::sl_onSelectionChanged);
    if (panView != nullptr)
        connect(panView, &GSequenceView::si_positionChanged, this, &Chart::sl_areaChanged);
    connect(algorithm, &GraphAlgorithm::si_graphsChanged, this, &Chart::sl_repaintGraphs);
    connect(&updateTimer, &QTimer::timeout, this, &Chart::sl_onDelayedUpdate);
}

Chart::~Chart()
{
    // The chart owns both the algorithm and the series data and deletes them here.
    delete algorithm;
    clearSeries();
}

void Chart::createSliderBar()
{
    sliderBar = new SliderBar(this);
    sliderBar->setPageStep(1);
    sliderBar->setMinValue(0);
    // The range is 0..1 in manual mode and 0..10 otherwise, until chooseAutoWindow sets it from
    // the window's slider positions.
    sliderBar->setMaxValue(manualWindowMode ? 1 : 10);
    sliderBar->setValue(1);
    sliderBar->setFixedWidth(16);
    sliderBar->setFixedHeight(height());
    sliderBar->setEnabled(algorithm->needSliderBar());
    connect(sliderBar, &SliderBar::si_valueChanged, this, &Chart::sl_sliderValueChanged);
}

int Chart::drawWidth() const
{
    return width() - (sliderBar != nullptr ? sliderBar->width() : 0);
}

int Chart::sequenceLength() const
{
    const Sequence* sequence = context.workspace != nullptr ? context.workspace->getSequence() : nullptr;
    return sequence != nullptr ? sequence->getLength() : 0;
}

// Before the chart has its width the choice would divide by nothing: it waits for the first paint.
void Chart::chooseAutoWindow()
{
    if (drawWidth() <= 0) {
        // Zero marks the automatic choice as still pending; paintEvent and recompute try again
        // when they find it.
        window.maxWindowSize = 0;
        return;
    }
    // The slider range follows the number of positions the window offers, and its value moves to
    // the chosen one.
    const int position = window.chooseAuto(sliderBar->value(), visibleEnd - visibleStart, drawWidth());
    sliderBar->setMinValue(0);
    sliderBar->setMaxValue(window.sliderPositions - 1);
    sliderBar->setValue(position);
}

void Chart::sl_areaChanged(int startPos, int numCols)
{
    // Only a change of the visible length needs a new automatic window; a plain scroll keeps the
    // current one.
    const bool lengthChanged = numCols != visibleEnd - visibleStart;
    visibleStart = startPos;
    visibleEnd = startPos + numCols;
    if (lengthChanged && !manualWindowMode)
        chooseAutoWindow();
    requestDelayedUpdate();
}

void Chart::sl_sliderValueChanged(int value)
{
    window.applySliderValue(value);
    requestDelayedUpdate();
}

void Chart::requestDelayedUpdate()
{
    // The first change while visible starts the timer. Any further change, or any change while
    // hidden, only marks an update as pending.
    if (isVisible() && !updateTimer.isActive()) {
        updatePending = false;
        updateTimer.start(100);
    } else {
        updatePending = true;
    }
}

// The computation waits until no change has come for one whole interval.
void Chart::sl_onDelayedUpdate()
{
    qCDebug(lcCharts, "Chart: delayedUpdate");
    // A change arrived during the interval, so another interval starts instead of computing.
    // Changes at 0, 50 and 120 ms lead to one computation at 300 ms.
    if (updatePending) {
        updatePending = false;
        updateTimer.start(100);
        return;
    }
    repaintNow(2);
}

void Chart::sl_repaintGraphs()
{
    repaintNow(2);
}

void Chart::repaintNow(int level)
{
    // Hidden charts skip the work. Level 2 recomputes and level 1 only redraws, and the higher
    // pending level is kept.
    if (!isVisible() || algorithm == nullptr)
        return;
    repaintLevel = std::max(repaintLevel, level);
    // repaint paints at once, so paintEvent sees the new level within this call.
    repaint();
}

void Chart::clearSeries()
{
    qDeleteAll(series);
    series.clear();
}

void Chart::recompute()
{
    clearSeries();
    // Reset so that a stretch no window can cover leaves it empty.
    lastParams = WindowParams{};
    int windowSize = window.windowSize;
    int step = window.step;
    // When updateWindowParams returns true, its adjusted window and step replace the chart's own;
    // otherwise a pending automatic choice is made now.
    if (algorithm->updateWindowParams(windowSize, step)) {
        window.windowSize = windowSize;
        window.step = step;
    } else if (!manualWindowMode && window.maxWindowSize == 0) {
        chooseAutoWindow();
    }
    const std::optional<WindowParams> params =
        ChartWindow::cover(visibleStart, visibleEnd, sequenceLength(), window.windowSize, window.step);
    // Nothing can be covered: the series stay empty and drawGraphs draws nothing.
    if (!params)
        return;
    lastParams = *params;
    algorithm->calculate(*params, series);

    // Minimum, maximum and mean run over every value of every series; with no values all three
    // stay 0.
    minimum = maximum = mean = 0;
    bool first = true;
    // A double sum keeps the mean of many float values from losing precision.
    double sum = 0;
    qint64 n = 0;
    for (const GraphData* data : series) {
        for (float v : data->values) {
            if (first) {
                minimum = maximum = v;
                first = false;
            }
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            sum += v;
            ++n;
        }
    }
    if (n > 0)
        mean = static_cast<float>(sum / static_cast<double>(n));

    // The centres of the first and the last window; with a window that is a whole number of steps,
    // as the automatic choice always makes, the last is the end of the covered stretch less half a
    // window.
    const int half = params->windowSize / 2;
    // Example: start 0, window 100, step 50 and 5 windows give first centre 50 and last centre
    // 250.
    const int firstCenter = params->start + half;
    const int lastCenter = params->start + (params->count - 1) * params->step + half;
    for (GraphData* data : series) {
        std::vector<float> perPixel;
        // When the algorithm's own fitting returns false, the generic resampler fits the values to
        // the image width instead. Either way the per-pixel values replace the window values, with
        // noValue where none falls.
        if (!algorithm->fitToScreen(data->values, firstCenter, lastCenter, perPixel, visibleStart, visibleEnd,
                                    image.width(), noValue))
            ChartResampling::resampleToPixels(data->values, firstCenter, lastCenter, perPixel, visibleStart,
                                              visibleEnd, image.width(), noValue);
        data->values.swap(perPixel);
    }

    // Done once per chart. When every series colour is light (red + green + blue of at least 510,
    // as for (255, 255, 0)), the background turns dark grey and the text white so the lines stay
    // visible.
    if (colorCheckPending) {
        const bool anyDark = std::any_of(series.begin(), series.end(), [](const GraphData* data) {
            return data->color.red() + data->color.green() + data->color.blue() < 510;
        });
        if (!anyDark) {
            backgroundColor = QColor(90, 90, 90);
            foregroundColor = QColor(255, 255, 255);
        }
        colorCheckPending = false;
    }
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The slider bar is placed here rather than at the next paint: a paint event moves no widget.
    sliderBar->setFixedHeight(height());
    sliderBar->move(width() - sliderBar->width(), 0);
    // Tells the next paint to rebuild the image at the new size.
    geometryState = 2;
}

void Chart::paintEvent(QPaintEvent*)
{
    if (window.maxWindowSize == 0 && !manualWindowMode)
        chooseAutoWindow();
    if (geometryState == 2) {
        // At least 1 by 1 so that a chart no wider than its slider bar still gets an image; a new
        // image forces a full recompute.
        image = QImage(std::max(1, drawWidth()), std::max(1, height()), QImage::Format_RGB32);
        repaintLevel = 2;
        geometryState = 1;
    }
    if (repaintLevel != 0) {
        QPainter painter(&image);
        painter.setFont(font);
        if (repaintLevel == 2)
            recompute();
        // The background is filled after recompute, since recompute may change backgroundColor.
        painter.fillRect(image.rect(), backgroundColor);
        drawChart(painter);
        repaintLevel = 0;
    }
    QPainter widgetPainter(this);
    widgetPainter.drawImage(0, 0, image);
    // The strip behind the slider bar: nothing erases it, and the slider bar does not cover all of it.
    if (width() > image.width())
        widgetPainter.fillRect(image.width(), 0, width() - image.width(), height(), palette().window());
}

void Chart::drawChart(QPainter& painter)
{
    drawTitle(painter);
    drawGraphs(painter);
    drawSelectionMarks(painter);
    // Keyboard focus is shown as a dotted frame just inside the image border.
    if (focused) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    }
}

void Chart::drawTitle(QPainter& painter)
{
    const QString title = algorithm->getName() + QLatin1Char(' ') +
                          tr("chart_title_window_size_%1_window_step_%2").arg(window.windowSize).arg(window.step) +
                          QLatin1Char(' ') + algorithm->getDetailsText();
    painter.setPen(titleColor);
    painter.fillRect(0, 0, width(), titleHeight, titleBackgroundColor);
    painter.drawText(5, 15, title);
    painter.drawLine(0, titleHeight, width(), titleHeight);
    // The close icon's area is recorded each time the title is drawn, 30 pixels left of the slider
    // bar.
    closeIconArea = QRect(drawWidth() - 30, 1, closeIcon.width(), closeIcon.height());
    painter.drawImage(closeIconArea.topLeft(), closeIcon);
}

void Chart::drawGraphs(QPainter& painter)
{
    if (series.empty())
        return;
    const int h = image.height();
    // Values map into h - 22 pixels. A flat series (max equal to min) gets scale 0 and lies on the
    // bottom row. Example: h 150, min 0, max 1 give scale 128, and value 0.5 lands at y 85.
    const double scale = maximum != minimum ? (h - 22) / (static_cast<double>(maximum) - minimum) : 0.0;
    const auto yOf = [&](float v) { return static_cast<int>(h - (static_cast<double>(v) - minimum) * scale - 1); };
    const bool constArea = algorithm->isConstAreaGraph();
    for (const GraphData* data : series) {
        painter.setPen(QPen(data->color, lineWidth, Qt::SolidLine));
        bool drawn = false;
        int previousY = 0;
        const int columns = static_cast<int>(data->values.size());
        for (int x = 0; x < columns; ++x) {
            const float v = data->values[static_cast<std::size_t>(x)];
            // A skipped column leaves previousY unchanged, so the next drawn value joins the last
            // one from x - 1.
            if (v == noValue)
                continue;
            const int y = yOf(v);
            // A const-area graph draws a segment only where neighbouring columns have the same y
            // and a non-zero value, so its level runs show as flat lines.
            if (drawn && (!constArea || (y == previousY && v != 0))) {
                // Style 0 draws a slanted line between columns, style 1 a vertical step then a
                // horizontal run; other styles draw nothing.
                if (data->drawStyle == 0) {
                    painter.drawLine(x - 1, previousY, x, y);
                } else if (data->drawStyle == 1) {
                    painter.drawLine(x - 1, previousY, x - 1, y);
                    painter.drawLine(x - 1, y, x, y);
                }
            }
            drawn = true;
            previousY = y;
        }
    }

    const QFontMetrics metrics(painter.font());
    const QString& suffix = algorithm->getSuffix();
    const auto label = [&](const char* name, float value) {
        return QLatin1String(name) + QString::number(value, 'f', 2) + suffix;
    };
    const auto drawRightAligned = [&](const QString& text, int baseline) {
        painter.drawText(drawWidth() - metrics.horizontalAdvance(text) - 1, baseline, text);
    };
    painter.setPen(foregroundColor);
    drawRightAligned(label("max:", maximum), 30);
    drawRightAligned(label("min:", minimum), h - 3);
    // The mean line and its label appear only when the mean lies strictly between min and max, so
    // a flat series shows neither.
    if (minimum < mean && mean < maximum) {
        const double meanY = h - (static_cast<double>(mean) - minimum) * scale;
        drawRightAligned(label("ave:", mean), static_cast<int>(meanY - 1));
        painter.setPen(QPen(foregroundColor, 1, Qt::DashDotDotLine));
        painter.drawLine(0, static_cast<int>(meanY), width(), static_cast<int>(meanY));
    }
}

// A region's end is written as the views write it: the last base of start + 1 .. end.
void Chart::drawSelectionMarks(QPainter& painter)
{
    if (context.selection == nullptr || !context.selection->hasRegion() || panView == nullptr)
        return;
    const int s = context.selection->getStart();
    const int e = context.selection->getEnd();
    const QFontMetrics metrics(painter.font());
    painter.setPen(foregroundColor);
    const int h = image.height();
    int startTextEnd = 0;
    // The bounds are strict, so a selection edge exactly at either end of the visible stretch gets
    // no mark.
    if (visibleStart < s && s < visibleEnd) {
        const int x = panView->positionToX(s, false);
        painter.drawLine(x, titleHeight, x, h);
        const QString text = QString::number(s + 1);
        painter.drawText(x + 1, 70, text);
        startTextEnd = x + metrics.horizontalAdvance(text);
    }
    if (visibleStart < e && e < visibleEnd) {
        const int x = panView->positionToX(e, false);
        painter.drawLine(x, titleHeight, x, h);
        // The end label drops by one line when it would otherwise overlap the start label's text.
        painter.drawText(x + 1, x > startTextEnd ? 70 : 70 + metrics.height(), QString::number(e));
    }
}
