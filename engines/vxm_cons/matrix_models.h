#pragma once

// The weight-matrix site models of vxm_cons: for each site type nine to eleven matrices over the
// letters or over the classes of one partition of them (M/K, R/Y, W/S), read one position at a time or
// in pairs of positions one or two apart.

#include "site_frame.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vxm_cons {

enum class MatrixKind : std::uint8_t {
    nucleotide,   // rows A, C, G, T; one column per window position
    classes,      // rows first class, second class; one column per window position
    adjacentPair, // rows (first, first), (first, second), (second, first), (second, second); L - 1 columns
    gappedPair,   // the same rows for positions i and i + 2; L - 2 columns
};

enum class Partition : std::uint8_t { none, MK, RY, WS };

struct MatrixModel {
    MatrixKind kind;
    Partition partition;
    double offset;
    double reciprocalDivisor; // multiplied, not divided: the scores depend on that rounding
    // Thousandths, row after row; null while the model's weights are not supplied.
    const std::int16_t* weights;
    const char* label;
};

struct MatrixSiteType {
    int windowLength;
    std::span<const MatrixModel> models;
};

// Site types 1 to 8.
const MatrixSiteType& matrixSiteType(int siteType);

// (S - offset) x (1 / divisor), S adding 0.001 x the entry of every term whose letters have a row; a term
// with an N has none. The weights must be supplied unless the window holds N letters only.
double model_score(const MatrixModel& model, int windowLength, const char* window);

// The mean of the models' scores, each held to [-2, 2].
double combine_models(const MatrixSiteType& siteType, const char* window);

// The matrices of one site type as score tables indexed by the letters a term reads, which give
// combine_models' scores to the last bit (the same products, added in the same order) without looking up
// rows term by term.
class ScoreTables {
public:
    explicit ScoreTables(const MatrixSiteType& siteType);
    double combine_models(const char* window) const;
    // Windows starting one letter after another, four at a time (their sums are independent).
    void combine_windows(const char* first, std::size_t count, double* scores) const;

private:
    // One term: positions p and q (q == p for one position) and, from `first`, the term's score for each
    // pair of letter codes at p and q (0 where its letters have no row).
    struct Term {
        int p;
        int q;
        int first;
    };
    struct Model {
        std::vector<Term> terms;
        std::vector<double> scores;
        double offset;
        double reciprocalDivisor;
    };
    int windowLength;
    std::vector<Model> models;
};

class MatrixSiteModels final : public site_frame::SiteModels {
public:
    MatrixSiteModels();
    int windowLength(int siteType) const override;
    std::string missingModels(int siteType) const override;
    double combine_models(int siteType, const char* window) const override;
    void combine_windows(int siteType, const char* first, std::size_t count, double* scores) const override;

private:
    std::vector<ScoreTables> tables; // by site type, from 1
};

} // namespace vxm_cons
