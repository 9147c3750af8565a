/*
 * Scores a window against a site type's weight matrices in two ways that give the same bits.
 * model_score and the free combine_models find each term's matrix row from the window's letters.
 * ScoreTables instead stores, for each term, its score for all 25 pairs of letter codes, and its
 * combine_models and combine_windows add those scores up. MatrixSiteModels builds one ScoreTables
 * per site type at construction and answers site_frame calls from tables[siteType - 1]. Only
 * upper-case A, C, G and T have rows or codes; every other byte, lower case included, counts as N.
 */
#include "matrix_models.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vxm_cons {

namespace {

#include "models.inc"

using RowTable = std::array<std::int8_t, 256>;

// -1 for every byte that has no row: N, and anything else a window might hold.
constexpr RowTable makeRows(std::string_view firstRows, std::string_view secondRows = {},
                            std::string_view thirdRows = {}, std::string_view fourthRows = {})
{
    RowTable rows{};
    // Every byte starts at -1, so only the listed letters get a row; a letter listed in two groups
    // keeps the later group's row.
    rows.fill(-1);
    const std::array<std::string_view, 4> groups{firstRows, secondRows, thirdRows, fourthRows};
    for (std::size_t row = 0; row < groups.size(); ++row)
        for (char letter : groups[row])
            rows[static_cast<unsigned char>(letter)] = static_cast<std::int8_t>(row);
    return rows;
}

constexpr RowTable kNucleotideRows = makeRows("A", "C", "G", "T");
// Index: Partition; the first class of each partition is row 0.
constexpr std::array<RowTable, 4> kClassRows{
    makeRows(""), makeRows("AC", "GT"), makeRows("AG", "CT"), makeRows("AT", "CG")};

// With L = 10, an adjacentPair matrix has 9 columns and a gappedPair matrix has 8, one for each
// pair that fits in the window.
int columns(MatrixKind kind, int windowLength)
{
    switch (kind) {
    case MatrixKind::adjacentPair:
        return windowLength - 1;
    case MatrixKind::gappedPair:
        return windowLength - 2;
    case MatrixKind::nucleotide:
    case MatrixKind::classes:
        break;
    }
    return windowLength;
}

int row(const RowTable& rows, char letter)
{
    // The cast to unsigned char keeps bytes above 127 at indices 128 to 255 instead of a negative
    // index.
    return rows[static_cast<unsigned char>(letter)];
}

// The row of term i (the column at window position i), or -1 when its letters have none.
int termRow(const MatrixModel& model, int pairDistance, int i, const char* window)
{
    // Partition none maps every letter to -1, so a classes or pair matrix without a partition adds
    // 0 for every term.
    const RowTable& classRows = kClassRows[static_cast<std::size_t>(model.partition)];
    switch (model.kind) {
    case MatrixKind::nucleotide:
        return row(kNucleotideRows, window[i]);
    case MatrixKind::classes:
        return row(classRows, window[i]);
    case MatrixKind::adjacentPair:
    case MatrixKind::gappedPair: {
        const int first = row(classRows, window[i]);
        const int second = row(classRows, window[i + pairDistance]);
        // Under RY, A followed by C gives 2 x 0 + 1 = 1, the (first, second) row; if either letter
        // has no class, the whole term has no row.
        return first >= 0 && second >= 0 ? 2 * first + second : -1;
    }
    }
    return -1;
}

// What term i adds to the sum: 0 when its letters have no row.
double termScore(const MatrixModel& model, int positions, int pairDistance, int i, const char* window)
{
    const int r = termRow(model, pairDistance, i, window);
    // The weights are thousandths, stored row after row with `positions` columns, so row r of
    // column i sits at r x positions + i.
    return r >= 0 ? 0.001 * model.weights[r * positions + i] : 0.0;
}

// Letter codes of the score tables: A 0, C 1, G 2, T 3, and 4 for N or any other byte.
constexpr std::array<std::uint8_t, 256> makeLetterCodes()
{
    std::array<std::uint8_t, 256> codes{};
    codes.fill(4);
    codes['A'] = 0;
    codes['C'] = 1;
    codes['G'] = 2;
    codes['T'] = 3;
    return codes;
}

constexpr std::array<std::uint8_t, 256> kLetterCodes = makeLetterCodes();

} // namespace

const MatrixSiteType& matrixSiteType(int siteType)
{
    // There is no range check here: siteType must lie in 1 to 8, and site type 1 selects the first
    // entry.
    return kMatrixSiteTypes[siteType - 1];
}

double model_score(const MatrixModel& model, int windowLength, const char* window)
{
    const int positions = columns(model.kind, windowLength);
    const int pairDistance = model.kind == MatrixKind::gappedPair ? 2 : 1;
    double sum = 0.0;
    for (int i = 0; i < positions; ++i) {
        if (const int r = termRow(model, pairDistance, i, window); r >= 0) {
            assert(model.weights);
            sum += 0.001 * model.weights[r * positions + i];
        }
    }
    return (sum - model.offset) * model.reciprocalDivisor;
}

double combine_models(const MatrixSiteType& siteType, const char* window)
{
    double total = 0.0;
    for (const MatrixModel& model : siteType.models)
        total += std::clamp(model_score(model, siteType.windowLength, window), -2.0, 2.0);
    // Multiplying by the reciprocal of the count, not dividing by it, matches the expression
    // ScoreTables uses, so both paths round alike.
    return total * (1.0 / static_cast<double>(siteType.models.size()));
}

// Adding +0.0 for a term without a row leaves every sum as it is: a sum starting at +0.0 never becomes
// -0.0 unless -0.0 is added, and 0.001 x a weight is -0.0 for no weight.
ScoreTables::ScoreTables(const MatrixSiteType& siteType)
    : windowLength(siteType.windowLength)
{
    // Code 4 stands for N, which no row table maps, so every entry with a code-4 letter stays 0.
    constexpr char kCodeLetters[] = {'A', 'C', 'G', 'T', 'N'};
    constexpr int kCodes = 5;
    for (const MatrixModel& matrix : siteType.models) {
        // A model without weights keeps no terms, so its sum is 0 and it scores (0 - offset) x
        // reciprocalDivisor.
        Model model{{}, {}, matrix.offset, matrix.reciprocalDivisor};
        if (matrix.weights) {
            const int positions = columns(matrix.kind, siteType.windowLength);
            const int pairDistance = matrix.kind == MatrixKind::gappedPair ? 2 : 1;
            const bool pair = matrix.kind == MatrixKind::adjacentPair || matrix.kind == MatrixKind::gappedPair;
            for (int i = 0; i < positions; ++i) {
                // Each term owns 25 consecutive scores, so first is 25 x i; term 3, for example,
                // starts at 75. For a single position q == p, so lookups read only the entry code
                // x 6.
                const Term term{i, pair ? i + pairDistance : i, static_cast<int>(model.scores.size())};
                // The scratch window holds 64 letters, so windowLength must not exceed 64.
                char window[64] = {};
                for (int atP = 0; atP < kCodes; ++atP) {
                    for (int atQ = 0; atQ < kCodes; ++atQ) {
                        // The term's own score: the matrix scored on a window of N letters but these.
                        std::fill_n(window, siteType.windowLength, 'N');
                        window[term.p] = kCodeLetters[atP];
                        if (pair)
                            window[term.q] = kCodeLetters[atQ];
                        model.scores.push_back(termScore(matrix, positions, pairDistance, i, window));
                    }
                }
                model.terms.push_back(term);
            }
        }
        models.push_back(std::move(model));
    }
}

double ScoreTables::combine_models(const char* window) const
{
    double total = 0.0;
    for (const Model& model : models) {
        double sum = 0.0;
        const double* scores = model.scores.data();
        for (const Term& term : model.terms)
            sum += scores[term.first + kLetterCodes[static_cast<unsigned char>(window[term.p])] * 5 +
                          kLetterCodes[static_cast<unsigned char>(window[term.q])]];
        total += std::clamp((sum - model.offset) * model.reciprocalDivisor, -2.0, 2.0);
    }
    return total * (1.0 / static_cast<double>(models.size()));
}

void ScoreTables::combine_windows(const char* first, std::size_t count, double* scores) const
{
    // The letter codes of every pair of positions 0, 1 or 2 apart, once for all the windows.
    const std::size_t letters = count + static_cast<std::size_t>(windowLength);
    std::array<std::vector<std::uint8_t>, 3> pairCodes;
    for (std::size_t distance = 0; distance < 3; ++distance) {
        pairCodes[distance].assign(letters, 0);
        for (std::size_t i = 0; i + distance + 1 < letters; ++i)
            pairCodes[distance][i] =
                static_cast<std::uint8_t>(kLetterCodes[static_cast<unsigned char>(first[i])] * 5 +
                                          kLetterCodes[static_cast<unsigned char>(first[i + distance])]);
    }
    std::size_t w = 0;
    for (; w + 4 <= count; w += 4) {
        std::array<double, 4> totals{};
        for (const Model& model : models) {
            std::array<double, 4> sums{};
            const double* table = model.scores.data();
            for (const Term& term : model.terms) {
                // The distance q - p selects 0, 1 or 2; at distance 0 the entry is code x 6, the
                // diagonal of a single-position term. codes[k] belongs to window w + k.
                const std::uint8_t* codes = pairCodes[static_cast<std::size_t>(term.q - term.p)].data() + w + term.p;
                const double* scoresOfTerm = table + term.first;
                for (int k = 0; k < 4; ++k)
                    sums[k] += scoresOfTerm[codes[k]];
            }
            for (int k = 0; k < 4; ++k)
                totals[k] += std::clamp((sums[k] - model.offset) * model.reciprocalDivisor, -2.0, 2.0);
        }
        for (int k = 0; k < 4; ++k)
            scores[w + k] = totals[k] * (1.0 / static_cast<double>(models.size()));
    }
    // The count mod 4 windows left over go through combine_models; with count 10, these are
    // windows 8 and 9.
    for (; w < count; ++w)
        scores[w] = combine_models(first + w);
}

MatrixSiteModels::MatrixSiteModels()
{
    for (int siteType = 1; siteType <= site_frame::kSiteTypeCount; ++siteType)
        tables.emplace_back(matrixSiteType(siteType));
}

int MatrixSiteModels::windowLength(int siteType) const
{
    return matrixSiteType(siteType).windowLength;
}

std::string MatrixSiteModels::missingModels(int siteType) const
{
    std::string missing;
    // Collects the labels of the models with null weights, joined by ", "; the result is empty
    // when every model of the type has weights.
    for (const MatrixModel& model : matrixSiteType(siteType).models) {
        if (model.weights)
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += model.label;
    }
    return missing;
}

double MatrixSiteModels::combine_models(int siteType, const char* window) const
{
    return tables[static_cast<std::size_t>(siteType - 1)].combine_models(window);
}

} // namespace vxm_cons

namespace vxm_cons {

void MatrixSiteModels::combine_windows(int siteType, const char* first, std::size_t count, double* scores) const
{
    tables[static_cast<std::size_t>(siteType - 1)].combine_windows(first, count, scores);
}

} // namespace vxm_cons
