/*
 * Holds GraphAlgorithm's defaults. The texts come back as given at construction, and the export
 * suffix is the name. The menu hook adds nothing. Colour override, the slider bar and manual
 * window mode are allowed, and constant-area drawing is off. Lines are 1 wide. updateWindowParams
 * and fitToScreen return false, so the chart picks the windows and resamples the values itself.
 */
#include "graphalgorithm.h"

#include <QMenu>

GraphAlgorithm::GraphAlgorithm(QObject* parent, Workspace* workspace, const QString& name,
                               const QString& suffix, const QString& detailsText)
    : QObject(parent), workspace(workspace), name(name), suffix(suffix), detailsText(detailsText),
      colors{QColor(Qt::red)}
{
}

const QString& GraphAlgorithm::getName() const
{
    return name;
}

const QString& GraphAlgorithm::getDetailsText() const
{
    return detailsText;
}

QString GraphAlgorithm::buildExportFileNameSuffix() const
{
    return name;
}

const QString& GraphAlgorithm::getSuffix() const
{
    return suffix;
}

void GraphAlgorithm::onPopupMenuBuild(QMenu*)
{
}

bool GraphAlgorithm::allowsGraphColorOverride() const
{
    return true;
}

bool GraphAlgorithm::isConstAreaGraph() const
{
    return false;
}

unsigned GraphAlgorithm::getLineWidth() const
{
    return 1;
}

QColor GraphAlgorithm::getGraphColor(unsigned i) const
{
    // An index past the list reads as red and does not grow the list.
    return i < static_cast<unsigned>(colors.size()) ? colors[i] : QColor(Qt::red);
}

void GraphAlgorithm::setGraphColor(unsigned i, const QColor& color)
{
    if (i >= static_cast<unsigned>(colors.size())) {
        // Example: with one colour, setGraphColor(3, blue) grows the list to four, makes entries 1
        // and 2 red, then sets entry 3 to blue.
        colors.resize(qsizetype(i) + 1, QColor(Qt::red));
    }
    colors[i] = color;
}

Workspace* GraphAlgorithm::getWorkspace() const
{
    return workspace;
}

bool GraphAlgorithm::updateWindowParams(int&, int&)
{
    return false;
}

bool GraphAlgorithm::fitToScreen(const std::vector<float>&, int, int, std::vector<float>&, int, int,
                                 int, float)
{
    return false;
}

bool GraphAlgorithm::needSliderBar()
{
    return true;
}

bool GraphAlgorithm::allowManualWindowMode()
{
    return true;
}
