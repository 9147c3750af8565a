#pragma once

#include <openapi/graphalgorithm.h>

#include <array>

class QAction;
class QActionGroup;

// Karlin's dinucleotide statistics in each window, both strands counted together. Mode
// RelativeAbundance charts ρ* of one dinucleotide that the user picks in the chart's context menu
// (AT at first); mode SignatureDifference charts the mean distance of the window's 16 ρ* values from
// those of the whole sequence, which are counted once when the chart is switched on.
class GA_KarlinSigAlgorithm : public GraphAlgorithm {
    Q_OBJECT
public:
    enum Mode { RelativeAbundance = 0, SignatureDifference = 1 };

    GA_KarlinSigAlgorithm(int mode, QObject* parent, Workspace* workspace, const QString& name);

    void onPopupMenuBuild(QMenu* menu) override;
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;

    QActionGroup* getDinucleotideGroup() const { return group; }
    const std::array<float, 16>& getWholeSequenceAbundances() const { return whole; }

private slots:
    void sl_dinuclChanged(QAction* action);

private:
    void updateDetailsText();

    char first = 'A';
    char second = 'T';
    int mode;
    std::array<float, 16> whole{};
    QActionGroup* group = nullptr;
};
