/*
 * Runs one strand's whole-sequence search through `FindAlgorithm` and appends each hit with its
 * strand flag. The request chooses the path: an edit-distance loop when `withIndels` is set and
 * the percent is below 100, otherwise a mismatch loop. Both paths share the runner's stop,
 * progress and position atomics.
 */
#include "searchruns.h"

void SearchRunner::findAll(const std::string& sequence, const SearchRequest& request, std::vector<SearchHit>& hits)
{
    const char* letters = sequence.data();
    const int total = static_cast<int>(sequence.size());
    std::string pattern = request.pattern;
    // Only nucleotide patterns are reverse-complemented; translation searches pass `complement` on
    // to the algorithm instead.
    if (request.complement && !request.onTranslation) {
        FindAlgorithm::reverseComplementPattern(pattern.data(), static_cast<int>(pattern.size()));
    }
    const int m = static_cast<int>(pattern.size());

    if (request.withIndels && request.percent < 100) {
        const int budget = FindAlgorithm::maxMismatchesForPercent(m, request.percent);
        std::vector<SFindAlgorithmAnswer> answers;
        int from = 0;
        do {
            answers.clear();
            if (request.onTranslation) {
                algorithm.findAllWithErrorsInTranslation(letters, from, total, total, pattern.data(), m,
                                                         request.complement, budget, answers, true, &stop, &progress,
                                                         &position);
            } else {
                FindAlgorithm::findAllWithErrors(letters, from, total, total, pattern.data(), m, budget, answers, true,
                                                 &stop, &progress, &position);
            }
            for (const SFindAlgorithmAnswer& answer : answers) {
                hits.push_back({answer.pos, answer.pos + answer.len, request.complement});
                from = answer.pos + answer.len;
            }
        } while (answers.size() == 1 && from < total - 1);
        return;
    }

    // A peptide hit covers three bases per residue: a 6-residue pattern such as WLDSQD spans 18
    // bases.
    const int length = request.onTranslation ? 3 * m : m;
    for (int from = 0;;) {
        const int start = request.onTranslation
                              ? algorithm.findPatternNextInTranslation(letters, from, total, total, request.complement,
                                                                       pattern.data(), m, request.percent, &stop,
                                                                       &progress, &position)
                              : algorithm.findPatternNext(letters, from, total, total, pattern.data(), m,
                                                          request.percent, &stop, &progress, &position);
        if (start < 0) {
            break;
        }
        hits.push_back({start, start + length, request.complement});
        // Restarting one base after the start finds overlapping hits too.
        from = start + 1;
    }
}
