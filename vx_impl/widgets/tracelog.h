#pragma once

#include <QLoggingCategory>

// The program's trace lines: silent unless asked for, e.g. QT_LOGGING_RULES="velmora.*.debug=true".
// A user at a terminal sees only what is meant for them.
Q_DECLARE_LOGGING_CATEGORY(lcWorkspace)
Q_DECLARE_LOGGING_CATEGORY(lcPlugins)
Q_DECLARE_LOGGING_CATEGORY(lcSeqView)
Q_DECLARE_LOGGING_CATEGORY(lcCharts)
