/*
 * Reads the engine's density file. If the first line is a step-correction note, it is parsed and
 * skipped; otherwise the file is rewound so that line is read as data. The remaining lines become
 * the table's rows.
 */
#include "densitytable.h"

#include <QFile>

#include <climits>

namespace qlx::ospelt {

int DensityTableFile::parseCorrectionNote(QByteArrayView line)
{
    // "Seq.length=%i Corrected histogram step (param) from %i to %i"
    if (!line.startsWith("Seq.length="))
        return 0;
    // Trimming strips the trailing newline, so the digits are at the very end. For example,
    // "Seq.length=500 Corrected histogram step (param) from 5 to 10" yields 10.
    line = line.trimmed();
    qsizetype begin = line.size();
    while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9')
        --begin;
    const QByteArrayView digits = line.sliced(begin);
    // More than ten digits can never fit an int, and the long long accumulator cannot overflow
    // within ten.
    if (digits.isEmpty() || digits.size() > 10)
        return 0;
    long long step = 0;
    for (const char c : digits)
        step = step * 10 + (c - '0');
    return step <= INT_MAX ? static_cast<int>(step) : 0;
}

bool DensityTableFile::read()
{
    QFile file(getPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray first = file.readLine();
    const int step = parseCorrectionNote(first);
    // Without a note, the first line is real data, so reading starts again from the beginning.
    if (step == 0 && !file.seek(0))
        return false;
    util::IntRows rows;
    util::readIntRows(file, rows);
    replaceRows(rows);
    // This is zero whenever the file has no note, so a step corrected in an earlier read does not
    // carry over.
    correctedStep = step;
    return true;
}

} // namespace qlx::ospelt
