#pragma once

// Stage 6: the set-up of the index stage, the index types in order, their searches, the final indices
// with the translation group, and the result files "MR.out" and the per-gene index file.

#include "indexmodel_p.h"
#include "runcontext_p.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillerlib {

// The final (value, radius) pairs in summary order: A, Dz, Psi, ADz, APsi.
using FinalIndices = std::array<std::array<double, 2>, 5>;

// The summary position (1 to 5) of an index type.
int summaryPosition(IndexType type);

// The translation group: the summary position of the largest index, or of the runner-up with the
// smaller radius when both agree to two decimals.
int translationGroup(const FinalIndices& indices);

// The one line of "MR.out".
std::string summaryLine(std::int32_t ribosomalGenes, std::int64_t genes, const FinalIndices& indices, int group);

// The qualifier of a gene's header record that names it: from its slash to the closing quote.
std::string nameField(std::string_view header);

// A line of the per-gene index file.
std::string geneIndexLine(std::int64_t rank, std::int64_t gene, double value, std::string_view header);

// A codon-class line of the rate-table file.
std::string rateLine(std::int64_t number, std::string_view codon, std::string_view aminoAcid, double rate,
                     double frequency);

// The helicity of the first `genes` genes of a helicity file (two lines per gene), read from the
// field where stages 4 and 5 write it.
std::vector<double> readHelicityFile(const std::filesystem::path& path, const std::string& name, std::size_t genes);

// Stage 6; throws StageFailure or ConfigError when it cannot go on.
void compute_translation_indices(const RunContext& context);

} // namespace quillerlib
