/*
 * Parses the result files of a translation index run and turns them into features and a report.
 * readMrSummary takes the summary numbers from one NumberStream over the whole file.
 * readGeneRecords finds a section's header line, then parses each following line with recordOf
 * until one fails. readCdsNumbers gives the map from the library's gene numbers to CDS features,
 * which appendOrfFeatures follows to clone CDS features as "ORF" features with a value from
 * eeiText. createSummaryFeature and reportText both present one MrSummary, one as qualifiers and
 * one as text.
 */
#include "quillerresults.h"

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurequalifier.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>

#include <cstdlib>
#include <limits>

namespace qlx::quillix {

namespace {

// Translation context of the report texts in reportText; their translations are looked up under
// exactly this string.
constexpr const char* formContext = "qlx::quillix::CfdFormQuiller";

// Reads numbers from the whole text as a stream, skipping white space before each.
class NumberStream {
public:
    // The stream keeps the bytes itself, and its position only moves forward and stays within
    // them.
    explicit NumberStream(QByteArray text) : text(std::move(text)) {}

    std::optional<qint64> integer()
    {
        skipBlanks();
        const char* begin = text.constData() + at;
        char* end = nullptr;
        const long long value = std::strtoll(begin, &end, 10);
        // With no digits, such as a letter or the end of the text, nothing past the blanks is
        // consumed.
        if (end == begin)
            return std::nullopt;
        at += end - begin;
        return value;
    }
    std::optional<quint32> unsignedNumber()
    {
        // Blanks are skipped first so that the sign check sees the number's first character;
        // strtoll alone would accept the minus and give a negative value.
        skipBlanks();
        if (at < text.size() && text[at] == '-')
            return std::nullopt;
        const std::optional<qint64> value = integer();
        // A value above 4294967295 is refused rather than cut down to 32 bits.
        if (!value || *value > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return static_cast<quint32>(*value);
    }
    bool skipPast(char c)
    {
        // Whatever lies between the position and c is passed over unread; when c is missing, the
        // position is kept.
        const qsizetype found = text.indexOf(c, at);
        if (found < 0)
            return false;
        at = found + 1;
        return true;
    }

private:
    void skipBlanks()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    QByteArray text;
    qsizetype at = 0;
};

QString unquoted(const QString& text)
{
    // Only a matching pair is removed: a quoted dnaA gives dnaA, while a lone quote at one end
    // stays as it is.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first word of line and its end.
QByteArray firstWord(const QByteArray& line, qsizetype& end)
{
    qsizetype from = 0;
    while (from < line.size() && isBlank(line[from]))
        ++from;
    // For a line of blanks only, the word is empty and end is the line's size.
    end = from;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return line.mid(from, end - from);
}

// A record of line; null when the line is no record at all (which ends the section). A record that
// names its gene by another qualifier comes back with an empty key.
std::optional<GeneIndexRecord> recordOf(const QByteArray& line)
{
    const char* begin = line.constData();
    char* end = nullptr;
    qsizetype at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    // Each record starts with a digit after optional blanks; anything else, such as a heading or
    // an empty line, is no record.
    if (at >= line.size() || line[at] < '0' || line[at] > '9')
        return std::nullopt;
    GeneIndexRecord record;
    const unsigned long number = std::strtoul(begin + at, &end, 10);
    if (number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    record.number = static_cast<quint32>(number);
    const char* geneBegin = end;
    // Only spaces and tabs may separate the two numbers; the null byte after the QByteArray's data
    // stops the loop at the end of the line.
    while (*geneBegin == ' ' || *geneBegin == '\t')
        ++geneBegin;
    if (*geneBegin < '0' || *geneBegin > '9')
        return std::nullopt;
    const unsigned long gene = std::strtoul(geneBegin, &end, 10);
    if (gene > std::numeric_limits<quint32>::max())
        return std::nullopt;
    record.gene = static_cast<quint32>(gene);
    // The value is the text after the first '=' that follows the gene number, up to a blank or a
    // '/'.
    const qsizetype equals = line.indexOf('=', end - begin);
    if (equals < 0)
        return std::nullopt;
    // The value's exponent may be written with D, as Fortran writes double precision.
    qsizetype valueEnd = equals + 1;
    while (valueEnd < line.size() && isBlank(line[valueEnd]))
        ++valueEnd;
    while (valueEnd < line.size() && !isBlank(line[valueEnd]) && line[valueEnd] != '/')
        ++valueEnd;
    QByteArray valueText = line.mid(equals + 1, valueEnd - equals - 1).trimmed();
    // For example, 1.25D-03 becomes 1.25E-03 and reads as 0.00125; a value with any other
    // characters left over is refused.
    valueText.replace('D', 'E').replace('d', 'e');
    const char* valueBegin = valueText.constData();
    const double value = std::strtod(valueBegin, &end);
    if (valueText.isEmpty() || end != valueBegin + valueText.size())
        return std::nullopt;
    record.value = static_cast<float>(value);
    // The qualifier follows the value as /key=name; a line without one is no record.
    const qsizetype slash = line.indexOf('/', valueEnd);
    if (slash < 0)
        return std::nullopt;
    const qsizetype keyEnd = line.indexOf('=', slash);
    if (keyEnd < 0)
        return std::nullopt;
    const QByteArray key = line.mid(slash + 1, keyEnd - slash - 1);
    // Both spellings map to the qualifier name that appendOrfFeatures later looks up on the CDS.
    if (key == "gene" || key == "genr")
        record.key = QStringLiteral("gene");
    else if (key == "locus_tag" || key == "locus_tar")
        record.key = QStringLiteral("locus_tag");
    else
        return record;
    // The name runs to the next blank, so it keeps any quotes; the newline that readLine leaves
    // ends it too.
    qsizetype nameEnd = keyEnd + 1;
    while (nameEnd < line.size() && !isBlank(line[nameEnd]))
        ++nameEnd;
    record.name = QString::fromLatin1(line.mid(keyEnd + 1, nameEnd - keyEnd - 1));
    if (record.name.isEmpty())
        return std::nullopt;
    return record;
}

} // namespace

std::optional<MrSummary> readMrSummary(QIODevice& in)
{
    // All numbers come from one stream in file order: the ribosomal count, the total, five M/R
    // pairs, then the group.
    NumberStream numbers(in.readAll());
    MrSummary summary;
    const std::optional<quint32> ribosomal = numbers.unsignedNumber();
    const std::optional<quint32> total = numbers.unsignedNumber();
    if (!ribosomal || !total)
        return std::nullopt;
    summary.riboGenesRecognized = *ribosomal;
    summary.genesTotal = *total;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::optional<qint64> m = numbers.integer();
        // Anything between an M value and the next '/' is passed over, but only blanks may come
        // between the '/' and the R value.
        if (!m || !numbers.skipPast('/'))
            return std::nullopt;
        const std::optional<qint64> r = numbers.integer();
        if (!r)
            return std::nullopt;
        summary.m[i] = static_cast<qint32>(*m);
        summary.r[i] = static_cast<qint32>(*r);
    }
    const std::optional<quint32> group = numbers.unsignedNumber();
    // A group outside the five would select no pair.
    if (!group || *group < 1 || *group > 5)
        return std::nullopt;
    // For example, group 3 gives groupIndex 2, so the index values are the third pair, m[2] and
    // r[2].
    summary.groupIndex = static_cast<quint16>(*group - 1);
    summary.indexM = summary.m[summary.groupIndex];
    summary.indexR = summary.r[summary.groupIndex];
    return summary;
}

int geneSectionOfGroup(int group)
{
    // Values other than 3 and 4, including ones outside 1 to 5, come back unchanged.
    switch (group) {
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return group;
    }
}

bool readGeneRecords(QIODevice& in, int section, std::vector<GeneIndexRecord>& records)
{
    bool found = false;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        qsizetype end = 0;
        // The header needs index= as a word of its own, with the number after blanks; a line
        // starting with index=3 has the word index=3 and does not match.
        if (firstWord(line, end) != "index=")
            continue;
        char* numberEnd = nullptr;
        const QByteArray rest = line.mid(end);
        const long number = std::strtol(rest.constData(), &numberEnd, 10);
        // The search starts at the device's current position, and the lines before the header are
        // consumed.
        if (numberEnd != rest.constData() && number == section) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    // Reading stops at the first line that is no record, and that line is consumed too; records
    // are appended after whatever records already holds.
    while (!in.atEnd()) {
        const std::optional<GeneIndexRecord> record = recordOf(in.readLine());
        if (!record)
            break;
        if (!record->key.isEmpty())
            records.push_back(*record);
    }
    // True once the header is found, even when no record follows it.
    return true;
}

QString eeiText(float value)
{
    // For example, 0.000123456789 gives 0.000123457 and 1234567 gives 1.23457e+06.
    return QString::number(static_cast<double>(value), 'g', 6);
}

std::optional<std::vector<quint32>> readCdsNumbers(QIODevice& in)
{
    std::vector<quint32> numbers;
    // An empty device gives an empty list, not null.
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        bool ok = false;
        const quint32 number = line.toUInt(&ok);
        // A blank line, text, a negative number, a number beyond 32 bits or 0 on any line rejects
        // the whole file.
        if (!ok || number == 0)
            return std::nullopt;
        numbers.push_back(number);
    }
    return numbers;
}

void appendOrfFeatures(Workspace* workspace, const std::vector<GeneIndexRecord>& records,
                       const std::vector<quint32>& cdsNumbers, FeatureVector& features)
{
    // Built for this run only: the features belong to the documents, which may change between runs.
    std::vector<Feature*> cdsFeatures;
    for (Document* document : workspace->getDocuments()) {
        for (Feature* feature : document->getFeatures()) {
            // The key must match exactly; CDS features are counted across the documents in their
            // order, which is the numbering cdsNumbers refers to.
            if (feature->getKey() == QLatin1String("CDS"))
                cdsFeatures.push_back(feature);
        }
    }
    for (const GeneIndexRecord& record : records) {
        // Both indices are 1-based: gene 3 reads cdsNumbers[2], and if that holds 7, the CDS is
        // cdsFeatures[6]. A record with either value out of range is skipped.
        if (record.gene == 0 || record.gene > cdsNumbers.size())
            continue;
        const quint32 cdsNumber = cdsNumbers[record.gene - 1];
        if (cdsNumber == 0 || cdsNumber > cdsFeatures.size())
            continue;
        Feature* cds = cdsFeatures[cdsNumber - 1];
        const FeatureQualifier* name = cds->findQualifier(record.key);
        // Quotes are ignored on both sides, so a quoted dnaA on the CDS matches dnaA in the
        // record; a CDS without the qualifier gives nothing.
        if (name == nullptr || unquoted(name->getValue()) != unquoted(record.name))
            continue;
        // Only the clone is changed; the CDS keeps its own key.
        Feature* orf = cds->clone();
        orf->setKey(QStringLiteral("ORF"));
        orf->addQualifier(QStringLiteral("eei"), eeiText(record.value));
        features.append(orf);
    }
}

Feature* createSummaryFeature(Workspace* workspace, const MrSummary& s)
{
    Sequence* sequence = workspace->getSequence();
    if (sequence == nullptr)
        return nullptr;
    // The feature spans 0 to the sequence length; a failed creation also gives null.
    Feature* summary = workspace->createFeature(QStringLiteral("summary"), 0, sequence->getLength(), false);
    if (summary == nullptr)
        return nullptr;
    const auto add = [summary](const char* name, qint64 value) {
        summary->addQualifier(QString::fromLatin1(name), QString::number(value));
    };
    add("genes_total", s.genesTotal);
    add("ribo_genes_recognized", s.riboGenesRecognized);
    // The group is written as in the file, 1 to 5, not as the stored 0-based index.
    add("transl_group", s.groupIndex + 1);
    add("index_M", s.indexM);
    add("index_R", s.indexR);
    add("M1_codon_usage", s.m[0]);
    add("R1", s.r[0]);
    add("M2_length_of_secondary_structures", s.m[1]);
    add("R2", s.r[1]);
    add("M3_energy_of_secondary_structures", s.m[2]);
    add("R3", s.r[2]);
    add("M4_cod_usage_and_length_of_sec_struct", s.m[3]);
    add("R4", s.r[3]);
    add("M5_cod_usage_and_energy_of_sec_struct", s.m[4]);
    add("R5", s.r[4]);
    return summary;
}

QString reportText(const MrSummary& s)
{
    // Each .arg fills the lowest-numbered placeholder left, so the calls must follow %1 to %9 in
    // order; the first part ends with a newline, so the two parts join without a separator.
    const QString first = QCoreApplication::translate(formContext, "Quiller successfully finished!\nGenes total: %1\nRibo genes recognized: %2\n"
                                      "Translation group: %3\nIndex M: %4\nIndex R: %5\nM1 (codon usage): %6\n"
                                      "R1: %7\nM2 (length of secondary structures): %8\nR2: %9\n")
                              .arg(s.genesTotal)
                              .arg(s.riboGenesRecognized)
                              .arg(s.groupIndex + 1)
                              .arg(s.indexM)
                              .arg(s.indexR)
                              .arg(s.m[0])
                              .arg(s.r[0])
                              .arg(s.m[1])
                              .arg(s.r[1]);
    const QString second = QCoreApplication::translate(formContext, "M3 (energy of secondary structures): %1\nR3: %2\n"
                                       "M4 (codon usage and length of secondary structures): %3\nR4: %4\n"
                                       "M5 (codon usage and energy of secondary structures): %5\nR5: %6")
                               .arg(s.m[2])
                               .arg(s.r[2])
                               .arg(s.m[3])
                               .arg(s.r[3])
                               .arg(s.m[4])
                               .arg(s.r[4]);
    return first + second;
}

} // namespace qlx::quillix
