#pragma once

#include <vx_impl/search/findalgorithm.h>

#include <atomic>
#include <string>
#include <vector>

// Whole-sequence searches driven as the find dialog's worker drives them: find-all with mismatches
// restarts one base after each match, find-all with insertions and deletions restarts at the end of each
// first answer. Patterns are the user's text; on the complementary strand of the nucleotides the
// reverse complement is searched.
struct SearchHit {
    int start;       // from 0
    int end;         // one past the last base
    bool complement;
};

struct SearchRequest {
    std::string pattern;
    int percent = 100;
    bool onTranslation = false;
    bool complement = false;
    bool withIndels = false; // edit distance instead of mismatches only (only below 100 %)
};

class SearchRunner {
public:
    explicit SearchRunner(FindAlgorithm& algorithm)
        : algorithm(algorithm)
    {
    }

    // Appends the hits of one strand to `hits`.
    void findAll(const std::string& sequence, const SearchRequest& request, std::vector<SearchHit>& hits);

private:
    FindAlgorithm& algorithm;
    std::atomic<bool> stop{false};
    std::atomic<int> progress{0};
    std::atomic<int> position{0};
};
