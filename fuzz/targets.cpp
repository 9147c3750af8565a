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

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Touches the features of a document read whole, so that a wrong location or a dangling pointer shows
// up under the sanitizers.
void useFeatures(DNADocument& doc)
{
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

// Touches everything a loaded document offers.
void useDocument(DNADocument& doc)
{
    doc.loadAll();
    doc.getSequenceName();
    if (const Sequence* s = doc.getSequence()) {
        volatile char sink = 0;
        for (int i = 0; i < s->getLength(); i += 97)
            sink = char(sink ^ s->getData()[i]);
    }
    useFeatures(doc);
}

// The program reads a GenBank record's sequence on a second thread only from 4 MB on, a size no fuzzed
// input reaches: while one of these lives, every record is read that way.
class EveryRecordReadAhead {
public:
    EveryRecordReadAhead() { FeaturedDocument::setSequenceAheadSize(0); }
    ~EveryRecordReadAhead() { FeaturedDocument::setSequenceAheadSize(4 << 20); }
    EveryRecordReadAhead(const EveryRecordReadAhead&) = delete;
    EveryRecordReadAhead& operator=(const EveryRecordReadAhead&) = delete;
};

// A record opened on its own, read as the program opens it: the whole record through one opening of the
// file.
bool readAlone(DNADocument& doc)
{
    auto* featured = dynamic_cast<FeaturedDocument*>(&doc);
    return featured != nullptr ? featured->readRecord() : doc.load();
}

void keepFirstRecords(QList<MultiDocPartRef>& records)
{
    if (records.size() > kMaxRecordsOpened)
        records.resize(kMaxRecordsOpened);
}

// Reads the file the three ways the program does: the listing with lengths, then each record on its own
// (a file of one record) and the records joined (a file of several); and the listing without lengths,
// then every record through one opening of the file (`velmora-bench load`).
template <typename Document, typename Scan>
int fuzzRecords(const uint8_t* data, size_t size, const char* suffix, Scan scan)
{
    const QFileInfo file(scratchFile(data, size, suffix));
    QString error;
    if (auto records = scan(file, true, error, nullptr)) {
        keepFirstRecords(*records);
        {
            const EveryRecordReadAhead ahead;
            for (const MultiDocPartRef& record : std::as_const(*records)) {
                Document doc(record);
                readAlone(doc);
                useDocument(doc);
                // Whatever the reader made of the input must also be writable.
                if constexpr (std::is_same_v<Document, GenBankDocument>)
                    doc.write(QFileInfo(file.absoluteFilePath() + QStringLiteral(".written")), false, true);
            }
        }
        if (records->size() > 1) {
            std::vector<std::unique_ptr<DNADocument>> documents;
            if (DNAUtils::mergeParts(*records, 10, &documents)) {
                for (const auto& doc : documents)
                    useFeatures(*doc);
            }
        }
    }
    if (auto records = scan(file, false, error, nullptr)) {
        keepFirstRecords(*records);
        DNAUtils::readDocuments(*records, [](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
            useDocument(*doc);
            return true;
        });
    }
    return 0;
}

// What reading a record gave, byte for byte: two roads that must agree give the same.
QByteArray dumpOf(DNADocument& doc, bool read)
{
    QByteArray out;
    out += (read ? "read|" : "failed|") + doc.errorText.toUtf8() + '|' + doc.warningText.toUtf8() + '|'
           + doc.getSequenceName().toUtf8() + '\n';
    if (const auto* seq = dynamic_cast<const SequenceImpl*>(doc.getSequence()))
        out += QByteArray::number(seq->getSequenceType()) + ' ' + QByteArray(seq->getData(), seq->getLength()) + '\n';
    if (auto* featured = dynamic_cast<FeaturedDocument*>(&doc)) {
        if (const GenBankHeader* header = featured->hasHeader() ? featured->getHeader() : nullptr)
            out += QByteArray::number(header->unplacedFeatureCount) + ' ' + header->unplacedFeatureLines + '\n';
        for (const Feature* f : featured->getFeatures()) {
            out += f->getKey().toUtf8() + ' ' + QByteArray::number(f->isComplement()) + ' '
                   + f->getLocationText().toUtf8();
            for (const FeatureLocation* l : f->getLocations())
                out += ' ' + QByteArray::number(l->getStart()) + ',' + QByteArray::number(l->getEnd());
            for (const FeatureQualifier* q : f->getQualifiers())
                out += " /" + q->getName().toUtf8() + '=' + q->getValue().toUtf8()
                       + (q->getValue().isNull() ? "(null)" : "");
            out += '\n';
        }
    }
    return out;
}

QByteArray describe(const MultiDocPartRef& r)
{
    return QByteArray::number(r.index) + ": " + QByteArray::number(r.offset) + ".." + QByteArray::number(r.end)
           + " format " + QByteArray::number(r.formatCode) + " length " + QByteArray::number(r.length) + " '"
           + r.name.toUtf8() + "'";
}

// Two roads gave different answers on the same bytes: a finding, which the fuzzer keeps as a crash.
[[noreturn]] void disagree(const char* what, const QByteArray& one, const QByteArray& other)
{
    std::fprintf(stderr, "roads disagree: %s\n--- one:\n%.2000s\n--- other:\n%.2000s\n", what, one.constData(),
                 other.constData());
    std::abort();
}

// The records of a listing read through one opening of the file; stops at the first that cannot be read.
QList<QByteArray> readTogether(QList<MultiDocPartRef>& records)
{
    QList<QByteArray> dumps;
    DNAUtils::readDocuments(records, [&](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
        dumps.append(dumpOf(*doc, true));
        return true;
    });
    return dumps;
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

int fuzzRoads(const uint8_t* data, size_t size)
{
    const QFileInfo file(scratchFile(data, size, "txt"));
    // The open road lists with lengths, `velmora-bench load` without: both list the same records.
    auto counted = DNAUtils::findDocumentParts(file, true, nullptr);
    const QByteArray countedError = DNAUtils::getLastErrorText().toUtf8();
    const QByteArray countedWarning = DNAUtils::getLastWarningText().toUtf8();
    auto uncounted = DNAUtils::findDocumentParts(file, false, nullptr);
    const QByteArray uncountedError = DNAUtils::getLastErrorText().toUtf8();
    const QByteArray uncountedWarning = DNAUtils::getLastWarningText().toUtf8();
    if (!counted || !uncounted) {
        if (counted || uncounted || countedError != uncountedError)
            disagree("one listing fails", countedError, uncountedError);
        return 0;
    }
    if (countedWarning != uncountedWarning)
        disagree("listing warnings", countedWarning, uncountedWarning);
    QByteArray countedList;
    QByteArray uncountedList;
    for (const MultiDocPartRef& r : std::as_const(*counted))
        countedList += describe(r) + '\n';
    for (const MultiDocPartRef& r : std::as_const(*uncounted))
        uncountedList += describe(r) + '\n';
    if (counted->size() != uncounted->size())
        disagree("record counts", countedList, uncountedList);
    for (qsizetype i = 0; i < counted->size(); ++i) {
        const MultiDocPartRef& a = (*counted)[i];
        const MultiDocPartRef& b = (*uncounted)[i];
        if (a.offset != b.offset || a.end != b.end || a.name != b.name || a.formatCode != b.formatCode)
            disagree("record bounds", countedList, uncountedList);
    }

    // Each record read alone (GenBank sequences on the second thread), as the open road reads a file of
    // one record; read in turn through one opening of the file from either listing, as the join and
    // `velmora-bench load` read them. All three give the same record.
    keepFirstRecords(*counted);
    keepFirstRecords(*uncounted);
    QList<QByteArray> alone;
    QList<bool> readWhole;
    {
        const EveryRecordReadAhead ahead;
        for (MultiDocPartRef& r : *counted) {
            std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(r));
            if (!doc)
                disagree("a listed record cannot be opened", describe(r), DNAUtils::getLastErrorText().toUtf8());
            const bool read = readAlone(*doc);
            readWhole.append(read);
            alone.append(dumpOf(*doc, read));
            // The join places each record's features by the listed length: it must be the length read.
            const Sequence* seq = doc->getSequence();
            if (read && seq != nullptr && seq->getLength() != r.length)
                disagree("listed length", describe(r), alone.last());
        }
    }
    const struct {
        const char* road;
        QList<MultiDocPartRef>& records;
    } roads[] = {{"a record read alone and in the join", *counted},
                 {"a record read alone and without lengths listed", *uncounted}};
    for (const auto& road : roads) {
        const QList<QByteArray> together = readTogether(road.records);
        for (qsizetype i = 0; i < alone.size(); ++i) {
            // One record that cannot be read ends the reading of the rest, and only that.
            if (i >= together.size()) {
                if (readWhole[i])
                    disagree(road.road, alone[i], "(not read)");
                break;
            }
            if (together[i] != alone[i])
                disagree(road.road, alone[i], together[i]);
        }
    }
    return 0;
}
