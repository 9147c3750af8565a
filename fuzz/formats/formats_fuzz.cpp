// Feeds arbitrary bytes to every sequence-file reader: detection, the record
// scanners, the FASTA, raw and GenBank documents (header, feature table and
// sequence), the GenBank writer on what was read, and the qualifier parser.

#include <util_dna/dnautils.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/rawdocument.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Many records in one input would only repeat the same work.
constexpr qsizetype kMaxRecords = 16;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void readRecords(const QFileInfo& file)
{
    auto records = DNAUtils::findDocumentParts(file, true, nullptr);
    if (!records)
        return;
    for (qsizetype i = 0; i < records->size() && i < kMaxRecords; ++i) {
        MultiDocPartRef part = records->at(i);
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        if (doc)
            doc->loadAll();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = workDir().filePath(QStringLiteral("input"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QFileInfo file(path);
    readRecords(file);

    MultiDocPartRef part;
    part.file = file;
    {
        GenBankDocument gb(part);
        if (gb.loadAll())
            gb.write(QFileInfo(workDir().filePath(QStringLiteral("written.gb"))), false, true);
    }
    {
        FastaDocument fasta(part);
        fasta.load();
        fasta.getSequenceName();
    }
    {
        RawDocument raw(part);
        raw.load();
    }
    FeatureImpl feature;
    GenBankDocument::parseQualifierText(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)),
                                        &feature);
    return 0;
}
