// Saving and loading annotation on a whole genome: NC_004463 (9.1 Mb, about 17,000 features) saved as
// an annotation document with all its features, and a FASTA file of 10,000 pieces of its sequence
// loaded as features (each piece found at its first occurrence).

#include <benchsupport.h>
#include <silentprompts.h>

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspacefiles.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/sequence.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Each time reported is the least of this many runs, so one slow run does not set the figure.
constexpr int runs = 3;
// The load check further down needs exactly this many features in the loaded document.
constexpr int pieces = 10000;

// The save dialog answers with the file the benchmark chose.
class BenchPrompts : public SilentPrompts {
public:
    // The arguments are ignored: whatever target holds becomes the chosen file, so main sets it
    // before each save.
    QString getSaveFileNameWithFilter(const QString&, const QString&, const QString&, QString&,
                                      const QString&) override
    {
        return target;
    }
    QString target;
};

// Pieces of 30 to 3000 bases from positions spread over the whole sequence.
bool writePieces(const QString& path, const Sequence& sequence)
{
    // A fixed seed writes the same pieces on every run of the benchmark.
    std::mt19937 random(42);
    QByteArray text;
    const qsizetype length = sequence.getLength();
    for (int i = 0; i < pieces; ++i) {
        // 30 + (0..2970) gives 30 to 3000 bases.
        const qsizetype size = 30 + qsizetype(random() % 2971);
        // The start stays below length - size, so each piece ends inside the sequence; the header
        // gives it counted from 1.
        const qsizetype start = qsizetype(random() % quint64(length - size));
        text += ">piece_" + QByteArray::number(i) + " at " + QByteArray::number(start + 1) + '\n';
        // Lines hold at most 70 letters: a 100-base piece gives lines of 70 and 30.
        for (qsizetype k = 0; k < size; k += 70)
            text += QByteArray(sequence.getData() + start + k, std::min<qsizetype>(70, size - k)) + '\n';
    }
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: workspacefiles_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    BenchPrompts prompts;
    Prompts::install(&prompts);
    const QString genome = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (genome.isEmpty())
        return 1;
    int status = 0;
    {
        MainWindow mainWindow;
        {
            QuietStdout quiet;
            OpenRoad::openFile(mainWindow, QFileInfo(genome));
        }
        // This is null when no workspace opened or it is not a WorkspaceImpl.
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        if (workspace == nullptr || workspace->getDocuments().isEmpty()) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return 1;
        }
        WorkspaceFiles& files = *workspace->getWorkspaceFiles();

        // All features of the genome in a writable document; every run writes a new file.
        Document* annotation = workspace->getDocuments().first();
        // Copying the features into a new document gives a document that can be saved as a
        // modified one.
        Document* copy = workspace->createDocument(QStringLiteral("all features"));
        copy->addFeatures(annotation->getFeatures(), nullptr, true);
        double save = 1e9;
        for (int run = 0; run < runs; ++run) {
            // Each run writes saved0.gb, saved1.gb and so on.
            prompts.target = dir.filePath(QStringLiteral("saved%1.gb").arg(run));
            QElapsedTimer timer;
            timer.start();
            const bool ok = files.saveDocument(copy, false);
            // Nanoseconds become seconds, keeping the fastest run.
            save = std::min(save, double(timer.nsecsElapsed()) / 1e9);
            if (!ok)
                status = 1;
            // Modified again, so that the next run writes too.
            copy->addFeatures(annotation->getFeatures().mid(0, 1), nullptr, true);
        }
        std::printf("workspacefiles_bench NC_004463 save annotation document (%lld features): %.3f s\n",
                    static_cast<long long>(copy->getFeatures().size()), save);

        const QString fasta = dir.filePath(QStringLiteral("pieces.fa"));
        if (!writePieces(fasta, *workspace->getSequence()))
            return 1;
        double load = 1e9;
        qsizetype loaded = 0;
        for (int run = 0; run < runs; ++run) {
            // The previous run's "pieces" document is removed so that every load starts without
            // it. It is deleted only when unloadDocument agrees.
            Document* before = workspace->getDocument(QStringLiteral("pieces"));
            if (before != nullptr && workspace->unloadDocument(before, false))
                delete before;
            QElapsedTimer timer;
            timer.start();
            files.loadFeatureFiles({fasta});
            load = std::min(load, double(timer.nsecsElapsed()) / 1e9);
            Document* doc = workspace->getDocument(QStringLiteral("pieces"));
            // Only the last run's count reaches the check below.
            loaded = doc != nullptr ? doc->getFeatures().size() : 0;
        }
        // Any prompt message also marks the run as failed.
        if (loaded != pieces || prompts.messages > 0)
            status = 1;
        std::printf("workspacefiles_bench NC_004463 load FASTA of %d pieces as features: %.3f s (%lld found)\n",
                    pieces, load, static_cast<long long>(loaded));
        QuietStdout quiet;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return status;
}
