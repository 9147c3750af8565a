#pragma once

#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/errortable.h>
#include <plugins/qlx/util/pluginframe.h>
#include <plugins/qlx/util/pluginhome.h>
#include <plugins/qlx/util/profilingparams.h>

#include <openapi/cfdproviders.h>

#include <QByteArray>
#include <QFileInfo>
#include <QMap>

namespace qlx::util {
class WorkFolder;
}

namespace qlx::tensel_viewer {

using util::IProfilingParams;
using util::ProfilingParams;
using util::SiteWindow;

// The options of one site as the configuration file gives them.
using SiteOptions = QMap<QByteArray, QByteArray>;

// The nine lines of the engine's parameter file for a site: each option's value (empty when the site
// lacks it), a tab, " // " and the line's fixed comment in the Windows Cyrillic code page.
QByteArray viewerParamsText(const SiteOptions& options);

// The motif-profile plug-in: its engine tensel_viewer scores every position of the workspace's
// sequence, on both strands, against the motifs of a site; runs of positions whose scores reach the
// chosen threshold become features.
//
// A run: the action finds the home, reads and checks the site configuration, and opens the workspace's
// create-features dialog with a profiling form (site, profile file, error-table row). When the user
// confirms, validate() checks the profile name and the row; createFeatures() makes the profile with
// the engine unless a profile stamped as made from this sequence, engine and site files exists, then
// reads it. The engine runs in a private work folder of the run (the site's ".seq" and ".ini" go
// there and never outlive it); its profile is put in place, with its stamp, only once it has been
// read whole, so a failed or cancelled run never leaves a profile that a later run would take.
class TenselViewerPlugin : public util::PluginFrame, public CFDFeatureProvider {
    Q_OBJECT
public:
    explicit TenselViewerPlugin(const util::PluginContext& context);
    ~TenselViewerPlugin() override;

    bool validate() override;
    bool createFeatures(FeatureVector& features) override;

    const ProfilingParams& parameters() const { return params; }
    const util::ConfigFile& sites() const { return config; }

public slots:
    void run() override;
    void joinAdjacent(bool join);
    void selectSite(const QString& site);
    void setThreshold(const qlx::util::ThresholdErrors& errors);
    void changeProfile(const QString& profile);

signals:
    void ertTableUpdated(const qlx::util::ThresholdTable& table, float threshold, int column, bool lower);

private:
    // Reads and checks the site configuration; false, with the problem shown, when it cannot be used.
    bool loadConfig();
    bool writeViewerParams(const QString& path, const SiteOptions& options);
    // The stamp of a profile of the workspace's sequence made by this engine for this site and its files.
    QByteArray profileStamp(const QString& site, const SiteOptions& options) const;
    // Makes the profile at profilePath inside the work folder; true when the engine ended with status 0.
    bool runProfiler(util::WorkFolder& work, const QString& profilePath);
    // Reads the profile into features; whole tells whether it was read to its end as this sequence's.
    bool scanProfileFile(const QString& profilePath, FeatureVector& features, bool* whole);
    QFileInfo profileFile() const;
    const SiteOptions* siteOptions(const QString& site) const;
    // Shows the box with this plug-in's error caption.
    void showError(const QString& text);

    util::PluginHome home;
    util::ConfigFile config;
    ProfilingParams params;
};

} // namespace qlx::tensel_viewer
