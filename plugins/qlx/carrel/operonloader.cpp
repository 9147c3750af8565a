/*
 * Turns the operon engine's genes file into operon features. GeneRecordReader walks the raw bytes
 * with one cursor, pos, which its token readers share and advance. next() reads one record's
 * fields in a fixed order and sets failed at the first error, so every later call returns nothing.
 * loadOperons pulls records until that happens and merges runs that share one operon number into
 * an OperonRecord. It hands each finished run to addOperonFeature, which asks the workspace for
 * the feature.
 */
#include "operonloader.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/feature.h>
#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <limits>

namespace qlx::carrel {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

QString tr(const char* text)
{
    return QCoreApplication::translate("qlx::carrel::PluginCarrel", text);
}

} // namespace

void GeneRecordReader::skipSpace()
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
}

// Consumes one token of non-blank bytes, the gene name, without keeping its text; false when only
// blanks remain.
bool GeneRecordReader::readWord()
{
    skipSpace();
    const qsizetype start = pos;
    while (pos < text.size() && !isSpace(text[pos]))
        ++pos;
    return pos > start;
}

// Accepts an optional '+' and then at least one digit, stopping before the first non-digit. The
// check after each digit rejects a value above the unsigned maximum, e.g. 4294967296, long before
// the 64-bit sum could wrap.
bool GeneRecordReader::readUnsigned(unsigned& value)
{
    skipSpace();
    if (pos < text.size() && text[pos] == '+')
        ++pos;
    if (pos >= text.size() || !isDigit(text[pos]))
        return false;
    unsigned long long number = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        number = number * 10 + static_cast<unsigned>(text[pos] - '0');
        if (number > std::numeric_limits<unsigned>::max())
            return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

// The magnitude may reach INT_MAX + 1 so that "-2147483648" parses; once the sign is applied,
// "+2147483648" fails the second check.
bool GeneRecordReader::readInt(int& value)
{
    skipSpace();
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos >= text.size() || !isDigit(text[pos]))
        return false;
    long long number = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        number = number * 10 + (text[pos] - '0');
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// Once failed, the reader never resumes: pos stays where the bad record stopped, and no later line
// is tried.
std::optional<GeneRecord> GeneRecordReader::next()
{
    if (failed)
        return std::nullopt;
    GeneRecord record;
    bool ok = readWord() && readUnsigned(record.operon);
    if (ok) {
        skipSpace();
        ok = pos < text.size();
    }
    if (ok) {
        // The strand is the single character after the blanks; anything but 'l' gives the forward
        // strand, and readInt then skips any blanks before the start.
        record.complement = text[pos++] == 'l';
        ok = readInt(record.start);
    }
    // The two characters between the positions ("..") are skipped whatever they are.
    if (ok) {
        // The size check runs before the skip, and a failed check stops the record there; e.g.
        // "12..80" leaves pos on the '8'.
        ok = text.size() - pos >= 2;
        pos += 2;
    }
    ok = ok && readInt(record.end);
    if (!ok) {
        failed = true;
        return std::nullopt;
    }
    return record;
}

namespace {

// Example: an operon from 5 to 10 in engine positions becomes [4, 10) with length 6; an engine
// start of 0 or below is clamped to 0.
void addOperonFeature(Workspace* workspace, const OperonRecord& operon, FeatureVector& features)
{
    // The engine counts from 1 and includes the end; the model starts at 0 and excludes it.
    const int start = std::max(operon.start - 1, 0);
    const int end = operon.end;
    Feature* feature = workspace->createFeature(QStringLiteral("operon"), start, end, operon.complement);
    // A null from the workspace drops this operon without any message.
    if (feature == nullptr)
        return;
    feature->addQualifier(QStringLiteral("id"), QString::number(operon.operon));
    feature->addQualifier(QStringLiteral("length"), QString::number(static_cast<qint64>(end) - start));
    feature->addQualifier(QStringLiteral("num_gene"), QString::number(operon.genes));
    features.append(feature);
}

} // namespace

bool loadOperons(Workspace* workspace, const QString& path, FeatureVector& features)
{
    auto& prompts = util::PluginPrompts::instance();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Brevin error"), tr("Can't open file \"%1\"").arg(path));
        return false;
    }
    GeneRecordReader reader(file.readAll());
    // Features already in the list stay; before lets the result count only what this call appends.
    const qsizetype before = features.size();

    std::optional<OperonRecord> operon;
    while (const std::optional<GeneRecord> gene = reader.next()) {
        // A skipped gene does not end the current run, so genes of one operon on either side of it
        // still merge.
        if (gene->start >= gene->end)
            continue;
        // Only consecutive records merge: operons 7, 8, then 7 again give three features. The
        // strand stays that of the run's first gene.
        if (operon && operon->operon == gene->operon) {
            operon->start = std::min(operon->start, gene->start);
            operon->end = std::max(operon->end, gene->end);
            ++operon->genes;
            continue;
        }
        // A new number closes the previous run; the last run is closed after the loop.
        if (operon)
            addOperonFeature(workspace, *operon, features);
        operon = OperonRecord{gene->operon, gene->start, gene->end, gene->complement, 1};
    }
    // Reached when no record parsed or every gene was skipped, an unreadable or empty file
    // included.
    if (!operon) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Not found"),
                            tr("Can't load operons from \"%1\"").arg(path));
        return false;
    }
    addOperonFeature(workspace, *operon, features);
    // False with no box when the workspace returned null for every operon.
    return features.size() > before;
}

} // namespace qlx::carrel
