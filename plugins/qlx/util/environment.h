#pragma once

#include "qlx_util_global.h"

#include <QString>

#include <memory>

class QTemporaryDir;

namespace qlx::util {

// The file name of an engine program on this platform: the name and the platform's executable
// suffix (empty on Linux). Defaults stored in settings are made with it too.
QLX_UTIL_EXPORT QString executableName(const QString& program);

// The folder for temporary work: TEMP, then TMP, then the system's temporary folder.
QLX_UTIL_EXPORT QString temporaryRoot();

// A private folder for one run's work files, made inside a parent folder that may be shared with
// other users (such as /tmp): created new with owner-only permissions, so no one else can plant
// links or forge result files under the fixed names the engines use. Removed with its content when
// the object goes, unless kept.
class QLX_UTIL_EXPORT WorkFolder {
public:
    explicit WorkFolder(const QString& parent = temporaryRoot(), const QString& prefix = QStringLiteral("velmora"));
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const;
    // Why the folder could not be made.
    QString errorString() const;
    QString path() const;
    QString filePath(const QString& fileName) const;
    void setAutoRemove(bool remove);

private:
    std::unique_ptr<QTemporaryDir> dir;
};

} // namespace qlx::util
