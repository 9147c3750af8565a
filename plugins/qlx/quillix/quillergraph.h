#pragma once

// The "Quiller graph": the "eei" value of every "ORF" feature as a bar over the feature's extent.
// Overlapping ORFs with different values go on separate series, so no two bars of one series overlap.

#include <openapi/graphalgorithm.h>

#include <QIcon>
#include <QPointer>
#include <QString>

#include <vector>

namespace qlx::quillix {

// A stretch [start, end) of 0-based positions carrying one value.
struct OrfInterval {
    quint32 start = 0;
    quint32 end = 0;
    float value = 0.0f;
};

// Lays the intervals out as series of params.count values: equal values that overlap or touch become
// one bar; intervals shorter than two steps are left out; a series takes a bar only when the bar
// starts after the series' last bar has ended. Value i of a series stands for the window that starts at
// params.start + i * params.step, and a bar fills the windows from the first that starts at or after
// its start, one per step of its length, never past the last. At least one series comes back; the
// series come in the order of their last bar's end. The caller owns them.
std::vector<GraphData*> layOutOrfTracks(std::vector<OrfInterval> intervals, const WindowParams& params);

class GA_Quiller : public GraphAlgorithm {
    Q_OBJECT
public:
    GA_Quiller(QObject* parent, Workspace* workspace, const QString& detailsText);

    bool isConstAreaGraph() const override { return true; }
    unsigned getLineWidth() const override { return 3; }
    // Reads the features afresh on every call: any document's "ORF" features with an "eei" value.
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;
};

class QuillerGraphAlgorithmFactory : public GraphAlgorithmFactory {
public:
    QuillerGraphAlgorithmFactory();

    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override;
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) override;
    // Asks every graph this factory made, and that is still shown, to read the features again: a run
    // adds "ORF" features that a graph switched on before it would otherwise not show.
    void refreshGraphs();

private:
    QString name;
    // The charts own and delete the graphs; the pointers clear themselves.
    std::vector<QPointer<GA_Quiller>> graphs;
    // Made when first asked for: a factory may be built before the application can make pixmaps.
    mutable QIcon icon;
};

} // namespace qlx::quillix
