/*
 * Implements the load and save commands of the benchmark tool and two writers that build large
 * test files from one GenBank record. The load command finds the records of a file (unpacking a
 * gzipped one first), reads them all in one pass, counts their bases and features, and prints wall
 * time without the freeing of documents, processor time and peak memory. The save command reads
 * each record of IN and writes it as GenBank into OUT through one RecordsSaveFile that commits at
 * the end. writePieces cuts a sequence into contigs and keeps the features lying wholly inside
 * each; writeRepeated joins copies of a sequence and shifts the cloned features.
 */
#include "benchfiles.h"

#include <benchsupport.h>

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/recordssavefile.h>

#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <util_dna/featureimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Processor time of the process, user and system, in seconds: on a shared machine it says more than
// the clock.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system times are each split into seconds and microseconds, so both parts are
    // summed: 1 s 500000 us user and 0 s 250000 us system give 1.75.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the highest resident size the process has reached since it started, read as
    // kilobytes as Linux reports it, so it covers more than the timed load.
    return usage.ru_maxrss;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Returning 1 lets callers write return fail(...), and lets the load record a damaged record
    // as a status of 1 while it goes on reading.
    return 1;
}

std::unique_ptr<QList<MultiDocPartRef>> recordsOf(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    // On failure the error is printed here and the null result is still returned, so callers only
    // return 1.
    if (!records)
        fail(DNAUtils::getLastErrorText());
    return records;
}

// Reads the record whole: header, features and sequence where the format has them, as the program opens
// a file (one reading of it).
bool loadRecord(DNADocument& doc)
{
    auto* featured = dynamic_cast<FeaturedDocument*>(&doc);
    // Featured formats read header, features and sequence through readRecord; the others load
    // everything; a record without a sequence counts as unread.
    const bool read = featured != nullptr ? featured->readRecord() : doc.loadAll();
    return read && doc.getSequence() != nullptr;
}

} // namespace

int velmoraBenchLoad(int argc, char** argv)
{
    if (argc != 2)
        return fail(QStringLiteral("usage: velmora-bench load FILE"));
    QString path = QString::fromLocal8Bit(argv[1]);
    // A gzipped file is unpacked first, as find reads one, and the unpacking is not timed.
    QTemporaryDir unpacked;
    if (path.endsWith(QLatin1String(".gz"))) {
        // completeBaseName drops only the last suffix, so reads.gbk.gz becomes reads.gbk inside
        // the temporary directory.
        const QString plain = unpacked.filePath(QFileInfo(path).completeBaseName());
        if (!unpacked.isValid() || !gunzipTo(path, plain))
            return fail(QStringLiteral("velmora-bench load: cannot unpack %1").arg(path));
        path = plain;
    }
    // Loading and freeing are timed apart: a document closed at once is not what a user waits for.
    QElapsedTimer timer;
    // The clock starts after unpacking, so only finding and reading the records are timed.
    timer.start();
    const double cpuStart = cpuSeconds();
    qint64 freeing = 0;
    const auto records = recordsOf(path);
    if (!records)
        return 1;
    // Zero bytes after the last record cost no base: told, but the load is clean.
    if (const QString warning = DNAUtils::getLastWarningText(); !warning.isEmpty())
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    qint64 length = 0;
    qint64 features = 0;
    int damaged = 0;
    // Every record whole, as the program reads the records it joins: one opening of the file.
    const bool read = DNAUtils::readDocuments(*records, [&](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
        // A damaged record loads, but a load that lost bases is no clean load.
        if (!doc->warningText.isEmpty())
            damaged = fail(doc->warningText);
        // A record without a sequence returns false to readDocuments before anything of it is
        // counted.
        if (doc->getSequence() == nullptr)
            return false;
        length += doc->getSequence()->getLength();
        if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
            features += featured->getFeatures().size();
        QElapsedTimer freeTimer;
        freeTimer.start();
        // The callback owns the document, so resetting it here frees the record, and that time
        // goes into freeing in nanoseconds.
        doc.reset();
        freeing += freeTimer.nsecsElapsed();
        return true;
    });
    if (!read)
        return fail(DNAUtils::getLastErrorText());
    // Freeing is taken off the wall time: 2.5e9 ns elapsed with 0.4e9 ns of freeing give 2.1 s;
    // processor time cannot be split so.
    const double seconds = double(timer.nsecsElapsed() - freeing) / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    // For a gzipped input the path names the unpacked file, so the rate is over unpacked decimal
    // megabytes: 100 MB in 2 s gives 50 MB/s.
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    std::printf("records: %lld\n", static_cast<long long>(records->size()));
    std::printf("sequence length: %lld\n", static_cast<long long>(length));
    std::printf("features: %lld\n", static_cast<long long>(features));
    std::printf("load time: %.3f s (%.1f MB/s)\n", seconds, seconds > 0 ? megabytes / seconds : 0.0);
    std::printf("load processor time: %.3f s (freeing included)\n", cpu);
    std::printf("free time: %.3f s\n", double(freeing) / 1e9);
    std::printf("peak memory: %.1f MB\n", double(peakMemoryKb()) / 1024.0);
    // Every figure is printed even when a record was damaged, and the status is then 1.
    return damaged;
}

int velmoraBenchSave(int argc, char** argv)
{
    if (argc != 3)
        return fail(QStringLiteral("usage: velmora-bench save IN OUT"));
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QFileInfo out(QString::fromLocal8Bit(argv[2]));
    // Records are read from IN while OUT is written: OUT must be another file, by identity, since a link
    // or a bind mount gives the same file another path.
    if (RecordsSaveFile::sameFile(out, QFileInfo(in)))
        return fail(QStringLiteral("velmora-bench save: OUT must be another file than IN"));
    const auto records = recordsOf(in);
    if (!records)
        return 1;
    // All records or none: the old OUT stays until the last record is written.
    RecordsSaveFile all(out);
    if (!all.open())
        return fail(QStringLiteral("velmora-bench save: cannot write %1").arg(out.filePath()));
    // Records are opened, read and written one at a time, so only one is held in memory.
    for (MultiDocPartRef part : *records) {
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        if (!doc)
            return fail(DNAUtils::getLastErrorText());
        if (!loadRecord(*doc))
            return fail(doc->errorText);
        const auto* seq = static_cast<const SequenceImpl*>(doc->getSequence());
        GenBankDocument writer(out, doc->getSequenceName(), seq->getBytes(), seq->getSequenceType(), true);
        // A GenBank source passes on its locus, header and cloned features; any other format is
        // written with an empty header and no features.
        if (auto* source = dynamic_cast<GenBankDocument*>(doc.get())) {
            writer.setLocus(source->getLocus());
            writer.setHeader(source->getHeader());
            FeatureVector copies;
            for (const Feature* f : source->getFeatures())
                copies.append(f->clone());
            writer.addFeatures(copies, nullptr, false);
        } else {
            const GenBankHeader empty;
            writer.setHeader(&empty);
        }
        if (!writer.write(out, true, true))
            return fail(writer.errorText);
    }
    // Only here does the written file take the place of OUT; each earlier return leaves the old
    // OUT as it was.
    if (!all.commit())
        return fail(QStringLiteral("velmora-bench save: cannot write %1").arg(out.filePath()));
    return 0;
}

bool writePieces(GenBankDocument& source, int n, const QString& path)
{
    const auto* seq = source.getSequenceImpl();
    if (seq == nullptr)
        return false;
    const QByteArray& bytes = seq->getBytes();
    const FeatureVector& features = source.getFeatures();
    const QFileInfo out(path);
    RecordsSaveFile all(out);
    if (!all.open())
        return false;
    qsizetype next = 0;
    for (int i = 0; i < n; ++i) {
        // The bounds are computed in 64 bits so size times i cannot overflow; 1000 bases in 3
        // pieces give 0–333, 333–666 and 666–1000.
        const int from = int(qint64(bytes.size()) * i / n);
        const int to = int(qint64(bytes.size()) * (i + 1) / n);
        // The number is padded with zeros to five digits, so the first piece is contig00001.
        const QString name = QStringLiteral("contig%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        GenBankDocument piece(out, name, bytes.mid(from, to - from), seq->getSequenceType(), false);
        GenBankLocus locus;
        locus.name = name;
        piece.setLocus(&locus);
        GenBankHeader header;
        header.definition = QStringLiteral("Contig %1 of the draft").arg(i + 1);
        header.accession = name;
        header.source = source.getHeader() != nullptr ? source.getHeader()->source : QString();
        piece.setHeader(&header);
        FeatureVector inside;
        // next carries over from piece to piece: the scan stops at the first feature starting at
        // or after this piece's end and resumes there for the next piece.
        for (; next < features.size(); ++next) {
            const Feature* f = features[next];
            const FeatureLocationVector& locations = f->getLocations();
            if (locations.isEmpty() || locations.first()->getStart() >= to)
                break;
            // A feature is kept only if every location lies within from and to; one that crosses a
            // bound is passed over and put into no piece.
            bool whole = locations.first()->getStart() >= from;
            for (const FeatureLocation* l : locations)
                whole = whole && l->getStart() >= from && l->getEnd() <= to;
            if (!whole)
                continue;
            auto* copy = static_cast<FeatureImpl*>(f->clone());
            for (FeatureLocation* l : copy->getLocations()) {
                // Locations are made relative to the piece: with from 333, a location 400–450
                // becomes 67–117.
                l->setEnd(l->getEnd() - from);
                l->setStart(l->getStart() - from);
            }
            // The copied location text would still give the old coordinates.
            copy->setLocationText(QString());
            inside.append(copy);
        }
        piece.addFeatures(inside, nullptr, false);
        if (!piece.write(out, true, true))
            return false;
    }
    return all.commit();
}

bool writeRepeated(GenBankDocument& source, int copies, const QString& path)
{
    const auto* seq = source.getSequenceImpl();
    if (seq == nullptr)
        return false;
    const QByteArray& bytes = seq->getBytes();
    const QFileInfo out(path);
    // The sequence is the source bases repeated copies times, and the header is taken from the
    // source.
    GenBankDocument big(out, source.getName(), bytes.repeated(copies), seq->getSequenceType(), false);
    big.setHeader(source.getHeader());
    FeatureVector copied;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy's features move by its offset: with 5000 bases, the third copy is shifted by
        // 10000.
        const int shift = int(bytes.size()) * copy;
        for (const Feature* f : source.getFeatures()) {
            auto* clone = static_cast<FeatureImpl*>(f->clone());
            for (FeatureLocation* l : clone->getLocations()) {
                l->setEnd(l->getEnd() + shift);
                l->setStart(l->getStart() + shift);
            }
            clone->setLocationText(QString());
            copied.append(clone);
        }
    }
    big.addFeatures(copied, nullptr, false);
    return big.write(out, false, true);
}
