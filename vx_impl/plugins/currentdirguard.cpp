/*
 * Switches to the file's folder on construction and restores the saved one on destruction.
 */
#include "currentdirguard.h"

#include <QDir>
#include <QFileInfo>

CurrentDirGuard::CurrentDirGuard(const QFileInfo& file)
    : previous(QDir::currentPath())
{
    QDir::setCurrent(file.absolutePath());
}

CurrentDirGuard::~CurrentDirGuard()
{
    QDir::setCurrent(previous);
}
