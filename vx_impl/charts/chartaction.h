#pragma once

#include "chartcontext.h"

#include <QAction>
#include <QPointer>

#include <functional>

class Chart;
class GraphAlgorithmFactory;

// The toggle command of one registered graph factory, in the Graph menu and the graphs tool bar.
// Switching it on asks the factory for an algorithm and puts a chart of it at the top of the pane
// column; a factory that gives none switches the command off again. Switching it off removes the
// chart, which deletes its algorithm. The chart's close icon toggles this command, so a chart always
// goes the same way.
//
// The context is asked for when the chart is made, since the workspace makes its commands before its
// views. Deleting the command leaves the chart alone: the pane column deletes its panes itself.
class ChartAction : public QAction {
    Q_OBJECT
public:
    using ContextProvider = std::function<ChartContext()>;

    // The factory stays its owner's.
    ChartAction(ContextProvider context, GraphAlgorithmFactory* factory, const QIcon& icon, const QString& text,
                QObject* parent);

    Chart* getChart() const;
    GraphAlgorithmFactory* getFactory() const { return factory; }

private slots:
    void sl_toggled(bool on);

private:
    ContextProvider contextProvider;
    GraphAlgorithmFactory* factory;
    QPointer<Chart> chart;
};
