#pragma once

#include <QColor>
#include <QRect>

class SequenceViewScale;

// Where the detailed view puts its nine rows and what colours it paints them in, kept apart from the
// widget. From the top, with h the line height of the sequence font: the direct strand's translation
// rows of frames 0, 1 and 2, the direct strand, the ruler, the complement strand, and the complement
// strand's translation rows of frames 2, 1 and 0.
//
// A direct-strand codon beginning at p belongs to frame p mod 3; a complement-strand codon ending at
// e (one past its last base) belongs to frame (L - e) mod 3, counted from the far end of the
// sequence because that strand is read from there.
class DetViewLayout {
public:
    enum class Row { DirectStrand, DirectTranslation, ComplementStrand, ComplementTranslation };

    // Bits of the view's extra-highlight setting.
    enum ExtraHighlight { ColourBases = 1, StopCodons = 2, StartCodons = 4 };
    static constexpr int defaultExtraHighlight = StopCodons | StartCodons;

    DetViewLayout(int lineHeight, int sequenceLength);

    int getLineHeight() const { return h; }
    int getDirectRowY() const { return 3 * h + 1; }
    int getRulerY() const { return 4 * h + 1; }
    int getComplementRowY() const { return 5 * h + 4; }
    // The fixed height of the draw area and the slider bar.
    int getDrawHeight() const { return 9 * h + 5; }

    int getDirectFrameRowY(int frame) const;
    int getComplementFrameRowY(int frame) const;

    // The top of the row on which the stretch [a, b) lies; a translation row is the frame of the
    // stretch's first codon on that strand.
    int getRowY(Row row, int a, int b) const;
    // The stretch [a, b) on its row: from the clamped x of a to the clamped x of b, at least a pixel
    // wide so that a stretch narrower than a pixel still shows.
    QRect getRowRect(const SequenceViewScale& scale, Row row, int a, int b) const;
    // The top of the row of a feature location [start, end): the row of its strand, or the
    // translation row of its reading frame when its key is shown on the translation.
    int getLocationRowY(int start, int end, bool complement, bool onTranslation) const;

    static QColor getStrandBackgroundColor() { return QColor(200, 200, 200); }
    // Amino acids and uncoloured bases.
    static QColor getLetterColor() { return QColor(0, 0, 0); }
    // The colour of a base letter when bases are coloured; anything but the upper-case letters
    // A, C, G, T and N, lower case included, is red so that it stands out.
    static QColor getBaseColor(char base);
    static QColor getStopCodonColor() { return QColor(0, 0, 0); }
    static QColor getStartCodonColor() { return QColor(255, 0, 255); }

private:
    int h;
    int sequenceLength;
};
