#include "detviewtranslation.h"

#include "detviewlayout.h"

#include <openapi/dnatable.h>
#include <openapi/proteintable.h>

#include <QtGlobal>

#include <algorithm>

namespace {

// Blanks after each amino-acid letter, so that a letter and its blanks take the codon's three cells.
constexpr int letterSpacing = 2;

struct Window {
    int start;
    int length;
};

// The part of [start, start + length) that lies inside the sequence.
Window cutToSequence(std::string_view sequence, int start, int length)
{
    const qint64 L = qint64(sequence.size());
    const qint64 s = std::clamp<qint64>(start, 0, L);
    const qint64 e = std::clamp<qint64>(qint64(start) + std::max(length, 0), s, L);
    return {int(s), int(e - s)};
}

} // namespace

DetViewTranslation::Frames DetViewTranslation::directFrames(std::string_view sequence, int start, int length,
                                                            const ProteinTable& table)
{
    const int L = int(sequence.size());
    const auto [s, v] = cutToSequence(sequence, start, length);
    // The translated stretch begins r bases before the window, at a multiple of 3, so that the codon
    // whose middle base is the window's first base is translated too: three bases back when s itself
    // is a multiple of 3, for frame 2's codon at s - 1.
    int r = s % 3;
    if (r == 0 && s >= 3)
        r = 3;
    // One base past the window for the codon whose middle base is the window's last base.
    const int n = v + r + (s + v < L ? 1 : 0);

    Frames frames;
    for (int f = 0; f < 3; ++f) {
        // Buffer index i stands for position s - r + i; a codon's letter goes to its middle base.
        QByteArray buffer(n + 3, ' ');
        const int bases = n - f;
        if (bases >= 3)
            table.translate(sequence.data() + (s - r + f), bases, buffer.data() + f + 1, letterSpacing);
        frames[f] = buffer.mid(r, v);
    }
    return frames;
}

DetViewTranslation::Frames DetViewTranslation::complementFrames(std::string_view sequence, int start, int length,
                                                                const ProteinTable& table)
{
    const int L = int(sequence.size());
    const auto [s, v] = cutToSequence(sequence, start, length);
    // The stretch reaches t bases past the window, so that each frame's reading, which starts from
    // the sequence's far end, lines up with the stretch's right end; three more when they already
    // line up, for the codon whose middle base is the window's last base.
    int t = (L - s - v) % 3;
    if (t == 0 && s + v + 3 <= L)
        t = 3;
    // One base before the window for the codon whose middle base is the window's first base.
    const int g = s >= 1 ? 1 : 0;
    const int m = v + t + g;

    QByteArray other(m, ' ');
    if (m > 0)
        DNATable::reverseComplement(sequence.data() + (s - g), other.data(), unsigned(m));

    Frames frames;
    for (int f = 0; f < 3; ++f) {
        // Before the reversal buffer index i stands for the complement strand's base i, that is for
        // position s + v + t - 1 - i; after it, index i stands for position s - g + i.
        QByteArray buffer(m + 3, ' ');
        const int bases = m - f;
        if (bases >= 3)
            table.translate(other.constData() + f, bases, buffer.data() + f + 1, letterSpacing);
        if (m > 0)
            DNATable::reverse(buffer.data(), unsigned(m));
        frames[f] = buffer.mid(g, v);
    }
    return frames;
}

bool DetViewTranslation::codonMarksShown(bool baseLevel, float pixelsPerBase)
{
    return !baseLevel && double(pixelsPerBase) >= 0.1;
}

DetViewTranslation::CodonMarks DetViewTranslation::findCodonMarks(std::string_view sequence, int start, int length,
                                                                  const ProteinTable& table, int extraHighlight)
{
    CodonMarks marks;
    const bool stops = (extraHighlight & DetViewLayout::StopCodons) != 0;
    const bool starts = (extraHighlight & DetViewLayout::StartCodons) != 0;
    if (!stops && !starts)
        return marks;
    const auto [s, v] = cutToSequence(sequence, start, length);
    for (int p = s; p + 3 <= s + v; ++p) {
        const char b1 = sequence[std::size_t(p)], b2 = sequence[std::size_t(p) + 1], b3 = sequence[std::size_t(p) + 2];
        if (stops) {
            if (table.isStopCodon(b1, b2, b3, false))
                marks.directStops.push_back(p);
            if (table.isStopCodon(b1, b2, b3, true))
                marks.complementStops.push_back(p);
        }
        if (starts) {
            if (table.isStartCodon(b1, b2, b3, false))
                marks.directStarts.push_back(p);
            if (table.isStartCodon(b1, b2, b3, true))
                marks.complementStarts.push_back(p);
        }
    }
    return marks;
}
