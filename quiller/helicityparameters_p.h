#pragma once

// The helicity parameter files of stages 4 and 5 ("s_033.fil", "s_336.fil"): which table to scan, which
// file to write, the hairpin sizes, the analysed piece of each gene and the hairpin score weights.

#include <cstdint>
#include <string>
#include <vector>

namespace quillerlib {

class FreeFormReader;

inline constexpr const char* helicityParameterFiles[] = {"s_033.fil", "s_336.fil"};

struct HelicityParameters {
    std::string inputName;            // temporary folder: coding-sequence table
    std::string outputName;           // temporary folder: helicity file
    std::int32_t minStem = 0, maxStem = 0;
    std::int32_t minLoop = 0, maxLoop = 0;
    std::int32_t offsetFromStart = 0; // "otstup ot nach"
    std::int32_t offsetFromEnd = 0;   // "otstup ot end"
    std::int32_t maxic = 0;           // longest analysed piece of a gene
    std::string kusok;                // piece mode: '"3_...' the 3' piece, anything else the 5' piece
    std::string flguch;               // counting mode
    double tsmin = 0, tsmax = 0, emat = 0, esig = 0;
    bool flag00 = false;
    std::int32_t flagIst = 0, flagIvst = 0;
    std::int32_t ivasa = 0, ivesc = 0;
    std::int32_t flagIvspra = 0;
    // Doublet stem weights, in the file's order: aa/tt, at, ta, ca/tg, ct/ag, ga/tc, gt/ac, cg, gc, gg/cc.
    std::int32_t doublet[10] = {};
    double popcf = 0;
    std::vector<std::int32_t> loopWeights;  // loop lengths 1..maxpet

    bool threePrimePiece() const { return kusok.starts_with("\"3_"); }
};

// Throws ConfigError on a missing or unreadable value.
HelicityParameters readHelicityParameters(FreeFormReader& in);

} // namespace quillerlib
