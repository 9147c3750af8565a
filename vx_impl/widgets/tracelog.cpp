#include "tracelog.h"

// Debug is below the default level of each: off until a logging rule turns it on.
Q_LOGGING_CATEGORY(lcWorkspace, "velmora.workspace", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlugins, "velmora.plugins", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSeqView, "velmora.seqview", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCharts, "velmora.charts", QtInfoMsg)
