/*
 * Reads a FASTA set into record count, last-record length and base counts, turns the counts into
 * cumulative percent thresholds, and writes a random tagged set from them. read_input_set scans
 * one LineReader twice, rewinding between the passes. random_letter, chooseOne and
 * resolve_signal_letter all draw from one RandomSource, so the exact order of draws in
 * write_test_set decides the output for a given seed.
 */
#include "test_set.h"

#include "common/letter_codes.h"
#include "common/tagged_set.h"
#include "common/text_input.h"

namespace testset {

ReadStatus read_input_set(const std::string &path, InputSet &set, std::string &error)
{
    // baseCounts has no default initializer, so it is zeroed explicitly after the reset.
    set = InputSet{};
    for (auto &count : set.baseCounts)
        count = 0;
    engine::LineReader in(path);
    if (!in.isOpen()) {
        error = in.openError();
        return ReadStatus::CannotOpen;
    }

    std::string line;
    int letters = 0;
    while (in.next(line)) {
        if (!line.empty() && line[0] == '>') {
            ++set.records;
            // letters restarts at each header, so after the loop it holds only the last record's
            // count. Letters before any header are counted only when the file has no header at
            // all.
            letters = 0;
            continue;
        }
        for (const char c : line) {
            const int code = engine::sequenceCode(c);
            if (code != engine::kNoCode && code != engine::kCodeGap)
                ++letters;
        }
    }
    // For example, records of 120 and 80 letters give length 80.
    set.length = letters;

    // Letters before the first header belong to no record and are skipped.
    in.rewind();
    bool inRecord = false;
    int position = 0;
    while (in.next(line)) {
        if (!line.empty() && line[0] == '>') {
            inRecord = true;
            position = 0;
            continue;
        }
        if (!inRecord)
            continue;
        for (const char c : line) {
            const int code = engine::sequenceCode(c);
            if (code == engine::kNoCode)
                continue;
            // Gap codes advance position here, although the first pass did not count them toward
            // length.
            ++position;
            // Each record is cut to the last record's length, and only codes up to kCodeC index
            // baseCounts.
            if (position <= set.length && code <= engine::kCodeC)
                ++set.baseCounts[code];
        }
    }
    return ReadStatus::Ok;
}

Thresholds set_frequencies(const InputSet &set)
{
    const long long total = set.baseCounts[0] + set.baseCounts[1] + set.baseCounts[2] + set.baseCounts[3];
    // With no bases counted, the defaults of 25, 50 and 75 give a uniform draw.
    if (total == 0)
        return {};
    float frequency[4];
    for (int i = 0; i < 4; ++i)
        frequency[i] = static_cast<float>(set.baseCounts[i]) / static_cast<float>(total);
    Thresholds t;
    // Sums are truncated to ints: frequencies 0.3, 0.2, 0.2 and 0.3 give a = 30, at = 50 and atg =
    // 70, and 'c' takes whatever truncation removes.
    t.a = static_cast<int>(100 * frequency[0]);
    t.at = static_cast<int>(100 * frequency[0] + 100 * frequency[1]);
    t.atg = static_cast<int>(100 * frequency[0] + 100 * frequency[1] + 100 * frequency[2]);
    return t;
}

char random_letter(RandomSource &random, const Thresholds &thresholds)
{
    // x runs from 0 to 100; a draw of 32767 gives exactly 100, which is never below a threshold
    // and so yields 'c'.
    const float x = static_cast<float>(random.next() * 100.0 / 32767.0);
    if (x < thresholds.a)
        return 'a';
    if (x < thresholds.at)
        return 't';
    if (x < thresholds.atg)
        return 'g';
    return 'c';
}

namespace {

char chooseOne(RandomSource &random, const char *letters, int count)
{
    // Each letter gets a bin of width 25. For two letters r lies in [0, 50], and only a draw of
    // 32767 reaches the final 'n'.
    const float r = static_cast<float>(random.next() * (25.0 * count) / 32767.0);
    for (int i = 0; i < count; ++i)
        if (r < 25.0f * (i + 1))
            return letters[i];
    return 'n';
}

} // namespace

// Only lower-case codes are recognised. a, c, g and t take no draw, n takes one weighted draw,
// two- and three-letter codes take one uniform draw, and anything else gives 'n' without a draw.
char resolve_signal_letter(char signal, RandomSource &random, const Thresholds &thresholds)
{
    switch (signal) {
    case 'a':
    case 'c':
    case 'g':
    case 't':
        return signal;
    case 'n':
        return random_letter(random, thresholds);
    case 'r':
        return chooseOne(random, "ag", 2);
    case 'y':
        return chooseOne(random, "tc", 2);
    case 'm':
        return chooseOne(random, "ac", 2);
    case 'k':
        return chooseOne(random, "gt", 2);
    case 'w':
        return chooseOne(random, "at", 2);
    case 's':
        return chooseOne(random, "gc", 2);
    case 'b':
        return chooseOne(random, "tgc", 3);
    case 'v':
        return chooseOne(random, "agc", 3);
    case 'h':
        return chooseOne(random, "atc", 3);
    case 'd':
        return chooseOne(random, "atg", 3);
    default:
        return 'n';
    }
}

void write_test_set(std::FILE *out, const InputSet &set, const Thresholds &thresholds, const std::string &signal,
                    const Parameters &parameters, RandomSource &random)
{
    engine::TaggedSetWriter writer(out);
    writer.header(set.records, set.length);
    const long long signalLength = static_cast<long long>(signal.size());
    for (int record = 1; record <= set.records; ++record) {
        writer.beginRecord(record);
        // Every letter goes on an SQ line, the first ones too: readers take no letters from the
        // SN line.
        writer.breakLine();
        // Letters at positions 1 through position-1 are filler.
        for (long long k = 1; k < parameters.position; ++k)
            writer.letter(random_letter(random, thresholds));
        // With 10 records and percent 30, records 1 to 3 carry the signal. The other records still
        // spend one draw per signal letter, on random_letter.
        const bool carriesSignal = record * 100.0 / set.records <= parameters.percent;
        for (const char c : signal)
            writer.letter(carriesSignal ? resolve_signal_letter(c, random, thresholds)
                                        : random_letter(random, thresholds));
        // The filler resumes after the signal. When the signal runs past length, no filler follows
        // and the record is longer than length.
        for (long long k = parameters.position + signalLength; k <= set.length; ++k) {
            // Breaks fall before positions 61, 121 and so on, but only inside this loop, so the
            // leading filler and the signal are never split.
            if (k > 1 && (k - 1) % 60 == 0)
                writer.breakLine();
            writer.letter(random_letter(random, thresholds));
        }
        writer.endRecord();
    }
    writer.finish();
}

} // namespace testset
