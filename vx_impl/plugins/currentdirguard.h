#pragma once

#include <QString>

class QFileInfo;

// Makes a file's folder the process's current folder for the guard's lifetime and restores the
// previous one on every way out. Plug-in libraries are loaded by absolute path and never found
// through it; it is kept for plug-ins from elsewhere that open relative files while they set up.
class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const QFileInfo& file);
    ~CurrentDirGuard();

    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    QString previous;
};
