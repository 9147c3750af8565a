/*
 * Drives the profile-scan plug-in from the tool command to the finished features. run reloads the
 * site configuration, then opens the create-features dialog with a profiling form whose signals
 * fill params. params outlives each run, so the site, threshold and profile name chosen last time
 * stay. After the user confirms, validate checks those choices, and createFeatures either reads a
 * kept profile whose stamp matches or runs the engine in a private work folder. It then scans the
 * new profile and keeps it under the user's name only when the scan found it whole. selectSite
 * must have loaded a table, and setThreshold must have run, before validate passes.
 */
#include "profilescanplugin.h"

#include "sitescan.h"

#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/keptresult.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>
#include <plugins/qlx/util/profilingform.h>
#include <plugins/qlx/util/userfile.h>

#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>

namespace qlx::profilescan {

// Each cause is marked with QT_TRANSLATE_NOOP in the context that finishRun passes to translate,
// so that context string has to stay the same in both places. finishRun reads a list up to the {0,
// nullptr} entry, and a status that is not listed falls back to the engine's last output line.
const EngineStatus siteFrameStatuses[] = {
    {23, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler was started with too few arguments.")},
    {20, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not read the sequence file.")},
    {19, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The sequence is too short for the site.")},
    {16, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler was given no profile name.")},
    {14, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not write the profile.")},
    {13, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin",
                           "The weights of this site's models are not supplied with the profiler.")},
    {31, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin",
                           "The site's \"number\" in the configuration file is not a site type the profiler "
                           "knows (1 to 8).")},
    {241, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin",
                            "The sequence holds fewer scorable letters than the site's window.")},
    {0, nullptr},
};

// Read the same way as the list above: the {0, nullptr} entry ends the search.
const EngineStatus zarupStatuses[] = {
    {255, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler was started with wrong arguments.")},
    {254, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not read the sequence file.")},
    {253, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not write its work file.")},
    {252, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not create the profile.")},
    {251, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The sequence file has no header line.")},
    {249, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin",
                            "The site's \"id\" in the configuration file is not a site the profiler knows.")},
    {248, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The sequence is too short for the site.")},
    {247, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin",
                            "The features of this site's model are not supplied with the profiler.")},
    {246, QT_TRANSLATE_NOOP("qlx::profilescan::ProfileScanPlugin", "The profiler could not write the profile.")},
    {0, nullptr},
};

namespace {

// The name of the profile an engine makes in its work folder.
const QString madeProfileName = QStringLiteral("profile.prf");

// A scan shorter than this shows no progress dialog.
constexpr int scanProgressDelayMs = 500;

} // namespace

// The name, version and description are translated in the build's own context, so each build finds
// its texts under its own class name. values is kept as a reference, so the BuildValues object has
// to outlive the plug-in.
ProfileScanPlugin::ProfileScanPlugin(const util::PluginContext& context, const BuildValues& values)
    : PluginFrame(context, QCoreApplication::translate(values.context, values.name),
                  QCoreApplication::translate(values.context, "1.0"),
                  QCoreApplication::translate(values.context,
                                              "Runs program \"%1\" and creates features from program's output")
                      .arg(QCoreApplication::translate(values.context, values.name)),
                  values.icon),
      values(values),
      home(context.workspace->getSettings(), QString::fromLatin1(values.name),
           util::executableName(QString::fromLatin1(values.program)), QString::fromLatin1(values.configFile),
           context.folder),
      params(QString::fromLatin1(values.prefix))
{
}

ProfileScanPlugin::~ProfileScanPlugin() = default;

QString ProfileScanPlugin::text(const char* source) const
{
    return QCoreApplication::translate(values.context, source);
}

// A null parent is passed, so the message is not tied to any window of the plug-in.
void ProfileScanPlugin::showMessage(QMessageBox::Icon icon, const QString& caption, const QString& message) const
{
    util::PluginPrompts::instance().showMessage(icon, nullptr, caption, message);
}

bool ProfileScanPlugin::loadConfig()
{
    // Cleared first, so a failed read leaves no sites from an earlier run to be offered.
    sites.clear();
    QFile file(home.configPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showMessage(QMessageBox::Critical, text("Can't open config!"),
                    text("Can't open config file file %1").arg(home.configPath()));
        return false;
    }
    util::ConfigFile config;
    util::readConfig(file, config);
    // A value the engine or the scan cannot use is named here, before a site is offered: read as 0,
    // a window of "abc" would have the scan blame a good profile.
    util::ConfigCheck check(config, home.configPath());
    // The loop stops at the first section that fails a check, so only that first problem is
    // reported.
    for (auto section = config.sections.cbegin(); section != config.sections.cend() && check.ok(); ++section) {
        const QByteArray& name = section.key();
        const qint64 window = check.wholeNumber(name, "win", 1, INT32_MAX, true, 1);
        // The centre is checked against the window that was just read: with win 10, a centre of 0
        // to 9 passes.
        check.wholeNumber(name, "center", 0, window - 1, true);
        if (values.numberedSites)
            check.wholeNumber(name, "number", 0, INT32_MAX, true);
    }
    if (!check.ok()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), check.problem());
        return false;
    }
    // The sites are replaced only after every section has passed its checks.
    sites = util::toSiteSections(config);
    return true;
}

void ProfileScanPlugin::run()
{
    if (!home.findHome())
        return;
    // Read at every run, so that a configuration repaired or changed since the last one counts.
    if (!loadConfig())
        return;
    if (getWorkspace()->getSequence() == nullptr) {
        showMessage(QMessageBox::Warning, text(values.errorCaption), text("The workspace has no sequence to scan."));
        return;
    }

    // The form is connected before it is filled, so any siteSelected it emits while sites are
    // added or the first one is chosen already reaches selectSite.
    auto* form = new util::ProfilingForm(getWorkspace(), getName());
    connectForm(form);
    form->clearSites();
    for (const QString& id : sites.siteIds())
        form->addSite(id.toLatin1());
    form->setCurrentSite(0);
    getWorkspace()->runCreateFeaturesDialog(form, this, text(values.groupName), text(values.dialogCaption));
}

void ProfileScanPlugin::connectForm(util::ProfilingForm* form)
{
    connect(form, &util::ProfilingForm::siteSelected, this, &ProfileScanPlugin::selectSite);
    connect(form, &util::ProfilingForm::profileChanged, this, &ProfileScanPlugin::changeProfile);
    connect(form, &util::ProfilingForm::thresholdSelected, this, &ProfileScanPlugin::setThreshold);
    connect(this, &ProfileScanPlugin::ertTableUpdated, form, &util::ProfilingForm::updateErtTable);
}

void ProfileScanPlugin::selectSite(const QString& site)
{
    params.site = site;
    // The row chosen for another site says nothing about this one's scores.
    params.thresholdChosen = false;
    const util::OptionMap& options = sites.section(site);
    // An unknown site gives the shared empty map, which is spotted by its address; params.window
    // then keeps the previous site's values.
    if (&options == &util::SiteSections::emptyOptions())
        return;
    // A value that is not a whole number, or is above INT32_MAX, turns into 0: "abc" gives 0, and
    // so does "4294967295".
    const auto number = [&options](const char* name) {
        bool ok = false;
        const uint value = options.value(QString::fromLatin1(name)).toUInt(&ok);
        return ok && value <= static_cast<uint>(INT32_MAX) ? static_cast<std::int32_t>(value) : 0;
    };
    params.window = SiteWindow{number("win"), number("center"), values.stepFromSite ? number("step") : 1};

    // A missing error_table option leaves the path as the home folder plus "/", which the isFile
    // test below rejects.
    const QString tablePath = home.homeDir() + QLatin1Char('/') + options.value(QStringLiteral("error_table"));
    QFile table(tablePath);
    if (!QFileInfo(tablePath).isFile() || !table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showMessage(QMessageBox::Critical, text("Can't open error table!"),
                    text("Can't open errot table file at:\n%1").arg(tablePath));
        // An empty table is sent so that the form shows no rows from the site chosen before.
        emit ertTableUpdated({}, 0.5f, 1, false);
        return;
    }
    const util::ThresholdTable rows = util::readErrorTable(table);
    const QString problem = util::errorTableProblem(rows, tablePath);
    if (!problem.isEmpty()) {
        // No row of it is offered, so no threshold of it can be chosen.
        showMessage(QMessageBox::Critical, text(values.errorCaption), problem);
        emit ertTableUpdated({}, 0.5f, 1, false);
        return;
    }
    emit ertTableUpdated(rows, 0.5f, 1, false);
}

void ProfileScanPlugin::setThreshold(const util::ThresholdErrors& errors)
{
    params.threshold = errors;
    // validate needs this flag, and selectSite clears it again.
    params.thresholdChosen = true;
}

void ProfileScanPlugin::changeProfile(const QString& profile)
{
    params.profile = profile;
}

QFileInfo ProfileScanPlugin::profileFile() const
{
    const QString& profile = params.profile;
    // A name with no folder part is its own file name: "chr1.prf" becomes chr1.prf in the home
    // folder, while "out/chr1.prf" stays relative to the current directory.
    if (QFileInfo(profile).fileName() == profile)
        return QFileInfo(QDir::home(), profile);
    return QFileInfo(profile);
}

// The checks run in a fixed order: a name is given, it is not a folder, the user agrees to write
// there, and a threshold row is chosen. Each check shows its own message and stops at the first
// failure.
bool ProfileScanPlugin::validate()
{
    if (params.profile.isEmpty()) {
        showMessage(QMessageBox::Warning, text("Warning"), text("Profile filename should be specified."));
        return false;
    }
    if (profileFile().isDir()) {
        showMessage(QMessageBox::Warning, text("Warning"), text("File name, but not a directory should be specified."));
        return false;
    }
    // A typed name is checked here; the profile is a result kept between runs, replaced without a question.
    if (!util::mayWriteUserFile(getWorkspace(), nullptr, profileFile().absoluteFilePath(), false))
        return false;
    if (!params.thresholdChosen) {
        showMessage(QMessageBox::Warning, text("Warning"),
                    text("Choose an error level: a row of the site's error table gives the threshold."));
        return false;
    }
    return true;
}

bool ProfileScanPlugin::createFeatures(FeatureVector& features)
{
    // Checked again because the workspace may have lost its sequence since run opened the dialog.
    if (getWorkspace()->getSequence() == nullptr) {
        showMessage(QMessageBox::Warning, text(values.errorCaption), text("The workspace has no sequence to scan."));
        return false;
    }
    const util::OptionMap* site = launchSite();
    if (site == nullptr)
        return false;
    const QFileInfo profile = profileFile();
    const QByteArray stamp = profileStamp(*site);
    if (util::stampMatches(profile.absoluteFilePath(), stamp)) {
        bool fits = false;
        // A kept profile is already in place, so fits is ignored: there is nothing left to keep.
        return scanProfile(profile.absoluteFilePath(), features, &fits);
    }
    return makeProfile(profile, stamp, features);
}

QByteArray ProfileScanPlugin::profileStamp(const util::OptionMap& site) const
{
    util::ResultStamp stamp;
    const Sequence* sequence = getWorkspace()->getSequence();
    // fromRawData wraps the sequence bytes without copying them, which matters for a genome-sized
    // sequence.
    stamp.add("sequence", QByteArray::fromRawData(sequence->getData(), static_cast<qsizetype>(sequence->getLength())));
    stamp.add("engine", home.programFileName().toUtf8());
    stamp.addFile("engine program", home.programPath());
    for (auto it = site.constBegin(); it != site.constEnd(); ++it)
        if (it.key() != QLatin1String("profile_name"))
            stamp.add(it.key().toUtf8(), it.value().toUtf8());
    return stamp.text();
}

bool ProfileScanPlugin::scanProfile(const QString& path, FeatureVector& features, bool* fits)
{
    // A whole genome's profile takes a moment to read; the dialog shows only when it does.
    QProgressDialog dialog(text("Reading profile..."), text("Cancel"), 0, 1000);
    dialog.setObjectName(QString::fromLatin1(values.progressObjectName) + QStringLiteral("_scan"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Turning off auto close and auto reset keeps the dialog from closing or resetting itself on
    // reaching 1000; it goes away when it leaves scope.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(scanProgressDelayMs);
    const SiteScan::Progress progress = [&dialog](qint64 done, qint64 total) {
        // done * 1000 is computed in qint64, so a profile of several gigabytes does not overflow
        // before the division. A total of 0 shows 0.
        dialog.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
        // Handling events here keeps the Cancel button working during the scan; false from the
        // callback stops the scan.
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    };
    SiteScan scan(getWorkspace(), params, values.context, text(values.errorCaption));
    const bool made = scan.createFeatures(path, features, progress);
    *fits = scan.profileFits();
    return made;
}

bool ProfileScanPlugin::makeProfile(const QFileInfo& profile, const QByteArray& stamp, FeatureVector& features)
{
    // The engines' file names are fixed; a folder of this run's own keeps two windows' runs apart and
    // lets the run work where the plug-in home cannot be written.
    util::WorkFolder work;
    if (!work.isValid()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption),
                    text("Can't create a work folder in %1:\n%2").arg(util::temporaryRoot(), work.errorString()));
        return false;
    }
    const QString made = work.filePath(madeProfileName);
    if (!runProfiler(work, made))
        return false;
    bool fits = false;
    const bool created = scanProfile(made, features, &fits);
    // A profile that is not whole is never kept, so no later run takes it for finished.
    if (!fits)
        return false;
    const QString profilePath = profile.absoluteFilePath();
    QString error;
    // A failed keep only warns: this run's features stand, and the next run makes the profile
    // again because no stamp matches.
    if (util::keepResult(made, profilePath, stamp, &error))
        showMessage(QMessageBox::Information, text("Profiler finished"),
                    text("Profiling finished. Profile saved to:\n%1").arg(profilePath));
    else
        showMessage(QMessageBox::Warning, text("Profiler finished"),
                    text("Profiling finished, but the profile could not be saved, so a later run makes it "
                         "again:\n%1").arg(error));
    return created;
}

util::OptionMap* ProfileScanPlugin::launchSite()
{
    // The options come back by pointer so that runProfiler can add profile_name to the stored site
    // itself.
    util::OptionMap* site = sites.findSection(params.site);
    if (site == nullptr)
        showMessage(QMessageBox::Critical, text(values.errorCaption),
                    text("The site \"%1\" is not in the configuration file:\n%2").arg(params.site, home.configPath()));
    return site;
}

void ProfileScanPlugin::configureRunner(util::ProcessRunner& runner) const
{
    runner.setProgressTexts(QString::fromLatin1(values.progressLabel), QString::fromLatin1(values.progressObjectName));
    // A cancelled engine is asked to terminate first and is killed only if it does not stop.
    runner.setCancelMode(util::ProcessRunner::CancelMode::TerminateThenKill);
}

bool ProfileScanPlugin::finishRun(util::ProcessRunner& runner)
{
    if (!runner.start()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't launch profiler."));
        return false;
    }
    // When waitWithProgress returns false the run was cancelled, and no message is shown for that.
    if (!runner.waitWithProgress())
        return false; // cancelled: the engine is stopped, and its work folder goes with the run
    if (!runner.normalExit()) {
        showMessage(QMessageBox::Critical, text("Error"), text("Profiler terminated abnormally."));
        return false;
    }
    const int status = runner.exitStatus();
    if (status == 0)
        return true;
    const QString output = runner.readOutput();
    QString cause;
    // The loop does not break, so if a status were listed twice the last entry would win. A build
    // with a null statuses list skips the lookup entirely.
    for (const EngineStatus* known = values.statuses; known != nullptr && known->cause != nullptr; ++known)
        if (known->status == status)
            cause = QCoreApplication::translate("qlx::profilescan::ProfileScanPlugin", known->cause);
    // A status not in the list is explained by the engine's own last output line.
    if (cause.isEmpty())
        cause = util::lastOutputLine(output);
    util::showEngineFailure(QMessageBox::Warning, text("Warning"), cause,
                            text("Profiler exit status is %1.\nProfiler output:\n").arg(status), output);
    return false;
}

bool ProfileScanPlugin::runProfiler(util::WorkFolder& work, const QString& profilePath)
{
    const QString program = home.programPath();
    if (!QFileInfo(program).isFile()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't find profiler: \n%1").arg(program));
        return false;
    }
    util::OptionMap* site = launchSite();
    if (site == nullptr)
        return false;
    // This changes the site options held in sites; the entry stays until the next run reads the
    // configuration again, and profileStamp ignores it.
    site->insert(QStringLiteral("profile_name"), profilePath);

    // Only the file name of "seq_name" is taken: the file goes into the work folder.
    const QString sequenceName = QFileInfo(site->value(QStringLiteral("seq_name"))).fileName();
    const QString sequencePath = work.filePath(sequenceName.isEmpty() ? QStringLiteral("sequence.fa") : sequenceName);
    if (!getWorkspace()->writeTemporarySequence(QFileInfo(sequencePath))) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't save SEQ file."));
        return false;
    }
    util::ProcessRunner runner(QDir(work.path()), program);
    runner.setWorkFolder(work);
    configureRunner(runner);
    // The engine gets the sequence path, the site's "number" option and the profile path, in that
    // order.
    runner.prepare({sequencePath, site->value(QStringLiteral("number")), profilePath});
    return finishRun(runner);
}

} // namespace qlx::profilescan
