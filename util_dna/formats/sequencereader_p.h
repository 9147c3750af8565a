#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

// Where a stop byte ends a sequence: anywhere, or only where it begins a line (elsewhere it is a
// letter like any other byte). Each reader stops as its record listing counts.
enum class StopAt { AnyByte, LineStart };

// Reads sequence letters from the device's current position: bytes with a
// non-zero entry in skip are passed over, every other byte is mapped through
// table and kept; the first stop byte (as stopAt says) or the end of the file ends the sequence.
// At most limit bytes are read when limit is not negative (the end of a record of a larger file).
// head holds the first bytes of the sequence when they were read already (the device then stands
// just after them): they are taken before anything is read.
// reserveHint sizes the buffer up front (it is capped by the caller). False
// when the buffer cannot grow.
// With stopFound, tells whether the stop byte ended the sequence (rather than the end of the file).
bool readSequenceLetters(QIODevice& device, const char* skip, char stop, StopAt stopAt, const char* table,
                         qint64 reserveHint, QByteArray& out, bool* stopFound = nullptr, qint64 limit = -1,
                         QByteArrayView head = {});

// The first probeSize bytes (fewer when the section is shorter) of a sequence section of remaining
// bytes that starts at start, for deciding its type. head holds the bytes already read from start on;
// they serve when they hold the probe and the device stands where reading goes on (just after them,
// or anywhere when they are the whole section). Otherwise the probe is read from the device, which is
// left at start, and head is emptied. head is cut to the section. False when the device cannot seek.
bool readSequenceProbe(QIODevice& device, qint64 start, qint64 remaining, qint64 probeSize, QByteArrayView& head,
                       QByteArray& probe);
