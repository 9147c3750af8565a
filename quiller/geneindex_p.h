#pragma once

// Stage 3: the gene index. From the marked coding-sequence table it writes the sequence record file
// (the table in numbered 60-character records) and the gene table (per gene its first and last line
// and its number of codons, plus the training flag), checking every codon against the codon table of
// the chosen genetic code. Every file name comes from "filename.drcr".

#include "runcontext_p.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillerlib {

class FreeFormReader;

inline constexpr const char* geneIndexFileListName = "filename.drcr";

struct GeneIndexFiles {
    std::string cdsTable;            // temporary folder
    std::string sequenceRecordFile;  // temporary folder
    std::string geneTable;           // temporary folder
    std::string settingsFile;        // configuration folder
    std::string mycCodonTable;       // configuration folder, genetic code "myc"
    std::string lamCodonTable;       // configuration folder, genetic code "lam"
    std::string listing;             // temporary folder
};

struct GeneIndexSettings {
    std::string sequenceKind;        // "amino" puts replacement words in place of codons
    std::string geneticCode;         // "myc" or "lam"
    std::int32_t trainingCount = 0;
    std::string listingSwitch;       // "da" writes the listing
    std::int32_t codonListing = 0;
};

struct CodonTable {
    std::array<std::string, 21> names;
    std::array<std::string, 64> replacements;
    std::array<std::string, 64> codons;
};

GeneIndexFiles readGeneIndexFiles(FreeFormReader& in);
GeneIndexSettings readGeneIndexSettings(FreeFormReader& in);
// Throws StageFailure with the line " 1001" when the codons cannot be read.
CodonTable readCodonTable(FreeFormReader& in);

// Stage 3; throws StageFailure when it cannot go on.
void build_gene_index(const RunContext& context);

} // namespace quillerlib
