// Load speed and peak memory of the sequence-file readers on real genomes.
// Each file is loaded in a child process of its own, so that its peak memory
// is its own: first cold (a fresh process whose heap must still be faulted in),
// then a few more times warm, as in a program that has been running a while.
// Freeing the document is timed apart from its load. The GenBank figures are
// followed by Biopython's parse of the same file, measured in the same run.

#include <benchsupport.h>

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/genbankdocument.h>

#include <openapi/sequence.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

enum class Road { Whole, AnnotationOnly };

// Loads the first record: the sequence and, for GenBank, header and every
// feature; or, for the annotation road, header and features only. Returns the
// document, so that its destruction is not timed.
std::unique_ptr<DNADocument> loadOnce(const QString& path, Road road)
{
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
    if (!doc)
        return nullptr;
    if (road == Road::AnnotationOnly) {
        auto* gb = dynamic_cast<GenBankDocument*>(doc.get());
        if (gb == nullptr || !gb->readHeader() || !gb->readFeatureTable(nullptr))
            return nullptr;
        return doc;
    }
    // As the program opens a file: the whole record from one reading of it.
    auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
    const bool read = featured != nullptr ? featured->readRecord() : doc->loadAll();
    if (!read || doc->getSequence() == nullptr)
        return nullptr;
    return doc;
}

struct Measure {
    double cold = -1;
    double warm = -1;
    double free = -1; // destroying the warm document, not part of the load
    double peakMb = -1;
};

constexpr int kProcesses = 3;
constexpr int kWarmLoads = 4;

Measure measure(const QString& path, Road road)
{
    Measure best;
    for (int run = 0; run < kProcesses; ++run) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return best;
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            double times[3] = {-1, -1, -1};
            for (int i = 0; i <= kWarmLoads; ++i) {
                QElapsedTimer timer;
                timer.start();
                std::unique_ptr<DNADocument> doc = loadOnce(path, road);
                const double seconds = double(timer.nsecsElapsed()) / 1e9;
                if (!doc)
                    _exit(1);
                timer.restart();
                doc.reset();
                const double freeing = double(timer.nsecsElapsed()) / 1e9;
                if (i == 0) {
                    times[0] = seconds;
                } else if (times[1] < 0 || seconds < times[1]) {
                    times[1] = seconds;
                    times[2] = freeing;
                }
            }
            const ssize_t written = write(pipeFds[1], times, sizeof times);
            _exit(written == sizeof times ? 0 : 1);
        }
        close(pipeFds[1]);
        double times[3] = {-1, -1, -1};
        const ssize_t got = read(pipeFds[0], times, sizeof times);
        close(pipeFds[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (got != sizeof times || times[0] < 0)
            return Measure{};
        if (best.cold < 0 || times[0] < best.cold)
            best.cold = times[0];
        if (best.warm < 0 || times[1] < best.warm) {
            best.warm = times[1];
            best.free = times[2];
        }
        best.peakMb = double(usage.ru_maxrss) / 1024.0;
    }
    return best;
}

void report(const QString& label, const QString& path, Road road, bool withPeer)
{
    const Measure m = measure(path, road);
    const double mb = double(QFileInfo(path).size()) / 1e6;
    if (m.cold < 0) {
        std::printf("files: %s: load failed\n", label.toLocal8Bit().constData());
        return;
    }
    std::printf("files: %s (%.1f MB): load %.1f ms (%.0f MB/s) warm, %.1f ms (%.0f MB/s) in a fresh process; "
                "free %.1f ms; peak memory %.1f MB (%.2fx file size)\n",
                label.toLocal8Bit().constData(), mb, m.warm * 1e3, mb / m.warm, m.cold * 1e3, mb / m.cold,
                m.free * 1e3, m.peakMb, m.peakMb / mb);
    if (!withPeer)
        return;
    const double peer = biopythonParseSeconds(path);
    if (peer < 0) {
        std::printf("files: %s: Biopython not installed, no peer figure\n", label.toLocal8Bit().constData());
        return;
    }
    std::printf("files: %s: Biopython SeqIO.parse in the same run %.1f ms (%.0f MB/s); Velmora warm load %.1fx "
                "as fast\n",
                label.toLocal8Bit().constData(), peer * 1e3, mb / peer, peer / m.warm);
}

// Peak memory of a process that loads a file of a few bytes: the share of the
// program and its libraries in the figures below.
double basePeakMb(const QString& tinyFile)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(loadOnce(tinyFile, Road::Whole) ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: files_bench TEST_DATA_DIR\n");
        return 1;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString tiny = dir.filePath(QStringLiteral("tiny.fa"));
    QFile tinyFile(tiny);
    if (tinyFile.open(QIODevice::WriteOnly))
        tinyFile.write(">tiny\nACGT\n");
    tinyFile.close();
    std::printf("files: peak memory of a process that loads a 12-byte file: %.1f MB\n", basePeakMb(tiny));
    const struct {
        const char* gz;
        const char* plain;
        Road road;
        const char* label;
        bool withPeer;
    } cases[] = {
        {"NC_000913.gbk.gz", "NC_000913.gbk", Road::Whole, "GenBank NC_000913 sequence and features", true},
        {"NC_004463.gbk.gz", "NC_004463.gbk", Road::Whole, "GenBank NC_004463 sequence and features", true},
        {"NC_004463.gbk.gz", "NC_004463.gbk", Road::AnnotationOnly, "GenBank NC_004463 annotation read (no ORIGIN)",
         false},
        {"fasta/ct.fasta.gz", "ct.fasta", Road::Whole, "FASTA ct.fasta", false},
    };
    for (const auto& c : cases) {
        const QString plain = dir.filePath(QLatin1String(c.plain));
        if (!QFile::exists(plain) && !gunzipTo(data + QLatin1Char('/') + QLatin1String(c.gz), plain)) {
            std::printf("files: %s: cannot unpack %s\n", c.label, c.gz);
            continue;
        }
        report(QLatin1String(c.label), plain, c.road, c.withPeer);
    }
    return 0;
}
