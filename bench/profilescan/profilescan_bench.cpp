// The consensus plug-in's side of a whole-genome CRP scan on E. coli K-12 (tests/data/NC_000913):
// the profile that vx_cons writes for site type 2 is read and its hits at the error table's default
// row become features of the program's own workspace. Figures: the profile read rate of the count
// pass, and the time of the whole scan (count, read, features) beyond the engine's own run.

#include <benchsupport.h>
#include <silentprompts.h>

#include <plugins/qlx/profilescan/profilereader.h>
#include <plugins/qlx/profilescan/sitescan.h>
#include <plugins/qlx/util/errortable.h>
#include <plugins/qlx/util/pluginprompts.h>

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/sequence.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace qlx::profilescan;

namespace {

// The read rate reported is the best of these runs, and the scan time is the fastest.
constexpr int runs = 3;

// Fixed answers to the profiling form, except `threshold`, which `main` fills from `defaultRow`
// before any scan.
struct Params : IProfilingParams {
    QString getProfile() const override { return QString(); }
    QString getSite() const override { return QStringLiteral("CRP"); }
    qlx::util::ThresholdErrors getThreshold() const override { return threshold; }
    bool getJoinAdjacent() const override { return false; }
    SiteWindow getWindow() const override { return SiteWindow{24, 12, 1}; }
    QString getPrefix() const override { return QStringLiteral("CN"); }
    qlx::util::ThresholdErrors threshold;
};

// The row the profiling form chooses at first: the largest FN rate not above 0.5.
bool defaultRow(qlx::util::ThresholdErrors& errors)
{
    QFile file(QStringLiteral(CRP_ERROR_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Starts below every rate, so any row with an FN rate of at most 0.5 qualifies; with `>=`, a
    // later row wins a tie. For example, rows with FN 0.3, 0.5 and 0.6 pick the 0.5 row.
    float best = -1;
    for (const qlx::util::ThresholdRow& row : qlx::util::readErrorTable(file)) {
        // QString::toFloat gives 0 for text that is not a number, so such a row counts as an FN
        // rate of 0.
        const float fn = row.fnRate.toFloat();
        if (fn <= 0.5f && fn >= best) {
            best = fn;
            errors = {row.threshold.toFloat(), fn, row.fpRate.toFloat()};
        }
    }
    // False when no row qualified, leaving `errors` as it was.
    return best >= 0;
}

// The scan's question before more features than the error table expects: the figure is for all of them.
class ProceedingPrompts : public qlx::util::PluginPrompts {
public:
    // Answers Yes to every question and writes it to stderr, so the scan goes on and the figure
    // covers all features.
    QMessageBox::StandardButton showMessage(QMessageBox::Icon, QWidget*, const QString&, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                            QMessageBox::StandardButton) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        ++questions;
        return QMessageBox::Yes;
    }
    int questions = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: profilescan_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    ProceedingPrompts pluginPrompts;
    qlx::util::PluginPrompts::install(&pluginPrompts);
    const QString genome = unpackTestData(argv[1], QStringLiteral("NC_000913.fna"), dir);
    const QString profile = dir.filePath(QStringLiteral("crp.prf"));
    if (genome.isEmpty())
        return 1;
    QProcess engine;
    // The engine's standard output is discarded, so only its exit status is checked.
    engine.setStandardOutputFile(QProcess::nullDevice());
    // The arguments are the genome, site type 2 and the path where the profile is written.
    engine.start(QStringLiteral(VX_CONS_PATH), {genome, QStringLiteral("2"), profile});
    if (!engine.waitForFinished(-1) || engine.exitCode() != 0) {
        std::fprintf(stderr, "vx_cons failed\n");
        return 1;
    }
    Params params;
    if (!defaultRow(params.threshold)) {
        std::fprintf(stderr, "cannot read the CRP error table\n");
        return 1;
    }

    double readRate = 0;
    // Starts high so the first run's time replaces it.
    double scan = 1e9;
    qsizetype made = 0;
    int status = 0;
    {
        QuietStdout quiet;
        MainWindow mainWindow;
        OpenRoad::openFile(mainWindow, QFileInfo(genome));
        Workspace* workspace = mainWindow.getWorkspace();
        // Setting `status` here also stops the loop below before its first run.
        if (workspace == nullptr || workspace->getSequence() == nullptr) {
            std::fprintf(stderr, "NC_000913 did not open\n");
            status = 1;
        }
        for (int run = 0; run < runs && status == 0; ++run) {
            ProfileReader reader(profile);
            QElapsedTimer timer;
            timer.start();
            // The predicate accepts every value, so the pass counts the whole profile; zero or a
            // negative count is a failure.
            if (!reader.open() || reader.countValues([](qint64) { return true; }) <= 0) {
                status = 1;
                break;
            }
            // Megabytes per second of the count pass: for example, a size of 200,000,000 read in
            // 0.4 s gives 500.
            readRate = std::max(readRate, double(reader.size()) / 1e6 / seconds(timer));

            FeatureVector features;
            SiteScan siteScan(workspace, params, "qlx::consensus::ConsensusPlugin", QStringLiteral("Consensus error"));
            // Restarted so the scan time excludes the count pass just measured.
            timer.start();
            const bool found = siteScan.createFeatures(profile, features);
            scan = std::min(scan, seconds(timer));
            made = features.size();
            // The features are deleted here and never added to the workspace, so each run starts
            // from the same state.
            qDeleteAll(features);
            // Finding nothing or showing any message to the user fails the bench.
            if (!found || prompts.messages > 0) {
                std::fprintf(stderr, "the scan made no features\n");
                status = 1;
            }
        }
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    // Both prompt hooks are cleared before their objects go out of scope.
    qlx::util::PluginPrompts::install(nullptr);
    if (status != 0)
        return status;
    std::printf("profilescan_bench NC_000913 CRP profile (%lld bytes) read rate: %.0f MB/s\n",
                static_cast<long long>(QFileInfo(profile).size()), readRate);
    std::printf("profilescan_bench NC_000913 CRP scan at threshold %g (FN %g, FP %g): count, read and %lld "
                "features: %.3f s\n",
                double(params.threshold.threshold), double(params.threshold.fnRate), double(params.threshold.fpRate),
                static_cast<long long>(made), scan);
    return 0;
}
