#pragma once

#include <QString>

namespace qlx::spindle {

// The user's choice of windows, as the parameters form holds it.
class ISeqGenParams {
public:
    virtual ~ISeqGenParams() = default;
    // One of the sequence-base names ("3' ORF", "5' ORF", "3' Operon", "5' Operon"), else "NULL".
    virtual QString getSequenceBase() const = 0;
    virtual int getMaxSequences() const = 0;
    // Bases taken before (left) and after (right) the anchor; a negative border moves that edge of
    // the window to the other side of the anchor.
    virtual int getLeftBorder() const = 0;
    virtual int getRightBorder() const = 0;
};

// Checks what the user typed before a dialog may close; shows its own message when it refuses.
class IChecker {
public:
    virtual ~IChecker() = default;
    virtual bool check() = 0;
};

} // namespace qlx::spindle
