/*
 * Builds the Morvik plug-in on ProfileScanPlugin from its own BuildValues record, using the zarup
 * status table. It overrides two steps: connectForm adds the join-adjacent switch to the form's
 * standard connections, and runProfiler launches zarup1 with Morvik's own argument list in the
 * run's work folder, then hands the runner to finishRun.
 */
#include "morvikplugin.h"

#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/processrunner.h>
#include <plugins/qlx/util/profilingform.h>

#include <openapi/workspace.h>

#include <QDir>

namespace qlx::morvik {

namespace {

// 16 x 16: two strands with pairs of letters picked out.
const char* const morvikIcon[] = {
    "16 16 4 1",
    ". c None",
    "a c #2B3F8C",
    "b c #E0A020",
    "c c #8090C8",
    "................",
    "................",
    "aaaaaaaaaaaaaaaa",
    "................",
    ".c..c..c..c..c..",
    ".c..c..c..c..c..",
    ".bb.....bb......",
    ".bb.....bb......",
    ".....bb.....bb..",
    ".....bb.....bb..",
    ".c..c..c..c..c..",
    ".c..c..c..c..c..",
    "................",
    "aaaaaaaaaaaaaaaa",
    "................",
    "................",
};

// Unlike the consensus and matrix records, this one also sets the two trailing flag fields
// explicitly.
const profilescan::BuildValues morvikValues{
    "qlx::morvik::MorvikPlugin",
    QT_TRANSLATE_NOOP("qlx::morvik::MorvikPlugin", "Morvik"),
    "zarup1",
    "morvik.conf",
    "MV",
    QT_TRANSLATE_NOOP("qlx::morvik::MorvikPlugin", "Morvik error"),
    "Running Morvik...",
    "morvik_progress",
    QT_TRANSLATE_NOOP("qlx::morvik::MorvikPlugin", "Morvik"),
    QT_TRANSLATE_NOOP("qlx::morvik::MorvikPlugin", "Morvik properties"),
    morvikIcon,
    profilescan::zarupStatuses,
    true,
    false,
};

} // namespace

MorvikPlugin::MorvikPlugin(const util::PluginContext& context) : ProfileScanPlugin(context, morvikValues) {}

void MorvikPlugin::joinAdjacent(bool join)
{
    params.joinAdjacent = join;
}

void MorvikPlugin::connectForm(util::ProfilingForm* form)
{
    // The base connections come first, so the form keeps all its standard wiring and only gains
    // the extra one.
    ProfileScanPlugin::connectForm(form);
    connect(form, &util::ProfilingForm::joinAdjacent, this, &MorvikPlugin::joinAdjacent);
}

bool MorvikPlugin::runProfiler(util::WorkFolder& work, const QString& profilePath)
{
    const QString program = home.programPath();
    // The program is checked before anything is written, so a missing engine leaves no files
    // behind.
    if (!QFileInfo(program).isFile()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't find profiler: \n%1").arg(program));
        return false;
    }
    util::OptionMap* site = launchSite();
    // When launchSite() yields nothing there is no site to scan, and the run stops without a
    // message of its own.
    if (site == nullptr)
        return false;
    site->insert(QStringLiteral("profile_name"), profilePath);

    // The sequence and the engine's own scratch files ("temp.txt", "strings.txt") stay in the work
    // folder, which goes with the run however it ends.
    const QString sequencePath = work.filePath(QStringLiteral("temp.seq"));
    if (!getWorkspace()->writeTemporarySequence(QFileInfo(sequencePath))) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't save SEQ file."));
        return false;
    }
    // The runner starts in the work folder, so the relative output name "temp.txt" below is
    // created there.
    util::ProcessRunner runner(QDir(work.path()), program);
    runner.setWorkFolder(work);
    configureRunner(runner);
    // The arguments are passed in this order: sequence file, the site's "id" value from the option
    // map, the literal "2", the profile path and the output file name.
    runner.prepare({sequencePath, site->value(QStringLiteral("id")), QStringLiteral("2"), profilePath,
                    QStringLiteral("temp.txt")});
    return finishRun(runner);
}

} // namespace qlx::morvik

QLX_PLUGIN(qlx::morvik::MorvikPlugin)
