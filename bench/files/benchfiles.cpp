#include "benchfiles.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/genbankdocument.h>

#include <openapi/sequence.h>
#include <util_dna/sequenceimpl.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

std::unique_ptr<QList<MultiDocPartRef>> recordsOf(const QString& path)
{
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    if (!records)
        fail(DNAUtils::getLastErrorText());
    return records;
}

// Reads the record whole: header, features and sequence where the format has them.
bool loadRecord(DNADocument& doc)
{
    return doc.loadAll() && doc.getSequence() != nullptr;
}

} // namespace

int velmoraBenchLoad(int argc, char** argv)
{
    if (argc != 2)
        return fail(QStringLiteral("usage: velmora-bench load FILE"));
    const QString path = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer timer;
    timer.start();
    const auto records = recordsOf(path);
    if (!records)
        return 1;
    qint64 length = 0;
    qint64 features = 0;
    for (MultiDocPartRef part : *records) {
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        if (!doc)
            return fail(DNAUtils::getLastErrorText());
        if (!loadRecord(*doc))
            return fail(doc->errorText);
        length += doc->getSequence()->getLength();
        if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
            features += featured->getFeatures().size();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    std::printf("records: %lld\n", static_cast<long long>(records->size()));
    std::printf("sequence length: %lld\n", static_cast<long long>(length));
    std::printf("features: %lld\n", static_cast<long long>(features));
    std::printf("load time: %.3f s (%.1f MB/s)\n", seconds, seconds > 0 ? megabytes / seconds : 0.0);
    std::printf("peak memory: %.1f MB\n", double(peakMemoryKb()) / 1024.0);
    return 0;
}

int velmoraBenchSave(int argc, char** argv)
{
    if (argc != 3)
        return fail(QStringLiteral("usage: velmora-bench save IN OUT"));
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QFileInfo out(QString::fromLocal8Bit(argv[2]));
    // Records are read from IN while OUT is written: writing over IN would lose every record after
    // the first.
    if (out.exists() && out.canonicalFilePath() == QFileInfo(in).canonicalFilePath())
        return fail(QStringLiteral("velmora-bench save: OUT must be another file than IN"));
    const auto records = recordsOf(in);
    if (!records)
        return 1;
    bool append = false;
    for (MultiDocPartRef part : *records) {
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        if (!doc)
            return fail(DNAUtils::getLastErrorText());
        if (!loadRecord(*doc))
            return fail(doc->errorText);
        const auto* seq = static_cast<const SequenceImpl*>(doc->getSequence());
        GenBankDocument writer(out, doc->getSequenceName(), seq->getBytes(), seq->getSequenceType(), true);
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
        if (!writer.write(out, append, true))
            return fail(writer.errorText);
        append = true;
    }
    return 0;
}
