#pragma once

#include <atomic>
#include <vector>

class ProteinTable;

namespace qlx::pennant {

// One open reading frame. Positions count from 0 from the first byte of the searched region, with the
// end one past the last base; start < end on both strands, in the coordinates of the direct strand. The
// stop codon that closes an ORF is never part of it, the opening codon always is.
struct ORFRegion {
    int start = -1;
    int end = -1;
    // The ORF lies on the reverse-complement strand: its opening codon's highest byte is end - 1 and its
    // stop codon (if any) lies just below start.
    bool complement = false;
};

// Appends the ORFs of one strand of seq[0, n) to out (never clearing it), in the order the walk closes
// them: the ORFs closed by a stop codon in walk order, then those still open at the region's edge in frame
// order. Frames count on the direct strand from position 0 (frame1 governs the codons at 0, 3, 6 ...), on
// the reverse-complement strand from position n - 1 down (frame1 governs the codons read at n - 1, n - 4
// ...). With startCodonOnly an ORF opens only at a start codon of table, otherwise at the first codon of a
// frame and after every stop. An ORF closed by a stop is kept when its length is at least minLength; one
// still open at the edge when the distance from its opening codon to the edge is greater than minLength.
// Such an ORF runs to n on the direct strand, not trimmed to whole codons, and down to the lowest whole
// codon of its frame on the reverse-complement strand.
//
// The table is asked about each of the 64 codons once per call; codons holding other letters than
// a, c, g, t are put to the table as they come. A set cancel flag (polled before every codon) ends the
// search at once and keeps what was appended so far. Switching all three frames off appends nothing and
// writes a warning to the debug output.
void ORFFinder(const char* seq, int n, std::vector<ORFRegion>& out, unsigned minLength, const ProteinTable& table,
               bool complementStrand, bool startCodonOnly, const std::atomic_bool* cancel, bool frame1, bool frame2,
               bool frame3);

} // namespace qlx::pennant
