#include "errortable.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cmath>
#include <map>

namespace qlx::util {

namespace {

QString tableText(const char* text)
{
    return QCoreApplication::translate("qlx::util::ErrorTable", text);
}

ThresholdRow makeRow(const QByteArray& line, int lineNumber)
{
    const QList<QByteArray> pieces = line.simplified().split(' ');
    auto piece = [&pieces](qsizetype i) {
        return i < pieces.size() ? QString::fromLatin1(pieces.at(i)) : QString();
    };
    ThresholdRow row{piece(0), piece(1), piece(2), lineNumber, static_cast<int>(pieces.size())};
    if (row.fpRate == QLatin1String("less"))
        row.fpRate = QStringLiteral("0");
    return row;
}

// The number of fields the table's rows hold: the count that most rows have, the larger of two as
// common. A field emptied with its tab left in place leaves no gap once the row is split at white space:
// the fields after it move left and still read as numbers, so only the count tells.
int rowWidth(const ThresholdTable& table)
{
    std::map<int, int> rowsWith;
    for (const ThresholdRow& row : table)
        ++rowsWith[row.fieldCount];
    int width = 0;
    int most = 0;
    for (const auto& [count, rows] : rowsWith) {
        if (rows >= most) {
            width = count;
            most = rows;
        }
    }
    return width;
}

} // namespace

ThresholdTable readErrorTable(QIODevice& device)
{
    ThresholdTable table;
    if (!device.isSequential() && !device.seek(0))
        return table;
    device.readLine();
    int lineNumber = 1;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        ++lineNumber;
        if (!line.isEmpty())
            table.append(makeRow(line, lineNumber));
    }
    return table;
}

QString errorTableProblem(const ThresholdTable& table, const QString& path)
{
    // The form turns a field that is no number into 0 (or passes over it when choosing the first
    // row): a threshold of 0 would make features with no message at all.
    const auto bad = [](const QString& field, bool rate) {
        bool ok = false;
        const float value = field.toFloat(&ok);
        return !ok || !std::isfinite(value) || (rate && value < 0);
    };
    const int width = rowWidth(table);
    for (const ThresholdRow& row : table) {
        QString problem;
        if (bad(row.threshold, false)) {
            problem = tableText(QT_TRANSLATE_NOOP("qlx::util::ErrorTable", "the threshold \"%1\" is not a number."))
                          .arg(row.threshold);
        } else if (bad(row.fnRate, true)) {
            problem = tableText(QT_TRANSLATE_NOOP("qlx::util::ErrorTable",
                                                  "the FN rate \"%1\" is not a number of 0 or more."))
                          .arg(row.fnRate);
        } else if (bad(row.fpRate, true)) {
            problem = tableText(QT_TRANSLATE_NOOP("qlx::util::ErrorTable",
                                                  "the FP rate \"%1\" is not a number of 0 or more."))
                          .arg(row.fpRate);
        } else if (row.fieldCount < width) {
            problem = tableText(QT_TRANSLATE_NOOP("qlx::util::ErrorTable",
                                                  "the row has %1 fields where the table's other rows have %2."))
                          .arg(row.fieldCount)
                          .arg(width);
        }
        if (!problem.isEmpty())
            return tableText("%1, line %2: ").arg(path).arg(row.line) + problem;
    }
    return {};
}

} // namespace qlx::util
