/*
 * Reads white-space-separated tables into FlatRows, one row per non-blank line, with words kept as
 * bytes or read as clamped integers. ResultTableFile caches one file's integer table: load reads
 * only while the table is marked unread, reset marks it so, reload does both, and rows loads on
 * demand. A failed read keeps the previous rows.
 */
#include "resulttablefile.h"

#include <QFile>
#include <QIODevice>

#include <climits>

namespace qlx::util {

namespace {

bool isCSpace(char c)
{
    // The six characters that C's isspace accepts in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The line without its line end (LF or CR LF, as a text-mode read gives it) and without leading and
// trailing blanks; tabs stay and separate words.
QByteArrayView trimBlanks(const QByteArray& line)
{
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == '\n')
        --end;
    if (end > 0 && line[end - 1] == '\r')
        --end;
    // Only spaces are trimmed; for example, "  1\t2 \r\n" becomes "1\t2".
    while (end > 0 && line[end - 1] == ' ')
        --end;
    qsizetype begin = 0;
    while (begin < end && line[begin] == ' ')
        ++begin;
    return QByteArrayView(line.constData() + begin, end - begin);
}

int leadingInt(QByteArrayView word)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        // Capped at INT_MAX + 1 while digits are read, so long inputs cannot overflow and a
        // negative one ends at INT_MIN exactly. "-99999999999" gives INT_MIN, "99999999999" gives
        // INT_MAX, "12ab" gives 12 and "ab" gives 0.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

template <class Rows, class Convert>
void readRows(QIODevice& device, Rows& rows, Convert convert)
{
    // Rows are read into a fresh table and swapped in at the end, so the old rows are replaced
    // only after the device has been read out.
    Rows read;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        const QByteArrayView text = trimBlanks(line);
        if (text.isEmpty())
            continue;
        qsizetype i = 0;
        while (i < text.size()) {
            while (i < text.size() && isCSpace(text[i]))
                ++i;
            const qsizetype start = i;
            while (i < text.size() && !isCSpace(text[i]))
                ++i;
            if (i > start)
                read.append(convert(text.sliced(start, i - start)));
        }
        // A line holding only tabs survives the trim and gives an empty row.
        read.endRow();
    }
    rows.swap(read);
}

} // namespace

void readIntRows(QIODevice& device, IntRows& rows)
{
    readRows(device, rows, leadingInt);
}

void readWordRows(QIODevice& device, WordRows& rows)
{
    readRows(device, rows, [](QByteArrayView word) { return word.toByteArray(); });
}

ResultTableFile::ResultTableFile(const QString& path) : path(path) {}

ResultTableFile::~ResultTableFile() = default;

void ResultTableFile::reset()
{
    loaded = false;
}

bool ResultTableFile::load()
{
    // A failed read leaves loaded false, so the next call tries again.
    if (!loaded)
        loaded = read();
    return loaded;
}

bool ResultTableFile::reload()
{
    reset();
    return load();
}

const IntRows& ResultTableFile::rows()
{
    if (!loaded)
        load();
    return tableRows;
}

void ResultTableFile::setPath(const QString& newPath)
{
    reset();
    path = newPath;
}

bool ResultTableFile::read()
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    readIntRows(file, tableRows);
    return true;
}

} // namespace qlx::util
