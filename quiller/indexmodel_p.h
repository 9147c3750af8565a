#pragma once

// Stage 6, the translation indices: the tables one evaluation works on and the evaluation itself.
// An evaluation learns a time per codon class from a training set of genes, derives a rate per gene,
// ranks the genes by it and measures how far the marker genes stand at the fast end (rasst).

#include "indexsettings_p.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillerlib {

class OutputFile;

// Index types by their code, the order in which the stage computes them.
enum class IndexType { A = 1, Dz = 2, ADz = 3, Psi = 4, APsi = 5 };

struct IndexGene {
    std::int64_t firstLine = 0;            // first sequence record of the gene
    std::int32_t codons = 0;               // L
    int mark = 0;                          // training mark of the gene table
    std::string header;                    // the 60-character record before the first sequence record
    std::vector<std::uint8_t> classes;     // codon class of every codon position, 0 for none
};

// How the translocation times come about.
enum class TranslocationKind { None, Dz, Psi };

struct IndexModel {
    IndexSettings settings;                // working copy: the stage overwrites some values as it goes
    IndexCodonTable codonTable;
    std::vector<IndexGene> genes;
    TranslocationKind kind = TranslocationKind::None;
    std::vector<double> helicity;          // per gene, from the helicity file of the kind
    std::string helicitySource;            // written into the stage log
    int indexType = 1;                     // written into the stage log
};

// Counts of the codon classes (1 to 64) over a stretch of every gene, their total at index 0.
using ClassCounts = std::array<std::int32_t, 65>;
struct ClassCountTable {
    std::int32_t leftOut5 = -1;            // codons left out at the 5' end
    std::int32_t leftOut3 = -1;            // and at the 3' end
    std::int32_t mindlf = -1;              // genes no longer than this have no counts
    std::vector<ClassCounts> genes;
};

// What evaluations leave behind; one instance lives for a whole run of the stage and serves the genes of
// one model (the count tables are kept while the trims stay the same).
struct EvaluationState {
    ClassCountTable core;                  // over nachin + 1 .. L - ihvin
    ClassCountTable training;              // over nachh + 1 .. L - ihvh
    // Codon times; after an evaluation the same storage holds the codon frequencies, which the next
    // evaluation starts from where it derives no times of its own.
    std::vector<double> codonTimes;
    std::vector<double> codonRates;        // vkod
    std::vector<double> translocation;     // tts per gene
    std::vector<double> skor, skorf;       // rates per gene
    std::vector<double> sortedSkor;        // ascending
    std::vector<std::int32_t> skorOrder;   // gene numbers (from 1) of sortedSkor
    std::int32_t igenov = 0;
    double rasst = 0;
    double radius = 0;
    double sredrs = 0, disprs = 0;
};

// The codon frequencies of the last evaluation.
inline const std::vector<double>& codonFrequencies(const EvaluationState& state) { return state.codonTimes; }

// One full evaluation (counts, translocation times, training passes, rates, ranks, markers, rasst).
// Writes the stage-log block when log is not null. Throws StageFailure when the computation degenerates.
void evaluate(const IndexModel& model, EvaluationState& state, OutputFile* log);

// Sorts values ascending, carrying ids along, exactly as the exchange sort "for i < j: swap when
// value j < value i" does, ties included, in n log n steps instead of that sort's n²/2.
void exchangeSort(std::vector<double>& values, std::vector<std::int32_t>& ids);

// Translocation-time model.
struct HelicityStatistics {
    double emat = 0;
    double esig = 0;
};
HelicityStatistics helicityStatistics(const IndexModel& model);
// P(at most k events) of a Poisson law of mean y, by the recurrence that avoids forming e^-y alone.
double poissonAtMost(double y, std::int64_t k);
// The series e^-u u^a / a (1 + u/(a+1) + ...) with its stop rules.
double gammaSeries(double u, double a, double minTerms, double maxTerms, double tolerance);
void translocationTimes(const IndexModel& model, std::vector<double>& tts);

// The single-precision constants the index stage works with.
inline constexpr double singlePointOne = static_cast<double>(0.1f);
double codonRate(double codonTime);

} // namespace quillerlib
