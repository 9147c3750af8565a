#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The edit-distance automaton of the nucleotide search (one word per error count e holding the rows whose
// cell has at most e errors, the rows beyond the last one within the budget left out of the next column)
// run on many stretches of the text side by side, one stretch per lane of a vector. A column of one
// stretch depends on the column before it, so a single scan waits on its own results; stretches side by
// side keep the processor busy and let one instruction serve every lane.
//
// A lane holds the rows of a pattern of up to 8 x sizeof(Lane) letters from its top bit down: row 0 is the
// highest bit and the next row is one to the right. The rows up to the last one within the budget are then
// everything from the top down to the lowest bit of the rows within the budget, which two negations give
// (in the usual order the highest bit would have to be searched for).
template <class Lane>
struct LaneRows {
    static constexpr int kWidth = 8 * sizeof(Lane);
    static constexpr Lane kTop = static_cast<Lane>(Lane{1} << (kWidth - 1));

    static Lane row(int r) { return static_cast<Lane>(kTop >> r); }
    // Rows 0 to r.
    static Lane upTo(int r) { return static_cast<Lane>(-row(r)); }

    // From and to a word with row r at bit r, rows beyond the lane dropped.
    static Lane fromWord(std::uint64_t word)
    {
        Lane lane = 0;
        for (int r = 0; r < kWidth; ++r) {
            if (((word >> r) & 1) != 0) {
                lane |= row(r);
            }
        }
        return lane;
    }
    static std::uint64_t toWord(Lane lane)
    {
        std::uint64_t word = 0;
        for (int r = 0; r < kWidth; ++r) {
            if ((lane & row(r)) != 0) {
                word |= std::uint64_t{1} << r;
            }
        }
        return word;
    }
};

// Lays the letters of `lanes` stretches out column by column: out[t * lanes + p] = sources[p][t * stride]
// for t below `count`, stride 1 or -1. Blocks of 16 stretches by 16 columns are turned over in vector
// registers (four rounds of interleaving rows i and i + 8), which costs far less than a byte at a time.
inline void interleaveLetters(const unsigned char* const* sources, int lanes, int stride, int count,
                              unsigned char* out)
{
    using Bytes [[gnu::vector_size(16)]] = unsigned char;
    constexpr int kBlock = 16;
    for (int group = 0; group < lanes; group += kBlock) {
        const int width = std::min(kBlock, lanes - group);
        for (int t = 0; t < count; t += kBlock) {
            // Columns past `count` are not read: a short block is padded.
            const int columns = std::min(kBlock, count - t);
            Bytes rows[kBlock];
            for (int p = width; p < kBlock; ++p) {
                rows[p] = Bytes{};
            }
            for (int p = 0; p < width; ++p) {
                const unsigned char* source = sources[group + p] + static_cast<std::ptrdiff_t>(t) * stride;
                Bytes read{};
                if (columns == kBlock) {
                    std::memcpy(&read, stride > 0 ? source : source - (kBlock - 1), sizeof read);
                } else if (stride > 0) {
                    std::memcpy(&read, source, static_cast<size_t>(columns));
                } else {
                    std::memcpy(reinterpret_cast<unsigned char*>(&read) + kBlock - columns, source - (columns - 1),
                                static_cast<size_t>(columns));
                }
                rows[p] = stride > 0 ? read
                                     : __builtin_shufflevector(read, read, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3,
                                                               2, 1, 0);
            }
            for (int round = 0; round < 4; ++round) {
                Bytes next[kBlock];
                for (int i = 0; i < kBlock / 2; ++i) {
                    const Bytes& a = rows[i];
                    const Bytes& b = rows[i + kBlock / 2];
                    next[2 * i] = __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
                    next[2 * i + 1] =
                        __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
                }
                std::copy_n(next, kBlock, rows);
            }
            unsigned char* to = out + static_cast<std::ptrdiff_t>(t) * lanes + group;
            for (int k = 0; k < columns; ++k, to += lanes) {
                if (width == kBlock) {
                    std::memcpy(to, &rows[k], kBlock);
                } else {
                    std::memcpy(to, &rows[k], static_cast<size_t>(width));
                }
            }
        }
    }
}

// The bytes of the vectors that serve the lanes best on this processor: a 64-byte vector is one register
// with AVX-512, but with AVX2 or less its halves compete for too few registers.
inline int laneVectorBytes()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx512bw");
    return wide ? 64 : 32;
#else
    return 32;
#endif
}

template <class Lane, int Budget, int Bytes>
class AutomatonLanes {
public:
    using Rows = LaneRows<Lane>;
    static constexpr int kBytes = Bytes;
    static constexpr int kLanes = kBytes / static_cast<int>(sizeof(Lane));

    // The automaton of one stretch after a column: the rows within 0 ... Budget errors, and the rows kept
    // for the next column (0 up to the last one within the budget, at least row 0).
    struct State {
        std::array<Lane, Budget + 1> level{};
        Lane kept = 0;

        // Equal states lead to equal columns on equal text; rows that are not kept do not count.
        bool operator==(const State& other) const
        {
            if (kept != other.kept) {
                return false;
            }
            for (int e = 0; e <= Budget; ++e) {
                if ((level[e] & kept) != (other.level[e] & kept)) {
                    return false;
                }
            }
            return true;
        }
    };

    // `masks` holds per text byte the rows whose pattern letter matches it.
    AutomatonLanes(const std::array<Lane, 256>& masks, int lastRow)
        : lastRowBit(Vector{} + Rows::row(lastRow)), rowsToLast(Vector{} + Rows::upTo(lastRow))
    {
        for (int byte = 0; byte < 256; ++byte) {
            if (masks[byte] != 0) {
                keyLetters[keyCount] = static_cast<Lane>(byte);
                keyRows[keyCount] = masks[byte];
                ++keyCount;
            }
        }
    }

    void set(int lane, const State& state)
    {
        for (int e = 0; e <= Budget; ++e) {
            level[e][lane] = state.level[e];
        }
        kept[lane] = state.kept;
    }

    State get(int lane) const
    {
        State state;
        for (int e = 0; e <= Budget; ++e) {
            state.level[e] = level[e][lane];
        }
        state.kept = kept[lane];
        return state;
    }

    // Whether a lane's last row came within the budget in a column since the last clearHits.
    bool hit(int lane) const { return found[lane] != 0; }
    void clearHits() { found = Vector{}; }

    // Advances every lane by `count` columns; `letters` holds, column after column, each lane's text letter.
    void advance(const unsigned char* letters, int count)
    {
#if defined(__x86_64__) && defined(__GNUC__)
        if constexpr (Bytes == 64) {
            static const bool wide = __builtin_cpu_supports("avx512bw");
            if (wide) {
                advanceWide(letters, count);
                return;
            }
        } else {
            static const bool half = __builtin_cpu_supports("avx2");
            if (half) {
                advanceHalf(letters, count);
                return;
            }
        }
#endif
        advanceColumns(letters, count);
    }

private:
    using Vector [[gnu::vector_size(kBytes)]] = Lane;
    using Letters [[gnu::vector_size(kLanes)]] = unsigned char;

#if defined(__x86_64__) && defined(__GNUC__)
    [[gnu::target("avx512bw")]] void advanceWide(const unsigned char* letters, int count)
    {
        advanceColumns(letters, count);
    }
    [[gnu::target("avx2")]] void advanceHalf(const unsigned char* letters, int count)
    {
        advanceColumns(letters, count);
    }
#endif

    [[gnu::always_inline]] void advanceColumns(const unsigned char* letters, int count)
    {
        const Vector top = Vector{} + Rows::kTop;
        Vector now[Budget + 1];
        std::copy_n(level, Budget + 1, now);
        Vector rows = kept;
        Vector hits = found;
        for (int t = 0; t < count; ++t) {
            Letters bytes;
            std::memcpy(&bytes, letters + static_cast<std::ptrdiff_t>(t) * kLanes, sizeof bytes);
            const Vector letter = __builtin_convertvector(bytes, Vector);
            Vector matching{};
            for (int k = 0; k < keyCount; ++k) {
                matching |= reinterpret_cast<Vector>(letter == keyLetters[k]) & keyRows[k];
            }
            Vector fewerBefore = now[0] & rows; // the previous column's rows at one error fewer
            Vector fewerShifted = (fewerBefore >> 1) | top;
            Vector fewerNow = fewerShifted & matching; // this column's rows at one error fewer
            now[0] = fewerNow;
            for (int e = 1; e <= Budget; ++e) {
                const Vector before = now[e] & rows;
                const Vector shifted = (before >> 1) | top;
                // letter matched; letter replaced, text letter left out, pattern letter left out
                const Vector next = (shifted & matching) | fewerShifted | fewerBefore | (fewerNow >> 1);
                now[e] = next;
                fewerBefore = before;
                fewerShifted = shifted;
                fewerNow = next;
            }
            // Within the budget and at most one row past the last kept one (row 0 does not count).
            const Vector candidates = now[Budget] & (rows >> 1) & rowsToLast;
            rows = -(candidates & -candidates) | top;
            hits |= now[Budget] & lastRowBit;
        }
        std::copy_n(now, Budget + 1, level);
        kept = rows;
        found = hits;
    }

    // Arrays, not std::array: a template argument would lose the vector attribute.
    Vector level[Budget + 1]{};
    Vector kept{};
    Vector found{};
    Vector lastRowBit;
    Vector rowsToLast;
    // The text letters that match some pattern letter, with the rows they match.
    Lane keyLetters[256];
    Lane keyRows[256];
    int keyCount = 0;
};
