#pragma once

#include "chartcontext.h"
#include "chartwindow.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cfloat>
#include <functional>
#include <memory>
#include <vector>

class ChartAction;
class GraphAlgorithm;
class QAction;
class QMenu;
class QPainter;
class SliderBar;
struct GraphData;

// A pane of the workspace's pane column that plots the series of one graph algorithm over the stretch
// the panoramic view shows. The chart owns the algorithm and the series of its last computation.
//
// Values are computed in sliding windows chosen automatically from the visible length (the slider
// bar at the right moves through ten window sizes), given by the algorithm, or kept as set (manual
// window mode). After each computation every series holds one value per pixel column; noValue marks a
// column without one. Drawing goes through a cached image: repaint level 2 computes the series again,
// level 1 only redraws the image from them (focus, selection), and changes of the visible range and
// the window are merged by a 100 ms single-shot timer into one computation.
//
// The mouse selects regions of the sequence, a double click centres both views, "+" and "-" change
// the window, and the close icon or the chart's command switches the chart off. The context menu
// exports the chart as a picture or as comma-separated values (one row per pixel column, one column
// per series) and edits its window, colours and line width.
class Chart : public QWidget {
    Q_OBJECT
public:
    static constexpr float noValue = FLT_MIN;
    static constexpr int titleHeight = 20;

    // Takes ownership of algorithm.
    Chart(QWidget* parent, const ChartContext& context, GraphAlgorithm* algorithm, ChartAction* action);
    ~Chart() override;

    GraphAlgorithm* getAlgorithm() const { return algorithm; }
    ChartAction* getAction() const { return action; }
    const ChartContext& getContext() const { return context; }
    const std::vector<GraphData*>& getSeries() const { return series; }
    float getMinimum() const { return minimum; }
    float getMaximum() const { return maximum; }
    float getMean() const { return mean; }
    const ChartWindow& getWindow() const { return window; }
    int getMinWindowSize() const { return window.minWindowSize; }
    int getMaxWindowSize() const { return window.maxWindowSize; }
    int getSliderPositions() const { return window.sliderPositions; }
    int getWindowSize() const { return window.windowSize; }
    int getStep() const { return window.step; }
    int getStepValue() const { return window.getStepValue(); }
    bool isStepInPercent() const { return window.stepInPercent; }
    bool isStepAbsolute() const { return !window.stepInPercent; }
    bool isManualWindowMode() const { return manualWindowMode; }
    int getVisibleStart() const { return visibleStart; }
    int getVisibleEnd() const { return visibleEnd; }
    int getLineWidth() const { return lineWidth; }
    const QColor& getBackgroundColor() const { return backgroundColor; }
    const QColor& getForegroundColor() const { return foregroundColor; }
    // The window layout of the last computation; count 0 when nothing was computed.
    const WindowParams& getLastWindowParams() const { return lastParams; }
    int getRepaintLevel() const { return repaintLevel; }
    int getAnchor() const { return anchor; }
    bool isFocused() const { return focused; }
    SliderBar* getSliderBar() const { return sliderBar; }
    const QImage& getImage() const { return image; }
    const QRect& getCloseIconArea() const { return closeIconArea; }
    QTimer* getUpdateTimer() { return &updateTimer; }
    // The width of the drawing area: the chart without its slider bar.
    int drawWidth() const;

    QAction* getZoomAction() const { return zoomAction; }
    QAction* getColorsAction() const { return colorsAction; }
    QAction* getSwapColorsAction() const { return swapColorsAction; }
    QAction* getExportPictureAction() const { return exportPictureAction; }
    QAction* getExportCSVAction() const { return exportCSVAction; }
    QAction* getPropertiesAction() const { return propertiesAction; }
    QAction* getFeaturesFromRangeAction() const { return featuresFromRangeAction; }

    // The context menu as it is shown at the mouse: the caller runs and deletes it.
    QMenu* buildPopupMenu();
    // The sequence position under pixel column x of the drawing area, kept inside the visible
    // stretch and the sequence.
    int positionAtX(int x) const;

protected slots:
    void sl_areaChanged(int startPos, int numCols);
    void sl_repaintGraphs();
    void sl_sliderValueChanged(int value);
    void sl_exportAsPicture();
    void sl_exportAsCSV();
    void sl_customizeGraphColors();
    void sl_onSelectionChanged();
    void sl_properties();
    void sl_close();
    void sl_swapBGFGColors();
    void sl_toggleAutoWinSizeMode(bool);
    void sl_onDelayedUpdate();
    void sl_showPopupMenu(const QPoint& globalPos);
    // Annotates the windows whose values lie in a range (graphrangecontentprovider.cpp).
    void sl_createFeaturesFromRange();

protected:
    virtual void createActions();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void createSliderBar();
    void chooseAutoWindow();
    void requestDelayedUpdate();
    // Redraws now at least at level; nothing while hidden or without an algorithm.
    void repaintNow(int level);
    void recompute();
    void clearSeries();
    void drawChart(QPainter& painter);
    void drawTitle(QPainter& painter);
    void drawGraphs(QPainter& painter);
    void drawSelectionMarks(QPainter& painter);
    void updateZoomAction();
    int sequenceLength() const;
    // Where an export is offered to go: the last export folder and a name made of the document, the
    // graph and the visible stretch.
    QString suggestedExportPath() const;
    // Asks for the file to export to, suggesting the export path with ending after it, completes the
    // chosen name with complete when given, and remembers its folder; empty when the user cancelled.
    // A file the workspace was read from is refused, and an existing file replaced only when the user
    // says so; either way the dialog comes back for another name.
    QString askExportFile(const QString& filter, const QString& ending = QString(),
                          const std::function<QString(const QString&)>& complete = {});
    // False, after a box saying why, for a file that the workspace was read from; false when the file
    // exists and the user keeps it.
    bool mayExportTo(const QString& file);

    ChartContext context;
    QPointer<GSequenceView> panView;
    QPointer<GSequenceView> detView;
    SliderBar* sliderBar = nullptr;
    int repaintLevel = 0;
    int geometryState = 2;
    GraphAlgorithm* algorithm;
    std::vector<GraphData*> series;
    float minimum = 0;
    float maximum = 0;
    float mean = 0;
    bool focused = false;
    QImage image;
    QFont font;
    QColor backgroundColor;
    QColor foregroundColor;
    QColor titleBackgroundColor;
    QColor titleColor;
    ChartWindow window;
    bool colorCheckPending = true;
    int lineWidth;
    int visibleStart = 0;
    int visibleEnd = 0;
    bool manualWindowMode = false;
    int anchor = 0;
    QTimer updateTimer;
    bool updatePending = false;
    QImage closeIcon;
    QRect closeIconArea;
    WindowParams lastParams;
    QAction* zoomAction = nullptr;
    QAction* colorsAction = nullptr;
    QAction* swapColorsAction = nullptr;
    QAction* exportPictureAction = nullptr;
    QAction* exportCSVAction = nullptr;
    QAction* propertiesAction = nullptr;
    QAction* featuresFromRangeAction = nullptr;
    ChartAction* action;
};
