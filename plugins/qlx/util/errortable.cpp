#include "errortable.h"

#include <QIODevice>

namespace qlx::util {

namespace {

ThresholdRow makeRow(const QByteArray& line)
{
    const QList<QByteArray> pieces = line.simplified().split(' ');
    auto piece = [&pieces](qsizetype i) {
        return i < pieces.size() ? QString::fromLatin1(pieces.at(i)) : QString();
    };
    ThresholdRow row{piece(0), piece(1), piece(2)};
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
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        if (!line.isEmpty())
            table.append(makeRow(line));
    }
    return table;
}

} // namespace qlx::util
