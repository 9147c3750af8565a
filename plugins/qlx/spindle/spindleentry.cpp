// The plug-in library's two entry points.
#include "spindleplugin.h"

QLX_PLUGIN(qlx::spindle::SpindlePlugin)
