#include "profilescanplugin.h"

#include "sitescan.h"

#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>
#include <plugins/qlx/util/profilingform.h>

#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>

namespace qlx::profilescan {

namespace {

// The end of a long engine output is what tells why it failed; vx_cons alone writes a line for
// every line of the sequence file, which would make a box taller than any screen.
constexpr qsizetype shownOutput = 4000;

QString outputTail(const QString& output)
{
    if (output.size() <= shownOutput)
        return output;
    return QStringLiteral("...\n") + output.right(shownOutput);
}

// A scan shorter than this shows no progress dialog.
constexpr int scanProgressDelayMs = 500;

} // namespace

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

void ProfileScanPlugin::showMessage(QMessageBox::Icon icon, const QString& caption, const QString& message) const
{
    util::PluginPrompts::instance().showMessage(icon, nullptr, caption, message);
}

bool ProfileScanPlugin::loadConfig()
{
    QFile file(home.configPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showMessage(QMessageBox::Critical, text("Can't open config!"),
                    text("Can't open config file file %1").arg(home.configPath()));
        return false;
    }
    util::ConfigFile config;
    util::readConfig(file, config);
    sites = util::toSiteSections(config);
    configLoaded = true;
    return true;
}

void ProfileScanPlugin::run()
{
    if (!home.findHome())
        return;
    if (!configLoaded && !loadConfig())
        return;
    if (getWorkspace()->getSequence() == nullptr) {
        showMessage(QMessageBox::Warning, text(values.errorCaption), text("The workspace has no sequence to scan."));
        return;
    }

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
    if (&options == &util::SiteSections::emptyOptions())
        return;
    const auto number = [&options](const char* name) {
        bool ok = false;
        const uint value = options.value(QString::fromLatin1(name)).toUInt(&ok);
        return ok && value <= static_cast<uint>(INT32_MAX) ? static_cast<std::int32_t>(value) : 0;
    };
    params.window = SiteWindow{number("win"), number("center"), values.stepFromSite ? number("step") : 1};

    const QString tablePath = home.homeDir() + QLatin1Char('/') + options.value(QStringLiteral("error_table"));
    QFile table(tablePath);
    if (!QFileInfo(tablePath).isFile() || !table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showMessage(QMessageBox::Critical, text("Can't open error table!"),
                    text("Can't open errot table file at:\n%1").arg(tablePath));
        return;
    }
    emit ertTableUpdated(util::readErrorTable(table), 0.5f, 1, false);
}

void ProfileScanPlugin::setThreshold(const util::ThresholdErrors& errors)
{
    params.threshold = errors;
    params.thresholdChosen = true;
}

void ProfileScanPlugin::changeProfile(const QString& profile)
{
    params.profile = profile;
}

QFileInfo ProfileScanPlugin::profileFile() const
{
    const QString& profile = params.profile;
    if (QFileInfo(profile).fileName() == profile)
        return QFileInfo(QDir::home(), profile);
    return QFileInfo(profile);
}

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
    if (!params.thresholdChosen) {
        showMessage(QMessageBox::Warning, text("Warning"),
                    text("Choose an error level: a row of the site's error table gives the threshold."));
        return false;
    }
    return true;
}

bool ProfileScanPlugin::createFeatures(FeatureVector& features)
{
    if (getWorkspace()->getSequence() == nullptr) {
        showMessage(QMessageBox::Warning, text(values.errorCaption), text("The workspace has no sequence to scan."));
        return false;
    }
    const QFileInfo profile = profileFile();
    if (!profile.exists() && !runProfiler(profile))
        return false;

    // A whole genome's profile takes a moment to read; the dialog shows only when it does.
    QProgressDialog dialog(text("Reading profile..."), text("Cancel"), 0, 1000);
    dialog.setObjectName(QString::fromLatin1(values.progressObjectName) + QStringLiteral("_scan"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(scanProgressDelayMs);
    const SiteScan::Progress progress = [&dialog](qint64 done, qint64 total) {
        dialog.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    };
    SiteScan scan(getWorkspace(), params, values.context, text(values.errorCaption));
    return scan.createFeatures(profile.absoluteFilePath(), features, progress);
}

util::OptionMap* ProfileScanPlugin::launchSite()
{
    util::OptionMap* site = sites.findSection(params.site);
    if (site == nullptr)
        showMessage(QMessageBox::Critical, text(values.errorCaption),
                    text("The site \"%1\" is not in the configuration file:\n%2").arg(params.site, home.configPath()));
    return site;
}

void ProfileScanPlugin::configureRunner(util::ProcessRunner& runner) const
{
    runner.setProgressTexts(QString::fromLatin1(values.progressLabel), QString::fromLatin1(values.progressObjectName));
    runner.setCancelMode(util::ProcessRunner::CancelMode::TerminateThenKill);
}

bool ProfileScanPlugin::finishRun(util::ProcessRunner& runner, const QFileInfo& profile)
{
    const QString profilePath = profile.absoluteFilePath();
    if (!runner.start()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't launch profiler."));
        QFile::remove(profilePath);
        return false;
    }
    bool made = false;
    if (!runner.waitWithProgress()) {
        // Cancelled: the engine is stopped, and what it wrote is not a whole profile.
    } else if (!runner.normalExit()) {
        showMessage(QMessageBox::Critical, text("Error"), text("Profiler terminated abnormally."));
    } else if (runner.exitStatus() == 0) {
        showMessage(QMessageBox::Information, text("Profiler finished"),
                    text("Profiling finished. Profile saved to:\n%1").arg(profilePath));
        made = true;
    } else {
        showMessage(QMessageBox::Warning, text("Warning"),
                    text("Profiler exit status is %1.\nProfiler output:\n%2")
                        .arg(runner.exitStatus())
                        .arg(outputTail(runner.readOutput())));
    }
    if (!made)
        QFile::remove(profilePath);
    return made;
}

bool ProfileScanPlugin::runProfiler(const QFileInfo& profile)
{
    const QString program = home.programPath();
    if (!QFileInfo(program).isFile()) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't find profiler: \n%1").arg(program));
        return false;
    }
    util::OptionMap* site = launchSite();
    if (site == nullptr)
        return false;
    site->insert(QStringLiteral("profile_name"), profile.absoluteFilePath());

    const QString sequencePath = home.homeDir() + QLatin1Char('/') + site->value(QStringLiteral("seq_name"));
    if (!getWorkspace()->writeTemporarySequence(QFileInfo(sequencePath))) {
        showMessage(QMessageBox::Critical, text(values.errorCaption), text("Can't save SEQ file."));
        return false;
    }
    util::ProcessRunner runner(QDir(home.homeDir()), home.programFileName());
    configureRunner(runner);
    runner.prepare({sequencePath, site->value(QStringLiteral("number")), profile.absoluteFilePath()});
    return finishRun(runner, profile);
}

} // namespace qlx::profilescan
