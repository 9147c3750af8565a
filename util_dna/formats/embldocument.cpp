/*
 * Reads one EMBL flat-file record lazily through the shared FeaturedDocument machinery: the header
 * when the name is first needed, the feature table when the features are first needed, and the
 * sequence from the line after SQ. parseHeader and findSequenceStart both walk the record from its
 * offset and stop at "//" or at the next record's ID line, so a record without its own end never
 * takes the next one's lines. Header fields land in a GenBankHeader, the same structure GenBank
 * uses, and saving is refused. findRecords hands the file scan to the generic marker scanner with
 * "ID" and "SQ".
 */
#include "embldocument.h"

#include "dnautils.h"
#include "filetext_p.h"
#include "linereader_p.h"
#include "recordscan_p.h"
#include "sequencereader_p.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFile>

#include <climits>

namespace {

// The text of a line starts after the code and three blanks.
constexpr qsizetype kTextColumn = 5;

QString trDoc(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

} // namespace

EMBLDocument::EMBLDocument(const MultiDocPartRef& record) : FeaturedDocument(DNAUtils::EMBL, record.file, record.offset)
{
    // The part end is kept for readHeader's LineReader, which stops there.
    setPartEnd(record.end);
    setReadOnly(true);
}

EMBLDocument::EMBLDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType,
                           bool share)
    : FeaturedDocument(DNAUtils::EMBL, file, name, bytes, sequenceType, share)
{
    // With an empty header already in place and featuresLoaded set, neither getName nor
    // getFeatures goes to the file.
    setReadOnly(true);
    header = new GenBankHeader(this);
    featuresLoaded = true;
}

EMBLDocument::~EMBLDocument() = default;

// Continuation lines join with one space: "DE   Human gene" then "DE   for protein X" give "Human
// gene for protein X".
void EMBLDocument::appendLineText(QString& field, const QString& line)
{
    if (!field.isEmpty())
        field += QLatin1Char(' ');
    field += line.mid(kTextColumn);
}

bool EMBLDocument::readHeader()
{
    errorText.clear();
    // A header already parsed is kept, so only the first call reads the file, through its own
    // QFile.
    if (header != nullptr)
        return true;
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    LineReader in(&f, getPartEnd());
    return parseHeader(in);
}

bool EMBLDocument::parseHeader(LineReader& in)
{
    // The header is attached before reading, so a record whose offset cannot be reached still ends
    // up with an empty header and the name "unknown".
    auto* h = new GenBankHeader(this);
    header = h;
    QByteArrayView view;
    GenBankReference* reference = nullptr;
    bool first = true;
    if (in.seek(getPartOffset())) {
        while (in.readLine(view)) {
            if (view.startsWith("//"))
                break;
            // A record whose "//" is missing ends where the next one begins.
            if (!first && view.startsWith("ID"))
                break;
            if (first && view.startsWith("ID"))
                firstLineCut = in.position() == in.lineStart() + view.size();
            first = false;
            const QString line = fileText(strippedView(view));
            // Lines shorter than two characters give a shorter code that matches no branch.
            const QStringView code = QStringView(line).first(qMin<qsizetype>(2, line.size()));
            if (code == u"AC") {
                appendLineText(h->accession, line);
                // Example: "AC   X56734;" becomes "X56734"; with several AC lines, only the final
                // semicolon is dropped.
                if (h->accession.size() > 1 && h->accession.endsWith(QLatin1Char(';')))
                    h->accession.chop(1);
            } else if (code == u"ID") {
                // The length is the number before the unit that ends the line ("7477 BP.", "358 AA."); the
                // ID line of a patent record ends with a count of sequences ("1 SQ"), which is none.
                const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
                // Example: for "... PLN; 1859 BP.", last is the space before "BP." and before the
                // one before "1859", so the length becomes 1859. A line with no blank gives last =
                // -1 and before = -1, leaving the length unset.
                const qsizetype before = last > 0 ? line.lastIndexOf(QLatin1Char(' '), last - 1) : -1;
                QStringView unit = QStringView(line).sliced(last + 1);
                if (unit.endsWith(QLatin1Char('.')))
                    unit.chop(1);
                const bool lengthUnit =
                    unit.compare(u"BP", Qt::CaseInsensitive) == 0 || unit.compare(u"AA", Qt::CaseInsensitive) == 0;
                if (before >= 0 && lengthUnit) {
                    bool ok = false;
                    const int length = QStringView(line).sliced(before + 1, last - before - 1).toInt(&ok);
                    if (ok)
                        h->length = length;
                }
            } else if (code == u"SV") {
                appendLineText(h->version, line);
            } else if (code == u"DE") {
                appendLineText(h->definition, line);
            } else if (code == u"DT") {
                appendLineText(h->date, line);
            } else if (code == u"OS") {
                appendLineText(h->source, line);
            } else if (code == u"OC") {
                appendLineText(h->organism, line);
            } else if (code == u"KW") {
                appendLineText(h->keywords, line);
            } else if (code == u"CC") {
                appendLineText(h->comment, line);
            } else if (code == u"RN") {
                // Each RN line opens a new reference; RA and RT lines before the first RN have no
                // reference to go to and are dropped.
                h->references.append(GenBankReference());
                reference = &h->references.last();
                appendLineText(reference->reference, line);
            } else if (code == u"RA" && reference != nullptr) {
                appendLineText(reference->authors, line);
            } else if (code == u"RT" && reference != nullptr) {
                appendLineText(reference->title, line);
            }
        }
    }
    QString name;
    if (h->definition.isEmpty()) {
        name = h->accession.isEmpty() ? QStringLiteral("unknown") : h->accession;
    } else {
        // Example: definition "Human mRNA." and accession "X56734" give "Human mRNA. X56734";
        // without the closing period, a comma separates them.
        name = h->definition + (h->definition.endsWith(QLatin1Char('.')) ? QLatin1String(" ") : QLatin1String(", "))
               + h->accession;
    }
    setName(name);
    return true;
}

void EMBLDocument::findSequenceStart(LineReader& in)
{
    // The value stays -2 when the record has no SQ line or its offset cannot be reached.
    sequenceStart = -2;
    if (!in.seek(getPartOffset()))
        return;
    QByteArrayView line;
    bool first = true;
    while (in.readLine(line)) {
        // The search ends with the record: a record without sequence must not
        // take the next record's.
        if (line.startsWith("//")) {
            recordEndFound = true;
            return;
        }
        if (!first && line.startsWith("ID"))
            return;
        first = false;
        if (line.startsWith("SQ")) {
            // The sequence begins at the reader's position after the SQ line, that is, at the
            // first line of letters.
            sequenceStart = in.position();
            return;
        }
    }
}

qint64 EMBLDocument::claimedSequenceLength() const
{
    // A missing header or a negative length counts as no claimed length.
    return header != nullptr ? qMax(header->length, 0) : 0;
}

void EMBLDocument::sequenceRead(qint64 read, bool endFound)
{
    // The claimed length is the ID line's: a sequence loaded on its own has not read it yet.
    if (header == nullptr)
        readHeader();
    warnWhenCutShort(header != nullptr ? header->length : -1, read, endFound,
                     {"ID", QT_TRANSLATE_NOOP("DNADocument", "no SQ line"),
                      QT_TRANSLATE_NOOP("DNADocument", "File %1 seems cut short (%2): the ID line gives %3 bases, "
                                                       "%4 were read; %5 features lie past the end.")});
}

const QString& EMBLDocument::getName() const
{
    // The header is read once even from a const call, and headerTried keeps a file that cannot be
    // read from being opened again on every call.
    if (header == nullptr && !headerTried) {
        auto* self = const_cast<EMBLDocument*>(this);
        self->headerTried = true;
        self->readHeader();
    }
    return FeatureSource::getName();
}

const FeatureVector& EMBLDocument::getFeatures() const
{
    // Loaded on first request through const_cast, as the name is.
    if (!featuresLoaded)
        const_cast<EMBLDocument*>(this)->readFeatureTable(nullptr);
    return FeaturedDocument::getFeatures();
}

bool EMBLDocument::save()
{
    return saveAs(getFile(), false);
}

bool EMBLDocument::saveAs(const QFileInfo&, bool)
{
    errorText = trDoc("Saving in this format is not supported");
    return false;
}

std::unique_ptr<QList<MultiDocPartRef>> EMBLDocument::findRecords(const QFileInfo& file, bool countLengths,
                                                                  QString& error, const bool* cancel)
{
    // The generic scan starts a record at each ID line and finds its sequence at SQ, tagging every
    // record with the EMBL code.
    return findMarkedRecords(file, countLengths, error, cancel, {"ID", "SQ", DNAUtils::EMBL});
}
