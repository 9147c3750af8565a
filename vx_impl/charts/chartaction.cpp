#include "chartaction.h"

#include "chart.h"

#include <vx_impl/widgets/centralwidget.h>

#include <openapi/graphalgorithm.h>

ChartAction::ChartAction(ContextProvider context, GraphAlgorithmFactory* factory, const QIcon& icon,
                         const QString& text, QObject* parent)
    : QAction(icon, text, parent)
    , contextProvider(std::move(context))
    , factory(factory)
{
    setCheckable(true);
    connect(this, &QAction::toggled, this, &ChartAction::sl_toggled);
}

void ChartAction::sl_toggled(bool on)
{
    if (on) {
        if (chart != nullptr)
            return;
        const ChartContext context = contextProvider();
        QWidget* column = context.centralWidget != nullptr ? context.centralWidget->getPaneContainer() : nullptr;
        GraphAlgorithm* algorithm =
            column != nullptr ? factory->createGraphAlgorithm(context.workspace, nullptr) : nullptr;
        if (algorithm == nullptr) {
            setChecked(false);
            return;
        }
        chart = new Chart(column, context, algorithm, this);
        context.centralWidget->insertPane(0, chart);
        return;
    }
    if (chart == nullptr)
        return;
    // Deleted at once, not later: a plug-in switches its graph off before its library goes, and the
    // algorithm's code must still be there when the chart deletes it.
    Chart* gone = chart;
    chart = nullptr;
    if (CentralWidget* central = contextProvider().centralWidget)
        central->removePane(gone);
    delete gone;
}

Chart* ChartAction::getChart() const
{
    return chart;
}
