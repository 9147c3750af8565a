#pragma once

#include "qlx_util_global.h"

#include <QList>
#include <QString>

class QIODevice;

namespace qlx::util {

// One row of a site's error table, as the texts of the file's fields.
struct ThresholdRow {
    QString threshold;
    QString fnRate;
    QString fpRate;
    // The file line (from 1) the row was read from.
    int line = 0;
    // How many fields the line held, those after the third included.
    int fieldCount = 0;
};

// The rows in file order.
using ThresholdTable = QList<ThresholdRow>;

// The chosen row as numbers.
struct ThresholdErrors {
    float threshold = 0;
    float fnRate = 0;
    float fpRate = 0;
};

// Reads an error table from the start of the device: a header line, then one row per line of
// threshold, false-negative rate and false-positive rate separated by white space; blank lines are
// skipped, fields after the third ignored, a missing field is empty and the FP rate "less" reads as
// "0". Lines may be of any length and end with LF or CR LF.
QLX_UTIL_EXPORT ThresholdTable readErrorTable(QIODevice& device);

// The first row of a table read from path whose fields cannot be used, named with the file, its line
// and the value: a threshold that is no number, a rate that is no number or is negative (an FP rate of
// "less" was read as 0), or a row with fewer fields than most rows of the table hold. Empty when every
// row can be used.
QLX_UTIL_EXPORT QString errorTableProblem(const ThresholdTable& table, const QString& path);

} // namespace qlx::util
