// The library's two entry points.
#include "tenselmotifsplugin.h"

QLX_PLUGIN(qlx::tensel_motifs::TenselMotifsPlugin)
