#pragma once

// tensel_motifs: finds IUPAC motifs of a fixed length that are over-represented in a positive set
// of aligned sequences, compared with chance and with a negative set in the tagged format.

#include "common/tagged_set.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace motifs {

// Size of the log-factorial table and the largest number of trials a binomial tail takes.
constexpr int kTrialLimit = 320000;
// A result row holds the motif codes and three values in 20 numbers, which bounds the length.
constexpr int kMaxMotifLength = 17;
// Accepted motifs are kept in a table of this many rows.
constexpr int kMaxAcceptedMotifs = 320000;

struct Arguments {
    int length = 0;              // 1: motif length m
    int mismatches = 0;          // 2: mismatches allowed when collecting a seed's occurrences
    int minShare = 0;            // 3: minimal share of positive records, percent
    int exponent = 0;            // 4: significant when log10 P < -exponent
    int windowStart = 1;         // 5
    int windowSize = 0;          // 6
    int thresholdExponent = 2;   // 7: per-position threshold 10^-t
    std::string positivePath;    // 8
    std::string negativePath;    // 9
    std::string codesPath;       // 10
    int codesTried = 14;         // 13: motif codes tried at a position, from code 0 up
    int overwriteAccepted = 0;   // 14: 1: accepted occurrences become N
    int complementary = 0;       // 15: 1: both strands
    int reverseRows = 0;         // 16: 1: a motif's reverse complement becomes a row of its own
    int countFrequencies = 1;    // 17: 1: code probabilities from the positive set
    int maxNegativeShare = 100;  // 18: percent
    int maxCooccurrence = 20;    // 19: percent
    int codesVariant = 0;        // 20: 0 plain, else with a count header
    std::string positionsPath;   // 21
    std::string summaryPath;     // 22
};

// Parses and checks the 22 arguments; false with the reason in error.
bool parse_arguments(int argc, char **argv, Arguments &args, std::string &error);

// Thrown for every failure that ends the program with status 1; the message goes to the error
// stream (it may be empty).
struct Failure {
    std::string message;
};

// Probability that at least k of n trials succeed at chance p, with ln p and ln(1 - p) taken from a
// table of percent steps. Both write a message and give 1.0 when n exceeds the trial limit.
double binomial_tail_tabulated(int k, int n, double p);
// The same sum with the exact logarithms.
double binomial_tail(int k, int n, double q);

struct ResultRow {
    std::vector<int32_t> codes;
    double positiveShare = 0;
    double negativeShare = 0;
    double significance = 0;  // log10 of the binomial tail; 0.0 marks a used row
};

class MotifFinder {
public:
    explicit MotifFinder(const Arguments &args);

    void read_positive_set();
    void read_negative_set();
    void base_frequencies();
    void save_duplicate_marks();

    // One enumeration pass: fills the result rows; returns their number.
    size_t enumerate_motifs();
    // The selection cycles; leaves the accepted motifs as the result rows.
    void select_motifs();
    void write_results() const;

    bool formedAnyRow() const { return m_formedRow; }
    const std::vector<ResultRow> &rows() const { return m_rows; }

private:
    using Marks = std::vector<std::vector<uint8_t>>;
    struct Occurrence {
        int record;
        const int32_t *letters;  // the oligonucleotide's first letter
    };

    void extend_with_complement(engine::SequenceRecord &record) const;
    // Share of negative records that contain the motif on letters A, C, G and T only.
    double negative_fraction(const std::vector<int32_t> &motif) const;
    bool occurs(const std::vector<int32_t> &motif, int record, int start) const;
    bool occursEitherStrand(const std::vector<int32_t> &motif, const std::vector<int32_t> &reverse, int record,
                            int start) const;
    std::vector<int32_t> reverseComplement(const std::vector<int32_t> &motif) const;
    int starts(int record) const;
    bool hasUndetermined(const int32_t *letters) const;

    void buildOligoIndex();
    void collectOccurrences(int record, int start, std::vector<Occurrence> &occurrences) const;
    double *tabulatedTails(int n, int code);
    double tabulatedTail(double *cached, int k, int n, int code);
    int recordsContaining(const std::vector<int32_t> &motif);
    bool isKnown(const std::vector<int32_t> &motif) const;
    void addRow(const std::vector<int32_t> &codes, double positiveShare, double negativeShare, double significance);
    void refineSeed(int record, int start, std::vector<Occurrence> &occurrences);

    void excludeAccepted();
    void restrictSeedsToChosen(const std::vector<ResultRow> &chosen);
    std::vector<ResultRow> pickMotifs();

    Arguments m_args;
    long long m_width = 0;  // effective window: doubled in complementary mode
    double m_threshold = 1.0;
    double m_probability[15];
    int m_positiveCount = 0;
    int m_lastLength = 0;
    std::vector<engine::SequenceRecord> m_positive;  // records 1..N
    std::vector<engine::SequenceRecord> m_readPositive;  // as read, when occurrences get overwritten
    std::vector<int> m_forwardLength;                // letters of each record before its complement
    engine::TaggedSet m_negative;
    Marks m_marks;
    Marks m_savedMarks;

    std::vector<ResultRow> m_rows;      // the current pass (table A)
    std::vector<ResultRow> m_accepted;  // table B
    bool m_formedRow = false;

    // Per pass: every unmarked oligonucleotide without N, by its letters.
    std::unordered_map<uint64_t, std::vector<Occurrence>> m_oligoIndex;
    std::vector<uint64_t> m_oligoKeys;
    std::unordered_map<uint64_t, std::vector<double>> m_tailCache;
    std::vector<unsigned> m_recordStamp;  // records already counted, by pass-wide stamp
    unsigned m_stamp = 0;
    std::unordered_map<std::string, int> m_containingCache;
};

} // namespace motifs
