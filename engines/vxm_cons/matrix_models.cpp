#include "matrix_models.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace vxm_cons {

namespace {

#include "models.inc"

using RowTable = std::array<std::int8_t, 256>;

// -1 for every byte that has no row: N, and anything else a window might hold.
constexpr RowTable makeRows(std::string_view firstRows, std::string_view secondRows = {},
                            std::string_view thirdRows = {}, std::string_view fourthRows = {})
{
    RowTable rows{};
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
    return rows[static_cast<unsigned char>(letter)];
}

} // namespace

const MatrixSiteType& matrixSiteType(int siteType)
{
    return kMatrixSiteTypes[siteType - 1];
}

double model_score(const MatrixModel& model, int windowLength, const char* window)
{
    const int positions = columns(model.kind, windowLength);
    const RowTable& classRows = kClassRows[static_cast<std::size_t>(model.partition)];
    const int pairDistance = model.kind == MatrixKind::gappedPair ? 2 : 1;
    double sum = 0.0;
    for (int i = 0; i < positions; ++i) {
        int r = -1;
        switch (model.kind) {
        case MatrixKind::nucleotide:
            r = row(kNucleotideRows, window[i]);
            break;
        case MatrixKind::classes:
            r = row(classRows, window[i]);
            break;
        case MatrixKind::adjacentPair:
        case MatrixKind::gappedPair: {
            const int first = row(classRows, window[i]);
            const int second = row(classRows, window[i + pairDistance]);
            if (first >= 0 && second >= 0)
                r = 2 * first + second;
            break;
        }
        }
        if (r < 0)
            continue;
        assert(model.weights);
        sum += 0.001 * model.weights[r * positions + i];
    }
    return (sum - model.offset) * model.reciprocalDivisor;
}

double combine_models(const MatrixSiteType& siteType, const char* window)
{
    double total = 0.0;
    for (const MatrixModel& model : siteType.models)
        total += std::clamp(model_score(model, siteType.windowLength, window), -2.0, 2.0);
    return total * (1.0 / static_cast<double>(siteType.models.size()));
}

int MatrixSiteModels::windowLength(int siteType) const
{
    return matrixSiteType(siteType).windowLength;
}

std::string MatrixSiteModels::missingModels(int siteType) const
{
    std::string missing;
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
    return vxm_cons::combine_models(matrixSiteType(siteType), window);
}

} // namespace vxm_cons
