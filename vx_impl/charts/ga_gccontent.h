#pragma once

#include <openapi/graphalgorithm.h>

// The share of two letters in each window, in percent: GC content with G and C, AG content with A
// and G. Only the upper-case letters count; every byte of the window counts in the denominator.
class GA_GCContent : public GraphAlgorithm {
public:
    GA_GCContent(char first, char second, QObject* parent, Workspace* workspace, const QString& name,
                 const QString& detailsText);

    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;

private:
    char first;
    char second;
};
