/*
 * Runs the engine's two repeat searches and writes their reports. The one-sequence search reads
 * each input record and scans it position by position for earlier copies of the letters that start
 * there, in the direct, complementary, symmetric and inverted forms the settings enable, then
 * cleans up the table. The two-sequence search joins the whole second file into one sequence,
 * indexes it one frame at a time and looks up every start of each input record in that frame. Both
 * searches store rows through a take function that skips rows the table already covers, and they
 * share the table and counters of RunState across all records.
 */
#include "scans.h"

#include "exact_search.h"
#include "failure.h"
#include "repeat_index.h"

#include <memory>
#include <optional>

namespace ospelt2 {

namespace {

// Writes the title, the counter of each type from Direct to Inverted (slot 0 is unused) and their
// sum; counters 3, 0, 2, 1 give "\t3\t0\t2\t1 (6)" after the title.
void writeCounters(std::FILE *report, const char *title, const std::array<int, 5> &counters)
{
    put(report, "%s", title);
    long long sum = 0;
    for (int type = Direct; type <= Inverted; ++type) {
        put(report, "\t%i", counters[type]);
        sum += counters[type];
    }
    put(report, " (%lld)\n", sum);
}

// Ends the run with exit code 1 when the table has no room for `row`; the row itself is printed
// only for the complementary and inverted types.
void tableFull(const RepeatRow &row)
{
    std::printf("sorry, no place in table %i\n", RepeatTable::Capacity);
    if (row.type == Complementary || row.type == Inverted)
        std::printf("Last-%i\t%idirpos\t%idirpos\t%idirpos\n", row.pos1, row.pos2, row.length, row.type);
    std::fflush(stdout);
    throw EngineExit{1};
}

// Records a repeat of the one-sequence scan unless a row of the table already holds it.
void takeRepeat(const RepeatRow &row, int record, RunState &run)
{
    // Containment is tested before adding, so a covered row only raises the contained counter of
    // its type and leaves the table and statistics untouched.
    if (run.table.isContained(row)) {
        ++run.contained[row.type];
        return;
    }
    // addRepeat leaves the table unchanged when it is full, and tableFull then throws, so the
    // lines below run only for stored rows.
    if (!run.table.addRepeat(row, record))
        tableFull(row);
    // The distance passed is the later copy's start minus the earlier copy's start.
    run.statistics.recordRepeatStatistics(row.length, row.type, row.pos1 - row.pos2);
    ++run.added[row.type];
}

} // namespace

void scanOneSequence(const unsigned char *s, int n, int record, RunState &run)
{
    const Settings &settings = run.settings;
    const LetterMaps &maps = run.maps;
    const int x = settings.minLength;
    const bool wordIndexOnly = run.searchMethod == SearchMethod::WordIndexOnly;
    const int y = settings.mismatches;
    const bool forward = settings.direct || settings.complementary;
    const bool reversed = settings.symmetric || settings.inverted;
    // Forward types use the exact search when no mismatches are allowed, the mismatch search when
    // MismatchSearch::applies accepts the sizes, and the word index otherwise or whenever
    // WordIndexOnly is chosen.
    const bool exactForward = forward && !wordIndexOnly && y == 0;
    const bool mismatchForward =
        forward && !wordIndexOnly && y > 0 && MismatchSearch::applies(maps.alphabetSize, n, x, y);
    const bool wordIndexForward = forward && !exactForward && !mismatchForward;
    // Reversed types use the word index only under WordIndexOnly; otherwise ExactSearch serves
    // them, whatever the mismatch setting.
    const bool wordIndexReversed = reversed && wordIndexOnly;

    std::optional<RepeatIndex> index;
    std::optional<ExactSearch> exact;
    std::optional<MismatchSearch> withMismatches;
    // Each engine is built only if a chosen search needs it, and an allocation failure in any of
    // them ends the run through fail.
    try {
        if (wordIndexForward || wordIndexReversed) {
            index.emplace(maps.alphabetSize);
            index->setSequence(s, n);
            index->reset(0, n);
            index->setMismatches(y);
        }
        if (exactForward || (reversed && !wordIndexReversed))
            exact.emplace(s, n, maps, x);
        if (mismatchForward)
            withMismatches.emplace(s, n, maps, x, y);
    } catch (const std::bad_alloc &) {
        fail("Not enought memory for decompose subsystem\n");
    }

    // At each p the searches only consider copies that start before p, so every row has pos1 = p
    // later than pos2; r is the number of letters from p to the end.
    for (int p = 0; p < n; ++p) {
        const int r = n - p;
        const unsigned char *u = s + p;
        // Direct repeats are looked for only once more than x letters lie before p.
        if (settings.direct) {
            for (int q = 0; x < n && int64_t(x) + q < p;) {
                const SearchResult found = wordIndexForward ? index->findDirect(u, p, r, maps.identity, q, x)
                    : mismatchForward                       ? withMismatches->findDirect(p, q)
                                                            : exact->findDirect(p, q);
                // Each hit restarts the search one past its earlier copy, so the earlier copies
                // come in increasing order of position, and the first hit shorter than x ends the
                // loop.
                if (found.length < x)
                    break;
                takeRepeat({p, found.position, found.length, Direct, found.mismatches}, record, run);
                q = found.position + 1;
            }
        }
        if (settings.complementary) {
            // This loop runs while q + 1 < p, without the x-letter lead that the direct loop
            // requires.
            for (int q = 0; x < n && 1 + q < p;) {
                const SearchResult found = wordIndexForward
                    ? index->findComplementary(u, p, r, maps.complement, q, x)
                    : mismatchForward ? withMismatches->findComplementary(p, q)
                                      : exact->findComplementary(p, q);
                if (found.length < x)
                    break;
                takeRepeat({p, found.position, found.length, Complementary, found.mismatches}, record, run);
                q = found.position + 1;
            }
        }
        // The symmetric and inverted searches share this loop and differ only in the letter map
        // and the ExactSearch method used.
        const auto mirrored = [&](int type, const LetterMap &map) {
            for (int q = 0; q < p;) {
                const SearchResult found = wordIndexReversed ? index->findReversed(u, p, r, map, q, x)
                    : type == Symmetric                    ? exact->findSymmetric(p, q)
                                                           : exact->findInverted(p, q);
                if (found.length < x)
                    break;
                // found.position is the last letter of the earlier copy, so the copy starts length
                // - 1 before it: position 40 with length 20 gives pos2 21, a copy spanning 21..40.
                takeRepeat({p, found.position - found.length + 1, found.length, type, 0}, record, run);
                q = found.position + 1;
            }
        };
        if (settings.symmetric)
            mirrored(Symmetric, maps.identity);
        if (settings.inverted)
            mirrored(Inverted, maps.complement);
        // Adding p only after all searches at p keeps p out of its own searches, so the index
        // holds exactly the positions before the next p.
        if (index)
            index->addPosition(p);
    }

    // The clean-up passes run in this order once the whole record is scanned; their counts of
    // removed rows are not used here.
    run.table.removeContainedLater();
    run.table.removeContainedEarlier();
    run.table.removeMirrorDuplicates();
    run.table.removeContainedLater();
}

// A read with no letters is skipped but still ends the loop at the end of input. The added and
// contained counters are never reset here, so each record's report shows totals since the start of
// the run.
LastRecord searchOneSequence(FastaReader &reader, std::FILE *report, RunState &run)
{
    const Settings &settings = run.settings;
    put(report, "Frame length:%i\nSlide step:%i\n", settings.frameLength, settings.slideStep);
    put(report, "User-defined (Mismatch in repeat)=%i bp  Min seq.length=%i bp\n", settings.mismatches,
        settings.minLength);

    LastRecord last;
    Sequence current;
    for (;;) {
        int length = 0;
        int stop;
        try {
            stop = reader.readSequence(current, length);
        } catch (const std::bad_alloc &) {
            fail("Not enought memory for buffer\n");
        }
        if (length > 0) {
            ++last.number;
            put(report, "fill seq. %i bp\n", length);
            run.running.clear();
            scanOneSequence(current.data(), length, last.number, run);
            if (settings.runningStatistics)
                run.running.write(report);
            put(report, "Rep-s  Dir Sym Com Inv = Total\n");
            writeCounters(report, "Table: ", run.added);
            writeCounters(report, "Overlapped repeats (Compression): ", run.contained);
            // The swap hands the scanned letters to `last` without copying, and `current` is
            // passed to readSequence again, so `last` ends up holding the final record that had
            // letters.
            last.letters.swap(current);
            last.length = length;
        }
        if (stop == FastaReader::EndOfInput)
            break;
    }
    put(report, "------ Special statistics ------------\n");
    run.statistics.specialStatistics(report);
    return last;
}

namespace {

// Records a repeat of the two-sequence scan unless a row of the table already holds one of its
// copies.
void takeRepeatTwo(const RepeatRow &row, int record, std::FILE *report, RunState &run)
{
    // Unlike takeRepeat, this drops a row when either copy is already covered on its own side, and
    // a full table ends the run with exit code 1 and no message.
    if (run.table.isContainedEither(row)) {
        ++run.contained[row.type];
        return;
    }
    if (!run.table.addRepeat(row, record)) {
        std::fflush(stdout);
        throw EngineExit{1};
    }
    // Each stored row goes to the report at once, before any clean-up, so this listing can include
    // rows that later passes remove.
    put(report, "%i\t%i\t%i\t%i\t%i\n", row.pos1, row.pos2, row.length, row.type, row.mismatches);
    run.running.add(row.length);
    run.statistics.recordRepeatStatistics(row.length, row.type, row.pos1 - row.pos2);
    ++run.added[row.type];
}

// The whole second file as one sequence; records are separated by one NoMatch byte.
int readSecondSequence(std::FILE *second, FastaReader &reader, std::FILE *report, Sequence &sequence)
{
    // The shared reader is pointed at the second file here; the caller points it back at the input
    // afterwards.
    reader.setFile(second);
    sequence.clear();
    Sequence record;
    int lastRead = 0;
    for (;;) {
        int length = 0;
        int stop;
        try {
            stop = reader.readSequence(record, length);
        } catch (const std::bad_alloc &) {
            fail("Not enought memory for second buffer\n");
        }
        lastRead = length;
        if (length > 0) {
            const int start = static_cast<int>(sequence.size());
            put(report, "Seq BY filled hows=%i\n", start);
            sequence.insert(sequence.end(), record.begin(), record.begin() + length);
            int withSeparator = length;
            // A record that stopped at a header has another record after it, so a NoMatch byte
            // separates the two: records of 5 and 3 letters give 5 + 1 + 3 = 9 positions.
            if (stop == FastaReader::EndOfHeader) {
                put(report, "some bug - more than one seq ipos,hows=%i(%i)\n", length + 1, start);
                sequence.push_back(NoMatch);
                ++withSeparator;
            }
            put(report, "base file seq.len=%i(%i) (and ipos=%i)\n", withSeparator, static_cast<int>(sequence.size()), 0);
            // This bound keeps every position, and the total plus its NoMatch bytes, within int.
            if (sequence.size() >= static_cast<std::size_t>(INT32_MAX) - 2)
                fail("Sequence record too long: more than %d letters\n", INT32_MAX - 2);
        }
        if (stop == FastaReader::EndOfInput)
            break;
    }
    const int total = static_cast<int>(sequence.size());
    // A second file without letters ends the run with exit code 1.
    if (total == 0) {
        put(report, "bug - no second seq hows=%i\n", 0);
        std::fflush(report);
        throw EngineExit{1};
    }
    put(report, "OK Seq BY filled BYlen=%i, ipos2=%i (hows=%i)\n", total, lastRead, total);
    put(report, "OK Seq BASE set (hows=%i)\n", total);
    // The closing NoMatch follows the letters but is not counted in the returned total, so the
    // 9-position example holds 10 bytes.
    sequence.push_back(NoMatch);
    return total;
}

} // namespace

TwoSequenceResult searchTwoSequences(std::FILE *second, FastaReader &reader, std::FILE *input, std::FILE *report,
                                     RunState &run)
{
    const Settings &settings = run.settings;
    const LetterMaps &maps = run.maps;
    const int x = settings.minLength;
    const int W = RepeatIndex::W;
    put(report, "user_min_level(min length)=%i user_max_level(segment to show seq.)=%i\n", settings.mismatches, x);
    put(report, "FRAME_LEN=%i, DIST(segm.to show in profile)=%i\n", settings.frameLength, settings.histogramStep);
    put(report, "by2: Composed BASE file:%s\n BY file:%s\n", settings.inputName.c_str(), settings.secondName.c_str());

    TwoSequenceResult result;
    result.secondLength = readSecondSequence(second, reader, report, result.second);
    const int total = result.secondLength;
    const unsigned char *s2 = result.second.data();

    std::optional<RepeatIndex> index;
    try {
        index.emplace(maps.alphabetSize);
    } catch (const std::bad_alloc &) {
        fail("Not enought memory for decompose subsystem\n");
    }
    // One index over the second sequence serves every record; each frame resets it, and the
    // mismatch limit is set again for each record.
    index->setSequence(s2, total);

    reader.setFile(input);
    LastRecord &last = result.first;
    Sequence current;
    for (;;) {
        int n = 0;
        int stop;
        try {
            stop = reader.readSequence(current, n);
        } catch (const std::bad_alloc &) {
            fail("Not enought memory for buffer\n");
        }
        if (n > 0) {
            const int record = ++last.number;
            const unsigned char *s1 = current.data();
            put(report, "//OK Seq BASE filled (how=%i)\n", n);
            put(report, "//fillseq OK - how=%i,FRAME_LEN=%i, BASElen=%i\n", n, settings.frameLength, n);
            put(report, "Sequence No %i\n", record);
            put(report, "Main step started BASElen=%i,BYlen=%i\n", n, total);
            run.running.clear();
            index->setMismatches(settings.mismatches);
            // Frames start every frameLength letters but each spans W letters more, so consecutive
            // frames overlap by W letters, and the last frame is cut at total; with total 120 and
            // frameLength 50, frames start at 0, 50 and 100, and the last has S = 20 for any W ≥
            // 0.
            for (int64_t b = 0; b < total; b += settings.frameLength) {
                const int frameStart = static_cast<int>(b);
                const int S = static_cast<int>(std::min<int64_t>(int64_t(settings.frameLength) + W, total - b));
                const int frameEnd = frameStart + S;
                put(report, "//---- added vector [%i %i]\n", frameStart, frameEnd);
                try {
                    // Unlike the one-sequence scan, the whole frame is indexed before any lookup,
                    // so every frame position is a candidate for every start i.
                    index->reset(frameStart, frameEnd);
                } catch (const std::bad_alloc &) {
                    fail("Not enought memory for decompose subsystem\n");
                }
                for (int position = frameStart; position < frameEnd; ++position)
                    index->addPosition(position);

                // scanned is how many starts of the record the forward search visited in this
                // frame, and it goes into the report line below.
                int scanned = 0;
                for (int i = 0; i < n; ++i) {
                    scanned = i + 1;
                    bool reachedFrame = false;
                    const auto forward = [&](int type, const LetterMap &map) {
                        // Frames of at most x letters are not searched.
                        if (x >= S)
                            return;
                        for (int q = 0; int64_t(x) + q < frameEnd;) {
                            const SearchResult found = index->findForwardTwo(s1 + i, n - i, map, q, x);
                            if (found.length < x)
                                break;
                            reachedFrame = reachedFrame || found.length >= S;
                            takeRepeatTwo({i, found.position, found.length, type, found.mismatches}, record, report,
                                          run);
                            q = found.position + 1;
                        }
                    };
                    if (settings.direct)
                        forward(Direct, maps.identity);
                    if (settings.complementary)
                        forward(Complementary, maps.complement);
                    // A hit at least as long as the frame ends the forward search of this frame
                    // after the current start i, and the remaining starts of the record are not
                    // tried against it.
                    if (reachedFrame)
                        break;
                }
                // The mirrored search visits every start j of the record, with no early stop.
                for (int j = 0; j < n; ++j) {
                    const auto mirrored = [&](int type, const LetterMap &map) {
                        if (x >= S)
                            return;
                        for (int q = 0; int64_t(x) + q < frameEnd;) {
                            const SearchResult found = index->findReversedTwo(s1 + j, n - j, map, q, x);
                            if (found.length < x)
                                break;
                            // As in the one-sequence scan, pos2 is moved from the last letter of
                            // the reversed copy back to its first letter.
                            takeRepeatTwo({j, found.position - found.length + 1, found.length, type,
                                           found.mismatches},
                                          record, report, run);
                            q = found.position + 1;
                        }
                    };
                    if (settings.symmetric)
                        mirrored(Symmetric, maps.identity);
                    if (settings.inverted)
                        mirrored(Inverted, maps.complement);
                }
                put(report, "//--- Finished whole seq (%i of %i) by second [%i;%i] of %i Number of rep-s is %i\n",
                    scanned, n, frameStart, frameEnd, total, run.table.size());
            }

            // Clean-up runs once per record, after all frames: containment, a sort by pos1, then
            // containment again, and the count of that second pass goes to the standard output.
            run.table.removeContainedLater();
            run.table.sortRepeats(0);
            const int doubles = run.table.removeContainedLater();
            if (doubles > 0)
                std::printf("Second Check (doubles j=%i)  Countrep=%i\n", doubles, run.table.size());
            put(report, "---------- final table of repeats Pos1 Pos2 Len Type Scorenonexact \n");
            // This listing includes rows kept from earlier records of the run, because nothing
            // here clears the table.
            for (const RepeatRow &row : run.table.rows())
                put(report, "%i\t%i\t%i\t%i\t%i\t\n", row.pos1, row.pos2, row.length, row.type, row.mismatches);
            if (settings.runningStatistics)
                run.running.write(report);
            put(report, "Rep-s  Dir Sym Com Inv = Total\n");
            writeCounters(report, "Table: ", run.added);
            writeCounters(report, "Compr: ", run.contained);
            last.letters.swap(current);
            last.length = n;
        }
        if (stop == FastaReader::EndOfInput)
            break;
    }
    put(report, "------ Special statistics ------------\n");
    run.statistics.specialStatistics(report);
    return result;
}

} // namespace ospelt2
