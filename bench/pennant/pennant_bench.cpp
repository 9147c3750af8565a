// The ORF plug-in on a whole genome, Bradyrhizobium japonicum USDA 110 (tests/data/NC_004463, 9.1 Mb),
// opened in the program's own workspace. Figures: the ORF search of both strands and all six frames for
// ORFs of at least 100 codons, between stops and from ATG (EMBOSS getorf on the same genome beside it
// when it is installed), and marking them as features of a new document, as the dialog does.

#include <benchsupport.h>
#include <silentprompts.h>

#include <plugins/qlx/pennant/orffinder.h>
#include <plugins/qlx/pennant/pennantplugin.h>
#include <plugins/qlx/util/pluginprompts.h>

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/group.h>
#include <openapi/proteintable.h>
#include <openapi/sequence.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using qlx::pennant::ORFFinder;
using qlx::pennant::ORFRegion;
using qlx::pennant::PennantPlugin;

namespace {

// Each search figure is the fastest of this many repeats, and `found` keeps the ORF count of the
// last repeat.
constexpr int runs = 5;
// 300 bases, the 100 codons named in the printed lines; the same value is passed to getorf as
// `-minsize`, so both tools search with one cutoff.
constexpr unsigned minLength = 300;

// Best of runs: both strands, all frames.
double searchTime(const Sequence& sequence, const ProteinTable& table, bool startCodonOnly, std::size_t& found)
{
    // Starting far above any real time makes the first run's time replace it.
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        // A fresh vector each run, so the count covers only this run's two calls.
        std::vector<ORFRegion> orfs;
        QElapsedTimer timer;
        timer.start();
        // The two calls differ only in the argument after the table, false then true, which gives
        // the two strands; both append to the same `orfs`, so `found` is the sum over both
        // strands.
        ORFFinder(sequence.getData(), sequence.getLength(), orfs, minLength, table, false, startCodonOnly, nullptr,
                  true, true, true);
        ORFFinder(sequence.getData(), sequence.getLength(), orfs, minLength, table, true, startCodonOnly, nullptr,
                  true, true, true);
        // One timer spans both calls, so the figure is the time of the search over both strands
        // together.
        best = std::min(best, seconds(timer));
        found = orfs.size();
    }
    return best;
}

// getorf's time for the same search, best of three; negative when it cannot run.
double getorfTime(const QString& fasta, const QString& out, int find)
{
    // An empty result means getorf is not on the PATH; -1 makes `main` print "getorf not run"
    // instead of a time.
    const QString getorf = QStandardPaths::findExecutable(QStringLiteral("getorf"));
    if (getorf.isEmpty())
        return -1;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        // `find` comes from `main`: 2 for the between-stops figure and 3 for the from-ATG one.
        process.start(getorf, {QStringLiteral("-sequence"), fasta, QStringLiteral("-outseq"), out,
                               QStringLiteral("-find"), QString::number(find), QStringLiteral("-minsize"),
                               QString::number(minLength), QStringLiteral("-table"), QStringLiteral("0"),
                               QStringLiteral("-auto")});
        // Waits with no timeout; one failed or nonzero-exit run throws away the whole figure, not
        // just that run.
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return -1;
        best = std::min(best, seconds(timer));
    }
    return best;
}

// The -1 defaults stay when marking fails, and `main` treats a negative `total` as a failure.
struct Marking {
    qsizetype features = 0;
    double total = -1; // search, features made and added
    double made = -1;  // search and features made
};

// Marks the whole genome's ORFs into a new document, as the dialog's accept does after its checks.
Marking mark(Workspace* workspace, PennantPlugin& plugin, const QString& documentName, unsigned length,
             bool startCodonOnly)
{
    Marking marking;
    Document* document = workspace->createDocument(documentName);
    // The document and its group are made before the timer starts, so neither figure includes
    // them.
    Group* group = document->getRootGroup()->getSubgroupByPath(QStringLiteral("ORFs"), true);
    QElapsedTimer timer;
    timer.start();
    FeatureVector features;
    // The range runs from 0 to the sequence's length, so the whole genome is searched; on failure
    // the marking keeps its -1 times.
    if (!plugin.markOrfs(features, 0, workspace->getSequence()->getLength(), length, startCodonOnly,
                         PennantPlugin::bothStrands))
        return marking;
    // Read before the features are added, so `total` minus `made` is the cost of the document and
    // its views taking them, as `printMarking` reports.
    marking.made = seconds(timer);
    plugin.addFeaturesToGroup(features, group, QStringLiteral("orf"));
    marking.total = seconds(timer);
    marking.features = features.size();
    return marking;
}

void printMarking(const char* what, const Marking& marking)
{
    std::printf("pennant_bench NC_004463 marking the ORFs %s as features: %lld in %.3f s (made in %.3f s, the rest "
                "is the document and its views taking them)\n",
                what, static_cast<long long>(marking.features), marking.total, marking.made);
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is set, so the bench runs with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: pennant_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The program's settings go into the temporary directory rather than the user's.
    keepSettingsIn(dir);
    SilentPrompts prompts;
    // Every message the program would show goes to `prompts`, whose count is checked after the
    // runs.
    Prompts::install(&prompts);
    // An empty path means the genome could not be unpacked.
    const QString genome = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (genome.isEmpty())
        return 1;

    int status = 0;
    std::size_t stopOrfs = 0, atgOrfs = 0;
    double stopSearch = 0, atgSearch = 0, getorfStop = -1, getorfAtg = -1;
    Marking markAtg, markStop, markMany;
    int length = 0;
    {
        // Output stays quiet only inside this block; the figures are printed after it ends.
        QuietStdout quiet;
        MainWindow mainWindow;
        OpenRoad::openFile(mainWindow, QFileInfo(genome));
        Workspace* workspace = mainWindow.getWorkspace();
        const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
        // The search needs both the sequence and the protein table, so either being absent stops
        // the run.
        if (sequence == nullptr || workspace->getProteinTable() == nullptr) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            status = 1;
        } else {
            length = sequence->getLength();
            stopSearch = searchTime(*sequence, *workspace->getProteinTable(), false, stopOrfs);
            atgSearch = searchTime(*sequence, *workspace->getProteinTable(), true, atgOrfs);
            const QString fasta = dir.filePath(QStringLiteral("NC_004463.fna"));
            // getorf runs only when the FASTA copy was written; otherwise its times stay -1.
            if (workspace->writeTemporarySequence(QFileInfo(fasta))) {
                getorfStop = getorfTime(fasta, dir.filePath(QStringLiteral("stop.orf")), 2);
                getorfAtg = getorfTime(fasta, dir.filePath(QStringLiteral("atg.orf")), 3);
            }
            PennantPlugin plugin(qlx::util::PluginContext{workspace, QString()});
            markAtg = mark(workspace, plugin, QStringLiteral("atg"), minLength, true);
            markStop = mark(workspace, plugin, QStringLiteral("stop"), minLength, false);
            // The most the dialog allows: no start codon needed and its smallest minimum.
            markMany = mark(workspace, plugin, QStringLiteral("many"), 10, false);
            // Any message shown to the user counts as a failure, even if every marking finished.
            if (markAtg.total < 0 || markStop.total < 0 || markMany.total < 0 || prompts.messages > 0)
                status = 1;
        }
        // The workspace is closed before the main window is destroyed at the end of the block.
        mainWindow.closeWorkspace();
    }
    // Uninstalled before returning, so the global prompts no longer point at `prompts` once it is
    // destroyed.
    Prompts::install(nullptr);
    if (status != 0)
        return status;
    const auto getorfText = [](double time) {
        return time < 0 ? QStringLiteral("getorf not run") : QStringLiteral("getorf %1 s").arg(time, 0, 'f', 3);
    };
    std::printf("pennant_bench NC_004463 (%d bp) ORFs >= 100 codons, both strands, 6 frames, between stops: %zu in "
                "%.3f s (%s)\n",
                length, stopOrfs, stopSearch, qPrintable(getorfText(getorfStop)));
    std::printf("pennant_bench NC_004463 ORFs >= 100 codons, both strands, 6 frames, from ATG: %zu in %.3f s (%s)\n",
                atgOrfs, atgSearch, qPrintable(getorfText(getorfAtg)));
    printMarking(">= 100 codons from ATG", markAtg);
    printMarking(">= 100 codons between stops", markStop);
    printMarking(">= 10 bases between stops", markMany);
    return 0;
}
