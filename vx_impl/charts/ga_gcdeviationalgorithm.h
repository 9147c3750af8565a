#pragma once

#include <openapi/graphalgorithm.h>

// The skew of two letters in each window, (a - b) / (a + b): GC skew with G and C, AT skew with A
// and T. A window that holds neither letter gets 0. The values are ratios, not percentages, so the
// chart's labels carry no unit.
class GA_GCDeviationAlgorithm : public GraphAlgorithm {
public:
    GA_GCDeviationAlgorithm(char first, char second, QObject* parent, Workspace* workspace, const QString& name,
                            const QString& detailsText);

    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;

private:
    char first;
    char second;
};
