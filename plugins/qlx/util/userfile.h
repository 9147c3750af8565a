#pragma once

#include "qlx_util_global.h"

#include <QString>

class QWidget;
class Workspace;

namespace qlx::util {

// Whether a plug-in may write the file the user named, told in boxes of the prompts seam. A file the
// workspace was read from is refused whatever name leads to it (a link, a hard link, another
// spelling of its path): writing over it would destroy what the workspace shows. A file that exists
// is replaced only when the user says so, and only when askReplace; a file the plug-in keeps up to
// date by design (a profile kept between runs) passes false.
QLX_UTIL_EXPORT bool mayWriteUserFile(Workspace* workspace, QWidget* parent, const QString& path, bool askReplace);

} // namespace qlx::util
