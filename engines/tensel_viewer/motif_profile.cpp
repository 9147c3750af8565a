/*
 * Scores each position of a sequence by which motifs occur in windows around it. The parameter
 * file, the motif file and the FASTA sequence are read into 1-based coded form. build_hit_table
 * records the first start of each motif in each training record, searched around seq_start. For
 * every anchor, MotifWindowScanner gives the mask of motifs that have a start in their window.
 * CombinationCache turns each mask into the lowest log10 chance, over the training records, of the
 * letters those motifs fix, and write_strand_scores subtracts it from the limit and writes the
 * result.
 */
#include "motif_profile.h"

#include "common/text_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace viewer {

using engine::compatible;

// Needs nine lines, in this order: sequence start, complement flag, window start, window size,
// frequency flag, step, limit-set flag, limit-set path and confidence limit; any further lines are
// never read.
bool read_viewer_params(const std::string &path, ViewerParams &params, std::string &error)
{
    engine::LineReader in(path);
    if (!in.isOpen()) {
        error = path + ": " + in.openError();
        return false;
    }
    std::string lines[9];
    for (auto &line : lines) {
        if (!in.next(line)) {
            error = path + ": the parameter file has fewer than nine lines";
            return false;
        }
    }
    // Each line may carry a comment after its value; nothing after the number is examined.
    params.seq_start = engine::leadingInt(lines[0]);
    params.complement = engine::leadingInt(lines[1]);
    params.win_start = engine::leadingInt(lines[2]);
    params.win_size = engine::leadingInt(lines[3]);
    params.real_freq = engine::leadingInt(lines[4]);
    params.step = engine::leadingInt(lines[5]);
    params.random_seq_limit = engine::leadingInt(lines[6]);
    // The path runs to the first space or tab, or to the end of the line when it has neither.
    const size_t end = lines[7].find_first_of(" \t");
    params.limit_seq_file = lines[7].substr(0, end);
    params.confidence_limit = engine::leadingDouble(lines[8]);

    // A step of 0 would keep the ascending scan in write_strand_scores at one anchor forever.
    if (params.step < 1) {
        error = path + ": the step must be at least 1";
        return false;
    }
    if (params.seq_start < 1 || params.win_start < 1 || params.win_size < 0) {
        error = path + ": the start positions must be at least 1 and the window size not negative";
        return false;
    }
    return true;
}

namespace {

// A cursor over the motif file with the C library's scanning rules: numbers skip the white space
// before them, lines run to the next line end.
class MotifFileCursor {
public:
    // Keeps the whole file text; m_pos is the offset of the next unread character.
    explicit MotifFileCursor(std::string text) : m_text(std::move(text)) {}

    // Returns the text up to the next line end, without a trailing carriage return; a last line
    // without an end still counts, and false comes only when the text is used up.
    bool line(std::string &out)
    {
        if (m_pos >= m_text.size())
            return false;
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string::npos ? m_text.size() : end;
        out.assign(m_text, m_pos, stop - m_pos);
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        m_pos = end == std::string::npos ? m_text.size() : end + 1;
        return true;
    }

    // A number may follow the previous one on the same line or on a later line. When no digits
    // follow, the position returns to the sign, but the skipped white space stays consumed.
    bool number(int &value)
    {
        skipSpace();
        const size_t start = m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            ++m_pos;
        const size_t digits = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        if (m_pos == digits) {
            m_pos = start;
            return false;
        }
        return engine::parseLeadingInt(std::string_view(m_text).substr(start, m_pos - start), value);
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

private:
    std::string m_text;
    size_t m_pos = 0;
};

} // namespace

// Two lines are skipped and the third gives the count. Each motif then has its length and a second
// number, a line whose first letters are the motif, the grid's rows and columns, and rows ×
// columns numbers.
bool read_motif_file(const std::string &path, std::vector<MotifRecord> &motifs, std::string &error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    MotifFileCursor cursor(content.str());
    const auto bad = [&](const std::string &reason) {
        error = path + ": " + reason;
        return false;
    };

    std::string line;
    if (!cursor.line(line) || !cursor.line(line) || !cursor.line(line))
        return bad("the motif count line is missing");
    // A file shifted by a line would otherwise read a text line as a count of 0 motifs and give a
    // profile of zeros that looks like a finished one.
    int count = 0;
    if (!engine::parseLeadingInt(line, count))
        return bad("the third line must give the number of motifs");
    if (count < 1 || count > kMaxMotifs)
        return bad("the motif count must lie between 1 and " + std::to_string(kMaxMotifs));

    motifs.assign(static_cast<size_t>(count), MotifRecord{});
    for (int k = 0; k < count; ++k) {
        MotifRecord &motif = motifs[static_cast<size_t>(k)];
        const std::string which = "motif " + std::to_string(k + 1) + ": ";
        if (!cursor.number(motif.length) || !cursor.number(motif.spare))
            return bad(which + "the length line is missing");
        if (motif.length < 0 || motif.length > kMaxMotifLength)
            return bad(which + "a motif holds at most " + std::to_string(kMaxMotifLength) + " letters");
        // This also moves past the end of the length line, so the letters come from the next line
        // with anything but white space; characters beyond the length are ignored.
        cursor.skipSpace();
        if (!cursor.line(line) || line.size() < static_cast<size_t>(motif.length))
            return bad(which + "fewer letters than its length");
        for (int i = 0; i < motif.length; ++i)
            motif.codes[i] = engine::letterCode(line[static_cast<size_t>(i)]);
        // The letters are read from the end and each is complemented, so the codes of ACG give the
        // complements of G, C and A in that order.
        for (int i = 0; i < motif.length; ++i)
            motif.reverse_codes[i] = engine::kComplement[static_cast<size_t>(motif.codes[motif.length - 1 - i])];
        if (!cursor.number(motif.rows) || !cursor.number(motif.columns))
            return bad(which + "the window grid size is missing");
        if (motif.rows < 1 || motif.columns < 2)
            return bad(which + "the window grid needs a row with its from and to offsets");
        // Only the first row's first two numbers (from and to offsets) are used.
        for (long long i = 0; i < static_cast<long long>(motif.rows) * motif.columns; ++i) {
            int value = 0;
            if (!cursor.number(value))
                return bad(which + "the window grid is incomplete");
            if (i == 0)
                motif.from = value;
            else if (i == 1)
                motif.to = value;
        }
    }
    return true;
}

bool read_fasta_single(const std::string &path, CodedSequence &sequence, std::string &error)
{
    engine::LineReader in(path);
    if (!in.isOpen()) {
        error = path + ": " + in.openError();
        return false;
    }
    sequence.assign(1, engine::kCodeEmpty);
    std::string line;
    while (in.next(line)) {
        if (!line.empty() && line[0] == '>')
            continue;
        // Every letter keeps its place, so scores stay aligned with the sequence positions; a
        // letter other than A, C, G or T matches only a motif letter that is itself undetermined.
        for (const char c : line) {
            if (!std::isalpha(static_cast<unsigned char>(c)))
                continue;
            const int code = engine::sequenceCode(c);
            sequence.push_back(code >= engine::kCodeA && code <= engine::kCodeC ? code : engine::kCodeN);
        }
    }
    return true;
}

// Position i of the result is the complement of position n + 1 - i: with 3 letters, result 1 comes
// from position 3 and result 3 from position 1. Slot 0 stays empty.
CodedSequence reverse_complement(const CodedSequence &sequence)
{
    const size_t n = sequence.size() - 1;
    CodedSequence result(sequence.size(), engine::kCodeEmpty);
    for (size_t i = 1; i <= n; ++i)
        result[i] = engine::kComplement[static_cast<size_t>(sequence[n + 1 - i])];
    return result;
}

namespace {

// Compares letter by letter with compatible; windowRange keeps p + length - 1 within the sequence.
bool matchesForward(const MotifRecord &motif, const int32_t *s, long long p)
{
    for (int i = 0; i < motif.length; ++i)
        if (!compatible(s[p + i], motif.codes[i]))
            return false;
    return true;
}

bool matchesReverse(const MotifRecord &motif, const int32_t *s, long long p)
{
    for (int i = 0; i < motif.length; ++i)
        if (!compatible(s[p + i], motif.reverse_codes[i]))
            return false;
    return true;
}

struct WindowRange {
    long long first;  // lowest start
    long long last;   // highest start
};

// The window is clipped to positions 1..n, and the last start still leaves room for the whole
// motif. With anchor 100, from -10, to 20, length 6 and n 500, starts run from 90 to 115. A window
// shorter than the motif has its last start below its first, so no start is tried.
WindowRange windowRange(const MotifRecord &motif, long long n, long long anchor)
{
    const long long lo = std::max<long long>(anchor + motif.from, 1);
    const long long hi = std::min<long long>(anchor + motif.to, n);
    return {lo, hi - motif.length + 1};
}

} // namespace

// Returns the lowest start that fits, trying the forward codes before the reverse ones at each
// start. strand is 1 only for a reverse fit, and the result is -1 when nothing fits.
int first_motif_match(const MotifRecord &motif, const int32_t *s, int n, long long anchor, bool complement,
                      int &strand)
{
    const WindowRange range = windowRange(motif, n, anchor);
    for (long long p = range.first; p <= range.last; ++p) {
        strand = 0;
        if (matchesForward(motif, s, p))
            return static_cast<int>(p);
        if (complement && matchesReverse(motif, s, p)) {
            strand = 1;
            return static_cast<int>(p);
        }
    }
    return -1;
}

HitTable build_hit_table(const std::vector<MotifRecord> &motifs, const engine::TaggedSet &training,
                         const ViewerParams &params)
{
    // A hit keeps the value it was built with unless a start is found; readers treat a position
    // below 1 as no hit.
    HitTable hits(training.records.size(), std::vector<MotifHit>(motifs.size()));
    for (size_t r = 0; r < training.records.size(); ++r) {
        const engine::SequenceRecord &record = training.records[r];
        for (size_t k = 0; k < motifs.size(); ++k) {
            int strand = 0;
            const int position = first_motif_match(motifs[k], record.data(), record[0], params.seq_start,
                                                    params.complement == 1, strand);
            if (position >= 1)
                hits[r][k] = {position, strand};
        }
    }
    return hits;
}

// Computes the mask from scratch for one anchor with first_motif_match and keeps no state between
// calls.
int window_motif_mask(const std::vector<MotifRecord> &motifs, const CodedSequence &sequence, long long anchor,
                      bool complement, MotifMask &mask)
{
    mask.reset();
    int count = 0;
    const int n = static_cast<int>(sequence.size() - 1);
    for (size_t k = 0; k < motifs.size(); ++k) {
        int strand = 0;
        if (first_motif_match(motifs[k], sequence.data(), n, anchor, complement, strand) != -1) {
            mask.set(k);
            ++count;
        }
    }
    return count;
}

BaseFrequencies background_frequencies(const engine::TaggedSet &training, bool fromTrainingSet)
{
    BaseFrequencies frequencies{};
    // The denominator is the first record's length times the number of records.
    const long long total = training.records.empty()
                                ? 0
                                : static_cast<long long>(training.records.front()[0]) * training.records.size();
    // Each of the four bases gets 0.25 when the flag is off or there is nothing to count.
    if (!fromTrainingSet || total == 0) {
        for (int b = engine::kCodeA; b <= engine::kCodeC; ++b)
            frequencies[static_cast<size_t>(b)] = 0.25f;
        return frequencies;
    }
    long long counts[4] = {0, 0, 0, 0};
    for (const auto &record : training.records)
        for (int p = 1; p <= record[0]; ++p)
            if (record[static_cast<size_t>(p)] >= engine::kCodeA && record[static_cast<size_t>(p)] <= engine::kCodeC)
                ++counts[record[static_cast<size_t>(p)]];
    // Letters outside the four codes count in total but not in any base. Two records of 10 letters
    // that hold 4 such letters give frequencies summing to 16 / 20 = 0.8.
    for (int b = 0; b < 4; ++b)
        frequencies[static_cast<size_t>(b)] = static_cast<float>(counts[b]) / static_cast<float>(total);
    return frequencies;
}

// In each record, the masked motifs' hits narrow the bases each covered position allows; where
// hits overlap, only bases that all of them accept remain. The record's value sums log10 of the
// allowed bases' total frequency from the first hit start to the last hit end, skipping positions
// that allow all four bases. The result is the lowest value over all records, capped at -0.01,
// which is also the value when no record has a hit.
float combination_log_probability(const engine::TaggedSet &training, const MotifMask &mask, const HitTable &hits,
                                  const std::vector<MotifRecord> &motifs, const BaseFrequencies &frequencies)
{
    constexpr uint8_t kAllBases = 0xF;
    float result = -0.01f;
    std::vector<uint8_t> allowed;
    for (size_t r = 0; r < training.records.size(); ++r) {
        const int stored = training.records[r][0];
        allowed.assign(static_cast<size_t>(stored) + 1, kAllBases);
        bool anyHit = false;
        int first = INT_MAX;
        int last = 0;
        for (size_t k = 0; k < motifs.size(); ++k) {
            if (!mask.test(k) || hits[r][k].position < 1)
                continue;
            anyHit = true;
            const MotifRecord &motif = motifs[k];
            const int32_t *codes = hits[r][k].strand == 1 ? motif.reverse_codes : motif.codes;
            const int h = hits[r][k].position;
            for (int i = 0; i < motif.length; ++i) {
                const size_t p = static_cast<size_t>(h + i);
                for (int b = 0; b < 4; ++b)
                    if (!compatible(b, codes[i]))
                        allowed[p] &= static_cast<uint8_t>(~(1u << b));
            }
            first = std::min(first, h);
            last = std::max(last, h + motif.length - 1);
        }
        if (!anyHit)
            continue;
        float sum = 0;
        for (int p = first; p <= last; ++p) {
            const uint8_t bases = allowed[static_cast<size_t>(p)];
            if (bases == kAllBases)
                continue;
            float probability = 0;
            for (int b = 0; b < 4; ++b)
                if (bases & (1u << b))
                    probability += frequencies[static_cast<size_t>(b)];
            // A position that no base can satisfy adds kImpossiblePositionLog in place of
            // log10(0). With 0.25 per base, a position allowing two bases adds log10(0.5), about
            // -0.301.
            sum += probability > 0 ? static_cast<float>(std::log10(probability)) : kImpossiblePositionLog;
        }
        result = std::min(result, sum);
    }
    return result;
}

// Cursors start at the extreme of the number range, so the first search begins at the window's
// edge.
MotifWindowScanner::MotifWindowScanner(const std::vector<MotifRecord> &motifs, const CodedSequence &sequence,
                                       bool complement, bool descending)
    : m_motifs(motifs), m_sequence(sequence), m_complement(complement), m_descending(descending),
      m_cursors(motifs.size())
{
    for (auto &cursor : m_cursors)
        cursor.next = descending ? LLONG_MAX : LLONG_MIN;
}

bool MotifWindowScanner::matchesAt(const MotifRecord &motif, long long p) const
{
    return matchesForward(motif, m_sequence.data(), p) || (m_complement && matchesReverse(motif, m_sequence.data(), p));
}

// Gives the same mask as window_motif_mask, but each motif keeps its last match and its next
// untested start between calls. Anchors must come in a single direction, ascending unless
// descending is set.
int MotifWindowScanner::mask(long long anchor, MotifMask &mask)
{
    mask.reset();
    int count = 0;
    const long long n = static_cast<long long>(m_sequence.size()) - 1;
    for (size_t k = 0; k < m_motifs.size(); ++k) {
        const MotifRecord &motif = m_motifs[k];
        const WindowRange range = windowRange(motif, n, anchor);
        Cursor &cursor = m_cursors[k];
        // Anchors move one way, so a start that fell out of the window never comes back and a
        // start that was tested and failed never needs testing again.
        if (!m_descending) {
            // Example: window offsets 0 to 9 and length 4. At anchor 1, starts 1..7 are tried; a
            // match at 5 is kept and next becomes 6. At anchor 2 the match is reused without
            // testing. At anchor 6 it falls out of the window and the search resumes at 6.
            if (cursor.matched && cursor.found < range.first)
                cursor.matched = false;
            if (!cursor.matched) {
                long long p = std::max(cursor.next, range.first);
                for (; p <= range.last; ++p)
                    if (matchesAt(motif, p)) {
                        cursor.matched = true;
                        // The post-increment leaves p one past the match, so next never tests that
                        // start again.
                        cursor.found = p++;
                        break;
                    }
                cursor.next = std::max(cursor.next, p);
            }
            if (cursor.matched && cursor.found <= range.last) {
                mask.set(k);
                ++count;
            }
        } else {
            if (cursor.matched && cursor.found > range.last)
                cursor.matched = false;
            if (!cursor.matched) {
                long long p = std::min(cursor.next, range.last);
                for (; p >= range.first; --p)
                    if (matchesAt(motif, p)) {
                        cursor.matched = true;
                        cursor.found = p--;
                        break;
                    }
                cursor.next = std::min(cursor.next, p);
            }
            if (cursor.matched && cursor.found >= range.first) {
                mask.set(k);
                ++count;
            }
        }
    }
    return count;
}

CombinationCache::CombinationCache(const engine::TaggedSet &training, const HitTable &hits,
                                   const std::vector<MotifRecord> &motifs, const BaseFrequencies &frequencies)
    : m_training(training), m_hits(hits), m_motifs(motifs), m_frequencies(frequencies)
{
}

// Returns the stored value for the mask, or computes it with combination_log_probability and
// stores it.
float CombinationCache::value(const MotifMask &mask)
{
    // A bound on the kept values: a scan rarely meets more distinct combinations, and past it
    // starting afresh costs only recomputation.
    constexpr size_t kMaxKept = 1u << 20;
    const auto found = m_values.find(mask);
    if (found != m_values.end())
        return found->second;
    // When the map is full, every stored value is dropped at once.
    if (m_values.size() >= kMaxKept)
        m_values.clear();
    const float value = combination_log_probability(m_training, mask, m_hits, m_motifs, m_frequencies);
    m_values.emplace(mask, value);
    return value;
}

// With 100 positions, seq_start may be at most 101 and step at most 100.
bool scan_fits_sequence(const ViewerParams &params, const CodedSequence &sequence, std::string &error)
{
    const long long positions = static_cast<long long>(sequence.size()) - 1;
    if (params.seq_start - 1LL > positions || params.step > positions) {
        error = "seq_start " + std::to_string(params.seq_start) + " and step " + std::to_string(params.step)
                + " must not exceed the sequence's " + std::to_string(positions) + " positions";
        return false;
    }
    return true;
}

void write_strand_scores(std::FILE *out, const char *title, const CodedSequence &sequence, bool descending,
                         const ViewerParams &params, const std::vector<MotifRecord> &motifs, CombinationCache &cache)
{
    // Each position before seq_start gets one zero line, so the later lines stay aligned with the
    // sequence positions.
    std::fprintf(out, "%s\n", title);
    for (int i = 1; i < params.seq_start; ++i)
        std::fputs("0.000000\n", out);

    const long long n = static_cast<long long>(sequence.size()) - 1;
    MotifWindowScanner scanner(motifs, sequence, params.complement == 1, descending);
    MotifMask mask;
    char line[64];
    // Each anchor's line is written step times, so one anchor stands for step consecutive
    // positions.
    const auto score = [&](long long anchor) {
        // A window without motifs starts from 0 rather than carrying the last window's value on.
        float value = scanner.mask(anchor, mask) >= 1 ? cache.value(mask) : 0.0f;
        // The printed value is -(limit + log probability), clipped at 0. With limit 3 and a value
        // of -5.2 it prints 2.200000; with a value of -2 the sum is 1, which is clipped, so
        // 0.000000 is printed.
        value = static_cast<float>(params.confidence_limit + value);
        if (value >= 0)
            value = 0;
        const int length = std::snprintf(line, sizeof line, "%f\n", -value);
        for (int i = 0; i < params.step; ++i)
            std::fwrite(line, 1, static_cast<size_t>(length), out);
    };
    if (!descending) {
        for (long long a = params.seq_start; a <= n; a += params.step)
            score(a);
    } else {
        // Reverse position a stands for forward position n + 1 - a, so going downward keeps the
        // lines in forward order.
        for (long long a = n; a >= params.seq_start; a -= params.step)
            score(a);
    }
}

} // namespace viewer
