#pragma once

#include <QByteArray>
#include <QString>

// Checks the location text typed into the create-feature dialog before the location parser reads it.
//
// The parser stops at the first character it does not understand and keeps what it read before, so
// "1..5;8..10" would quietly become 1..5; the dialog therefore accepts only text that the parser reads
// to its end: ranges a..b or a^b and single bases a (1-based; "<" or ">" may stand before a number),
// separated by ",", optionally inside join(...), the whole optionally inside complement(...).
class LocationTextCheck {
public:
    enum Result {
        Valid,
        // Not readable to its end, or a location that does not end after it starts.
        Invalid,
        // A location before the first base or after the last.
        OutOfRange,
    };

    // The text the parser is given: the typed text without its blanks.
    static QByteArray cleaned(const QString& typed);

    // The locations of text are checked in order, each for an empty range first and then for its
    // bounds; sequenceLength < 0 means that there is no sequence to check the ends against.
    static Result check(const QString& typed, qint64 sequenceLength);
};
