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

} // namespace qlx::util
