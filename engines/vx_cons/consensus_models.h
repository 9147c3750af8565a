#pragma once

// The consensus site models of vx_cons: for each site type four or five sparse weighted consensuses,
// each a list of terms that ask whether the letters at one position, or at two positions one or two
// apart, belong to given letter classes.

#include "site_frame.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vx_cons {

// A letter class as the set of the letters it holds: A 1, C 2, G 4, T 8. N belongs to none.
using LetterClass = std::uint8_t;
inline constexpr LetterClass kNoClass = 0;
inline constexpr LetterClass kA = 1, kC = 2, kG = 4, kT = 8;
inline constexpr LetterClass kM = kA | kC, kK = kG | kT, kR = kA | kG, kY = kC | kT, kW = kA | kT, kS = kC | kG;

struct ConsensusTerm {
    std::uint8_t p;  // window position, counted from 1
    LetterClass classAtP;
    std::uint8_t q;  // second position of a pair term (p + 1 or p + 2); 0 for a single-position term
    LetterClass classAtQ;
    double weight;
};

enum class ConsensusKind : std::uint8_t { nucleotide, classes, adjacentPair, gappedPair, mixed };

struct ConsensusModel {
    ConsensusKind kind;
    double offset;
    double reciprocalDivisor; // multiplied, not divided: the scores depend on that rounding
    std::span<const ConsensusTerm> terms;
    bool supplied; // false while the model's terms are not supplied
    const char* label;
};

struct ConsensusSiteType {
    int windowLength;
    std::span<const ConsensusModel> models;
};

// Site types 1 to 8.
const ConsensusSiteType& consensusSiteType(int siteType);

// (sum of the weights of the matching terms - offset) x (1 / divisor).
double model_score(const ConsensusModel& model, const char* window);

// The mean of the models' scores, each held to [-2, 2].
double combine_models(const ConsensusSiteType& siteType, const char* window);

// The models of one site type as per-position score tables, which give combine_models' scores to the
// last bit (the weights of matching terms are added in the same order) without testing every term.
class ScoreTables {
public:
    explicit ScoreTables(const ConsensusSiteType& siteType);
    double combine_models(const char* window) const;
    // Windows starting one letter after another, four at a time (their sums are independent).
    void combine_windows(const char* first, std::size_t count, double* scores) const;

private:
    // A run of consecutive terms of one model that read the same positions (q == p for one position).
    // For each pair of letter codes at p and q, `width` weights from `first` + code x width: those of the
    // run's terms that match, in term order, then zeros.
    struct Run {
        int p;
        int q;
        int width;
        int first;
    };
    struct Model {
        std::vector<Run> runs;
        std::vector<double> weights;
        double offset;
        double reciprocalDivisor;
    };
    int windowLength;
    std::vector<Model> models;
};

class ConsensusSiteModels final : public site_frame::SiteModels {
public:
    ConsensusSiteModels();
    int windowLength(int siteType) const override;
    std::string missingModels(int siteType) const override;
    double combine_models(int siteType, const char* window) const override;
    void combine_windows(int siteType, const char* first, std::size_t count, double* scores) const override;

private:
    std::vector<ScoreTables> tables; // by site type, from 1
};

} // namespace vx_cons
