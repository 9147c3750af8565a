#include "orffinder.h"

#include <openapi/dnatable.h>
#include <openapi/proteintable.h>

#include <QtGlobal>

#include <array>

namespace qlx::pennant {

namespace {

// Base codes chosen so that a complement is 3 - code: A 0, C 1, G 2, T 3 in either case; every other
// byte 4, which sends its codon to the table itself.
constexpr unsigned char otherBase = 4;

constexpr std::array<unsigned char, 256> makeBaseCodes()
{
    std::array<unsigned char, 256> codes{};
    for (auto& code : codes)
        code = otherBase;
    codes['A'] = codes['a'] = 0;
    codes['C'] = codes['c'] = 1;
    codes['G'] = codes['g'] = 2;
    codes['T'] = codes['t'] = 3;
    return codes;
}

constexpr std::array<unsigned char, 256> baseCodes = makeBaseCodes();

enum CodonClass : unsigned char { startCodon = 1, stopCodon = 2 };

// Frame states besides an open ORF's start position.
constexpr int frameOff = -2;
constexpr int frameIdle = -1;

unsigned char askTable(const ProteinTable& table, char b1, char b2, char b3)
{
    return static_cast<unsigned char>((table.isStartCodon(b1, b2, b3, false) ? startCodon : 0)
                                      | (table.isStopCodon(b1, b2, b3, false) ? stopCodon : 0));
}

// The class of every codon of a, c, g, t, indexed by 16 * code(b1) + 4 * code(b2) + code(b3): two
// virtual questions per codon would cost more than the rest of the walk.
std::array<unsigned char, 64> codonClasses(const ProteinTable& table)
{
    static constexpr char letters[] = "ACGT";
    std::array<unsigned char, 64> classes{};
    for (int index = 0; index < 64; ++index)
        classes[std::size_t(index)] = askTable(table, letters[index >> 4], letters[(index >> 2) & 3], letters[index & 3]);
    return classes;
}

inline unsigned char codeOf(char base)
{
    return baseCodes[static_cast<unsigned char>(base)];
}

inline bool isCancelled(const std::atomic_bool* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

inline int nextFrame(int frame)
{
    return frame == 2 ? 0 : frame + 1;
}

// A stop codon makes its frame idle; an opening codon opens an idle frame, and an ORF already open keeps
// its start.
inline void visitCodon(int& state, unsigned char codonClass, int position, bool startCodonOnly)
{
    if ((codonClass & stopCodon) != 0) {
        state = frameIdle;
        return;
    }
    if (startCodonOnly && (codonClass & startCodon) == 0)
        return;
    if (state == frameIdle)
        state = position;
}

} // namespace

void ORFFinder(const char* seq, int n, std::vector<ORFRegion>& out, unsigned minLength, const ProteinTable& table,
               bool complementStrand, bool startCodonOnly, const std::atomic_bool* cancel, bool frame1, bool frame2,
               bool frame3)
{
    if (!frame1 && !frame2 && !frame3) {
        qWarning("ORFFinder -> no frame selected!");
        return;
    }
    if (seq == nullptr || n < 3)
        return;
    int states[3] = {frame1 ? frameIdle : frameOff, frame2 ? frameIdle : frameOff, frame3 ? frameIdle : frameOff};
    const std::array<unsigned char, 64> classes = codonClasses(table);

    if (!complementStrand) {
        int frame = 0;
        for (int i = 0; i < n - 2; ++i, frame = nextFrame(frame)) {
            if (isCancelled(cancel))
                return;
            int& state = states[frame];
            if (state == frameOff)
                continue;
            const unsigned x = codeOf(seq[i]), y = codeOf(seq[i + 1]), z = codeOf(seq[i + 2]);
            const unsigned char codonClass = ((x | y | z) & otherBase) != 0
                ? askTable(table, seq[i], seq[i + 1], seq[i + 2])
                : classes[(x << 4) | (y << 2) | z];
            if ((codonClass & stopCodon) != 0 && state >= 0 && unsigned(i - state) >= minLength)
                out.push_back({state, i, false});
            visitCodon(state, codonClass, i, startCodonOnly);
        }
        for (const int state : states) {
            if (isCancelled(cancel))
                return;
            // Runs to the region's edge: the last codon of the frame may be partial.
            if (state >= 0 && unsigned(n - state) > minLength)
                out.push_back({state, n, false});
        }
        return;
    }

    const char* complement = DNATable::getRevComplementNucleotidesTable();
    int frame = 0;
    for (int i = n - 1; i >= 2; --i, frame = nextFrame(frame)) {
        if (isCancelled(cancel))
            return;
        int& state = states[frame];
        if (state == frameOff)
            continue;
        const unsigned x = codeOf(seq[i]), y = codeOf(seq[i - 1]), z = codeOf(seq[i - 2]);
        // The complement of each code is 3 - code, so the codon read on the other strand is 63 - index.
        const unsigned char codonClass = ((x | y | z) & otherBase) != 0
            ? askTable(table, complement[static_cast<unsigned char>(seq[i])],
                       complement[static_cast<unsigned char>(seq[i - 1])],
                       complement[static_cast<unsigned char>(seq[i - 2])])
            : classes[63 - ((x << 4) | (y << 2) | z)];
        if ((codonClass & stopCodon) != 0 && state >= 0 && unsigned(state - i) >= minLength)
            out.push_back({i + 1, state + 1, true});
        visitCodon(state, codonClass, i, startCodonOnly);
    }
    for (const int state : states) {
        if (isCancelled(cancel))
            return;
        // Down to the lowest whole codon of the frame, whose first byte is (state + 1) mod 3.
        if (state >= 0 && unsigned(state) > minLength)
            out.push_back({(state + 1) % 3, state + 1, true});
    }
}

} // namespace qlx::pennant
