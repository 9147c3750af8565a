// The plug-in library's two entry points.
#include "pennantplugin.h"

QLX_PLUGIN(qlx::pennant::PennantPlugin)
