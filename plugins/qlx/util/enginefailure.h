#pragma once

#include "qlx_util_global.h"

#include <QMessageBox>
#include <QString>

namespace qlx::util {

// The end of an engine's output that a failure box shows: its last lines, at most shownOutputLines of
// them, each cut to shownOutputWidth characters, after a line "..." when lines were left out. An
// engine may write a line for every line of a genome; the box must still fit the screen.
inline constexpr int shownOutputLines = 20;
inline constexpr int shownOutputWidth = 160;
QLX_UTIL_EXPORT QString outputTail(const QString& output);

// The last line of an engine's output that holds more than blanks: where the engines say why they
// stopped. Empty when there is none.
QLX_UTIL_EXPORT QString lastOutputLine(const QString& output);

// Tells the user that an engine failed: the cause first (when known), then the status text, then the
// end of the output; the whole output (its last part, for a huge one) sits in the box's details.
QLX_UTIL_EXPORT void showEngineFailure(QMessageBox::Icon icon, const QString& caption, const QString& cause,
                                       const QString& statusText, const QString& output);

} // namespace qlx::util
