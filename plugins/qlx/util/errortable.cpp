#include "errortable.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cmath>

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
    ThresholdRow row{piece(0), piece(1), piece(2), lineNumber};
    if (row.fpRate == QLatin1String("less"))
        row.fpRate = QStringLiteral("0");
    return row;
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
    for (const ThresholdRow& row : table) {
        const char* what = nullptr;
        QString value;
        if (bad(row.threshold, false)) {
            what = QT_TRANSLATE_NOOP("qlx::util::ErrorTable", "the threshold \"%1\" is not a number.");
            value = row.threshold;
        } else if (bad(row.fnRate, true)) {
            what = QT_TRANSLATE_NOOP("qlx::util::ErrorTable", "the FN rate \"%1\" is not a number of 0 or more.");
            value = row.fnRate;
        } else if (bad(row.fpRate, true)) {
            what = QT_TRANSLATE_NOOP("qlx::util::ErrorTable", "the FP rate \"%1\" is not a number of 0 or more.");
            value = row.fpRate;
        }
        if (what != nullptr)
            return tableText("%1, line %2: ").arg(path).arg(row.line) + tableText(what).arg(value);
    }
    return {};
}

} // namespace qlx::util
