#pragma once

#include "vx_openapi_global.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QIcon;
class QMenu;
class Workspace;

// The window layout passed to GraphAlgorithm::calculate: window i covers
// [start + i * step, start + i * step + windowSize) of the workspace sequence, for i below count.
struct WindowParams {
    qint32 start = 0;
    qint32 windowSize = 0;
    qint32 step = 0;
    qint32 count = 0;
};

// One chart series, made by GraphAlgorithm::calculate and owned by whoever asked for it.
struct GraphData {
    GraphData(int count, const QColor& color, const QString& name, qint32 drawStyle)
        : values(count > 0 ? count : 0, 0.0f), color(color), name(name), drawStyle(drawStyle) {}

    std::vector<float> values;
    QColor color;
    QString name;
    // 0 joins the points by lines, 1 draws steps.
    qint32 drawStyle;
};

// A numeric series (or several) over sliding windows of the workspace sequence, drawn by a chart
// that owns the algorithm. calculate() is the one operation a subclass must give; every other
// operation has a default that leaves the choice to the chart.
class VX_OPENAPI_EXPORT GraphAlgorithm : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(GraphAlgorithm)
public:
    // Starts with one colour, red.
    GraphAlgorithm(QObject* parent, Workspace* workspace, const QString& name, const QString& suffix,
                   const QString& detailsText);

    QObject* qObject() { return this; }

    // Chart title, series names and export file names.
    virtual const QString& getName() const;
    // Appended to the chart title.
    virtual const QString& getDetailsText() const;
    virtual QString buildExportFileNameSuffix() const;
    // Unit text written after the chart's maximum, minimum and mean labels.
    virtual const QString& getSuffix() const;
    // Called while the chart builds its context menu; overrides call the base first.
    virtual void onPopupMenuBuild(QMenu* menu);
    // False hides the series from the chart's colour dialog.
    virtual bool allowsGraphColorOverride() const;
    // True: manual window mode uses window 1 and step 1, and only flat non-zero stretches are drawn.
    virtual bool isConstAreaGraph() const;
    virtual unsigned getLineWidth() const;
    // Colour i, red when i is not below the number of colours.
    virtual QColor getGraphColor(unsigned i) const;
    // Grows the colours to i + 1 when needed, new entries red, then sets colour i.
    virtual void setGraphColor(unsigned i, const QColor& color);
    virtual Workspace* getWorkspace() const;
    // Appends one new series per graph, each with params.count values; value i belongs to window
    // i. The caller owns and deletes the series.
    virtual void calculate(const WindowParams& params, std::vector<GraphData*>& result) = 0;
    // True when the algorithm wrote the window size and step that the chart must use.
    virtual bool updateWindowParams(int& windowSize, int& step);
    // True when the algorithm filled out itself with one value per pixel column (noValue where a
    // column has none); false lets the chart resample. firstCenter and lastCenter are the
    // sequence positions of the centres of the first and last window.
    virtual bool fitToScreen(const std::vector<float>& values, int firstCenter, int lastCenter,
                             std::vector<float>& out, int visibleStart, int visibleEnd, int width,
                             float noValue);
    virtual bool needSliderBar();
    virtual bool allowManualWindowMode();

signals:
    // The series must be computed again (a setting of the algorithm's own changed).
    void si_graphsChanged();

protected:
    // Open to subclasses, which may rewrite the texts.
    Workspace* workspace;
    QString name;
    QString suffix;
    QString detailsText;
    // Never empty; colour i is the colour of series i.
    QList<QColor> colors;
};

// Creates one algorithm per chart. Registered with Workspace::registerGraphAlgorithmFactory; the
// workspace never deletes it: whoever registered it unregisters it before deleting it.
class VX_OPENAPI_EXPORT GraphAlgorithmFactory {
public:
    virtual ~GraphAlgorithmFactory() = default;

    // Text and icon of the graph's toggle action.
    virtual const QString& getName() const = 0;
    virtual const QIcon& getIcon() const = 0;
    // A new algorithm that the chart owns (the chart passes a null parent); null when none can be
    // made now, and the toggle action then switches itself off.
    virtual GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) = 0;
};
