// The library's two entry points.
#include "ospeltplugin.h"

QLX_PLUGIN(qlx::ospelt::OspeltPlugin)
