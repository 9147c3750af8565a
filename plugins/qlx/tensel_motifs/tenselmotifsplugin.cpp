/*
 * Runs a two-stage external motif search on a sequence file the user picks and shows the motifs it
 * finds. run() keeps one parameters dialog across runs, finds the plug-in home and makes a private
 * work folder. It then runs the home's Test program to write neg.seq there, and the home's
 * configured engine to compare the user's set against neg.seq; both go through runAndReport. A
 * zero exit status alone is not taken as success, so checkResultFile follows each stage, and the
 * words of temp.tmp are read into rows for MotifsDialog. generatorArguments and
 * motifFinderArguments are static and only form the lists, which the build methods hand to a
 * runner.
 */
#include "tenselmotifsplugin.h"

#include "motifsdialog.h"
#include "tenselmotifsparamsdialog.h"

#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginhome.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>
#include <plugins/qlx/util/resulttablefile.h>

#include <openapi/workspace.h>

#include <QDir>
#include <QFile>

namespace qlx::tensel_motifs {

namespace {

// 16 x 16: aligned sequences with a shared motif picked out.
const char* const motifsIcon[] = {
    "16 16 5 1",
    ". c None",
    "s c #7A7A7A",
    "m c #C8281E",
    "f c #F4D060",
    "k c #303030",
    "................",
    "ss.sss.ss.s.ss.s",
    "................",
    ".sss.ffffff.ss.s",
    "s.ss.fmmmmf.s.ss",
    "................",
    "ss.s.ffffff..sss",
    ".s.s.fmmmmf.ss.s",
    "................",
    "sss..ffffff.s.ss",
    "s.ss.fmmmmf.sss.",
    "................",
    ".ss.s.ss.sss.s.s",
    "................",
    "kkkkkkkkkkkkkkkk",
    "................",
};

// OK is always the default button; escapeToo false sets no escape button, which run() uses when
// the result file exists but cannot be opened.
void warn(const QString& text, bool escapeToo = true)
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, QStringLiteral("Error"), text,
                                                QMessageBox::Ok, QMessageBox::Ok,
                                                escapeToo ? QMessageBox::Ok : QMessageBox::NoButton);
}

} // namespace

// The params dialog stays null here and is only made by the first run().
TenselMotifsPlugin::TenselMotifsPlugin(const util::PluginContext& context)
    : PluginFrame(context, tr("TenselMotifs"), tr("1.0"),
                  tr("Find motifs in parts of 3' and 5' sequences of Operons and ORFs with tensel_motifs program"),
                  motifsIcon)
{
}

TenselMotifsPlugin::~TenselMotifsPlugin() = default;

// Positional list for Test, in the order the program reads it: the count, fixed values, the input
// set, the bare output name neg.seq, the signal file and a final 1. For count 1000, input
// /d/set.fa and signal /h/sig.txt it gives 1000 100 1 /d/set.fa neg.seq /h/sig.txt 1. The relative
// neg.seq is what makes the file land in the runner's working folder.
QStringList TenselMotifsPlugin::generatorArguments(int count, const QString& inputPath, const QString& signalPath)
{
    return {QString::number(count), QStringLiteral("100"), QStringLiteral("1"), inputPath,
            QStringLiteral("neg.seq"), signalPath, QStringLiteral("1")};
}

// Twenty-two positional values in the engine's fixed order: the six numeric parameters first, then
// the positive and negative sets, then fixed values with the complementary flag (1 or 0) and the
// motif limit placed among them. The list ends with the bare names pos.tmp and temp.tmp; run()
// later reads temp.tmp back from the work folder.
QStringList TenselMotifsPlugin::motifFinderArguments(const ITenselMotifsParams& values, const QString& positivePath,
                                                     const QString& negativeName)
{
    return {QString::number(values.getMotifLength()),
            QString::number(values.getAllowedMismatches()),
            QString::number(values.getMotifFraction()),
            QString::number(values.getMinimalProbability()),
            QString::number(values.getWindowStart()),
            QString::number(values.getWindowSize()),
            QStringLiteral("2"),
            positivePath,
            negativeName,
            QStringLiteral("1.oli"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("14"),
            QStringLiteral("0"),
            values.isComplementary() ? QStringLiteral("1") : QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("1"),
            QString::number(values.getMotifLimit()),
            QStringLiteral("20"),
            QStringLiteral("0"),
            QStringLiteral("pos.tmp"),
            QStringLiteral("temp.tmp")};
}

// run() calls this before runAndReport, which is what starts the runner.
void TenselMotifsPlugin::buildGeneratorArguments(util::ProcessRunner& runner, int count, const QString& inputPath,
                                                 const QString& signalPath)
{
    runner.prepare(generatorArguments(count, inputPath, signalPath));
}

void TenselMotifsPlugin::buildMotifFinderArguments(util::ProcessRunner& runner, const ITenselMotifsParams& values,
                                                   const QString& positivePath, const QString& negativeName)
{
    runner.prepare(motifFinderArguments(values, positivePath, negativeName));
}

// Every failure becomes false; a failed launch, an abnormal end and a nonzero exit status each
// show one message. A false from waitWithProgress returns without any message from here.
bool TenselMotifsPlugin::runAndReport(util::ProcessRunner& runner, const QString& displayName)
{
    if (!runner.start()) {
        warn(QStringLiteral("Can't launch %1.").arg(displayName));
        return false;
    }
    if (!runner.waitWithProgress())
        return false;
    if (!runner.normalExit()) {
        warn(QStringLiteral("%1 terminated abnormally.").arg(displayName));
        return false;
    }
    if (runner.exitStatus() != 0) {
        // The last output line serves as the short reason, and the whole output is attached under
        // the exit status text.
        const QString output = runner.readOutput();
        util::showEngineFailure(QMessageBox::Warning, QStringLiteral("Error"), util::lastOutputLine(output),
                                QStringLiteral("%1 exit status is %2.\n%3 output:\n")
                                    .arg(displayName)
                                    .arg(runner.exitStatus())
                                    .arg(displayName),
                                output);
        return false;
    }
    return true;
}

// The message is prefix, absolute path and suffix, such as "Can't find TenselMotifs result file:
// /tmp/w/temp.tmp.".
bool TenselMotifsPlugin::checkResultFile(const QFileInfo& file, const QString& prefix, const QString& suffix)
{
    if (file.exists())
        return true;
    warn(prefix + file.absoluteFilePath() + suffix);
    return false;
}

void TenselMotifsPlugin::run()
{
    // Made once and kept, so prepare() refreshes the dialog on each run while values typed earlier
    // survive.
    if (!paramsDialog)
        paramsDialog = std::make_unique<TenselMotifsParamsDialog>(getWorkspace());
    paramsDialog->prepare();
    if (util::PluginPrompts::instance().execDialog(*paramsDialog) != QDialog::Accepted)
        return;
    // The values are copied out of the dialog before any engine runs.
    const TenselMotifsParamsValues values(*paramsDialog);

    util::PluginHome home(getWorkspace()->getSettings(), getName(), util::executableName(QStringLiteral("tensel_motifs")),
                          QString(), folder());
    if (!home.findHome())
        return;
    const QDir homeDir(home.homeDir());
    // Made absolute because both engines run with the work folder as their working directory,
    // where a relative path would resolve elsewhere.
    const QString inputSet = QFileInfo(paramsDialog->getSequencesFilePath()).absoluteFilePath();
    // The engines' file names are fixed ("neg.seq", "1.oli", "pos.tmp", "temp.tmp"); a folder of this
    // run's own keeps two windows' runs apart and lets the run work where the home cannot be written.
    const util::WorkFolder work(util::temporaryRoot(), QStringLiteral("tensel_motifs"));
    if (!work.isValid()) {
        warn(QStringLiteral("Can't create a work folder in %1:\n%2").arg(util::temporaryRoot(), work.errorString()));
        return;
    }
    const QDir workDir(work.path());

    {
        // Test always comes from the home folder, whatever program the home is configured with.
        // Each runner lives in its own block, so it is gone before the next step starts.
        util::ProcessRunner generator(workDir, homeDir.filePath(util::executableName(QStringLiteral("Test"))));
        generator.setProgressTexts(QStringLiteral("Running Test ..."), QStringLiteral("process_progress"));
        buildGeneratorArguments(generator, 1000, inputSet, homeDir.filePath(QStringLiteral("sig.txt")));
        if (!runAndReport(generator, QStringLiteral("Random sequence generator")))
            return;
    }
    // Checked even after a clean exit, because the finder below needs neg.seq in the work folder.
    if (!checkResultFile(QFileInfo(workDir, QStringLiteral("neg.seq")),
                         QStringLiteral("Can't find random sequences generator result file: "), QStringLiteral(".")))
        return;

    {
        util::ProcessRunner finder(workDir, home.programPath());
        finder.setProgressTexts(QStringLiteral("Running %1 ...").arg(home.programFileName()),
                                QStringLiteral("process_progress"));
        // The negative set is passed by bare name and found in the work folder, where Test wrote
        // it.
        buildMotifFinderArguments(finder, values, inputSet, QStringLiteral("neg.seq"));
        if (!runAndReport(finder, QStringLiteral("TenselMotifs")))
            return;
    }
    const QFileInfo resultFile(workDir, QStringLiteral("temp.tmp"));
    if (!checkResultFile(resultFile, QStringLiteral("Can't find TenselMotifs result file: "), QStringLiteral(".")))
        return;

    // The rows are read whole and the file is closed before the dialog opens, so the dialog works
    // from memory alone.
    QFile result(resultFile.absoluteFilePath());
    if (!result.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Can't open motifs file %1.").arg(resultFile.absoluteFilePath()), false);
        return;
    }
    util::WordRows rows;
    util::readWordRows(result, rows);
    result.close();

    // The list is filled from rows before execDialog shows it; the run creates no features.
    MotifsDialog dialog(rows);
    dialog.fillList();
    util::PluginPrompts::instance().execDialog(dialog);
}

} // namespace qlx::tensel_motifs
