#pragma once

#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/errortable.h>
#include <plugins/qlx/util/pluginframe.h>
#include <plugins/qlx/util/pluginhome.h>
#include <plugins/qlx/util/profilingparams.h>

#include <openapi/cfdproviders.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QString>

namespace qlx::util {
class ProfilingForm;
class ProcessRunner;
class WorkFolder;
}

namespace qlx::profilescan {

using util::IProfilingParams;
using util::ProfilingParams;
using util::SiteWindow;

// What an engine's exit status (its low eight bits, as the plug-in sees it) means.
struct EngineStatus {
    int status;
    const char* cause; // translated in the context "qlx::profilescan::ProfileScanPlugin"
};

// The statuses of vx_cons and vxm_cons, and of zarup1; each list ends with a null cause.
extern const EngineStatus siteFrameStatuses[];
extern const EngineStatus zarupStatuses[];

// What tells the builds of the profile-scan plug-in apart (consensus, matrix, morvik).
struct BuildValues {
    // The plug-in's class name: the translation context of its texts.
    const char* context;
    const char* name;          // getName, and the settings prefix "plugin/" + name
    const char* program;       // the engine, without the platform's suffix
    const char* configFile;    // in the home
    const char* prefix;        // the first two letters of every feature key
    const char* errorCaption;  // caption of the error messages
    const char* progressLabel; // of the engine's progress dialog (not translated)
    const char* progressObjectName;
    const char* groupName;     // proposed to the create-features dialog
    const char* dialogCaption;
    const char* const* icon;   // 16 x 16 XPM
    // What the engine's failure statuses mean.
    const EngineStatus* statuses;
    // The window's step comes from the site's "step" option (always "1" once the configuration
    // was read) rather than being 1.
    bool stepFromSite = false;
    // The engine knows a site by its "number" option (rather than by its "id").
    bool numberedSites = true;
};

// A plug-in that recognises binding sites of a transcription factor: an engine writes a score
// profile of one site model along both strands of the workspace's sequence, and every window whose
// score reaches the threshold of the error-table row the user chose becomes a feature.
//
// Its action finds the home, reads and checks the site configuration, and runs the create-features
// dialog with a new profiling form on top; the form's choices reach the plug-in's slots and stay
// in its parameters between runs. When the user confirms, validate checks the choices, then
// createFeatures makes the profile with the engine unless a matching one is kept, and turns its hits
// into features.
//
// Every engine run works in a private work folder of its own, so runs of two windows never meet; a
// profile the engine made there is put in place under the user's name (with a stamp of the sequence,
// engine and site it was made from) only once it has been read as a whole profile of this sequence.
// A profile found under that name is reused only when its stamp matches.
class ProfileScanPlugin : public util::PluginFrame, public CFDFeatureProvider {
    Q_OBJECT
public:
    ~ProfileScanPlugin() override;

    bool validate() override;
    bool createFeatures(FeatureVector& features) override;

    const ProfilingParams& parameters() const { return params; }
    const util::PluginHome& pluginHome() const { return home; }

public slots:
    void run() override;
    void selectSite(const QString& site);
    void setThreshold(const qlx::util::ThresholdErrors& errors);
    void changeProfile(const QString& profile);

signals:
    void ertTableUpdated(const qlx::util::ThresholdTable& table, float threshold, int column, bool lower);

protected:
    ProfileScanPlugin(const util::PluginContext& context, const BuildValues& values);

    // Makes the profile at profilePath (inside the work folder, where the engine runs): true when the
    // engine ended with status 0.
    virtual bool runProfiler(util::WorkFolder& work, const QString& profilePath);
    virtual void connectForm(util::ProfilingForm* form);

    QString text(const char* source) const;
    void showMessage(QMessageBox::Icon icon, const QString& caption, const QString& message) const;
    // The site's options for the engine launch; null (with a message) when the configuration lacks it.
    util::OptionMap* launchSite();
    // Starts the prepared engine, waits for it under the progress dialog and reports a failed end;
    // true when the engine ended with status 0.
    bool finishRun(util::ProcessRunner& runner);
    void configureRunner(util::ProcessRunner& runner) const;

    const BuildValues& values;
    util::PluginHome home;
    util::SiteSections sites;
    ProfilingParams params;

private:
    bool loadConfig();
    // The stamp of a profile of the workspace's sequence made by this engine for this site.
    QByteArray profileStamp(const util::OptionMap& site) const;
    // Reads the profile at path into features; fits tells whether it was a whole profile of this
    // sequence and site.
    bool scanProfile(const QString& path, FeatureVector& features, bool* fits);
    // Makes the profile in a work folder, reads it and, when it fits, keeps it under the user's name.
    bool makeProfile(const QFileInfo& profile, const QByteArray& stamp, FeatureVector& features);
    // The profile file: a bare file name lies in the user's home folder.
    QFileInfo profileFile() const;
};

} // namespace qlx::profilescan
