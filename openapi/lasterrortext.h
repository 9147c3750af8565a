#pragma once

#include "vx_openapi_global.h"

#include <QString>

// Why the last host operation of the calling thread failed, for the operations that say they leave a
// reason here (the file readers and writers, Workspace::writeTemporaryGenBank): their result says only
// that they failed, and a plug-in, which cannot see the writer, still has to tell the user why. Each
// thread holds its own text, so a reader on a worker thread never replaces the GUI thread's.
class VX_OPENAPI_EXPORT LastErrorText {
public:
    // A null text clears it.
    static void set(const QString& text);
    // The null text when none was set in this thread.
    static QString get();

    LastErrorText() = delete;
};
