/*
 * Builds features from a per-position score profile that the tensel_viewer engine writes for the
 * workspace sequence and one site of the home's configuration. run() reloads and checks that
 * configuration and then opens the profiling form. The form's signals set params through
 * selectSite, changeProfile, setThreshold and joinAdjacent, and selectSite also sends the site's
 * .ert table back to the form. validate() checks these choices. createFeatures() either reuses a
 * kept profile whose stamp matches, or runs the engine in a private work folder and keeps the new
 * profile only when it scanned whole. scanProfileFile streams the profile through scanProfile and
 * turns each group of hits into a feature, undoing its own features when the scan stops or
 * mismatches.
 */
#include "tenselviewerplugin.h"

#include "motifprofilescan.h"

#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/keptresult.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>
#include <plugins/qlx/util/profilingform.h>
#include <plugins/qlx/util/userfile.h>

#include <openapi/dnatable.h>
#include <openapi/feature.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace qlx::tensel_viewer {

namespace {

// 16 x 16: a motif logo, letters of falling height in the four base colours over a baseline.
const char* const viewerIcon[] = {
    "16 16 6 1",
    ". c None",
    "a c #1C8A2E",
    "c c #1F4FB8",
    "g c #E0A010",
    "t c #C8281E",
    "k c #303030",
    "................",
    "..aa............",
    ".a..a...........",
    ".aaaa...........",
    ".a..a..ccc......",
    ".a..a.c.........",
    "......c.........",
    "......c...ggg...",
    ".......ccc.g....",
    "..........g.gg..",
    "..........g..g..",
    "...........gg.tt",
    "..............t.",
    "..............t.",
    "kkkkkkkkkkkkkkkk",
    "................",
};

// viewerParamsText writes the option values in this order, one line each. optionComments is
// indexed in step with this array, so both must keep the same nine entries in the same order.
const char* const optionOrder[] = {
    "seq_start", "complement", "win_start", "win_size", "real_freq",
    "step", "random_seq_limit", "limit_seq_file", "confidence_limit",
};

// The engine's own comments, in the Windows Cyrillic code page (CP1251) as it has always read them.
const char* const optionComments[] = {
    "\xEF\xEE\xE7\xE8\xF6\xE8\xFF \xF1\xF2\xE0\xF0\xF2\xE0 \xF2\xF0\xE0\xED\xF1\xEA\xF0\xE8\xEF\xF6\xE8\xE8",
    "\xE0\xED\xE0\xEB\xE8\xE7\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xEB\xE8 \xEA\xEE\xEC\xEF\xEB\xE5\xEC\xE5\xED\xF2\xE0\xF0"
    "\xED\xFB\xE5 \xEE\xEB\xE8\xE3\xE8",
    "\xED\xE0\xF7\xE0\xEB\xEE \xEE\xEA\xED\xE0",
    "\xF0\xE0\xE7\xEC\xE5\xF0 \xEE\xEA\xED\xE0",
    "\xD1\xF7\xE8\xF2\xE0\xF2\xFC \xEB\xE8 \xE2\xE5\xF0\xEE\xFF\xF2\xED\xEE\xF1\xF2\xFC \xF1 \xF0\xE5\xE0\xEB\xFC\xED"
    "\xFB\xEC\xE8 \xF7\xE0\xF1\xF2\xEE\xF2\xE0\xEC\xE8",
    "\xD8\xE0\xE3 \xEF\xF0\xEE\xF5\xEE\xE4\xE0",
    "\xD1\xF7\xE8\xF2\xE0\xF2\xFC \xEB\xE8 \xE3\xF0\xE0\xED\xE8\xF6\xF3 \xED\xE0 \xF1\xEB\xF3\xF7\xE0\xE9\xED\xEE\xE9 "
    "\xEF\xEE\xF1\xEB\xE5\xE4\xEE\xE2\xE0\xF2\xE5\xEB\xFC\xED\xEE\xF1\xF2\xE8",
    "\xD4\xE0\xE9\xEB \xE4\xEB\xFF \xF0\xE0\xF1\xF7\xE5\xF2\xE0 \xE3\xF0\xE0\xED\xE8\xF6\xFB",
    "\xC3\xF0\xE0\xED\xE8\xF6\xE0 \xE4\xEE\xF1\xF2\xEE\xE2\xE5\xF0\xED\xEE\xF1\xF2\xE8",
};

// Names the plug-in's settings for the home and keys the create-features dialog in run().
const QString pluginName = QStringLiteral("TenselViewer");

// The name of the profile the engine makes in its work folder.
const QString madeProfileName = QStringLiteral("profile.prf");

// An option of a site as a whole decimal number, or the fallback when it is none.
int intOption(const SiteOptions& options, const char* name, int fallback)
{
    // The text is trimmed before toInt, so " 5 " gives 5, while "5a", an empty value or a missing
    // option gives the fallback.
    bool ok = false;
    const int value = options.value(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Each line is the option's value, a tab, " // " and the engine's own comment. An option the site
// lacks still gets its line with an empty value, so every option keeps its line position. For
// seq_start=1 the first line starts with "1", a tab and " // ".
QByteArray viewerParamsText(const SiteOptions& options)
{
    QByteArray text;
    for (size_t i = 0; i < std::size(optionOrder); ++i) {
        text += options.value(optionOrder[i]);
        text += "\t // ";
        text += optionComments[i];
        text += '\n';
    }
    return text;
}

// The home looks for the tensel_viewer executable and tensel_viewer.conf. params start with prefix
// TL and with adjacent joining off.
TenselViewerPlugin::TenselViewerPlugin(const util::PluginContext& context)
    : PluginFrame(context, tr("TenselViewer"), tr("1.0"),
                  tr("Runs program \"%1\" and creates features from program's output").arg(tr("TenselViewer")),
                  viewerIcon),
      home(context.workspace->getSettings(), pluginName, util::executableName(QStringLiteral("tensel_viewer")),
           QStringLiteral("tensel_viewer.conf"), folder()),
      params(QStringLiteral("TL"))
{
}

TenselViewerPlugin::~TenselViewerPlugin() = default;

void TenselViewerPlugin::showError(const QString& text)
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("TenselViewer error"), text);
}

// Sections are keyed by the site name's Latin-1 bytes. The returned pointer points into config and
// is no longer valid once loadConfig replaces config.
const SiteOptions* TenselViewerPlugin::siteOptions(const QString& site) const
{
    const auto found = config.sections.constFind(site.toLatin1());
    return found == config.sections.constEnd() ? nullptr : &found.value();
}

bool TenselViewerPlugin::loadConfig()
{
    // Cleared first, so a failed load leaves no sites rather than stale ones.
    config = {};
    QFile file(home.configPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Can't open config!"),
                                                    tr("Can't open config file file %1").arg(home.configPath()));
        return false;
    }
    util::ConfigFile read;
    util::readConfig(file, read);
    // The engine reads each number up to its first character that is none, so a mistyped value would
    // run it with another one; the plug-in's own reads of them would differ from the engine's too.
    util::ConfigCheck check(read, home.configPath());
    // check.ok() in the condition ends the loop at the first section that has a problem.
    for (auto section = read.sections.cbegin(); section != read.sections.cend() && check.ok(); ++section) {
        const QByteArray& site = section.key();
        // seq_start, win_start and step must be at least 1 and win_size at least 0;
        // confidence_limit only has to read as a real number.
        check.wholeNumber(site, "seq_start", 1, INT32_MAX, true);
        check.wholeNumber(site, "complement", INT32_MIN, INT32_MAX, false);
        check.wholeNumber(site, "win_start", 1, INT32_MAX, true);
        check.wholeNumber(site, "win_size", 0, INT32_MAX, false);
        check.wholeNumber(site, "real_freq", INT32_MIN, INT32_MAX, false);
        check.wholeNumber(site, "step", 1, INT32_MAX, true);
        check.wholeNumber(site, "random_seq_limit", INT32_MIN, INT32_MAX, false);
        check.realNumber(site, "confidence_limit", false);
    }
    if (!check.ok()) {
        showError(check.problem());
        return false;
    }
    // Only a configuration whose every section passed replaces the old one.
    config = std::move(read);
    return true;
}

void TenselViewerPlugin::run()
{
    if (!home.findHome())
        return;
    // Read at every run, so that a configuration repaired or changed since the last one counts.
    if (!loadConfig())
        return;

    // A new form each run, handed to runCreateFeaturesDialog. Its signals fill params as the user
    // picks, and ertTableUpdated carries each site's table back to it.
    auto* form = new util::ProfilingForm(getWorkspace(), getName());
    connect(form, &util::ProfilingForm::siteSelected, this, &TenselViewerPlugin::selectSite);
    connect(form, &util::ProfilingForm::profileChanged, this, &TenselViewerPlugin::changeProfile);
    connect(form, &util::ProfilingForm::thresholdSelected, this, &TenselViewerPlugin::setThreshold);
    connect(form, &util::ProfilingForm::joinAdjacent, this, &TenselViewerPlugin::joinAdjacent);
    connect(this, &TenselViewerPlugin::ertTableUpdated, form, &util::ProfilingForm::updateErtTable);

    form->clearSites();
    // Sites appear in the order of config.sections, and setCurrentSite(0) points the form at the
    // first one.
    for (auto it = config.sections.constBegin(); it != config.sections.constEnd(); ++it)
        form->addSite(it.key());
    form->setCurrentSite(0);

    getWorkspace()->runCreateFeaturesDialog(form, this, pluginName, QStringLiteral("TenselViewer profiling"));
}

void TenselViewerPlugin::joinAdjacent(bool join)
{
    params.joinAdjacent = join;
}

void TenselViewerPlugin::selectSite(const QString& site)
{
    params.site = site;
    // A row chosen for another site's table says nothing about this one's scores.
    params.thresholdChosen = false;
    // An unknown site stops here, and no table is sent.
    if (siteOptions(site) == nullptr)
        return;
    const QString path = home.homeDir() + QLatin1Char('/') + site + QStringLiteral(".ert");
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Can't open error table!"),
                                                    tr("Can't open errot table file at:\n%1").arg(path));
        // On failure the form gets an empty table in place of this site's rows.
        emit ertTableUpdated({}, 0.5f, 1, false);
        return;
    }
    const util::ThresholdTable rows = util::readErrorTable(table);
    const QString problem = util::errorTableProblem(rows, path);
    if (!problem.isEmpty()) {
        // No row of it is offered, so no threshold of it can be chosen.
        showError(problem);
        emit ertTableUpdated({}, 0.5f, 1, false);
        return;
    }
    emit ertTableUpdated(rows, 0.5f, 1, false);
}

// The only place thresholdChosen becomes true, and validate() refuses to go on without it.
void TenselViewerPlugin::setThreshold(const util::ThresholdErrors& errors)
{
    params.threshold = errors;
    params.thresholdChosen = true;
}

void TenselViewerPlugin::changeProfile(const QString& profile)
{
    params.profile = profile;
}

// "x.prf" becomes x.prf in the home folder, while "out/x.prf" is resolved against the current
// folder and "/d/x.prf" is taken as given.
QFileInfo TenselViewerPlugin::profileFile() const
{
    const QString text = params.getProfile();
    // A bare name, such as the form's default, lives in the user's home folder.
    if (QFileInfo(text).fileName() == text)
        return QFileInfo(QDir::home(), text);
    return QFileInfo(text);
}

// The checks run in order, and the first one that fails shows its warning and returns false: a
// name must be given, it must not be a folder, it must be writable, and a threshold must have been
// chosen.
bool TenselViewerPlugin::validate()
{
    auto& prompts = util::PluginPrompts::instance();
    if (params.getProfile().isEmpty()) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Warning"), tr("Profile filename should be specified."));
        return false;
    }
    if (profileFile().isDir()) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Warning"),
                            tr("File name, but not a directory should be specified."));
        return false;
    }
    // A typed name is checked here; the profile is a result kept between runs, replaced without a question.
    if (!util::mayWriteUserFile(getWorkspace(), nullptr, profileFile().absoluteFilePath(), false))
        return false;
    if (!params.thresholdChosen) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Warning"),
                            tr("Choose a threshold in the site's error table."));
        return false;
    }
    return true;
}

// Truncates any existing file, and succeeds only when every byte was written and flushed.
bool TenselViewerPlugin::writeViewerParams(const QString& path, const SiteOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = viewerParamsText(options);
    return file.write(text) == text.size() && file.flush();
}

// Records what the profile depends on: the sequence bytes, the engine's name and program file, the
// site, each option of the site, and the site's .db, .mot and limit-set files in the home.
// createFeatures compares the result with stampMatches, so a kept profile made from other inputs
// is not reused.
QByteArray TenselViewerPlugin::profileStamp(const QString& site, const SiteOptions& options) const
{
    util::ResultStamp stamp;
    const Sequence* sequence = getWorkspace()->getSequence();
    stamp.add("sequence", QByteArray::fromRawData(sequence->getData(), static_cast<qsizetype>(sequence->getLength())));
    stamp.add("engine", home.programFileName().toUtf8());
    stamp.addFile("engine program", home.programPath());
    stamp.add("site", site.toUtf8());
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        stamp.add(it.key(), it.value());
    const QDir homeDir(home.homeDir());
    stamp.addFile("training set", homeDir.filePath(site + QStringLiteral(".db")));
    stamp.addFile("motifs", homeDir.filePath(site + QStringLiteral(".mot")));
    // The limit set joins the stamp only when it is named; a relative name resolves against the
    // home, and an absolute one stays as it is.
    const QByteArray limitSet = options.value("limit_seq_file").trimmed();
    if (!limitSet.isEmpty())
        stamp.addFile("limit set", homeDir.filePath(QString::fromLatin1(limitSet)));
    return stamp.text();
}

bool TenselViewerPlugin::runProfiler(util::WorkFolder& work, const QString& profilePath)
{
    const QString program = home.programPath();
    if (!QFileInfo::exists(program)) {
        showError(tr("Can't find profiler: \n%1").arg(program));
        return false;
    }
    const QString site = params.getSite();
    const SiteOptions* found = siteOptions(site);
    if (found == nullptr)
        return false;
    // A copy, so the limit_seq_file rewrite below never touches config.
    SiteOptions options = *found;
    const QDir homeDir(home.homeDir());

    // The sequence and the parameter file go into the run's own work folder, which goes with the run
    // however it ends. The engine reads the limit set named in the parameter file from its working
    // folder, so a copy of it (from the home) goes there too.
    const QString sequencePath = work.filePath(site + QStringLiteral(".seq"));
    if (!getWorkspace()->writeTemporarySequence(QFileInfo(sequencePath))) {
        showError(tr("Can't save SEQ file."));
        return false;
    }
    const QByteArray limitSet = options.value("limit_seq_file").trimmed();
    // The limit set is copied only when random_seq_limit reads as 1 and the set has a relative
    // name. An absolute name stays in the parameter file for the engine to open itself.
    if (options.value("random_seq_limit").trimmed().toInt() == 1 && !limitSet.isEmpty()
        && QDir::isRelativePath(QString::fromLatin1(limitSet))) {
        const QString name = QFileInfo(QString::fromLatin1(limitSet)).fileName();
        const QString source = homeDir.filePath(QString::fromLatin1(limitSet));
        if (!QFile::copy(source, work.filePath(name))) {
            showError(tr("Can't copy %1").arg(source));
            return false;
        }
        // The parameter file then names the copy by its bare name. For example, sets/lim.seq from
        // the home is copied to the work folder and written as lim.seq.
        options.insert("limit_seq_file", name.toLatin1());
    }
    const QString paramsPath = work.filePath(site + QStringLiteral(".ini"));
    if (!writeViewerParams(paramsPath, options)) {
        showError(tr("Can't create ini file."));
        return false;
    }

    util::ProcessRunner runner(QDir(work.path()), program);
    runner.setWorkFolder(work);
    runner.setProgressTexts(QStringLiteral("Running TenselViewer..."), QStringLiteral("tensel_viewer_progress"));
    runner.setCancelMode(util::ProcessRunner::CancelMode::TerminateThenKill);
    // Positional arguments: the sequence, the parameter file, the profile to write, the site's .db
    // and .mot from the home, and a final 0.
    runner.prepare({sequencePath, paramsPath, profilePath, homeDir.filePath(site + QStringLiteral(".db")),
                    homeDir.filePath(site + QStringLiteral(".mot")), QStringLiteral("0")});
    if (!runner.start()) {
        showError(tr("Can't launch profiler."));
        return false;
    }
    // A false from waitWithProgress returns without a message.
    if (!runner.waitWithProgress())
        return false;
    if (runner.normalExit() && runner.exitStatus() == 0)
        return true;
    // The engine tells why on its last line.
    const QString output = runner.readOutput();
    util::showEngineFailure(QMessageBox::Warning, tr("Warning"), util::lastOutputLine(output),
                            tr("Profiler exit status is %1.\nProfiler output:\n").arg(runner.exitStatus()), output);
    return false;
}

bool TenselViewerPlugin::createFeatures(FeatureVector& features)
{
    Workspace* workspace = getWorkspace();
    const Sequence* sequence = workspace->getSequence();
    // An empty sequence is refused before any profile is read, since layout.length would be zero.
    if (sequence == nullptr || sequence->getLength() <= 0) {
        showError(tr("The workspace holds no sequence to scan."));
        return false;
    }
    const QString site = params.getSite();
    const SiteOptions* options = siteOptions(site);
    if (options == nullptr)
        return false;
    const QString profilePath = profileFile().absoluteFilePath();
    const QByteArray stamp = profileStamp(site, *options);
    // A kept profile with a matching stamp is scanned without running the engine; its whole flag
    // goes unused because nothing is kept.
    if (util::stampMatches(profilePath, stamp)) {
        bool whole = false;
        return scanProfileFile(profilePath, features, &whole);
    }

    // The engine's file names are fixed; a folder of this run's own keeps two windows' runs apart and
    // lets the run work where the plug-in home cannot be written.
    util::WorkFolder work;
    if (!work.isValid()) {
        showError(tr("Can't create a work folder in %1:\n%2").arg(util::temporaryRoot(), work.errorString()));
        return false;
    }
    // The profile is made inside the work folder and reaches profilePath only through keepResult.
    const QString made = work.filePath(madeProfileName);
    if (!runProfiler(work, made))
        return false;
    bool whole = false;
    const bool created = scanProfileFile(made, features, &whole);
    // Only a profile read whole as this sequence's is kept, so no later run takes a broken one for
    // finished.
    if (!whole)
        return false;
    QString error;
    auto& prompts = util::PluginPrompts::instance();
    // Whether the profile is kept or not, the features from the scan stay; the message only says
    // which.
    if (util::keepResult(made, profilePath, stamp, &error))
        prompts.showMessage(QMessageBox::Information, nullptr, tr("Profiler finished"),
                            tr("Profiling finished. Profile saved to:\n%1").arg(profilePath));
    else
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Profiler finished"),
                            tr("Profiling finished, but the profile could not be saved, so a later run makes it "
                               "again:\n%1").arg(error));
    // True when the scan added features, whether or not the profile could be kept.
    return created;
}

bool TenselViewerPlugin::scanProfileFile(const QString& profilePath, FeatureVector& features, bool* whole)
{
    *whole = false;
    Workspace* workspace = getWorkspace();
    const Sequence* sequence = workspace->getSequence();
    QFile file(profilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, tr("TenselViewer error"),
                                                    tr("Can't open profile at:\n%1").arg(profilePath));
        return false;
    }

    const QString site = params.getSite();
    const SiteOptions* options = siteOptions(site);
    ProfileLayout layout;
    layout.length = sequence->getLength();
    // Without the site's options the layout keeps seqStart 1 and step 1, and values below 1 are
    // raised to 1.
    if (options != nullptr) {
        layout.seqStart = std::max(1, intOption(*options, "seq_start", 1));
        layout.step = std::max(1, intOption(*options, "step", 1));
    }
    const util::ThresholdErrors threshold = params.getThreshold();
    const SiteWindow window = params.getWindow();
    const QString thresholdText = QString::number(threshold.threshold, 'g', 6);
    const QString prefix = params.getPrefix();
    // With prefix TL, site abc and threshold 0.75 the name is TL_abc_0.75; 'g' with 6 digits turns
    // 0.123456789 into 0.123457.
    const QString name = prefix.isEmpty() ? site + QLatin1Char('_') + thresholdText
                                          : prefix + QLatin1Char('_') + site + QLatin1Char('_') + thresholdText;

    // The error table's false-positive rate says how many features a sequence of this length should
    // give; past that many (and at least a thousand) the user decides whether to go on.
    const double expected = std::floor(static_cast<double>(layout.length) * threshold.fpRate);
    // For 2,000,000 bases at fpRate 0.001, expected is 2000 and so is the limit; for 10,000 bases
    // expected is 10 and the limit is 1000. The 1e15 cap keeps the cast to qint64 in range.
    const qint64 limit = std::max<qint64>(1000, expected < 1e15 ? static_cast<qint64>(expected) : qint64(1e15));
    const qsizetype before = features.size();
    bool proceed = false;
    const char* bases = sequence->getData();
    // One buffer, resized for each complementary group, serves every group of the scan.
    QByteArray reversed;

    const HitGroupCollector::Sink sink = [&](const HitGroup& group) {
        // Counts only the features this scan added. After one Yes, proceed stays true and the
        // question is not asked again; a No makes the sink return false, and the scan ends as
        // Stopped.
        if (!proceed && features.size() - before >= limit) {
            const auto answer = util::PluginPrompts::instance().showMessage(
                QMessageBox::Question, nullptr, tr("Warning"),
                tr("Too many annotations: %1.\nProceed anyway?").arg(limit), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
            proceed = true;
        }
        // Group positions are profile indices mapped through the window. With centre 0 and step 1,
        // the group [5, 8) becomes the feature 5..8, and a best position of 6 is recorded as 7,
        // one-based.
        const qint64 start = qint64(window.centre) + qint64(window.step) * group.first;
        const qint64 end = qint64(window.centre) + qint64(window.step) * group.next;
        Feature* feature = workspace->createFeature(name, int(start), int(end), group.complementary);
        feature->addQualifier(QStringLiteral("max_score"), QString::number(group.bestScore, 'g', 6));
        feature->addQualifier(QStringLiteral("max_score_position"),
                              QString::number(qint64(window.step) * group.bestPosition + window.centre + 1));
        const int length = int(end - start);
        // For the complementary strand, the same bases are reverse-complemented so that the
        // qualifier reads along that strand.
        if (group.complementary) {
            reversed.resize(length);
            DNATable::reverseComplement(bases + start, reversed.data(), unsigned(length));
            feature->addQualifier(QStringLiteral("sequence"), QString::fromLatin1(reversed));
        } else {
            feature->addQualifier(QStringLiteral("sequence"), QString::fromLatin1(bases + start, length));
        }
        features.append(feature);
        return true;
    };
    const ProfileScan scan = scanProfile(file, layout, threshold.threshold, sink);

    // Deletes and removes only the features added after before, and leaves the caller's earlier
    // ones in place.
    const auto dropOwn = [&] {
        for (qsizetype i = before; i < features.size(); ++i)
            delete features[i];
        features.resize(before);
    };
    *whole = scan.outcome == ProfileScan::Outcome::Done;
    if (scan.outcome == ProfileScan::Outcome::Stopped) {
        dropOwn();
        return false;
    }
    if (scan.outcome == ProfileScan::Outcome::Mismatch) {
        dropOwn();
        util::PluginPrompts::instance().showMessage(
            QMessageBox::Warning, nullptr, tr("TenselViewer error"),
            tr("The profile at:\n%1\nwas not made for this sequence of %2 bases: its strand blocks hold %3 and %4 "
               "scores.\nRemove the file or name another one to have the profile made anew.")
                .arg(profilePath)
                .arg(layout.length)
                .arg(scan.values[0])
                .arg(scan.values[1]));
        return false;
    }
    // A whole profile with no hits above the threshold still gives false here.
    return features.size() > before;
}

} // namespace qlx::tensel_viewer
