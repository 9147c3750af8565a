// The library's two entry points.
#include "tenselviewerplugin.h"

QLX_PLUGIN(qlx::tensel_viewer::TenselViewerPlugin)
