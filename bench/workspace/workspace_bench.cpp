// Time from "open this file" to "workspace ready" for whole genomes, beside the plain GenBank load of
// the same file (header, feature table and sequence): the open road reads the record once and then
// builds the workspace, its documents, table and views, so the difference is what the workspace costs.
// Then the whole road for two files made from a real genome: a draft assembly of 3,000 contigs, all
// joined in the multi-record dialog, and a single record of 200 Mb (the genome 22 times over with its
// features at each copy), and a record with 10^6 small features, beside Biopython's parse of the same
// files.

#include <benchfiles.h>
#include <benchsupport.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/multidocopendialog.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/sequenceimpl.h>

#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The genome lines report the best of three runs, and the file roads report the median of three
// (the second smallest).
constexpr int runs = 3;

// Messages are counted, never shown: the benchmark runs without a user.
class SilentPrompts : public Prompts {
public:
    // The count is never reset, so after one message every later check in main reports failure.
    void showMessage(QMessageBox::Icon, QWidget*, const QString&, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
    }
    // The multi-record dialog: every record, joined.
    int execDialog(QDialog& dialog) override
    {
        // Any other dialog is rejected. The multi-record dialog gets join checked, every record
        // selected and its open button pressed, then answers Accepted.
        auto* records = qobject_cast<MultiDocOpenDialog*>(&dialog);
        if (records == nullptr)
            return QDialog::Rejected;
        records->getJoinCheckBox()->setChecked(true);
        records->getList()->selectAll();
        records->openButton();
        return QDialog::Accepted;
    }
    int messages = 0;
};

// One record holding the first megabase of source's sequence and 10^6 features of ten bases each, one a
// base, each with a note: a table far denser than any genome's.
bool writeMillionFeatures(GenBankDocument& source, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || source.getSequenceImpl() == nullptr)
        return false;
    // At most the first 1,000,009 letters are taken, lower-cased. A shorter sequence is taken
    // whole.
    const QByteArray letters = source.getSequenceImpl()->getBytes().left(1000009).toLower();
    // The LOCUS length is the number of letters actually written, so header and ORIGIN agree.
    QByteArray text = "LOCUS       DENSE               " + QByteArray::number(letters.size())
                      + " bp    DNA     linear   BCT 05-JAN-2026\nDEFINITION  A million features.\n"
                        "FEATURES             Location/Qualifiers\n";
    // Feature i spans i+1..i+10, so they run 1..10, 2..11, up to 1000000..1000009. This is why
    // 1,000,009 letters are kept: the last feature ends on the last base.
    for (int i = 0; i < 1000000; ++i) {
        text += "     misc_feature    " + QByteArray::number(i + 1) + ".." + QByteArray::number(i + 10)
                + "\n                     /note=\"f" + QByteArray::number(i) + "\"\n";
        // The text is written out each time it passes 1 MiB, so it never holds the whole feature
        // table in memory.
        if (text.size() > (1 << 20)) {
            f.write(text);
            text.clear();
        }
    }
    text += "ORIGIN\n";
    // ORIGIN lines hold 60 letters in blocks of ten, after the position right-justified in nine
    // columns. The second line starts with "       61".
    for (qsizetype at = 0; at < letters.size(); at += 60) {
        text += QByteArray::number(at + 1).rightJustified(9);
        for (qsizetype block = at; block < qMin(at + 60, letters.size()); block += 10)
            text += ' ' + letters.mid(block, 10);
        text += '\n';
    }
    text += "//\n";
    // Success reflects only whether the final piece was written in full.
    return f.write(text) == text.size();
}

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux and is the process's peak so far, so it never falls
    // between calls.
    return double(usage.ru_maxrss) / 1024.0;
}

double plainLoadSeconds(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    // The timing includes finding the records. Only the first record is opened and loaded.
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    if (!records || records->isEmpty())
        return -1;
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(records->first()));
    if (!doc || !doc->loadAll())
        return -1;
    // The features are fetched inside the timed span, so the plain load includes them as the
    // header comment says.
    if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
        featured->getFeatures();
    return double(timer.nsecsElapsed()) / 1e9;
}

double openRoadSeconds(MainWindow& mainWindow, const QString& path, qsizetype& features)
{
    QElapsedTimer timer;
    {
        QuietStdout quiet;
        // The previous workspace is closed before the timer starts, so closing it is not timed.
        // The open's standard output is suppressed.
        mainWindow.closeWorkspace();
        timer.start();
        OpenRoad::openFile(mainWindow, QFileInfo(path));
    }
    // The clock is read after standard output is restored, so the restore is included in the time.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
    if (workspace == nullptr)
        return -1;
    features = 0;
    // The features are counted after the clock was read, so counting is not timed.
    for (const Document* doc : workspace->getDocuments())
        features += doc->getFeatures().size();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: workspace_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // These are the same two redirections keepSettingsIn makes, keeping the user's settings
    // untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    SilentPrompts prompts;
    // The prompts stay installed for every open and are removed after the main window is gone.
    Prompts::install(&prompts);
    const QString data = QString::fromLocal8Bit(argv[1]);
    int status = 0;
    {
        MainWindow mainWindow;
        // Each genome is unpacked into dir and stays there. The NC_004463 copy is read again below
        // to make the generated files.
        for (const char* genome : {"NC_000913", "NC_004463"}) {
            const QString name = QString::fromLatin1(genome);
            const QString path = dir.filePath(name + QStringLiteral(".gbk"));
            if (!gunzipTo(data + QLatin1Char('/') + name + QStringLiteral(".gbk.gz"), path)) {
                std::fprintf(stderr, "cannot unpack %s\n", genome);
                status = 1;
                continue;
            }
            // Starting at 1e9 lets min keep the fastest run. A failed run answers -1, which min
            // then keeps, so any failure shows at the check below.
            double plain = 1e9;
            double road = 1e9;
            qsizetype features = 0;
            for (int run = 0; run < runs; ++run) {
                // Plain loads and opens alternate in each run, so both see the same state of the
                // page cache.
                plain = std::min(plain, plainLoadSeconds(path));
                road = std::min(road, openRoadSeconds(mainWindow, path, features));
            }
            if (plain < 0 || road < 0 || prompts.messages > 0) {
                std::fprintf(stderr, "%s did not open\n", genome);
                status = 1;
                continue;
            }
            std::printf("workspace_bench %s plain GenBank load: %.3f s\n", genome, plain);
            // For example, an open of 0.9 s beside a plain load of 0.3 s prints 3.00x.
            std::printf("workspace_bench %s open to workspace ready: %.3f s (%.2fx the plain load, %lld features)\n",
                        genome, road, road / plain, static_cast<long long>(features));
        }
        // The whole road for a draft assembly joined and for a 200 Mb genome.
        const QString genome = dir.filePath(QStringLiteral("NC_004463.gbk"));
        const QString draft = dir.filePath(QStringLiteral("draft3000.gbk"));
        const QString large = dir.filePath(QStringLiteral("repeated200mb.gbk"));
        const QString dense = dir.filePath(QStringLiteral("million_features.gbk"));
        {
            // If NC_004463 could not be unpacked above, readRecord fails here and the program
            // stops with status 1.
            MultiDocPartRef part;
            part.file = QFileInfo(genome);
            GenBankDocument source(part);
            if (!source.readRecord() || !writePieces(source, 3000, draft) || !writeRepeated(source, 22, large)
                || !writeMillionFeatures(source, dense)) {
                std::fprintf(stderr, "cannot write the draft, the 200 Mb genome and the million features\n");
                return 1;
            }
        }
        // Each road carries a label, its file, an aim tag and the goal in seconds that the summary
        // line prints.
        const struct {
            const char* label;
            QString path;
            const char* aim;
            double goal;
        } roads[] = {{"3,000-contig draft (17.9 MB), all records joined", draft, "aim 5", 0.5},
                     {"200 Mb single record", large, "aim 5", 2.0},
                     {"10^6 small features", dense, "aim 4", 3.0}};
        for (const auto& road : roads) {
            std::vector<double> times;
            qsizetype features = 0;
            // Because the peak only grows, before and after differ only when this road pushes the
            // process beyond every earlier peak.
            const double before = peakMemoryMb();
            for (int run = 0; run < runs; ++run) {
                const double seconds = openRoadSeconds(mainWindow, road.path, features);
                // A failed run ends this road's runs. The size check below then skips its report.
                if (seconds < 0 || prompts.messages > 0) {
                    std::fprintf(stderr, "%s did not open\n", road.label);
                    status = 1;
                    break;
                }
                times.push_back(seconds);
            }
            {
                QuietStdout quiet;
                // The workspace is closed after the runs, before the Biopython parse and the next
                // road.
                mainWindow.closeWorkspace();
            }
            if (times.size() != size_t(runs))
                continue;
            const double mb = double(QFileInfo(road.path).size()) / 1e6;
            const double peer = biopythonParseSeconds(road.path);
            // With three runs the median is the middle time.
            const double seconds = median(times);
            std::printf("workspace_bench %s: open to workspace ready %.3f s (median of %d), %lld features; process peak "
                        "memory %.0f MB before, %.0f MB after (file %.0f MB)\n",
                        road.label, seconds, runs, static_cast<long long>(features), before, peakMemoryMb(), mb);
            // The ratio is Biopython's time over the open time. For example, a 6 s parse against a
            // 2 s open prints 3.0x as fast.
            if (peer >= 0)
                std::printf("summary: %s %s: open to ready %.3f s (aim %.1f s), process peak %.0f MB; Biopython only "
                            "parsing it %.3f s: %.1fx as fast\n",
                            road.aim, road.label, seconds, road.goal, peakMemoryMb(), peer, peer / seconds);
            else
                std::printf("summary: %s %s: open to ready %.3f s (aim %.1f s), process peak %.0f MB; Biopython not "
                            "installed\n",
                            road.aim, road.label, seconds, road.goal, peakMemoryMb());
        }
        QuietStdout quiet;
        // A final close with output suppressed happens before the main window is destroyed.
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return status;
}
