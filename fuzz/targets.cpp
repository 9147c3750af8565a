#include "fuzzsupport.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/abifdocument.h>
#include <util_dna/formats/dmxdocument.h>
#include <util_dna/formats/embldocument.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/featuretablereader_p.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/linereader_p.h>
#include <util_dna/formats/rawdocument.h>
#include <util_dna/formats/scfdocument.h>
#include <util_dna/locationtext.h>
#include <util_dna/sequenceimpl.h>

#include <QBuffer>

#include <memory>
#include <type_traits>

namespace {

// Touches everything a loaded document offers, so that a wrong length or a
// dangling pointer shows up under the sanitizers.
void useDocument(DNADocument& doc)
{
    doc.loadAll();
    doc.getSequenceName();
    if (const Sequence* s = doc.getSequence()) {
        volatile char sink = 0;
        for (int i = 0; i < s->getLength(); i += 97)
            sink = char(sink ^ s->getData()[i]);
    }
    if (auto* featured = dynamic_cast<FeaturedDocument*>(&doc)) {
        featured->getHeader();
        featured->getLocus();
        for (const Feature* f : featured->getFeatures()) {
            f->getLocationText();
            for (const FeatureLocation* l : f->getLocations())
                (void)(l->getEnd() - l->getStart());
        }
    }
}

template <typename Document, typename Scan>
int fuzzRecords(const uint8_t* data, size_t size, const char* suffix, Scan scan)
{
    const QFileInfo file(scratchFile(data, size, suffix));
    QString error;
    const auto records = scan(file, true, error, nullptr);
    if (!records)
        return 0;
    for (qsizetype i = 0; i < records->size() && i < kMaxRecordsOpened; ++i) {
        Document doc((*records)[i]);
        useDocument(doc);
        // Whatever the reader made of the input must also be writable.
        if constexpr (std::is_same_v<Document, GenBankDocument>)
            doc.write(QFileInfo(file.absoluteFilePath() + QStringLiteral(".written")), false, true);
    }
    return 0;
}

} // namespace

int fuzzGenBank(const uint8_t* data, size_t size)
{
    return fuzzRecords<GenBankDocument>(data, size, "gb", &GenBankDocument::findRecords);
}

int fuzzEMBL(const uint8_t* data, size_t size)
{
    return fuzzRecords<EMBLDocument>(data, size, "embl", &EMBLDocument::findRecords);
}

int fuzzFasta(const uint8_t* data, size_t size)
{
    return fuzzRecords<FastaDocument>(data, size, "fa", &FastaDocument::findRecords);
}

int fuzzRaw(const uint8_t* data, size_t size)
{
    MultiDocPartRef part;
    part.file = QFileInfo(scratchFile(data, size, "chr"));
    part.formatCode = DNAUtils::Raw;
    RawDocument doc(part);
    useDocument(doc);
    return 0;
}

int fuzzSCF(const uint8_t* data, size_t size)
{
    SCFDocument doc{QFileInfo(scratchFile(data, size, "scf"))};
    useDocument(doc);
    doc.unload();
    doc.load();
    return 0;
}

int fuzzABIF(const uint8_t* data, size_t size)
{
    ABIFDocument doc{QFileInfo(scratchFile(data, size, "ab1"))};
    useDocument(doc);
    doc.unload();
    doc.load();
    return 0;
}

int fuzzDmx(const uint8_t* data, size_t size)
{
    const QFileInfo file(scratchFile(data, size, "dmx"));
    std::unique_ptr<DmxData> dmx(readDmxFile(file));
    for (int side = 0; side < 2; ++side) {
        DmxDocument doc(file, side);
        for (const Feature* f : doc.getFeatures())
            f->getLocationText();
    }
    return 0;
}

int fuzzFeatureTable(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (auto layout : {FeatureTableReader::GenBankLayout, FeatureTableReader::EMBLLayout}) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        LineReader in(&device);
        FeatureTableReader reader(in, layout);
        FeatureVector features;
        reader.read(nullptr, features);
        for (Feature* f : features)
            f->getLocationText();
        qDeleteAll(features);
    }
    return 0;
}

int fuzzParseLocation(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FeatureImpl feature;
    if (parseLocation(&feature, reinterpret_cast<const char*>(data), int(size)))
        feature.getLocationText();
    return 0;
}

int fuzzParseQualifierText(const uint8_t* data, size_t size)
{
    FeatureImpl feature;
    GenBankDocument::parseQualifierText(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)),
                                        &feature);
    for (const FeatureQualifier* q : feature.getQualifiers())
        (void)q->getValue().size();
    return 0;
}

int fuzzDetectFormat(const uint8_t* data, size_t size)
{
    const QFileInfo file(scratchFile(data, size, "txt"));
    DNAUtils::detectFormat(file);
    DNAUtils::detectFeatureFileFormat(file);
    const auto parts = DNAUtils::findDocumentParts(file, true, nullptr);
    if (parts && !parts->isEmpty()) {
        MultiDocPartRef first = parts->first();
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(first));
        if (doc)
            useDocument(*doc);
    }
    return 0;
}
