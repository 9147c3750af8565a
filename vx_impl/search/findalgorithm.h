#pragma once

#include <atomic>
#include <vector>

class ProteinTable;

// One hit of an edit-distance search.
struct SFindAlgorithmAnswer {
    int pos = 0; // first base of the hit, counted from 0; always its lowest position
    int len = 0; // bases covered, at least 1
    int err = 0; // insertions, deletions and mismatches
};

// The sequence searches of the workbench: exact and with mismatches (IUPAC codes allowed in nucleotide
// patterns), with insertions and deletions (edit distance), on the nucleotides or on their translation.
//
// Ranges: the bases between the lower and the higher of `from` and `to`, the higher excluded; a search
// runs forwards when `from` is below `to`, backwards otherwise. `total` is the sequence length: ranges must
// lie inside [0, total] and an empty sequence finds nothing. Searching the complementary strand of the
// nucleotides is the caller's business (it passes the pattern turned by reverseComplementPattern); the
// translated searches take a complement flag.
//
// Worker threads: `stop`, `progress` (0..100) and `position` belong to the caller, may each be null, and
// are touched only at report points, one per thousandth of the range. A set stop flag ends a next-match
// search with -1; an edit-distance search keeps the answers found so far. The nucleotide edit-distance
// search scans up to a few milliseconds past report points before it meets them, in order, with the
// answers they would have seen. One object serves one thread at a time (`findPatternNext` records whether
// its pattern holds ambiguity codes).
class FindAlgorithm {
public:
    explicit FindAlgorithm(ProteinTable* table);

    // Letter-by-letter match of the first `length` letters; byte equality unless the last pattern given to
    // findPatternNext held ambiguity codes, then through the match table.
    bool compareWithAmbiguity(const char* pattern, const char* text, int length) const;
    // Through the match table; true when at most `maxMismatches` letters do not match.
    static bool compareWithMismatches(const char* pattern, const char* text, int length, int maxMismatches);
    // Amino-acid letters match when equal or when the pattern letter is "X".
    static bool compareAminoWithMismatches(const char* pattern, const char* text, int length, int maxMismatches);

    // The first match met in search direction, or -1. `percent` sets the mismatches allowed.
    int findPatternNext(const char* text, int from, int to, int total, const char* pattern, int length, int percent,
                        const std::atomic<bool>* stop, std::atomic<int>* progress, std::atomic<int>* position);
    // The first base of the first window of 3 x `length` bases met in search direction (in any reading
    // frame) whose translation on the chosen strand matches the amino-acid pattern, or -1.
    int findPatternNextInTranslation(const char* text, int from, int to, int total, bool complement,
                                     const char* pattern, int length, int percent, const std::atomic<bool>* stop,
                                     std::atomic<int>* progress, std::atomic<int>* position);

    // Turns a nucleotide pattern into the pattern of the complementary strand: reversed, each base and each
    // ambiguity code replaced by its complement (R and Y, K and M, B and V, D and H swap; S, W and N stay).
    // The sequence table's complement turns every code into N, which would widen the pattern; a byte that
    // is no code matches only itself and stays as it is.
    static void reverseComplementPattern(char* pattern, int length);

    // The error budget of the edit-distance searches for a match percent; at least 1.
    static int maxMismatchesForPercent(int length, int percent);

    // Hits of the pattern with at most `maxErrors` edits, near variants of one hit merged into it. With
    // `firstAnswerOnly` the search ends at the first hit in search direction.
    static void findAllWithErrors(const char* text, int from, int to, int total, const char* pattern, int length,
                                  int maxErrors, std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                  const std::atomic<bool>* stop, std::atomic<int>* progress,
                                  std::atomic<int>* position);
    // The same on the translation in the three reading frames of the chosen strand; positions and lengths
    // in bases, answers in order of position.
    void findAllWithErrorsInTranslation(const char* text, int from, int to, int total, const char* pattern,
                                        int length, bool complement, int maxErrors,
                                        std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                        const std::atomic<bool>* stop, std::atomic<int>* progress,
                                        std::atomic<int>* position);
    // Reduces the per-frame answers of a first-answer-only translated search to the one nearest the start
    // of the search.
    static void mergeFrameAnswers(std::vector<SFindAlgorithmAnswer>& answers, bool backward);

private:
    ProteinTable* proteinTable;
    bool patternHasAmbiguity = true;
};
