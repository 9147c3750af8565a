#pragma once

#include <QByteArray>

#include <array>
#include <string_view>
#include <vector>

class ProteinTable;

// What the detailed view writes on its six translation rows and where it marks codons, kept apart
// from the widget.
//
// A translation row holds one character per visible base: the amino-acid letter of a codon stands
// under the codon's middle base, every other cell is blank. Every codon whose middle base is visible
// and whose three bases lie inside the sequence is shown, the ones hanging over either end of the
// window included. All reads stay inside the sequence, whatever the window.
class DetViewTranslation {
public:
    // Row f (0..2) of a strand: the codons of frame f (see DetViewLayout).
    using Frames = std::array<QByteArray, 3>;

    // The stretches [p, p + 3) that get a codon mark, by strand.
    struct CodonMarks {
        std::vector<int> directStops;
        std::vector<int> complementStops;
        std::vector<int> directStarts;
        std::vector<int> complementStarts;
    };

    // The translation rows of the visible window [start, start + length) of the sequence; the window
    // is cut to the sequence, and each row has as many characters as the cut window has bases.
    static Frames directFrames(std::string_view sequence, int start, int length, const ProteinTable& table);
    static Frames complementFrames(std::string_view sequence, int start, int length, const ProteinTable& table);

    // Codon marks replace the letters once the view is zoomed out from the base level, but only while
    // a base is at least a tenth of a pixel wide: beyond that the marks merge into a solid bar.
    static bool codonMarksShown(bool baseLevel, float pixelsPerBase);
    // Every codon that begins inside the window and ends inside it, tested on both strands; the
    // extra-highlight bits choose stop and start codons (DetViewLayout::ExtraHighlight).
    static CodonMarks findCodonMarks(std::string_view sequence, int start, int length, const ProteinTable& table,
                                     int extraHighlight);
};
