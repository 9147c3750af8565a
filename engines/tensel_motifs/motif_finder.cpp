/*
 * Finds degenerate motifs that are over-represented in a positive set of aligned sequences and
 * writes the accepted ones to three result files. The calls run in a fixed order: read the
 * positive set, read the negative set, optionally re-estimate base frequencies, save the duplicate
 * marks, select motifs, then write the results. Each positive record keeps only the letters of the
 * chosen window, in slots 1 onward. Element 0 of a record holds its letter count, and the reverse
 * complement is appended on request. Per-start flags in m_marks decide which starts may act as
 * seeds or count as occurrences. Each seed gathers similar oligonucleotides from other records
 * through a 3-bit-per-letter index and is refined position by position with binomial tails into a
 * candidate row; rows are then picked greedily, excluded from the set, and searched again until a
 * pass forms no rows.
 */
#include "motif_finder.h"

#include "common/letter_codes.h"
#include "common/text_input.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace motifs {

using engine::compatible;
using engine::kCodeEmpty;
using engine::kCodeN;

namespace {

constexpr int kMotifN = 14;  // the motif code of N: compatible with every base
// Its base-10 logarithm is positive, so a candidate given this value never passes the significance
// test in refineSeed, whose exponent is not negative.
constexpr double kNoProbability = 666.0;

// Tables for the binomial tails: the tail sums index logFactorial directly, and the tabulated
// variant rounds probabilities down to whole percents.
struct Tables {
    std::vector<double> logFactorial;  // ln k!, k = 0..kTrialLimit
    double percentLog[101];            // ln(k / 100), with 0 for k = 0
};

const Tables &tables()
{
    // Built on the first call and shared afterwards; a function-local static is initialised only
    // once, even with concurrent callers.
    static const Tables t = [] {
        Tables result;
        result.logFactorial.assign(kTrialLimit + 1, 0.0);
        // Entries 0 and 1 stay 0, since ln 0! = ln 1! = 0; each later entry adds ln k to the one
        // before, so ln 5! = ln 5 + ln 4!.
        for (int k = 2; k <= kTrialLimit; ++k)
            result.logFactorial[static_cast<size_t>(k)] = std::log(static_cast<double>(k))
                                                          + result.logFactorial[static_cast<size_t>(k - 1)];
        // Entry 0 holds 0 instead of minus infinity.
        result.percentLog[0] = 0;
        for (int k = 1; k <= 100; ++k)
            result.percentLog[k] = std::log(k / 100.0);
        return result;
    }();
    return t;
}

double percentLog(double p)
{
    // Truncates to whole percents: 0.257 reads entry 25, which is ln 0.25. Values below 0 are held
    // at entry 0, and values of 1 or more at entry 100.
    const int index = std::clamp(static_cast<int>(100 * p), 0, 100);
    return tables().percentLog[index];
}

// Gives the chance of at least k successes in n trials by summing C(n, a) p^a q^(n-a) for a from k
// to n. Each term is formed as exp(ln n! - ln a! - ln (n-a)! + a(ln p - ln q) + n ln q). When k
// exceeds n the sum is 0; a negative k starts the sum at 0.
double tailSum(int k, int n, double logP, double logQ)
{
    // The factorial table stops at kTrialLimit, so a larger n is reported on the error stream and
    // returns 1, which counts as no evidence.
    if (n > kTrialLimit) {
        std::fprintf(stderr, "Too signficant motifs revealed  bn=%d>LIM=%d\n", n, kTrialLimit);
        return 1.0;
    }
    const std::vector<double> &lf = tables().logFactorial;
    double sum = 0;
    for (int a = std::max(k, 0); a <= n; ++a)
        sum += std::exp(lf[static_cast<size_t>(n)] - lf[static_cast<size_t>(a)] - lf[static_cast<size_t>(n - a)]
                        + a * (logP - logQ) + n * logQ);
    return sum;
}

bool parseArgument(char **argv, int index, int &value, std::string &error)
{
    // On failure, error names the argument number and its text; in a chain of && calls, only the
    // first bad argument is reported.
    if (engine::parseInt(argv[index], value))
        return true;
    error = "argument " + std::to_string(index) + " must be a whole number, not \"" + argv[index] + "\"";
    return false;
}

// Cache key of a motif, one char per code: two motifs share a key exactly when their code
// sequences match, as long as every code fits in a char.
std::string motifKey(const std::vector<int32_t> &motif)
{
    std::string key(motif.size(), '\0');
    for (size_t i = 0; i < motif.size(); ++i)
        key[i] = static_cast<char>(motif[i]);
    return key;
}

// Three bits per letter: the bases and the filler of a gap slot, the only letters an indexed
// oligonucleotide can hold.
constexpr int kSymbolBits = 3;
// Elsewhere the base codes index arrays of four, so the empty-slot filler takes symbol 4 and every
// symbol fits in three bits.
int symbolOf(int32_t code)
{
    return code == kCodeEmpty ? 4 : code;
}

} // namespace

bool parse_arguments(int argc, char **argv, Arguments &args, std::string &error)
{
    // Checks the argument count first, then parses the numbers in order and stops at the first bad
    // one. It then copies the five paths and range-checks the values, reporting only the first
    // rule that is broken.
    if (argc != 23) {
        error = "22 arguments are needed: motif length, mismatches, minimal share, minimal binomial probability, "
                "window start, window size, threshold, positive set, negative set, codes file, two unused numbers, "
                "codes tried, overwrite, complementary, reverse rows, frequencies, maximal negative share, maximal "
                "co-occurrence, codes variant, positions file, summary file";
        return false;
    }
    // Arguments 11 and 12 must still parse as whole numbers, but their values are thrown away.
    int unused = 0;
    const bool numbers = parseArgument(argv, 1, args.length, error) && parseArgument(argv, 2, args.mismatches, error)
                         && parseArgument(argv, 3, args.minShare, error) && parseArgument(argv, 4, args.exponent, error)
                         && parseArgument(argv, 5, args.windowStart, error)
                         && parseArgument(argv, 6, args.windowSize, error)
                         && parseArgument(argv, 7, args.thresholdExponent, error)
                         && parseArgument(argv, 11, unused, error) && parseArgument(argv, 12, unused, error)
                         && parseArgument(argv, 13, args.codesTried, error)
                         && parseArgument(argv, 14, args.overwriteAccepted, error)
                         && parseArgument(argv, 15, args.complementary, error)
                         && parseArgument(argv, 16, args.reverseRows, error)
                         && parseArgument(argv, 17, args.countFrequencies, error)
                         && parseArgument(argv, 18, args.maxNegativeShare, error)
                         && parseArgument(argv, 19, args.maxCooccurrence, error)
                         && parseArgument(argv, 20, args.codesVariant, error);
    if (!numbers)
        return false;
    args.positivePath = argv[8];
    args.negativePath = argv[9];
    args.codesPath = argv[10];
    args.positionsPath = argv[21];
    args.summaryPath = argv[22];

    if (args.length < 1 || args.length > kMaxMotifLength)
        error = "the motif length must lie between 1 and " + std::to_string(kMaxMotifLength);
    else if (args.mismatches < 0)
        error = "the number of mismatches must not be negative";
    else if (args.exponent < 0)
        error = "the minimal binomial probability must not be negative (up to 0)";
    else if (args.windowStart < 1 || args.windowSize < 1)
        error = "the window starts at 1 or later and holds at least one position";
    else if (args.codesTried < 1 || args.codesTried > 15)
        error = "the number of motif codes tried must lie between 1 and 15";
    else
        return true;
    return false;
}

double binomial_tail_tabulated(int k, int n, double p)
{
    return tailSum(k, n, percentLog(p), percentLog(1 - p));
}

double binomial_tail(int k, int n, double q)
{
    return tailSum(k, n, std::log(q), std::log(1 - q));
}

MotifFinder::MotifFinder(const Arguments &args) : m_args(args)
{
    // The threshold becomes its initial value times 10^-thresholdExponent: exponent 3 scales it by
    // 0.001.
    for (int i = 0; i < args.thresholdExponent; ++i)
        m_threshold *= 0.1;
    // With complementary records each record holds both strands, so the width used for the
    // per-record match chance in refineSeed doubles.
    m_width = args.complementary == 1 ? 2LL * args.windowSize : args.windowSize;
    // Defaults for the 15 motif codes by how many bases each admits: one base 0.25, two 0.5, three
    // 0.75, and N 1.0. base_frequencies may replace them.
    const double defaults[15] = {0.25, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.75, 0.75, 0.75, 0.75, 1.0};
    std::copy(std::begin(defaults), std::end(defaults), m_probability);
    // Builds the shared tables now rather than during the search.
    tables();
}

void MotifFinder::read_positive_set()
{
    // Reads the file in two passes: the first counts headers and letters, the second stores each
    // record's window.
    engine::LineReader in(m_args.positivePath);
    if (!in.isOpen())
        throw Failure{"/???: " + in.openError()};

    std::string line;
    int records = 0;
    long long letters = 0;
    // letters is reset at every header, so after the loop it holds the count of the last record
    // only. That count alone is checked and later bounds the stored positions.
    while (in.next(line)) {
        if (!line.empty() && line[0] == '>') {
            ++records;
            letters = 0;
            continue;
        }
        for (const char c : line)
            if (std::strchr("ACGTNacgtn", c) && c != '\0')
                ++letters;
    }
    // With window start 5 and size 10, the last record needs at least 14 counted letters (ACGTN in
    // either case).
    const long long needed = static_cast<long long>(m_args.windowStart) + m_args.windowSize - 1;
    if (letters < needed) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "Start position + Window size exceeds the average length of sequences analysed (%d + %d > %lld)",
                      m_args.windowStart, m_args.windowSize, letters);
        throw Failure{message};
    }
    m_positiveCount = records;
    m_lastLength = static_cast<int>(std::min<long long>(letters, INT32_MAX));

    // Records grow with their letters, so many short records beside one long last record cost no
    // more than their letters.
    m_positive.assign(static_cast<size_t>(records) + 1, engine::SequenceRecord(1, 0));

    // Letters before the first header belong to no record and are passed over.
    in.rewind();
    // Records are numbered from 1 in header order; entry 0 of m_positive belongs to no record, and
    // element 0 of each record counts its stored letters, starting at 0.
    int record = 0;
    long long position = 0;
    while (in.next(line)) {
        if (!line.empty() && line[0] == '>') {
            ++record;
            position = 0;
            continue;
        }
        if (record == 0)
            continue;
        engine::SequenceRecord &stored = m_positive[static_cast<size_t>(record)];
        for (const char c : line) {
            const int code = engine::sequenceCode(c);
            // A character without a code takes no position.
            if (code == engine::kNoCode)
                continue;
            ++position;
            // Every coded character advances the position, gaps included. Gaps, positions outside
            // the window and positions beyond the last record's length are not stored.
            if (code == engine::kCodeGap || position < m_args.windowStart || position > m_lastLength
                || position >= static_cast<long long>(m_args.windowStart) + m_args.windowSize)
                continue;
            // Slot 1 holds the window's first position: with start 3 and size 4, positions 3 to 6
            // go to slots 1 to 4. Slots passed over by the resize stay kCodeEmpty.
            const size_t slot = static_cast<size_t>(position - m_args.windowStart + 1);
            if (stored.size() <= slot)
                stored.resize(slot + 1, kCodeEmpty);
            stored[slot] = code;
            // This count becomes the record length that starts, the complement and every scan rely
            // on.
            ++stored[0];
        }
    }

    // Keeps the length from before the complement is appended; write_results needs it to turn a
    // start in the second half back into a forward position.
    m_forwardLength.assign(m_positive.size(), 0);
    for (size_t i = 1; i < m_positive.size(); ++i) {
        m_forwardLength[i] = m_positive[i][0];
        if (m_args.complementary == 1)
            extend_with_complement(m_positive[i]);
    }

    // A start whose oligonucleotide repeats an earlier one of the same record is marked: only the
    // first copy is a seed or an occurrence.
    m_marks.assign(m_positive.size(), {});
    const int m = m_args.length;
    std::unordered_set<std::string> seen;
    for (size_t i = 1; i < m_positive.size(); ++i) {
        seen.clear();
        const engine::SequenceRecord &r = m_positive[i];
        // Sized to the whole record, complement included, so every start index is valid. A record
        // shorter than the motif has no starts and keeps all marks at 0.
        m_marks[i].assign(r.size(), 0);
        for (int k = 1; k <= starts(static_cast<int>(i)); ++k) {
            std::string key(static_cast<size_t>(m), '\0');
            for (int c = 0; c < m; ++c)
                key[static_cast<size_t>(c)] = static_cast<char>(r[static_cast<size_t>(k + c)]);
            if (!seen.insert(key).second)
                m_marks[i][static_cast<size_t>(k)] = 1;
        }
    }
}

// For a record of length L, lays out the forward letters at 1..L, N at L+1 and L+2, and the
// reverse complement at L+3..2L+2, then sets the length to 2L+2. For ACG (L = 3) the letters
// become A C G N N C G T. Any code other than N, a gap or a base throws.
void MotifFinder::extend_with_complement(engine::SequenceRecord &record) const
{
    // The strand and its reverse complement are kept apart by two N, which no motif letter accepts.
    const int length = record[0];
    const size_t needed = static_cast<size_t>(2 * length + 3);
    if (record.size() < needed)
        record.resize(needed, kCodeEmpty);
    record[static_cast<size_t>(length + 1)] = kCodeN;
    // k = 1 copies the N just written at L+1 into L+2; k = 2 to L+1 complement positions L down to
    // 1. Gaps are copied unchanged.
    for (int k = 1; k <= length + 1; ++k) {
        const int32_t code = record[static_cast<size_t>(length + 2 - k)];
        if (code != kCodeN && code != engine::kCodeGap && (code < engine::kCodeA || code > engine::kCodeC))
            throw Failure{"a gap inside the window cannot be complemented"};
        record[static_cast<size_t>(length + 1 + k)] = code <= engine::kCodeC ? engine::kComplement[static_cast<size_t>(code)] : code;
    }
    record[0] = 2 * length + 2;
}

void MotifFinder::read_negative_set()
{
    // Uses the positive set's window and bounds negative lengths by the positive set's last
    // length. Each read status maps to a Failure with its own message.
    engine::TaggedSetWindow window;
    window.start = m_args.windowStart;
    window.size = m_args.windowSize;
    window.lengthBound = m_lastLength;
    window.requiredLength = m_args.windowStart + m_args.windowSize - 1;
    const engine::TaggedReadResult result = engine::readTaggedSet(m_args.negativePath, window, m_negative);
    switch (result.status) {
    case engine::TaggedReadStatus::Ok:
        break;
    case engine::TaggedReadStatus::CannotOpen:
        throw Failure{"argv_9: " + result.message};
    case engine::TaggedReadStatus::TooShort: {
        char message[200];
        std::snprintf(message, sizeof message,
                      "Start position + Window size exceeds the average length of sequences analysed (%d + %d > %d)",
                      m_args.windowStart, m_args.windowSize, m_negative.declaredLength);
        throw Failure{message};
    }
    case engine::TaggedReadStatus::Malformed:
        throw Failure{result.message};
    }
    // Negative records are extended like the positive ones, so negative_fraction also searches the
    // complementary strand.
    if (m_args.complementary == 1)
        for (auto &record : m_negative.records)
            extend_with_complement(record);
}

void MotifFinder::base_frequencies()
{
    // Counts base codes over every stored positive position, including the complement half when
    // present, and turns them into frequencies. With no bases at all the defaults stay.
    long long counts[4] = {0, 0, 0, 0};
    for (size_t i = 1; i < m_positive.size(); ++i) {
        const engine::SequenceRecord &r = m_positive[i];
        for (int p = 1; p <= r[0]; ++p)
            if (r[static_cast<size_t>(p)] >= engine::kCodeA && r[static_cast<size_t>(p)] <= engine::kCodeC)
                ++counts[r[static_cast<size_t>(p)]];
    }
    const long long total = counts[0] + counts[1] + counts[2] + counts[3];
    if (total == 0)
        return;
    for (int b = 0; b < 4; ++b)
        m_probability[b] = static_cast<double>(counts[b]) / static_cast<double>(total);
    const double a = m_probability[0], t = m_probability[1], g = m_probability[2], c = m_probability[3];
    // Codes 4 to 13 take the summed frequencies of the bases they admit, pairs first and then
    // triples; code 14 admits all four bases.
    const double sums[10] = {a + g, t + c, a + c, t + g, a + t, g + c, t + g + c, a + g + c, a + t + c, a + t + g};
    std::copy(std::begin(sums), std::end(sums), m_probability + 4);
    m_probability[kMotifN] = 1.0;
}

void MotifFinder::save_duplicate_marks()
{
    // Must run after both sets are read and before select_motifs, which resets m_marks to this
    // copy before every pass.
    m_savedMarks = m_marks;
    // Accepted occurrences may be overwritten with N during the search; the positions file still
    // lists the occurrences in the set as it was read.
    if (m_args.overwriteAccepted == 1)
        m_readPositive = m_positive;
}

int MotifFinder::starts(int record) const
{
    // Uses the record's current length, complement included once appended. The result is zero or
    // negative when the record is shorter than the motif, so loops over starts then run no times.
    return m_positive[static_cast<size_t>(record)][0] - m_args.length + 1;
}

bool MotifFinder::hasUndetermined(const int32_t *letters) const
{
    // A start holding N is never indexed or used as a seed. This covers the strand separators and
    // letters overwritten by excludeAccepted.
    for (int c = 0; c < m_args.length; ++c)
        if (letters[c] == kCodeN)
            return true;
    return false;
}

namespace {

bool occursIn(const engine::SequenceRecord &record, const std::vector<int32_t> &motif, int start)
{
    // Compares the m letters from start with the motif codes through compatible, stopping at the
    // first mismatch.
    const int32_t *letters = record.data() + start;
    for (size_t c = 0; c < motif.size(); ++c)
        if (!compatible(letters[c], motif[c]))
            return false;
    return true;
}

} // namespace

bool MotifFinder::occurs(const std::vector<int32_t> &motif, int record, int start) const
{
    return occursIn(m_positive[static_cast<size_t>(record)], motif, start);
}

bool MotifFinder::occursEitherStrand(const std::vector<int32_t> &motif, const std::vector<int32_t> &reverse,
                                     int record, int start) const
{
    // The reverse complement is tried only when complementary records are in use.
    return occurs(motif, record, start) || (m_args.complementary == 1 && occurs(reverse, record, start));
}

std::vector<int32_t> MotifFinder::reverseComplement(const std::vector<int32_t> &motif) const
{
    // Reverses the codes and complements each through kComplement, which is indexed here by motif
    // codes, degenerate ones included.
    std::vector<int32_t> reverse(motif.rbegin(), motif.rend());
    for (auto &code : reverse)
        code = engine::kComplement[static_cast<size_t>(code)];
    return reverse;
}

double MotifFinder::negative_fraction(const std::vector<int32_t> &motif) const
{
    // Share of negative records with at least one start where every letter is a base the motif
    // admits; N and gaps never match, and each record counts once. 3 of 10 records give 0.3, and
    // an empty set gives 0.
    if (m_negative.records.empty())
        return 0;
    const int m = static_cast<int>(motif.size());
    int containing = 0;
    for (const auto &record : m_negative.records) {
        for (int p = 1; p <= record[0] - m + 1; ++p) {
            bool all = true;
            for (int c = 0; c < m && all; ++c) {
                const int32_t letter = record[static_cast<size_t>(p + c)];
                all = letter >= engine::kCodeA && letter <= engine::kCodeC && compatible(letter, motif[static_cast<size_t>(c)]);
            }
            if (all) {
                ++containing;
                break;
            }
        }
    }
    return static_cast<double>(containing) / static_cast<double>(m_negative.records.size());
}

void MotifFinder::buildOligoIndex()
{
    // Maps each packed oligonucleotide of an unmarked, N-free start to its occurrences, with
    // letter c at bits 3c to 3c+2; m_oligoKeys lists the distinct keys in first-seen order.
    // Occurrences point into m_positive, so enumerate_motifs rebuilds the index whenever the
    // records or marks change.
    m_oligoIndex.clear();
    m_oligoKeys.clear();
    const int m = m_args.length;
    for (int i = 1; i <= m_positiveCount; ++i) {
        const engine::SequenceRecord &r = m_positive[static_cast<size_t>(i)];
        for (int p = 1; p <= starts(i); ++p) {
            if (m_marks[static_cast<size_t>(i)][static_cast<size_t>(p)])
                continue;
            const int32_t *letters = r.data() + p;
            if (hasUndetermined(letters))
                continue;
            uint64_t key = 0;
            for (int c = 0; c < m; ++c)
                key |= static_cast<uint64_t>(symbolOf(letters[c])) << (kSymbolBits * c);
            auto &list = m_oligoIndex[key];
            if (list.empty())
                m_oligoKeys.push_back(key);
            list.push_back({i, letters});
        }
    }
}

void MotifFinder::collectOccurrences(int record, int start, std::vector<Occurrence> &occurrences) const
{
    // Puts the seed first, then every indexed start of the other records whose oligonucleotide
    // differs from the seed's in at most d positions. Other starts in the seed's own record are
    // left out.
    const int m = m_args.length;
    const int32_t *seed = m_positive[static_cast<size_t>(record)].data() + start;
    occurrences.clear();
    occurrences.push_back({record, seed});
    uint64_t seedKey = 0;
    for (int c = 0; c < m; ++c)
        seedKey |= static_cast<uint64_t>(symbolOf(seed[c])) << (kSymbolBits * c);

    const auto take = [&](const std::vector<Occurrence> &list) {
        for (const Occurrence &o : list)
            if (o.record != record)
                occurrences.push_back(o);
    };

    // Either every oligonucleotide within the allowed mismatches is looked up, or, when there are
    // fewer distinct oligonucleotides than that, each is compared: the same occurrences either way.
    const int d = std::min(m_args.mismatches, m);
    // ball counts the keys within d changes as the sum over k of C(m, k) 4^k, since each changed
    // letter takes one of the four other symbols. For m = 8 and d = 1 it is 1 + 8 * 4 = 33.
    double ball = 0;
    double choose = 1;
    for (int k = 0; k <= d; ++k) {
        ball += choose * std::pow(4.0, k);
        choose = choose * (m - k) / (k + 1);
    }
    if (ball > static_cast<double>(m_oligoKeys.size())) {
        uint64_t lowBits = 0;
        for (int c = 0; c < m; ++c)
            lowBits |= uint64_t{1} << (kSymbolBits * c);
        for (const uint64_t key : m_oligoKeys) {
            const uint64_t x = key ^ seedKey;
            // x | x>>1 | x>>2 gathers any differing bit of letter c into bit 3c, and lowBits keeps
            // only those bits, so the popcount is the number of differing letters.
            const int differences = std::popcount((x | (x >> 1) | (x >> 2)) & lowBits);
            if (differences <= d)
                take(m_oligoIndex.at(key));
        }
        return;
    }
    // Depth-first over the positions that differ, each changed to every other symbol.
    const auto visit = [&](auto &&self, uint64_t key, int from, int left) -> void {
        if (const auto found = m_oligoIndex.find(key); found != m_oligoIndex.end())
            take(found->second);
        if (left == 0)
            return;
        // Changing only positions after the last changed one, and never back to the seed's own
        // symbol, reaches each key within d changes exactly once, so no occurrence is taken twice.
        for (int c = from; c < m; ++c) {
            const int shift = kSymbolBits * c;
            const uint64_t own = (seedKey >> shift) & 7u;
            for (uint64_t s = 0; s <= 4; ++s)
                if (s != own)
                    self(self, (key & ~(uint64_t{7} << shift)) | (s << shift), c + 1, left - 1);
        }
    };
    visit(visit, seedKey, 0, d);
}

double *MotifFinder::tabulatedTails(int n, int code)
{
    // Tails for every k of one (trials, code) pair, each computed when first asked for.
    std::vector<double> &tails = m_tailCache[(static_cast<uint64_t>(n) << 4) | static_cast<uint64_t>(code)];
    if (tails.empty())
        tails.assign(static_cast<size_t>(n) + 1, -1.0);
    return tails.data();
}

double MotifFinder::tabulatedTail(double *cached, int k, int n, int code)
{
    // Fills entry k on first use; in refineSeed, k never exceeds n, because it counts some of the
    // n occurrences.
    double &value = cached[k];
    if (value < 0)
        value = binomial_tail_tabulated(k, n, m_probability[code]);
    return value;
}

int MotifFinder::recordsContaining(const std::vector<int32_t> &motif)
{
    // Number of positive records with at least one unmarked start where the motif occurs. The
    // result is cached by code sequence until enumerate_motifs clears the cache, since the marks
    // change between passes.
    const std::string key = motifKey(motif);
    if (const auto found = m_containingCache.find(key); found != m_containingCache.end())
        return found->second;

    // The unmarked oligonucleotides are indexed, so a motif of few base combinations is looked up
    // combination by combination; a very degenerate one is checked against every start.
    double combinations = 1;
    // The product of the base counts of each code: five two-base codes give 32 concrete
    // oligonucleotides to look up.
    for (const int32_t code : motif)
        combinations *= std::popcount(static_cast<unsigned>(engine::kBaseSets[code]));
    int count = 0;
    if (combinations <= std::min<double>(4096, static_cast<double>(m_oligoKeys.size()))) {
        // A fresh stamp per call makes every record's old stamp stale, so each record is counted
        // once without clearing m_recordStamp.
        ++m_stamp;
        const int m = static_cast<int>(motif.size());
        const auto expand = [&](auto &&self, int c, uint64_t oligo) -> void {
            if (c == m) {
                const auto found = m_oligoIndex.find(oligo);
                if (found == m_oligoIndex.end())
                    return;
                for (const Occurrence &o : found->second)
                    if (m_recordStamp[static_cast<size_t>(o.record)] != m_stamp) {
                        m_recordStamp[static_cast<size_t>(o.record)] = m_stamp;
                        ++count;
                    }
                return;
            }
            // Only the four bases are expanded, so keys holding the empty-slot symbol are never
            // looked up here.
            for (uint64_t b = 0; b < 4; ++b)
                if (engine::kBaseSets[motif[static_cast<size_t>(c)]] & (1u << b))
                    self(self, c + 1, oligo | (b << (kSymbolBits * c)));
        };
        expand(expand, 0, 0);
    } else {
        // The fallback scan counts a record at its first matching unmarked start.
        for (int i = 1; i <= m_positiveCount; ++i)
            for (int p = 1; p <= starts(i); ++p)
                if (!m_marks[static_cast<size_t>(i)][static_cast<size_t>(p)] && occurs(motif, i, p)) {
                    ++count;
                    break;
                }
    }
    m_containingCache.emplace(key, count);
    return count;
}

bool MotifFinder::isKnown(const std::vector<int32_t> &motif) const
{
    // A motif is known when an identical row has been formed or accepted. With reverseRows 0 its
    // reverse complement also counts as known; with reverseRows 1, refineSeed adds the reverse as
    // a row of its own.
    const auto in = [](const std::vector<ResultRow> &rows, const std::vector<int32_t> &codes) {
        return std::any_of(rows.begin(), rows.end(), [&](const ResultRow &row) { return row.codes == codes; });
    };
    if (in(m_rows, motif) || in(m_accepted, motif))
        return true;
    if (m_args.reverseRows != 0)
        return false;
    const std::vector<int32_t> reverse = reverseComplement(motif);
    return in(m_rows, reverse) || in(m_accepted, reverse);
}

void MotifFinder::addRow(const std::vector<int32_t> &codes, double positiveShare, double negativeShare,
                         double significance)
{
    // Set for every candidate that passes refineSeed's tests, even when its negative share then
    // drops it. With maxNegativeShare 20, rows whose share is above 0.2 are dropped.
    m_formedRow = true;
    if (negativeShare > m_args.maxNegativeShare / 100.0)
        return;
    m_rows.push_back({codes, positiveShare, negativeShare, significance});
}

void MotifFinder::refineSeed(int record, int start, std::vector<Occurrence> &occurrences)
{
    // Grows one candidate from a seed over m steps: each step closes one open position with the
    // code that has the smallest binomial tail, then keeps only the occurrences that code admits.
    // Fewer than three occurrences end the seed at any point.
    const int m = m_args.length;
    const int32_t *seed = m_positive[static_cast<size_t>(record)].data() + start;
    // Minimal number of supporting records: 50 records and minShare 20 give 10.
    const double needed = m_positiveCount * static_cast<double>(m_args.minShare) / 100.0;
    std::vector<int32_t> candidate(static_cast<size_t>(m), engine::kCodeN);
    std::vector<bool> undetermined(static_cast<size_t>(m), true);
    std::vector<uint8_t> recordBases(static_cast<size_t>(m_positiveCount) + 1, 0);
    std::vector<int> touched;

    for (int step = 0; step < m; ++step) {
        if (occurrences.size() < 3)
            return;
        const int n = static_cast<int>(occurrences.size());
        // Tails are cached per code for this step's n and shared across all the positions tried.
        double *tails[15] = {};
        // Starts above any probability, so the first admissible code is taken; the <= below lets a
        // later equal tail win.
        double best = 100.0;
        int bestCode = kMotifN;
        int bestPosition = -1;
        int lastExamined = -1;
        for (int c = 0; c < m; ++c) {
            if (!undetermined[static_cast<size_t>(c)])
                continue;
            lastExamined = c;
            int counts[4] = {0, 0, 0, 0};
            touched.clear();
            for (const Occurrence &o : occurrences) {
                const int32_t letter = o.letters[c];
                // Only base letters are counted; the empty-slot filler and N are passed over.
                if (letter < engine::kCodeA || letter > engine::kCodeC)
                    continue;
                ++counts[letter];
                uint8_t &bases = recordBases[static_cast<size_t>(o.record)];
                if (bases == 0)
                    touched.push_back(o.record);
                bases |= static_cast<uint8_t>(1u << letter);
            }
            // Records by the set of bases their occurrences show at c.
            int recordsWith[16] = {};
            // Each touched record's bits are reset here, so recordBases is all zero again for the
            // next position.
            for (const int r : touched) {
                ++recordsWith[recordBases[static_cast<size_t>(r)]];
                recordBases[static_cast<size_t>(r)] = 0;
            }
            // Tries codes 0 to codesTried-1. k counts the occurrences whose letter at c the code
            // admits, and the code must also admit the seed's own letter.
            for (int x = 0; x < m_args.codesTried; ++x) {
                const uint8_t set = engine::kBaseSets[x];
                int k = 0;
                for (int b = 0; b < 4; ++b)
                    if (set & (1u << b))
                        k += counts[b];
                if (k <= 0 || !compatible(seed[c], x))
                    continue;
                // A record counts when any base seen at c among its occurrences is admitted, so
                // distinct is the number of records supporting the code.
                int distinct = 0;
                for (int bases = 1; bases < 16; ++bases)
                    if (bases & set)
                        distinct += recordsWith[bases];
                if (distinct < needed)
                    continue;
                // p is the chance that at least k of the n occurrences match by chance, given the
                // code's probability. An n above kTrialLimit bypasses the cache, whose tables stop
                // there.
                double p = 0;
                if (n > kTrialLimit) {
                    p = binomial_tail_tabulated(k, n, m_probability[x]);
                } else {
                    if (!tails[x])
                        tails[x] = tabulatedTails(n, x);
                    p = tabulatedTail(tails[x], k, n, x);
                }
                if (p <= best) {
                    best = p;
                    bestCode = x;
                    bestPosition = c;
                }
            }
        }
        // A best tail above the threshold still closes its position, but as N.
        if (best > m_threshold)
            bestCode = kMotifN;
        // When no code qualified anywhere, bestCode is still N and the last open position examined
        // is closed with it.
        if (bestPosition < 0)
            bestPosition = lastExamined;
        candidate[static_cast<size_t>(bestPosition)] = bestCode;
        undetermined[static_cast<size_t>(bestPosition)] = false;
        // Drops the occurrences whose letter at the closed position the chosen code does not
        // admit; the next step counts only the rest.
        std::erase_if(occurrences, [&](const Occurrence &o) { return !compatible(o.letters[bestPosition], bestCode); });
    }
    if (occurrences.size() < 3)
        return;

    const int count = recordsContaining(candidate);
    // The record count must exceed the minimum strictly, unlike the per-code check in the loop.
    if (count <= needed)
        return;
    // pm is the chance that one random start matches the candidate, and q the chance that at least
    // one of a record's width - m + 1 starts does. With pm = 0.25^8 (about 1.5e-5) and 93 starts,
    // q is about 0.0014.
    double pm = 1;
    for (const int32_t code : candidate)
        pm *= m_probability[code];
    const double q = 1 - std::pow(1 - pm, m_width - m + 1);
    // A q of 0 or 1 leaves no usable tail; the fixed value's positive logarithm then fails the
    // test below.
    const double p = (q >= 1 || q <= 0) ? kNoProbability : binomial_tail(count, m_positiveCount, q);
    const double significance = std::log10(p);
    // Exponent 5 requires p below 1e-5. A NaN significance also fails, because the comparison is
    // negated.
    if (!(significance < -m_args.exponent) || isKnown(candidate))
        return;
    const double positiveShare = static_cast<double>(count) / m_positiveCount;
    const double negativeShare = negative_fraction(candidate);
    addRow(candidate, positiveShare, negativeShare, significance);
    if (m_args.reverseRows == 1)
        addRow(reverseComplement(candidate), positiveShare, negativeShare, significance);
}

size_t MotifFinder::enumerate_motifs()
{
    // Forms the rows of one pass from the current records and marks. It clears the rows and the
    // per-pass caches, rebuilds the index, and refines every unmarked, N-free start as a seed,
    // returning the number of rows formed.
    m_rows.clear();
    m_containingCache.clear();
    m_recordStamp.assign(static_cast<size_t>(m_positiveCount) + 1, 0);
    m_stamp = 0;
    buildOligoIndex();
    std::vector<Occurrence> occurrences;
    for (int i = 1; i <= m_positiveCount; ++i) {
        for (int k = 1; k <= starts(i); ++k) {
            if (m_marks[static_cast<size_t>(i)][static_cast<size_t>(k)])
                continue;
            if (hasUndetermined(m_positive[static_cast<size_t>(i)].data() + k))
                continue;
            collectOccurrences(i, k, occurrences);
            refineSeed(i, k, occurrences);
        }
    }
    return m_rows.size();
}

void MotifFinder::excludeAccepted()
{
    // Marks every start where an accepted motif occurs, or its reverse complement when records are
    // complementary. With overwriteAccepted the m letters also become N, which through
    // hasUndetermined removes overlapping starts too.
    const int m = m_args.length;
    std::vector<std::vector<int32_t>> reverses;
    for (const ResultRow &row : m_accepted)
        reverses.push_back(reverseComplement(row.codes));
    const auto exclude = [&](int i, int p) {
        m_marks[static_cast<size_t>(i)][static_cast<size_t>(p)] = 1;
        if (m_args.overwriteAccepted == 1)
            for (int c = 0; c < m; ++c)
                m_positive[static_cast<size_t>(i)][static_cast<size_t>(p + c)] = kCodeN;
    };
    for (int i = 1; i <= m_positiveCount; ++i)
        for (int p = 1; p <= starts(i); ++p)
            for (size_t b = 0; b < m_accepted.size(); ++b) {
                if (occurs(m_accepted[b].codes, i, p))
                    exclude(i, p);
                if (m_args.complementary == 1 && occurs(reverses[b], i, p))
                    exclude(i, p);
            }
}

void MotifFinder::restrictSeedsToChosen(const std::vector<ResultRow> &chosen)
{
    // Marks every start where none of the chosen rows occurs on either strand, so the next
    // enumeration seeds only from their occurrences.
    std::vector<std::vector<int32_t>> reverses;
    for (const ResultRow &row : chosen)
        reverses.push_back(reverseComplement(row.codes));
    for (int i = 1; i <= m_positiveCount; ++i)
        for (int p = 1; p <= starts(i); ++p) {
            bool available = false;
            for (size_t r = 0; r < chosen.size() && !available; ++r)
                available = occursEitherStrand(chosen[r].codes, reverses[r], i, p);
            if (!available)
                m_marks[static_cast<size_t>(i)][static_cast<size_t>(p)] = 1;
        }
}

std::vector<ResultRow> MotifFinder::pickMotifs()
{
    // The starts (record, position) at which each row occurs on either strand, found when needed.
    std::vector<std::unique_ptr<std::vector<std::pair<int, int>>>> starts_(m_rows.size());
    // Built once per row on first use, in increasing (record, position) order from the nested
    // loops; the merge below relies on that order.
    const auto startsOf = [&](size_t r) -> const std::vector<std::pair<int, int>> & {
        if (!starts_[r]) {
            starts_[r] = std::make_unique<std::vector<std::pair<int, int>>>();
            const std::vector<int32_t> reverse = reverseComplement(m_rows[r].codes);
            for (int i = 1; i <= m_positiveCount; ++i)
                for (int p = 1; p <= starts(i); ++p)
                    if (occursEitherStrand(m_rows[r].codes, reverse, i, p))
                        starts_[r]->push_back({i, p});
        }
        return *starts_[r];
    };
    // Merges two sorted start lists and counts the distinct records that hold a common start.
    // Because the lists are ordered by record first, lastRecord only moves forward.
    const auto sharedRecords = [&](size_t a, size_t b) {
        const auto &x = startsOf(a);
        const auto &y = startsOf(b);
        int records = 0;
        int lastRecord = 0;
        for (size_t i = 0, j = 0; i < x.size() && j < y.size();) {
            if (x[i] < y[j]) {
                ++i;
            } else if (y[j] < x[i]) {
                ++j;
            } else {
                if (x[i].first != lastRecord) {
                    ++records;
                    lastRecord = x[i].first;
                }
                ++i;
                ++j;
            }
        }
        return records;
    };

    std::vector<ResultRow> picked;
    std::vector<size_t> pickedRows;
    // A row that shared too many records with a pick stays dropped, so each row needs comparing
    // with each new pick only.
    while (!m_rows.empty()) {
        // Picks rows greedily: the most significant row is taken (ties go to the later row), then
        // rows sharing too many records with it are dropped, until no negative significance is
        // left. A significance of 0 marks a row as taken or dropped.
        if (!picked.empty()) {
            const size_t t = pickedRows.back();
            // The share is a percent by integer division: 10 shared records of 40 give 25, which
            // drops the row when maxCooccurrence is 25 or less. The last pick is already 0 and is
            // skipped.
            for (size_t r = 0; r < m_rows.size(); ++r)
                if (m_rows[r].significance < 0
                    && sharedRecords(t, r) * 100 / m_positiveCount >= m_args.maxCooccurrence)
                    m_rows[r].significance = 0.0;
        }
        size_t best = 0;
        for (size_t r = 1; r < m_rows.size(); ++r)
            if (m_rows[r].significance <= m_rows[best].significance)
                best = r;
        // Stops when even the best remaining row is not negative.
        if (!(m_rows[best].significance < 0))
            break;
        // Copied before being zeroed, so the picked row keeps its significance.
        picked.push_back(m_rows[best]);
        pickedRows.push_back(best);
        m_rows[best].significance = 0.0;
    }
    return picked;
}

void MotifFinder::select_motifs()
{
    // Runs passes until no new rows form. Each pass restricts the seeds to the previous rows'
    // occurrences, excludes the accepted motifs, enumerates again, picks from what formed, and
    // appends the picks to m_accepted. At the end m_rows holds the accepted motifs, which
    // write_results prints.
    enumerate_motifs();
    m_accepted.clear();
    if (m_rows.empty())
        return;
    for (;;) {
        // Every pass starts from the saved duplicate marks; exclusions and restrictions are
        // rebuilt from scratch.
        m_marks = m_savedMarks;

        // Every row of the pass is chosen, the most significant first (the later of equals).
        const size_t chosenCount = std::max<size_t>(1, static_cast<size_t>(m_rows.size() * 100 * 0.01));
        std::vector<size_t> order(m_rows.size());
        for (size_t r = 0; r < order.size(); ++r)
            order[r] = r;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (m_rows[a].significance != m_rows[b].significance)
                return m_rows[a].significance < m_rows[b].significance;
            // Among equal significances the later row comes first.
            return a > b;
        });
        std::vector<ResultRow> chosen;
        for (size_t r = 0; r < std::min(chosenCount, order.size()); ++r) {
            chosen.push_back(m_rows[order[r]]);
            m_rows[order[r]].significance = 0.0;
        }

        restrictSeedsToChosen(chosen);
        excludeAccepted();
        const size_t formed = enumerate_motifs();
        std::vector<ResultRow> picked = pickMotifs();
        // Going past kMaxAcceptedMotifs ends the whole search with a Failure rather than
        // truncating the list.
        if (m_accepted.size() + picked.size() > static_cast<size_t>(kMaxAcceptedMotifs))
            throw Failure{"more than " + std::to_string(kMaxAcceptedMotifs) + " motifs accepted"};
        m_accepted.insert(m_accepted.end(), picked.begin(), picked.end());

        // The marks are reset and only the accepted motifs excluded, so the next enumeration sees
        // every other start.
        m_marks = m_savedMarks;
        excludeAccepted();
        // With more than one row formed, a fresh enumeration supplies the next pass's rows, and
        // the search ends when that enumeration forms none. With exactly one row, the next pass
        // works from that row as it stands; with none, the search ends.
        if (formed > 1) {
            if (enumerate_motifs() == 0)
                break;
        } else if (formed == 0) {
            break;
        }
    }
    m_rows = m_accepted;
}

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

OutputFile createResultFile(const std::string &path)
{
    // Binary write mode truncates an existing file; a failure throws with the path and the
    // system's reason.
    OutputFile file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw Failure{path + ": " + std::strerror(errno)};
    return file;
}

void finishResultFile(OutputFile file, const std::string &path)
{
    // Checks the stream's error flag before closing, because closing flushes buffered output and
    // can fail too; either failure throws naming the path.
    const bool written = std::ferror(file.get()) == 0;
    if (std::fclose(file.release()) != 0 || !written)
        throw Failure{path + ": cannot write the results"};
}

} // namespace

void MotifFinder::write_results() const
{
    // Writes the positions, summary and codes files in that order; a failure on one throws before
    // the next is created.
    const int m = m_args.length;
    const std::vector<engine::SequenceRecord> &records = m_args.overwriteAccepted == 1 ? m_readPositive : m_positive;
    OutputFile positions = createResultFile(m_args.positionsPath);
    // Marks are not consulted here, so a repeated oligonucleotide of a record is listed at each of
    // its starts.
    for (int i = 1; i <= m_positiveCount; ++i)
        for (int p = 1; p <= starts(i); ++p)
            for (size_t t = 0; t < m_rows.size(); ++t) {
                const ResultRow &row = m_rows[t];
                if (!occursIn(records[static_cast<size_t>(i)], row.codes, p))
                    continue;
                // Starts past the record's own letters lie in its reverse-complement half; their
                // forward position counts from the record's own length.
                const int forward = m_forwardLength[static_cast<size_t>(i)];
                const bool reverseHalf = m_args.complementary == 1 && p > forward;
                if (!reverseHalf) {
                    for (int c = 0; c < m; ++c)
                        std::fputc(engine::kMotifAlphabet[row.codes[static_cast<size_t>(c)]], positions.get());
                    // A forward line holds the motif letters, both shares, the significance, the
                    // 1-based row number, strand 0, the record number, and the start counted as
                    // when the record was read, window start + slot - 1.
                    std::fprintf(positions.get(), " %lf %lf %lf %d 0 %d %d\n", row.positiveShare, row.negativeShare,
                                 row.significance, static_cast<int>(t + 1), i, m_args.windowStart + p - 1);
                } else {
                    // The codes are printed in reverse order, without complementing.
                    for (int c = m - 1; c >= 0; --c)
                        std::fputc(engine::kMotifAlphabet[row.codes[static_cast<size_t>(c)]], positions.get());
                    // For forward length L, a start p in the second half covers forward slots
                    // 2L+4-p-m to 2L+3-p, and the first of these is printed as a read position.
                    // With L = 10, m = 4 and p = 13, the first complement start, it covers slots 7
                    // to 10 and prints window start + 6.
                    std::fprintf(positions.get(), " %lf %lf %lf %d 1 %d %d\n", row.positiveShare, row.negativeShare,
                                 row.significance, static_cast<int>(t + 1), i,
                                 2 * forward - m - p + m_args.windowStart + 3);
                }
            }
    finishResultFile(std::move(positions), m_args.positionsPath);

    OutputFile summary = createResultFile(m_args.summaryPath);
    for (const ResultRow &row : m_rows) {
        for (const int32_t code : row.codes)
            std::fputc(engine::kMotifAlphabet[code], summary.get());
        std::fprintf(summary.get(), " %lf %lf %lf\n", row.positiveShare, row.negativeShare, row.significance);
    }
    finishResultFile(std::move(summary), m_args.summaryPath);

    OutputFile codes = createResultFile(m_args.codesPath);
    if (m_args.codesVariant != 0)
        std::fprintf(codes.get(), "1\n%d\n", static_cast<int>(m_rows.size()));
    for (const ResultRow &row : m_rows) {
        // Each code is written as its number followed by a space, before the three values.
        for (const int32_t code : row.codes)
            std::fprintf(codes.get(), "%d ", code);
        std::fprintf(codes.get(), "%lf %lf %lf\n", row.positiveShare, row.negativeShare, row.significance);
    }
    finishResultFile(std::move(codes), m_args.codesPath);
}

} // namespace motifs
