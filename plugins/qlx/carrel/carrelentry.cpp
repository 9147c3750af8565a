// The plug-in library's two entry points.
#include "plugincarrel.h"

QLX_PLUGIN(qlx::carrel::PluginCarrel)
