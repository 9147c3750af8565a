// Load speed of many-record files, of one whole genome, and of lines no reader should hold whole, each
// figure beside Biopython's parse of the same file in the same run. The many-record files are made here
// from a real genome (NC_004463, 9.1 Mb) cut into pieces, each with the features that lie wholly inside
// it: a draft assembly of 3,000 contigs and a database of 247 records. Every figure is the median of
// three runs, each in a fresh process, with the processor time beside the clock (the machine may be
// shared) and the bytes read from files per byte of the file. Lines beginning with "summary:" are the
// figures that bench.sh repeats at its end.

#include <benchfiles.h>
#include <benchsupport.h>

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/recordssavefile.h>

#include <openapi/featurelocation.h>
#include <util_dna/featureimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Every record of the file, listed and read whole, as the program reads the records it joins.
bool readAll(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    return records
           && DNAUtils::readDocuments(*records, [](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
                  return doc->getSequence() != nullptr;
              });
}

// Every record of the file, listed, then each opened and read on its own.
bool readOneByOne(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    if (!records)
        return false;
    for (MultiDocPartRef& part : *records) {
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
        if (featured == nullptr || !featured->readRecord())
            return false;
    }
    return true;
}

// The list the multi-record dialog shows (lengths counted), then the record in the middle, read whole.
bool listAndOpenOne(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    if (!records)
        return false;
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument((*records)[records->size() / 2]));
    auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
    return featured != nullptr && featured->readRecord();
}

// The listing with lengths and the loading of every record, failing as the open command would.
bool listAndLoad(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    return records && DNAUtils::readDocuments(*records, [](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
        return doc->getSequence() != nullptr;
    });
}

// The listing alone fails on a file with bytes no sequence file holds; the figure is its cost.
bool listingRefused(const QString& path)
{
    return DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr) == nullptr;
}

void printRun(const char* label, double mb, const ChildRun& run)
{
    if (!run.ok) {
        std::printf("records: %s: failed\n", label);
        return;
    }
    std::printf("records: %s: %.3f s (processor %.3f s), peak memory %.1f MB, read %.1f MB (%.2f times the file)\n",
                label, run.seconds, run.cpuSeconds, run.peakMb, run.readMb, mb > 0 ? run.readMb / mb : 0.0);
}

void compareWithPeer(const char* aim, const char* label, const QString& path, const ChildRun& run, double peer,
                     double goal)
{
    const double mb = double(QFileInfo(path).size()) / 1e6;
    if (peer < 0) {
        std::printf("summary: %s %s: %.3f s, read %.2f times the file; Biopython not installed\n", aim, label,
                    run.seconds, run.readMb / mb);
        return;
    }
    std::printf("summary: %s %s: %.3f s (processor %.3f s), Biopython %.3f s in the same run: %.1fx as fast (aim "
                "%.0fx), read %.2f times the file\n",
                aim, label, run.seconds, run.cpuSeconds, peer, peer / run.seconds, goal, run.readMb / mb);
}

// A file of head followed by zero bytes up to size, made sparse (holes read as zeros).
QString zeroFile(const QTemporaryDir& dir, const char* name, const QByteArray& head, qint64 size)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(size))
        return QString();
    return path;
}

// A FASTA file holding letters as one record, on one line or in lines of width letters.
QString fastaFile(const QTemporaryDir& dir, const char* name, const QByteArray& letters, qsizetype width)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(">genome repeated\n");
    for (qsizetype at = 0; at < letters.size(); at += width) {
        f.write(letters.constData() + at, qMin(width, letters.size() - at));
        f.write("\n");
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: records_bench TEST_DATA_DIR\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString genome = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (genome.isEmpty())
        return 1;
    // The fixtures are made in child processes: the figures' processes, forked from this one, then start
    // from a small heap, as a program does.
    const auto genomeLetters = [&genome](QByteArray& letters) {
        MultiDocPartRef part;
        part.file = QFileInfo(genome);
        GenBankDocument source(part);
        if (!source.readRecord())
            return false;
        letters = source.getSequenceImpl()->getBytes();
        return true;
    };
    const bool made = runInChildren(
                          [&] {
                              MultiDocPartRef part;
                              part.file = QFileInfo(genome);
                              GenBankDocument source(part);
                              return source.readRecord()
                                     && writePieces(source, 3000, dir.filePath(QStringLiteral("draft3000.gbk")))
                                     && writePieces(source, 247, dir.filePath(QStringLiteral("records247.gbk")));
                          },
                          1)
                          .ok;
    if (!made) {
        std::fprintf(stderr, "cannot write the many-record files\n");
        return 1;
    }

    // One whole genome: aim 2.
    {
        const double mb = double(QFileInfo(genome).size()) / 1e6;
        const ChildRun run = runInChildren([&] { return readAll(genome); });
        printRun("NC_004463, one record, listed and read whole", mb, run);
        compareWithPeer("aim 2", "one record (NC_004463, 19.7 MB)", genome, run, biopythonParseSeconds(genome), 20);
    }
    // Many records: aim 1.
    for (const char* name : {"draft3000.gbk", "records247.gbk"}) {
        const QString path = dir.filePath(QLatin1String(name));
        const double mb = double(QFileInfo(path).size()) / 1e6;
        std::printf("records: %s: %.1f MB\n", name, mb);
        const ChildRun all = runInChildren([&] { return readAll(path); });
        printRun("every record listed and read whole", mb, all);
        printRun("every record listed, then opened and read on its own",
                 mb, runInChildren([&] { return readOneByOne(path); }));
        printRun("the dialog's list (lengths counted) and one record opened", mb,
                 runInChildren([&] { return listAndOpenOne(path); }));
        compareWithPeer("aim 1", name, path, all, biopythonParseSeconds(path), 10);
    }

    // Lines no reader should hold whole: bytes that cannot be sequence are given up at once, and a genome
    // on one line costs what it costs in short lines.
    {
        const qint64 twoGb = qint64(2) << 30;
        const QString locus = zeroFile(dir, "locus_zeros.gb",
                                       "LOCUS       ZEROS  2000000000 bp    DNA     linear   BCT 05-JAN-2026 ", twoGb);
        const QString sparse = zeroFile(dir, "sparse.fa", ">sparse\n", twoGb);
        for (const auto& [label, path] : {std::pair{"LOCUS line and 2 GB of zero bytes, no line break", locus},
                                          std::pair{"2 GB sparse FASTA", sparse}}) {
            const ChildRun run = runInChildren([&] { return listingRefused(path); });
            printRun(label, double(twoGb) / 1e6, run);
            std::printf("summary: long lines: %s refused in %.3f s, %.1f MB peak, %.1f MB read\n", label, run.seconds,
                        run.peakMb, run.readMb);
        }
        QFile::remove(locus);
        QFile::remove(sparse);
        const QString oneLine = dir.filePath(QStringLiteral("one_line.fa"));
        const QString shortLines = dir.filePath(QStringLiteral("short_lines.fa"));
        const bool written = runInChildren(
                                 [&] {
                                     QByteArray letters;
                                     if (!genomeLetters(letters))
                                         return false;
                                     QByteArray big;
                                     while (big.size() < 200'000'000)
                                         big += letters;
                                     big.truncate(200'000'000);
                                     return fastaFile(dir, "one_line.fa", big, big.size()) == oneLine
                                            && fastaFile(dir, "short_lines.fa", big, 80) == shortLines;
                                 },
                                 1)
                                 .ok;
        if (!written) {
            std::fprintf(stderr, "cannot write the 200 MB FASTA files\n");
            return 1;
        }
        ChildRun runs[2];
        int i = 0;
        for (const auto& [label, path] : {std::pair{"200 MB FASTA on one line, listed and loaded", oneLine},
                                          std::pair{"the same in 80-letter lines", shortLines}}) {
            runs[i] = runInChildren([&] { return listAndLoad(path); });
            printRun(label, double(QFileInfo(path).size()) / 1e6, runs[i]);
            ++i;
        }
        std::printf("summary: long lines: 200 MB on one line %.2f s and %.0f MB peak, in 80-letter lines %.2f s and "
                    "%.0f MB peak\n",
                    runs[0].seconds, runs[0].peakMb, runs[1].seconds, runs[1].peakMb);
    }
    return 0;
}
