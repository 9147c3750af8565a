#pragma once

#include <plugins/qlx/util/errortable.h>

#include <QString>

namespace qlx::tensel_viewer {

// Where a site lies in a scored window: this plug-in scores single positions, so its window stays
// one base long, centred on itself, one base apart.
struct SiteWindow {
    qint32 length = 1;
    qint32 centre = 0;
    qint32 step = 1;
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

// The user's choices for the next feature run, set by the profiling form through the plug-in.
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
    // Value-initialised, and unusable until a row of the site's error table was chosen: a threshold
    // nobody chose would turn arbitrary positions into features.
    util::ThresholdErrors threshold;
    bool thresholdChosen = false;
    SiteWindow window;
    bool joinAdjacent;
};

} // namespace qlx::tensel_viewer
