#pragma once

// Stages 4 and 5: local helicity. For every gene of a coding-sequence table the perfect hairpins that
// start in a window of the gene are counted and weighted; their total per start position is the gene's
// helicity (lci). The helicity file holds two lines per gene, an echo of the parameters and the spread
// of lci over all genes.

#include "helicityparameters_p.h"
#include "runcontext_p.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillerlib {

struct GeneHelicity {
    std::int64_t helixSum = 0;        // weighted hairpins over all start positions
    std::int64_t analysedLength = 0;  // letters of the gene taken into account
    double lci = 0;
};

// The helicity of one gene; bases are the letters read for it (blanks from short lines included).
// Throws StageFailure when the value would be a division by zero.
GeneHelicity geneHelicity(const HelicityParameters& p, std::string_view bases);

struct HelicitySpread {
    double mean = 0;
    double variance = 0;
    double sigma = 0;
    // lci <= mean - 3, 2, 1 sigma, <= mean, > mean, > mean + 1, 2, 3 sigma.
    std::array<double, 8> counts = {};
};

HelicitySpread helicitySpread(const std::vector<double>& lci);

// The two lines of a gene in the helicity file.
std::string helicityHeaderLine(std::string_view header);
std::string helicityValueLine(const GeneHelicity& gene);

// Stage 4 (with "s_033.fil") or 5 (with "s_336.fil"); throws StageFailure or ConfigError.
void compute_local_helicity(const RunContext& context, const std::string& parameterFile);

} // namespace quillerlib
