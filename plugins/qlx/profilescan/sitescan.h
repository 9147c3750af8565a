#pragma once

#include <plugins/qlx/util/profilingparams.h>

#include <openapi/featurevector.h>

#include <QString>

#include <cstdint>
#include <functional>

class Workspace;

namespace qlx::profilescan {

using util::IProfilingParams;
using util::ProfilingParams;
using util::SiteWindow;

// The number of window starts whose scores a profile holds per strand: (L - W + 1) / S, 0 when the
// sequence is shorter than the window.
std::int64_t windowPositions(std::int64_t sequenceLength, const SiteWindow& window);

// The key of every feature of one run: the prefix's first two letters, the site cut so that the key
// stays within 15 characters, and the threshold ("CN_CRP_0.85").
QString siteFeatureName(const QString& prefix, const QString& site, float threshold);

// Turns a profile of site scores into features of the workspace: every window of either strand
// whose score reaches the chosen threshold becomes a feature with its score, the site's centre and
// the bases around it. The profile must hold two blocks of equal length, one score per window start
// of this sequence on each strand; any other count is refused with a message, so that the scores of
// one strand are never taken for the other's, nor a profile of another sequence for this one's.
//
// Messages go through the plug-ins' prompts seam with the plug-in's translation context.
class SiteScan {
public:
    // done and total bytes of the work; false from it cancels the scan.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    SiteScan(Workspace* workspace, const IProfilingParams& params, const char* context, const QString& errorCaption);

    // Appends the features of the hits to features; true when at least one was appended. On false
    // (no hit, a refused or unreadable profile, a cancelled scan, "No" to the question before too
    // many features), the vector holds no feature of this call.
    bool createFeatures(const QString& profilePath, FeatureVector& features, const Progress& progress = {});
    // Whether the last createFeatures met a profile of this sequence's length, two whole strands.
    bool profileFits() const { return fits; }

private:
    QString tr(const char* text) const;
    void warn(const QString& caption, const QString& text) const;
    Feature* makeFeature(const QString& name, std::int64_t position, float score, bool complementary) const;

    Workspace* workspace;
    const IProfilingParams& params;
    const char* context;
    QString errorCaption;
    bool fits = false;
};

} // namespace qlx::profilescan
