#include "consensus_models.h"

#include <algorithm>
#include <array>

namespace vx_cons {

namespace {

#include "models.inc"

constexpr std::array<LetterClass, 256> makeLetterBits()
{
    std::array<LetterClass, 256> bits{};
    bits['A'] = kA;
    bits['C'] = kC;
    bits['G'] = kG;
    bits['T'] = kT;
    return bits;
}

// Window letters are upper case; N and any other byte match no class.
constexpr std::array<LetterClass, 256> kLetterBits = makeLetterBits();

bool inClass(char letter, LetterClass letterClass)
{
    return (kLetterBits[static_cast<unsigned char>(letter)] & letterClass) != 0;
}

} // namespace

const ConsensusSiteType& consensusSiteType(int siteType)
{
    return kConsensusSiteTypes[siteType - 1];
}

double model_score(const ConsensusModel& model, const char* window)
{
    double sum = 0.0;
    for (const ConsensusTerm& term : model.terms) {
        if (inClass(window[term.p - 1], term.classAtP) && (term.q == 0 || inClass(window[term.q - 1], term.classAtQ)))
            sum += term.weight;
    }
    return (sum - model.offset) * model.reciprocalDivisor;
}

double combine_models(const ConsensusSiteType& siteType, const char* window)
{
    double total = 0.0;
    for (const ConsensusModel& model : siteType.models)
        total += std::clamp(model_score(model, window), -2.0, 2.0);
    return total * (1.0 / static_cast<double>(siteType.models.size()));
}

int ConsensusSiteModels::windowLength(int siteType) const
{
    return consensusSiteType(siteType).windowLength;
}

std::string ConsensusSiteModels::missingModels(int siteType) const
{
    std::string missing;
    for (const ConsensusModel& model : consensusSiteType(siteType).models) {
        if (model.supplied)
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += model.label;
    }
    return missing;
}

double ConsensusSiteModels::combine_models(int siteType, const char* window) const
{
    return vx_cons::combine_models(consensusSiteType(siteType), window);
}

} // namespace vx_cons
