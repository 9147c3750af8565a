#include "genbankdocument.h"

#include "dnautils.h"
#include "filetext_p.h"
#include "linereader_p.h"
#include "outputfile_p.h"
#include "recordscan_p.h"
#include "sequencereader_p.h"

#include <openapi/featurekey.h>
#include <util_dna/alphabet.h>
#include <util_dna/diagnostics.h>
#include <util_dna/featureimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int kWidth = 79;
constexpr int kKeyIndent = 12;
constexpr int kFeatureIndent = 21;
// The writer hands its text to the file in pieces of about this size.
constexpr qsizetype kChunk = 1 << 20;

QString trDoc(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

bool isBlankChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

void chopFinalDot(QString& text)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

// Appends a continuation line's text to a header value.
void continueValue(QString& value, const QString& more)
{
    if (more.isEmpty())
        return;
    if (!value.isEmpty())
        value += QLatin1Char(' ');
    value += more;
}

void appendText(QByteArray& out, const QString& text)
{
    out.append(fileBytes(text));
}

void appendBlanks(QByteArray& out, qsizetype n)
{
    if (n > 0)
        out.append(n, ' ');
}

bool beginsWith(QByteArrayView line, const char* key)
{
    return line.startsWith(key);
}

// The header lines of one record after its LOCUS line: key lines, and the
// indented lines that continue the key above them.
class HeaderParser {
public:
    explicit HeaderParser(GenBankHeader& header) : h(header) {}

    // False at the line that ends the header (it is not taken).
    bool take(QByteArrayView line);
    void finish() { closeState(); }

    // The value of the VELMORA line, when the record has one.
    std::optional<QString> velmoraName;

private:
    enum class State { None, Comment, Source, Organism, Reference, Keywords, Value, ExtraKey };

    void closeState();
    void continueKey(QByteArrayView line);
    void continueReference(QByteArrayView line, const QString& stripped);
    bool keyLine(QByteArrayView line);
    void startValue(QString& field, const QString& text)
    {
        field = text;
        state = State::Value;
        value = &field;
    }

    GenBankHeader& h;
    State state = State::None;
    GenBankReference reference;
    // The reference field that indented lines continue; null for the
    // reference text itself, and for the sub-keys whose continuations are
    // dropped.
    QString* subKeyField = nullptr;
    bool subKeyContinues = true;
    // The field that indented lines continue in state Value.
    QString* value = nullptr;
};

bool HeaderParser::take(QByteArrayView line)
{
    const bool indented = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
    if (indented && state != State::None) {
        continueKey(line);
        return true;
    }
    closeState();
    if (line.isEmpty() || line[0] == '\t' || line[0] == ' ' || line[0] == '\r')
        return true;
    return keyLine(line);
}

void HeaderParser::closeState()
{
    switch (state) {
    case State::Source:
        chopFinalDot(h.source);
        break;
    case State::Organism:
        chopFinalDot(h.organism);
        break;
    case State::Keywords:
        chopFinalDot(h.keywords);
        break;
    case State::Reference:
        h.references.append(reference);
        break;
    default:
        break;
    }
    state = State::None;
    value = nullptr;
}

void HeaderParser::continueKey(QByteArrayView line)
{
    const QString s = fileText(strippedView(line));
    switch (state) {
    case State::Comment:
        continueValue(h.comment, s);
        break;
    case State::Source:
        if (s.startsWith(QLatin1String("ORGANISM"))) {
            chopFinalDot(h.source);
            h.organism = s.mid(8).trimmed();
            state = State::Organism;
        } else {
            continueValue(h.source, s);
        }
        break;
    case State::Organism:
        // The ORGANISM line names the organism and the lines after it hold its lineage; a line feed keeps
        // them apart, or the lineage would be written back as part of the name.
        if (!s.isEmpty() && !h.organism.contains(QLatin1Char('\n')))
            h.organism += QLatin1Char('\n') + s;
        else
            continueValue(h.organism, s);
        break;
    case State::Keywords:
        continueValue(h.keywords, s);
        break;
    case State::Value:
        continueValue(*value, s);
        break;
    case State::ExtraKey:
        continueValue(h.extraKeys.last().value, s);
        break;
    case State::Reference:
        continueReference(line, s);
        break;
    case State::None:
        break;
    }
}

void HeaderParser::continueReference(QByteArrayView line, const QString& stripped)
{
    const QString k = fileText(strippedView(line.first(qMin<qsizetype>(line.size(), kKeyIndent))));
    if (k.isEmpty()) {
        if (subKeyContinues)
            continueValue(subKeyField != nullptr ? *subKeyField : reference.reference, stripped);
        return;
    }
    static const struct {
        const char* key;
        QString GenBankReference::*field;
        bool continues;
    } kSubKeys[] = {
        {"AUTHORS", &GenBankReference::authors, true},    {"TITLE", &GenBankReference::title, true},
        {"JOURNAL", &GenBankReference::journal, true},    {"MEDLINE", &GenBankReference::medline, false},
        {"PUBMED", &GenBankReference::pubmed, false},     {"REMARK", &GenBankReference::remark, true},
        {"CONSRTM", &GenBankReference::consortium, false},
    };
    for (const auto& entry : kSubKeys) {
        if (k == QLatin1String(entry.key)) {
            QString& field = reference.*(entry.field);
            field = line.size() > kKeyIndent ? fileText(strippedView(line.sliced(kKeyIndent))) : QString();
            subKeyField = &field;
            subKeyContinues = entry.continues;
            return;
        }
    }
}

bool HeaderParser::keyLine(QByteArrayView line)
{
    // The record ends here; a missing "//" before the next LOCUS line must not
    // let this header take the next record's lines.
    for (const char* stop : {"FEATURES", "ORIGIN", "BASE COUNT", "//", "LOCUS"}) {
        if (beginsWith(line, stop))
            return false;
    }
    const auto valueAfter = [&](qsizetype keyLength) { return fileText(strippedView(line.sliced(keyLength))); };
    if (beginsWith(line, "DEFINITION")) {
        startValue(h.definition, valueAfter(10));
    } else if (beginsWith(line, "ACCESSION")) {
        startValue(h.accession, valueAfter(9));
    } else if (beginsWith(line, "VERSION")) {
        startValue(h.version, valueAfter(7));
    } else if (beginsWith(line, "KEYWORDS")) {
        h.keywords = valueAfter(8);
        state = State::Keywords;
    } else if (beginsWith(line, "NID")) {
        startValue(h.NID, valueAfter(3));
    } else if (beginsWith(line, "SEGMENT")) {
        startValue(h.segment, valueAfter(7));
    } else if (beginsWith(line, "SOURCE")) {
        h.source = valueAfter(6);
        state = State::Source;
    } else if (beginsWith(line, "REFERENCE")) {
        reference = GenBankReference();
        reference.reference = valueAfter(9);
        subKeyField = nullptr;
        subKeyContinues = true;
        state = State::Reference;
    } else if (beginsWith(line, "COMMENT")) {
        h.comment = valueAfter(7);
        state = State::Comment;
    } else if (beginsWith(line, "VELMORA")) {
        velmoraName = QString();
        startValue(*velmoraName, valueAfter(7));
    } else if (beginsWith(line, "DATE")) {
        // The writer writes the DATE line itself; kept as an extra key it
        // would come back once more with every save.
        startValue(h.date, valueAfter(4));
    } else {
        const qsizetype blank = line.indexOf(' ');
        GenBankExtraKey extra;
        extra.key = fileText(blank >= 0 ? line.first(blank) : line);
        // Stripped: the writer pads the key field again.
        extra.value = blank >= 0 ? fileText(strippedView(line.sliced(blank))) : QString();
        h.extraKeys.append(extra);
        state = State::ExtraKey;
    }
    return true;
}

} // namespace

GenBankDocument::GenBankDocument(const QFileInfo& file)
    : FeaturedDocument(DNAUtils::GenBank, file, 0), madeForWriting(true)
{
    setReadOnly(true);
    featuresLoaded = true;
}

GenBankDocument::GenBankDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes,
                                 int sequenceType, bool share)
    : FeaturedDocument(DNAUtils::GenBank, file, name, bytes, sequenceType, share), madeForWriting(true)
{
    setReadOnly(true);
    featuresLoaded = true;
}

GenBankDocument::GenBankDocument(const MultiDocPartRef& record)
    : FeaturedDocument(DNAUtils::GenBank, record.file, record.offset)
{
    setPartEnd(record.end);
    setReadOnly(true);
}

GenBankDocument::~GenBankDocument()
{
    delete locus;
}

GenBankLocus* GenBankDocument::getLocus()
{
    if (locus == nullptr)
        readHeader();
    return locus;
}

void GenBankDocument::setLocus(const GenBankLocus* l)
{
    if (locus == nullptr)
        locus = new GenBankLocus;
    if (l != nullptr)
        *locus = *l;
}

void GenBankDocument::setHeader(const GenBankHeader* h)
{
    if (header == nullptr)
        header = new GenBankHeader;
    header->copyFrom(h);
}

void GenBankDocument::setSequence(const SequenceImpl& sequence)
{
    unload();
    if (locus != nullptr)
        locus->length = unsigned(sequence.getLength());
    setLoadedSequence(new SequenceImpl(QByteArray(sequence.getData(), sequence.getLength()),
                                       sequence.getSequenceType()));
}

const QString& GenBankDocument::getName() const
{
    if (header == nullptr && !madeForWriting && !headerTried)
        const_cast<GenBankDocument*>(this)->readHeader();
    return FeatureSource::getName();
}

const FeatureVector& GenBankDocument::getFeatures() const
{
    if (!featuresLoaded)
        const_cast<GenBankDocument*>(this)->readFeatureTable(nullptr);
    return FeaturedDocument::getFeatures();
}

// ---------------------------------------------------------------- reading

bool GenBankDocument::parseLocusLine(const QString& rawLine)
{
    delete locus;
    locus = nullptr;
    const QString line = rawLine.trimmed();
    if (line.size() < 40)
        return false;
    locus = new GenBankLocus;
    locus->line = line;
    // The name is the first word after "LOCUS" and the length the word after
    // it: old and tool-made LOCUS lines do not keep the standard columns.
    const QStringList words = line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        locus->name = words.first();
    if (words.size() > 1) {
        bool ok = false;
        const qulonglong length = words[1].toULongLong(&ok);
        locus->length = ok && length <= UINT_MAX ? unsigned(length) : 0;
    }
    const qsizetype n = line.size();
    if (n == 79) {
        locus->date = line.right(11).trimmed();
    } else if (line.lastIndexOf(QLatin1Char(' ')) == n - 12 && line[n - 5] == QLatin1Char('-')
               && line[n - 9] == QLatin1Char('-')) {
        locus->date = line.right(11).trimmed();
    }
    if (FeatureSource::getName().isEmpty())
        setName(locus->name);
    return true;
}

bool GenBankDocument::readHeader()
{
    errorText.clear();
    if (header != nullptr)
        return true;
    if (madeForWriting)
        return false;
    headerTried = true;
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    LineReader in(&f, getPartEnd());
    return parseHeader(in);
}

bool GenBankDocument::parseHeader(LineReader& in)
{
    if (madeForWriting)
        return false;
    headerTried = true;
    QByteArrayView line;
    bool seenLocus = false;
    if (in.seek(getPartOffset())) {
        while (in.readLine(line)) {
            if (line.size() >= 5 && beginsWith(line, "LOCUS")) {
                firstLineCut = in.position() == in.lineStart() + line.size();
                // A LOCUS line that the file ends inside is too short only for having been cut: the record
                // is read, empty, and its warning tells why, rather than failing as a bad header.
                seenLocus = parseLocusLine(fileText(line)) || firstLineCut;
                break;
            }
        }
    }
    if (!seenLocus) {
        errorText = trDoc("Invalid feature table header: %1!").arg(file.absoluteFilePath());
        return false;
    }
    auto* h = new GenBankHeader(this);
    if (locus != nullptr) {
        h->date = locus->date;
        h->length = locus->length <= unsigned(INT_MAX) ? int(locus->length) : -1;
    }
    HeaderParser parser(*h);
    while (in.readLine(line)) {
        if (!parser.take(line)) {
            headerEnd = in.lineStart();
            break;
        }
    }
    parser.finish();
    header = h;
    // Only files this program wrote carry a VELMORA line: their annotation is
    // the user's own and may be edited.
    if (parser.velmoraName)
        setReadOnly(false);

    QString name;
    if (parser.velmoraName) {
        name = *parser.velmoraName;
    } else if (!h->definition.isEmpty()) {
        name = h->definition;
        if (!h->accession.isEmpty())
            name += (h->definition.endsWith(QLatin1Char('.')) ? QLatin1String(" ") : QLatin1String(", "))
                    + h->accession;
    } else {
        name = h->accession;
    }
    if (name.isEmpty())
        name = QStringLiteral("unknown");
    setName(name);
    return true;
}

void GenBankDocument::findSequenceStart(LineReader& in)
{
    sequenceStart = -2;
    if (!in.seek(getPartOffset()))
        return;
    QByteArrayView line;
    bool inRecord = false;
    while (in.readLine(line)) {
        if (beginsWith(line, "ORIGIN")) {
            sequenceStart = in.position();
            return;
        }
        if (beginsWith(line, "LOCUS")) {
            // A second LOCUS line is the next record: this one has no sequence.
            if (inRecord)
                return;
            inRecord = true;
            firstLineCut = in.position() == in.lineStart() + line.size();
            if (locus == nullptr)
                parseLocusLine(fileText(line));
        } else if (inRecord && beginsWith(line, "//")) {
            recordEndFound = true;
            return;
        }
    }
}

bool GenBankDocument::load()
{
    if (madeForWriting && !isLoaded()) {
        errorText.clear();
        setLoadedSequence(new SequenceImpl(QByteArray(), Alphabet::Nucleotides));
        return true;
    }
    return FeaturedDocument::load();
}

qint64 GenBankDocument::claimedSequenceLength() const
{
    return locus != nullptr ? qint64(locus->length) : 0;
}

void GenBankDocument::sequenceRead(qint64 read, bool endFound)
{
    warnWhenCutShort(locus != nullptr ? qint64(locus->length) : 0, read, endFound,
                     {"LOCUS", QT_TRANSLATE_NOOP("DNADocument", "no ORIGIN line"),
                      QT_TRANSLATE_NOOP("DNADocument", "File %1 seems cut short (%2): LOCUS gives %3 bases, %4 were "
                                                       "read; %5 features lie past the end.")});
}

qint64 GenBankDocument::featureTableStart() const
{
    return headerEnd >= 0 ? headerEnd : getPartOffset();
}

std::unique_ptr<QList<MultiDocPartRef>> GenBankDocument::findRecords(const QFileInfo& file, bool countLengths,
                                                                     QString& error, const bool* cancel)
{
    return findMarkedRecords(file, countLengths, error, cancel, {"LOCUS", "ORIGIN", DNAUtils::GenBank});
}

void GenBankDocument::parseQualifierText(const QString& rawText, Feature* feature)
{
    if (feature == nullptr)
        return;
    // Line feeds are dropped. A qualifier starts at a "/" at the start of a
    // line or after a blank, outside double quotes: "and/or" or a web address
    // inside a value stays part of it.
    QString text;
    text.reserve(rawText.size());
    QList<qsizetype> starts;
    bool quoted = false;
    bool lineStart = true;
    for (const QChar c : rawText) {
        if (c == QLatin1Char('\n')) {
            lineStart = true;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('/') && !quoted && (lineStart || isBlankChar(text.back())))
            starts.append(text.size());
        text += c;
        lineStart = false;
    }
    for (qsizetype n = 0; n < starts.size(); ++n) {
        const qsizetype begin = starts[n] + 1;
        const qsizetype end = n + 1 < starts.size() ? starts[n + 1] : text.size();
        QString item = text.mid(begin, end - begin);
        // The blank before the next "/" separates items and is no part of the value.
        if (n + 1 < starts.size() && !item.isEmpty() && isBlankChar(item.back()))
            item.chop(1);
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0)
            feature->addQualifier(item.left(eq), item.mid(eq + 1));
        else
            feature->addQualifier(item, QString());
    }
}

// ---------------------------------------------------------------- writing

QString GenBankDocument::todayText()
{
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1-%2-%3")
        .arg(today.day())
        .arg(QLatin1String(kMonths[today.month() - 1]))
        .arg(today.year(), 4, 10, QLatin1Char('0'));
}

QString GenBankDocument::wrapText(const QString& text, int spacesOnLineStart, int width, bool freeText)
{
    VX_ASSERT(spacesOnLineStart < width);
    if (text.size() + spacesOnLineStart < width || spacesOnLineStart >= width)
        return text;
    const qsizetype piece = width - spacesOnLineStart;
    const QString separator = QLatin1Char('\n') + QString(spacesOnLineStart, QLatin1Char(' '));
    QString out;
    out.reserve(text.size() + (text.size() / piece + 1) * separator.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype j = i + piece - 1;
        if (j >= text.size() - 1) {
            out += QStringView(text).sliced(i);
            break;
        }
        qsizetype cut = -1;
        for (qsizetype k = j; k > i; --k) {
            if (isBlankChar(text[k]) || (!freeText && text[k] == QLatin1Char(','))) {
                cut = k;
                break;
            }
        }
        if (cut < 0) {
            if (!freeText) {
                cut = j;
            } else {
                // No blank within the line: the word stays whole on a longer line.
                cut = j + 1;
                while (cut < text.size() && !isBlankChar(text[cut]))
                    ++cut;
                if (cut >= text.size()) {
                    out += QStringView(text).sliced(i);
                    break;
                }
            }
        }
        out += QStringView(text).sliced(i, cut - i + 1);
        i = cut + 1;
        if (i < text.size())
            out += separator;
    }
    return out;
}

QString GenBankDocument::composeLocusLine()
{
    if (locus == nullptr)
        locus = new GenBankLocus;
    if (locus->date.isEmpty())
        locus->date = todayText();
    if (locus->name.isEmpty())
        locus->name = QStringLiteral("unknown");
    if (locus->length == 0 && getSequenceImpl() != nullptr)
        locus->length = unsigned(getSequenceImpl()->getLength());
    QString line = QStringLiteral("LOCUS       ") + locus->name;
    const QString length = QString::number(locus->length);
    // The length ends at column 40 and the date at column 79 when they fit;
    // one blank at least keeps the fields apart when they do not.
    line += QString(qMax<qsizetype>(1, 40 - line.size() - length.size()), QLatin1Char(' '));
    line += length + QLatin1String(" bp ");
    line += QString(qMax<qsizetype>(1, 79 - line.size() - locus->date.size()), QLatin1Char(' '));
    line += locus->date;
    locus->line = line;
    return line;
}

void GenBankDocument::writeKeyLine(QByteArray& out, const char* key, const QString& value)
{
    out.append(key);
    appendText(out, wrapText(value, kKeyIndent, kWidth, true));
    out.append('\n');
}

void GenBankDocument::writeHeaderLines(QByteArray& out) const
{
    const GenBankHeader& h = *header;
    const auto orUnknown = [](const QString& v) { return v.isEmpty() ? QStringLiteral("unknown") : v; };
    const auto plainLine = [&out](const char* key, const QString& value) {
        out.append(key);
        appendText(out, value);
        out.append('\n');
    };
    const auto keyLineWhenSet = [&out](const char* key, const QString& value) {
        if (!value.isEmpty())
            writeKeyLine(out, key, value);
    };
    plainLine("ACCESSION   ", orUnknown(h.accession));
    plainLine("VERSION     ", orUnknown(h.version));
    keyLineWhenSet("NID         ", h.NID);
    plainLine("KEYWORDS    ", orUnknown(h.keywords));
    keyLineWhenSet("SEGMENT     ", h.segment);
    keyLineWhenSet("DEFINITION  ", h.definition);
    plainLine("DATE        ", h.date.isEmpty() ? todayText() : h.date);
    plainLine("SOURCE      ", orUnknown(h.source));
    // The lineage, when there is one, goes on the indented lines below the name, ending with its '.'.
    const qsizetype lineageStart = h.organism.indexOf(QLatin1Char('\n'));
    writeKeyLine(out, "  ORGANISM  ", orUnknown(h.organism.left(lineageStart)));
    if (lineageStart >= 0) {
        QString lineage = h.organism.mid(lineageStart + 1);
        if (!lineage.endsWith(QLatin1Char('.')))
            lineage += QLatin1Char('.');
        appendBlanks(out, kKeyIndent);
        appendText(out, wrapText(lineage, kKeyIndent, kWidth, true));
        out.append('\n');
    }
    for (const GenBankReference& r : h.references) {
        plainLine("REFERENCE   ", r.reference);
        keyLineWhenSet("  AUTHORS   ", r.authors);
        keyLineWhenSet("  CONSRTM   ", r.consortium);
        keyLineWhenSet("  TITLE     ", r.title);
        keyLineWhenSet("  JOURNAL   ", r.journal);
        keyLineWhenSet("  MEDLINE   ", r.medline);
        keyLineWhenSet("   PUBMED   ", r.pubmed);
        keyLineWhenSet("  REMARK    ", r.remark);
    }
    for (const GenBankExtraKey& extra : h.extraKeys) {
        QByteArray key = fileBytes(extra.key);
        // A key of 12 letters or more still needs a blank before its value,
        // or the two would read back as one word.
        key.append(qMax<qsizetype>(1, kKeyIndent - key.size()), ' ');
        writeKeyLine(out, key.constData(), extra.value);
    }
    keyLineWhenSet("COMMENT     ", h.comment);
    const QString& name = FeatureSource::getName();
    if (name.isEmpty())
        qWarning("document name is empty!");
    else
        writeKeyLine(out, "VELMORA     ", name);
}

void GenBankDocument::writeFeature(QByteArray& out, const Feature* feature) const
{
    const QString& key = feature->getKey();
    out.append("     ");
    appendText(out, key);
    // A key of 16 letters or more reaches the location column: one blank then
    // keeps it apart from the location on the same line, as peers read it.
    appendBlanks(out, qMax<qsizetype>(1, kFeatureIndent - 5 - key.size()));
    appendText(out, wrapText(feature->getLocationText(), kFeatureIndent, kWidth));
    out.append('\n');
    for (const FeatureQualifier* q : feature->getQualifiers()) {
        appendBlanks(out, kFeatureIndent);
        QString text = QLatin1Char('/') + q->getName();
        // A flag such as /pseudo has no value and no "=".
        if (!q->getValue().isEmpty())
            text += QLatin1Char('=') + q->getValue();
        // A line break inside a value (a plug-in may hand one over) would start a line outside the
        // qualifier column and end the feature table there: every feature after it would be lost.
        for (QChar& c : text) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        }
        const bool freeText = q->getName() != QLatin1String("translation");
        appendText(out, wrapText(text, kFeatureIndent, kWidth, freeText));
        out.append('\n');
    }
}

bool GenBankDocument::checkWritable()
{
    for (const Feature* f : FeaturedDocument::getFeatures()) {
        const QString& key = f->getKey();
        const auto refuse = [&](const QString& reason) {
            errorText = trDoc("Can't save feature %1 at %2: %3").arg(key, f->getLocationText(), reason);
            return false;
        };
        // The reader takes the key as the word at column 5: a key with a blank would come back cut at it,
        // and an empty one would not come back at all.
        if (key.isEmpty() || keyHasBlank(key))
            return refuse(trDoc("a feature key is one word, without blanks."));
        if (!isWritableText(key))
            return refuse(trDoc("its key holds a character that no file can hold."));
        for (const FeatureQualifier* q : f->getQualifiers()) {
            if (!isWritableText(q->getName()) || !isWritableText(q->getValue()))
                return refuse(trDoc("qualifier %1 holds a character that no file can hold.").arg(q->getName()));
        }
    }
    return true;
}

void GenBankDocument::writeSequenceLines(QByteArray& out, OutputFile& file, const char* data, qsizetype length)
{
    char number[24];
    for (qsizetype p = 0; p < length; p += 60) {
        std::snprintf(number, sizeof number, "%9lld", static_cast<long long>(p + 1));
        out.append(number);
        const qsizetype blockEnd = qMin(p + 60, length);
        for (qsizetype g = p; g < blockEnd; g += 10) {
            out.append(' ');
            out.append(data + g, qMin<qsizetype>(10, blockEnd - g));
        }
        out.append('\n');
        if (out.size() >= kChunk) {
            file.write(out);
            out.resize(0);
        }
    }
}

bool GenBankDocument::write(const QFileInfo& target, bool append, bool withSequence)
{
    errorText.clear();
    if (!madeForWriting && !loadAll())
        return false;
    if (!checkWritable())
        return false;
    OutputFile out(target.absoluteFilePath(), append);
    if (!out.open()) {
        errorText = out.explained(trDoc("Couldn't open file for writing: %1!").arg(target.fileName()));
        return false;
    }
    QByteArray text;
    if (locus == nullptr || locus->line.isEmpty())
        composeLocusLine();
    appendText(text, locus->line);
    text.append('\n');
    if (header != nullptr)
        writeHeaderLines(text);
    text.append("FEATURES             Location/Qualifiers\n");
    for (const Feature* f : FeaturedDocument::getFeatures()) {
        writeFeature(text, f);
        if (text.size() >= kChunk) {
            out.write(text);
            text.resize(0);
        }
    }
    // Kept as read, line by line: a line of a Latin-1 file would make this file no valid UTF-8.
    if (header != nullptr) {
        for (const QByteArray& line : header->unplacedFeatureLines.split('\n')) {
            if (!line.isEmpty())
                text.append(fileBytes(fileText(line))).append('\n');
        }
    }
    const SequenceImpl* seq = getSequenceImpl();
    text.append("\nBASE COUNT     ");
    for (const char base : {'A', 'C', 'G', 'T'}) {
        text.append(QByteArray::number(seq != nullptr ? seq->getBaseCount(base) : 0));
        text.append(' ');
        text.append(base);
        text.append("   ");
    }
    text.append('\n');
    if (withSequence) {
        text.append("ORIGIN      \n");
        if (seq != nullptr)
            writeSequenceLines(text, out, seq->getData(), seq->getLength());
    }
    text.append("//\n");
    if (!out.write(text) || !out.commit()) {
        errorText = out.explained(trDoc("Error while writing file: %1!").arg(target.fileName()));
        return false;
    }
    if (target.absoluteFilePath() == file.absoluteFilePath()) {
        const QSignalBlocker blocker(this);
        setDirty(false);
    }
    return true;
}

bool GenBankDocument::save()
{
    errorText.clear();
    if (!madeForWriting) {
        QString error;
        const auto records = findRecords(file, false, error, nullptr);
        if (getPartOffset() > 0 || (records && records->size() > 1)) {
            errorText = trDoc("Can't save one record over the multi-record file %1!").arg(file.fileName());
            return false;
        }
    }
    return saveAs(file, false);
}

bool GenBankDocument::saveAs(const QFileInfo& target, bool append)
{
    return write(target, append, true);
}
