/*
 * Finds the engine file names and the temporary root, and wraps QTemporaryDir as each run's
 * private work folder.
 */
#include "environment.h"

#include <QDir>
#include <QTemporaryDir>

namespace qlx::util {

QString executableName(const QString& program)
{
    return program + QStringLiteral(QLX_EXE_SUFFIX);
}

QString temporaryRoot()
{
    // An empty variable counts as unset.
    for (const char* variable : {"TEMP", "TMP"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QDir::tempPath();
}

// QTemporaryDir replaces the "XXXXXX" with a unique text; a relative parent is made absolute
// against the current folder.
WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
    : dir(std::make_unique<QTemporaryDir>(QDir(parent).absoluteFilePath(prefix + QStringLiteral("-XXXXXX"))))
{
}

// Defined here, where QTemporaryDir is a complete type, as unique_ptr needs in order to delete it.
WorkFolder::~WorkFolder() = default;

bool WorkFolder::isValid() const
{
    return dir->isValid();
}

QString WorkFolder::errorString() const
{
    return dir->errorString();
}

QString WorkFolder::path() const
{
    return dir->path();
}

QString WorkFolder::filePath(const QString& fileName) const
{
    return dir->filePath(fileName);
}

void WorkFolder::setAutoRemove(bool remove)
{
    dir->setAutoRemove(remove);
}

} // namespace qlx::util
