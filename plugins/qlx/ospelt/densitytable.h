#pragma once

#include <plugins/qlx/util/resulttablefile.h>

#include <QByteArrayView>

namespace qlx::ospelt {

// The engine's density file: one row per window, field 0 the window's start, field 1 the number of its
// bases that repeats cover. When the engine had to change the histogram step it asked for (too small
// for the sequence, or beyond it), the file starts with a note naming the step it used instead; that
// note is not a window, so it is kept out of the rows and its step is remembered.
class DensityTableFile : public util::ResultTableFile {
public:
    using ResultTableFile::ResultTableFile;

    // The step the windows of the last read were counted at: the corrected one when the file says so,
    // else requestedStep.
    int windowStep(int requestedStep) const { return correctedStep > 0 ? correctedStep : requestedStep; }
    bool hasCorrectedStep() const { return correctedStep > 0; }

    // The step named at the end of a correction note line, or 0 when the line is no such note.
    static int parseCorrectionNote(QByteArrayView line);

protected:
    bool read() override;

private:
    int correctedStep = 0;
};

} // namespace qlx::ospelt
