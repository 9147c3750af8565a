#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads sequence letters from the device's current position: bytes with a
// non-zero entry in skip are passed over, every other byte is mapped through
// table and kept; the first stop byte or the end of the file ends the sequence.
// reserveHint sizes the buffer up front (it is capped by the caller). False
// when the buffer cannot grow.
// With stopFound, tells whether the stop byte ended the sequence (rather than the end of the file).
bool readSequenceLetters(QIODevice& device, const char* skip, char stop, const char* table,
                         qint64 reserveHint, QByteArray& out, bool* stopFound = nullptr);
