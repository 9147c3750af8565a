#pragma once

#include "errortable.h"

#include <QString>

#include <cstdint>

namespace qlx::util {

// Where a site lies in a scanned window; a plug-in that scores single positions keeps the defaults.
struct SiteWindow {
    std::int32_t length = 1; // bases of the window
    std::int32_t centre = 0; // offset of the site's centre from the window's first base
    std::int32_t step = 1;   // distance between two windows; the engines score every position
};

// What the profile scan reads of the user's choices.
class IProfilingParams {
public:
    virtual ~IProfilingParams() = default;
    virtual QString getProfile() const = 0;
    virtual QString getSite() const = 0;
    virtual util::ThresholdErrors getThreshold() const = 0;
    virtual bool getJoinAdjacent() const = 0;
    virtual SiteWindow getWindow() const = 0;
    virtual QString getPrefix() const = 0;
};

// The user's choices for the next feature run, set through the profiling form and kept by the plug-in
// between runs.
class ProfilingParams : public IProfilingParams {
public:
    explicit ProfilingParams(const QString& prefix, bool joinAdjacent = false)
        : prefix(prefix), joinAdjacent(joinAdjacent)
    {
    }

    QString getProfile() const override { return profile; }
    QString getSite() const override { return site; }
    util::ThresholdErrors getThreshold() const override { return threshold; }
    bool getJoinAdjacent() const override { return joinAdjacent; }
    SiteWindow getWindow() const override { return window; }
    QString getPrefix() const override { return prefix; }

    QString site;
    QString profile;
    QString prefix;
    // Zero until a row of the site's error table is chosen; thresholdChosen tells whether one was.
    util::ThresholdErrors threshold;
    bool thresholdChosen = false;
    SiteWindow window;
    bool joinAdjacent;
};

} // namespace qlx::util
