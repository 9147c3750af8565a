/*
 * Charts Karlin's dinucleotide measures per window. In RelativeAbundance mode it shows ρ* of one
 * dinucleotide chosen from a submenu. Otherwise it shows the mean absolute difference between the
 * window's 16 ρ* values and those of the whole sequence, which are computed once at construction.
 * Choosing one of the submenu's 16 exclusive actions sets the pair, updates the details text and
 * asks for a redraw.
 */
#include "ga_karlinsigalgorithm.h"

#include "dinuclswitchaction.h"
#include "dinucleotidecounts.h"
#include "slidingwindows.h"

#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QActionGroup>
#include <QMenu>

#include <cmath>

namespace {

// The order A C T G matches the byte classes of DinucleotideCounts, so letterIndex(x) * 4 +
// letterIndex(y) indexes its ρ* array.
constexpr char letters[] = "ACTG";

int letterIndex(char c)
{
    for (int i = 0; i < 4; ++i) {
        if (letters[i] == c)
            return i;
    }
    // Any other letter reads as A.
    return 0;
}

} // namespace

GA_KarlinSigAlgorithm::GA_KarlinSigAlgorithm(int mode, QObject* parent, Workspace* workspace, const QString& name)
    : GraphAlgorithm(parent, workspace, name, QString(), QString())
    , mode(mode)
{
    updateDetailsText();
    if (const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr)
        whole = DinucleotideCounts::ofStretch(sequence->getData(), 0, sequence->getLength());
    group = new QActionGroup(this);
    group->setObjectName(QStringLiteral("dinucl_exclusive_action_group"));
    group->setExclusive(true);
    for (int i = 0; i < 16; ++i) {
        auto* action = new DinuclSwitchAction(letters[i / 4], letters[i % 4], this);
        group->addAction(action);
        // The action for the current pair starts checked; the exclusive group unchecks it when
        // another is chosen.
        if (action->first == first && action->second == second)
            action->setChecked(true);
    }
    connect(group, &QActionGroup::triggered, this, &GA_KarlinSigAlgorithm::sl_dinuclChanged);
}

void GA_KarlinSigAlgorithm::updateDetailsText()
{
    if (mode == RelativeAbundance)
        detailsText = QStringLiteral("R(%1,%2)").arg(QChar::fromLatin1(first)).arg(QChar::fromLatin1(second));
}

void GA_KarlinSigAlgorithm::onPopupMenuBuild(QMenu* menu)
{
    GraphAlgorithm::onPopupMenuBuild(menu);
    if (mode != RelativeAbundance)
        return;
    // The submenu is a child of menu and is destroyed with it.
    auto* submenu = new QMenu(tr("dinucleotides"), menu);
    submenu->addActions(group->actions());
    menu->addMenu(submenu);
}

void GA_KarlinSigAlgorithm::sl_dinuclChanged(QAction* action)
{
    // Only dinucleotide actions carry letters; any other action is ignored.
    auto* dinucleotide = dynamic_cast<DinuclSwitchAction*>(action);
    if (dinucleotide == nullptr)
        return;
    first = dinucleotide->first;
    second = dinucleotide->second;
    updateDetailsText();
    emit si_graphsChanged();
}

void GA_KarlinSigAlgorithm::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    auto* series = new GraphData(params.count, getGraphColor(0), getName(), 0);
    result.push_back(series);
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    if (sequence == nullptr || !SlidingWindows::fits(params, sequence->getLength()))
        return;
    // A single base has no pairs to measure: such windows stay at 0.
    if (params.windowSize < 2)
        return;
    const char* data = sequence->getData();
    const int chosen = letterIndex(first) * 4 + letterIndex(second);
    // The units are the pairs of neighbouring bytes: a window of w bytes holds w - 1 of them.
    SlidingWindows::forEach<DinucleotideCounts>(
        params, params.windowSize - 1, [&](DinucleotideCounts& counts, qint64 q) { counts.addPair(data, q); },
        [&](int i, const DinucleotideCounts& counts) {
            const qint64 start = params.start + static_cast<qint64>(i) * params.step;
            const std::array<float, 16> rho =
                counts.relativeAbundances(data[start], data[start + params.windowSize - 1], params.windowSize);
            if (mode == RelativeAbundance) {
                series->values[i] = rho[chosen];
                return;
            }
            double sum = 0;
            for (int k = 0; k < 16; ++k)
                sum += std::fabs(static_cast<double>(whole[k]) - rho[k]);
            // Multiplying by 1/16 gives the mean over the 16 dinucleotides. A window that differs
            // by 0.1 in every ρ* gives 0.1.
            series->values[i] = static_cast<float>(sum * 0.0625);
        });
}
