/*
 * Scores windows of letters for one consensus site type as the mean of its models' scores, each
 * held to [-2, 2]. model_score and combine_models test every term against the window, while
 * ScoreTables store, for each run of consecutive terms on the same positions, the matching weights
 * for every one of the 25 letter-code pairs, so a window costs one lookup per run with the weights
 * still added in term order. combine_windows computes letter-pair codes once for neighbouring
 * windows and scores them four at a time. ConsensusSiteModels builds one ScoreTables per site type
 * and answers the site_frame::SiteModels calls by site type counted from 1.
 */
#include "consensus_models.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vx_cons {

namespace {

#include "models.inc"

// Lower-case letters, N and every other byte keep class 0, so they fall in no class.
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

// Letter codes of the score tables: A 0, C 1, G 2, T 3, and 4 for N or any other byte.
constexpr int kCodes = 5;
constexpr char kCodeLetters[kCodes] = {'A', 'C', 'G', 'T', 'N'};

constexpr std::array<std::uint8_t, 256> makeLetterCodes()
{
    std::array<std::uint8_t, 256> codes{};
    codes.fill(4);
    for (std::uint8_t code = 0; code < 4; ++code)
        codes[static_cast<unsigned char>(kCodeLetters[code])] = code;
    return codes;
}

constexpr std::array<std::uint8_t, 256> kLetterCodes = makeLetterCodes();

// A single-position term (q 0) is decided by its letter at p alone.
bool termMatches(const ConsensusTerm& term, char atP, char atQ)
{
    return inClass(atP, term.classAtP) && (term.q == 0 || inClass(atQ, term.classAtQ));
}

} // namespace

// siteType must be 1 to 8; it is not checked.
const ConsensusSiteType& consensusSiteType(int siteType)
{
    return kConsensusSiteTypes[siteType - 1];
}

double model_score(const ConsensusModel& model, const char* window)
{
    double sum = 0.0;
    for (const ConsensusTerm& term : model.terms) {
        // Term positions count from 1, hence the - 1 when reading the window.
        if (inClass(window[term.p - 1], term.classAtP) && (term.q == 0 || inClass(window[term.q - 1], term.classAtQ)))
            sum += term.weight;
    }
    return (sum - model.offset) * model.reciprocalDivisor;
}

double combine_models(const ConsensusSiteType& siteType, const char* window)
{
    double total = 0.0;
    // Clamping each model before the mean keeps one large score from dominating: scores 3.1, 0.5,
    // -0.5 and 1.0 give (2 + 0.5 - 0.5 + 1) / 4 = 0.75.
    for (const ConsensusModel& model : siteType.models)
        total += std::clamp(model_score(model, window), -2.0, 2.0);
    return total * (1.0 / static_cast<double>(siteType.models.size()));
}

// A sum of weights grows the same whether a +0.0 is added to it or not, since it starts at +0.0 and can
// never become -0.0 (the weights are never zero); so the padding zeros leave every sum as the walk over
// the terms has it.
ScoreTables::ScoreTables(const ConsensusSiteType& siteType)
    : windowLength(siteType.windowLength)
{
    for (const ConsensusModel& consensus : siteType.models) {
        Model model{{}, {}, consensus.offset, consensus.reciprocalDivisor};
        const std::span<const ConsensusTerm> terms = consensus.terms;
        // Only consecutive terms with equal p and q share a run; an equal pair later in the list
        // starts a new run.
        for (std::size_t begin = 0; begin < terms.size();) {
            std::size_t end = begin + 1;
            while (end < terms.size() && terms[end].p == terms[begin].p && terms[end].q == terms[begin].q)
                ++end;
            const ConsensusTerm& head = terms[begin];
            // Positions become 0-based; a single-position run reads p twice (q = p), so it uses
            // the distance-0 codes, and first is where its 25 blocks will start.
            Run run{head.p - 1, head.q != 0 ? head.q - 1 : head.p - 1, 0, static_cast<int>(model.weights.size())};
            std::array<std::vector<double>, kCodes * kCodes> matching;
            for (int atP = 0; atP < kCodes; ++atP) {
                for (int atQ = 0; atQ < kCodes; ++atQ) {
                    std::vector<double>& weights = matching[atP * kCodes + atQ];
                    for (std::size_t t = begin; t < end; ++t) {
                        // A one-position run reads its letter at p through both codes: take the first.
                        const char q = head.q != 0 ? kCodeLetters[atQ] : kCodeLetters[atP];
                        if (termMatches(terms[t], kCodeLetters[atP], q))
                            weights.push_back(terms[t].weight);
                    }
                    // The width is the largest number of matching terms over all letter pairs.
                    run.width = std::max(run.width, static_cast<int>(weights.size()));
                }
            }
            // Padding every block to the width puts the block for code c at first + c x width.
            // Example: terms at one position with classes R (0.5) and A (0.2) give A [0.5, 0.2], G
            // [0.5, 0] and zeros for C, T and N.
            for (std::vector<double>& weights : matching) {
                weights.resize(static_cast<std::size_t>(run.width), 0.0);
                model.weights.insert(model.weights.end(), weights.begin(), weights.end());
            }
            // A run that matches no letter pair adds no weights and no run, and so nothing to any
            // sum.
            if (run.width > 0)
                model.runs.push_back(run);
            else
                model.weights.resize(static_cast<std::size_t>(run.first));
            begin = end;
        }
        models.push_back(std::move(model));
    }
}

double ScoreTables::combine_models(const char* window) const
{
    double total = 0.0;
    for (const Model& model : models) {
        double sum = 0.0;
        const double* weights = model.weights.data();
        for (const Run& run : model.runs) {
            // The pair code is code at p x 5 + code at q, 0 to 24; G at both positions gives 12.
            const int code = kLetterCodes[static_cast<unsigned char>(window[run.p])] * kCodes +
                             kLetterCodes[static_cast<unsigned char>(window[run.q])];
            const double* matching = weights + run.first + code * run.width;
            for (int i = 0; i < run.width; ++i)
                sum += matching[i];
        }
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
        // Entry i holds the code of letter i x 5 + that of letter i + distance; for "AC" at
        // distance 1, entry 0 is 0 x 5 + 1 = 1.
        for (std::size_t i = 0; i + distance + 1 < letters; ++i)
            pairCodes[distance][i] =
                static_cast<std::uint8_t>(kLetterCodes[static_cast<unsigned char>(first[i])] * kCodes +
                                          kLetterCodes[static_cast<unsigned char>(first[i + distance])]);
    }
    std::size_t w = 0;
    // Each of the four windows keeps its own sum, added run by run and weight by weight as
    // combine_models adds them, so the results agree to the last bit.
    for (; w + 4 <= count; w += 4) {
        std::array<double, 4> totals{};
        for (const Model& model : models) {
            std::array<double, 4> sums{};
            const double* weights = model.weights.data();
            for (const Run& run : model.runs) {
                // q - p is 0, 1 or 2 and picks the table; w + p is the code of window w at this
                // run, and codes[k] belongs to window w + k.
                const std::uint8_t* codes = pairCodes[static_cast<std::size_t>(run.q - run.p)].data() + w + run.p;
                std::array<const double*, 4> matching{};
                for (int k = 0; k < 4; ++k)
                    matching[k] = weights + run.first + codes[k] * run.width;
                for (int i = 0; i < run.width; ++i) {
                    for (int k = 0; k < 4; ++k)
                        sums[k] += matching[k][i];
                }
            }
            for (int k = 0; k < 4; ++k)
                totals[k] += std::clamp((sums[k] - model.offset) * model.reciprocalDivisor, -2.0, 2.0);
        }
        for (int k = 0; k < 4; ++k)
            scores[w + k] = totals[k] * (1.0 / static_cast<double>(models.size()));
    }
    // The last count mod 4 windows are scored one at a time: for count 10, eight in batches and
    // two here.
    for (; w < count; ++w)
        scores[w] = combine_models(first + w);
}

ConsensusSiteModels::ConsensusSiteModels()
{
    // Tables are stored in site-type order, so site type s is at index s - 1.
    for (int siteType = 1; siteType <= site_frame::kSiteTypeCount; ++siteType)
        tables.emplace_back(consensusSiteType(siteType));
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
        // Labels are joined with ", "; an empty string means every model is supplied.
        if (!missing.empty())
            missing += ", ";
        missing += model.label;
    }
    return missing;
}

double ConsensusSiteModels::combine_models(int siteType, const char* window) const
{
    return tables[static_cast<std::size_t>(siteType - 1)].combine_models(window);
}

} // namespace vx_cons

namespace vx_cons {

void ConsensusSiteModels::combine_windows(int siteType, const char* first, std::size_t count, double* scores) const
{
    tables[static_cast<std::size_t>(siteType - 1)].combine_windows(first, count, scores);
}

} // namespace vx_cons
