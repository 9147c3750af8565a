#pragma once

// tensel_viewer: scores every anchor position of a sequence, on both strands, by the improbability
// of the combination of known motifs found in their windows around it, measured on a training set
// of aligned sequences.

#include "common/letter_codes.h"
#include "common/tagged_set.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace viewer {

constexpr int kMaxMotifs = 400;
constexpr int kMaxMotifLength = 30;

// The nine-line parameter file.
struct ViewerParams {
    int seq_start = 1;         // anchor of the training set; first anchor of the scan
    int complement = 0;        // 1: a motif also matches as its reverse complement
    int win_start = 1;         // first training-set position read
    int win_size = 0;          // number of training-set positions read
    int real_freq = 0;         // 1: background frequencies from the training set
    int step = 1;              // distance between anchors; each score is written step times
    int random_seq_limit = 0;  // 1: also read the set named by limit_seq_file
    std::string limit_seq_file;
    double confidence_limit = 0;
};

struct MotifRecord {
    int length = 0;
    int columns = 0;
    int rows = 0;
    int spare = 0;
    int32_t codes[kMaxMotifLength] = {};
    int32_t reverse_codes[kMaxMotifLength] = {};
    int from = 0;  // window offsets relative to the anchor
    int to = 0;
};

// A sequence coded A 0, T 1, G 2, C 3 and 15 for any other letter; element 0 is unused so that
// positions count from 1 as in the training records.
using CodedSequence = std::vector<int32_t>;

// Each reader returns false with the reason in error.
bool read_viewer_params(const std::string &path, ViewerParams &params, std::string &error);
bool read_motif_file(const std::string &path, std::vector<MotifRecord> &motifs, std::string &error);
bool read_fasta_single(const std::string &path, CodedSequence &sequence, std::string &error);
CodedSequence reverse_complement(const CodedSequence &sequence);

struct MotifHit {
    int position = 0;  // 0: no hit
    int strand = 0;    // 1: the reverse complement matched
};

// First start of the motif in its window around the anchor (positions 1..n of s), or -1.
int first_motif_match(const MotifRecord &motif, const int32_t *s, int n, long long anchor, bool complement,
                      int &strand);

// hits[r][k]: the first hit of motif k in training record r with the training anchor.
using HitTable = std::vector<std::vector<MotifHit>>;
HitTable build_hit_table(const std::vector<MotifRecord> &motifs, const engine::TaggedSet &training,
                         const ViewerParams &params);

using MotifMask = std::bitset<kMaxMotifs>;

// The motifs that occur in their windows around the anchor, and how many they are. This is the
// direct form; MotifWindowScanner gives the same marks along a scan.
int window_motif_mask(const std::vector<MotifRecord> &motifs, const CodedSequence &sequence, long long anchor,
                      bool complement, MotifMask &mask);

// Background frequencies indexed by sequence code; only A, T, G and C carry weight.
using BaseFrequencies = std::array<float, engine::kCodeCount>;
BaseFrequencies background_frequencies(const engine::TaggedSet &training, bool fromTrainingSet);

// A position that the marked motifs leave no possible base at would make log10(0); it counts as
// this instead, so every score stays finite.
constexpr float kImpossiblePositionLog = -99.0f;

// The smallest, over the training records, of the log10 probability of the letters that the
// marked motifs fix at their hits (starting from -0.01).
float combination_log_probability(const engine::TaggedSet &training, const MotifMask &mask, const HitTable &hits,
                                  const std::vector<MotifRecord> &motifs, const BaseFrequencies &frequencies);

// window_motif_mask for a scan whose anchors only move one way: every motif keeps a cursor, so each
// sequence position is tested at most once per motif over the whole scan.
class MotifWindowScanner {
public:
    MotifWindowScanner(const std::vector<MotifRecord> &motifs, const CodedSequence &sequence, bool complement,
                       bool descending);
    int mask(long long anchor, MotifMask &mask);

private:
    struct Cursor {
        long long next = 0;   // first position not yet tested, in scan order
        long long found = 0;  // a start known to match, valid when matched
        bool matched = false;
    };
    bool matchesAt(const MotifRecord &motif, long long p) const;

    const std::vector<MotifRecord> &m_motifs;
    const CodedSequence &m_sequence;
    bool m_complement;
    bool m_descending;
    std::vector<Cursor> m_cursors;
};

// combination_log_probability depends only on the marked motifs, so its value is kept per mask.
class CombinationCache {
public:
    CombinationCache(const engine::TaggedSet &training, const HitTable &hits, const std::vector<MotifRecord> &motifs,
                     const BaseFrequencies &frequencies);
    float value(const MotifMask &mask);

private:
    const engine::TaggedSet &m_training;
    const HitTable &m_hits;
    const std::vector<MotifRecord> &m_motifs;
    const BaseFrequencies &m_frequencies;
    std::unordered_map<MotifMask, float> m_values;
};

// Each strand's block pads seq_start - 1 lines and writes every anchor's score step times; a start or a step
// beyond the sequence's positions would fill the disk with lines that stand for no position. False with
// the reason in error for such parameters.
bool scan_fits_sequence(const ViewerParams &params, const CodedSequence &sequence, std::string &error);

// Writes one strand's block: the padding lines, then each anchor's score step times.
void write_strand_scores(std::FILE *out, const char *title, const CodedSequence &sequence, bool descending,
                         const ViewerParams &params, const std::vector<MotifRecord> &motifs, CombinationCache &cache);

} // namespace viewer
