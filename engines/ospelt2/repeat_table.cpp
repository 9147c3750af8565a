/*
 * Keeps the table of found repeats, each row holding two copies of one length and a type, and
 * answers whether a new row lies inside earlier ones. Per type slot, a CoverIndex groups rows by
 * the start of one copy into blocks under a max-end tree, and m_lastOnLine remembers the latest
 * row on each diagonal or mirror line. Both hold row numbers, so any change of row numbers by
 * compact or sortRepeats must be followed by rebuildIndex. The remove methods mark rows, then
 * compact the table in place.
 */
#include "repeat_table.h"

#include <algorithm>
#include <utility>

namespace ospelt2 {

namespace {

bool covers(const RepeatRow &outer, const RepeatRow &inner)
{
    // Containment is not strict: an identical row covers itself.
    return outer.type == inner.type && outer.pos1 <= inner.pos1 && outer.end1() >= inner.end1()
        && outer.pos2 <= inner.pos2 && outer.end2() >= inner.end2();
}

int typeSlot(int type)
{
    // Types outside Direct..Inverted all share slot 0.
    return type >= Direct && type <= Inverted ? type : 0;
}

} // namespace

CoverIndex::CoverIndex(const std::vector<RepeatRow> &rows, bool bySecondCopy)
    : m_rows(rows), m_bySecondCopy(bySecondCopy)
{
}

void CoverIndex::clear()
{
    m_leaves = 0;
    m_blocks.clear();
    m_maxEnd.clear();
}

void CoverIndex::grow(std::size_t block)
{
    // Leaves start at 16 and double until the block fits: block 40 with 16 leaves needs 64.
    std::size_t leaves = m_leaves ? m_leaves : 16;
    while (leaves <= block)
        leaves *= 2;
    m_blocks.resize(leaves);
    m_leaves = leaves;
    m_maxEnd.assign(2 * leaves, -1);
    // The tree is rebuilt from all blocks. Leaf b sits at leaves + b, node n has children 2n and
    // 2n+1, and -1 marks a node with no rows.
    for (std::size_t b = 0; b < leaves; ++b) {
        for (const int32_t row : m_blocks[b])
            m_maxEnd[leaves + b] = std::max(m_maxEnd[leaves + b], copyStart(m_rows[row]) + m_rows[row].length);
    }
    for (std::size_t node = leaves - 1; node >= 1; --node)
        m_maxEnd[node] = std::max(m_maxEnd[2 * node], m_maxEnd[2 * node + 1]);
}

void CoverIndex::raise(std::size_t block, int64_t end)
{
    // Stops at the first node already at least end, since every ancestor holds the maximum of its
    // children.
    for (std::size_t node = m_leaves + block; node >= 1 && m_maxEnd[node] < end; node /= 2)
        m_maxEnd[node] = end;
}

void CoverIndex::insert(int row)
{
    const RepeatRow &r = m_rows[row];
    const auto block = static_cast<std::size_t>(copyStart(r) >> BlockShift);
    if (block >= m_leaves)
        grow(block);
    m_blocks[block].push_back(row);
    raise(block, copyStart(r) + r.length);
}

template <class Accept>
bool CoverIndex::search(std::size_t node, std::size_t low, std::size_t high, std::size_t lastBlock, int64_t start,
                        int64_t end, const Accept &accept) const
{
    // Prunes subtrees lying wholly after the block of start, whose rows start too late, and
    // subtrees whose longest end falls short of end.
    if (low > lastBlock || m_maxEnd[node] < end)
        return false;
    if (high - low == 1) {
        for (const int32_t row : m_blocks[low]) {
            const RepeatRow &r = m_rows[row];
            // Rows in the last block may still start after start, so each is checked; accept adds
            // the caller's other conditions.
            if (copyStart(r) <= start && copyStart(r) + r.length >= end && accept(r))
                return true;
        }
        return false;
    }
    const std::size_t middle = (low + high) / 2;
    return search(2 * node, low, middle, lastBlock, start, end, accept)
        || search(2 * node + 1, middle, high, lastBlock, start, end, accept);
}

template <class Accept>
bool CoverIndex::anyCovering(int64_t start, int64_t end, const Accept &accept) const
{
    if (m_leaves == 0 || start < 0)
        return false;
    // Blocks past the last leaf hold nothing, so the bound is clamped.
    const std::size_t lastBlock = std::min(static_cast<std::size_t>(start >> BlockShift), m_leaves - 1);
    return search(1, 0, m_leaves, lastBlock, start, end, accept);
}

RepeatTable::RepeatTable()
{
    for (int type = 0; type <= Inverted; ++type) {
        m_byFirst.emplace_back(m_rows, false);
        m_bySecond.emplace_back(m_rows, true);
    }
}

int64_t RepeatTable::lineKey(const RepeatRow &row)
{
    // Direct and complementary copies slide together along a diagonal (pos2 - pos1 fixed);
    // mirrored copies slide apart (pos1 + end of the earlier copy fixed).
    const bool mirrored = row.type == Symmetric || row.type == Inverted;
    const int64_t line = mirrored ? int64_t(row.pos1) + row.pos2 + row.length : int64_t(row.pos2) - row.pos1;
    // The 2^34 offset makes the line nonnegative so it stays below bit 36, where the type slot
    // begins.
    return (int64_t(typeSlot(row.type)) << 36) + (line + (int64_t(1) << 34));
}

bool RepeatTable::isContained(const RepeatRow &row) const
{
    const auto last = m_lastOnLine.find(lineKey(row));
    // Checks the latest row on the same line before the cover index.
    if (last != m_lastOnLine.end() && covers(m_rows[last->second], row))
        return true;
    const int64_t end2 = row.end2();
    return m_byFirst[typeSlot(row.type)].anyCovering(row.pos1, row.end1(), [&](const RepeatRow &a) {
        return a.type == row.type && a.pos2 <= row.pos2 && a.end2() >= end2;
    });
}

bool RepeatTable::isContainedEither(const RepeatRow &row) const
{
    // Second-copy indexes are built on the first call; from then on, indexRow and rebuildIndex
    // keep them current.
    if (!m_indexBySecond) {
        m_indexBySecond = true;
        for (int i = 0; i < size(); ++i) {
            if (m_rows[i].pos2 >= 0)
                m_bySecond[typeSlot(m_rows[i].type)].insert(i);
        }
    }
    const auto sameType = [&](const RepeatRow &a) { return a.type == row.type; };
    // Weaker than isContained: either copy alone lying inside the matching copy of a same-type row
    // is enough.
    return m_byFirst[typeSlot(row.type)].anyCovering(row.pos1, row.end1(), sameType)
        || m_bySecond[typeSlot(row.type)].anyCovering(row.pos2, row.end2(), sameType);
}

void RepeatTable::indexRow(int row)
{
    const RepeatRow &r = m_rows[row];
    if (r.pos1 >= 0)
        m_byFirst[typeSlot(r.type)].insert(row);
    if (m_indexBySecond && r.pos2 >= 0)
        m_bySecond[typeSlot(r.type)].insert(row);
    // Overwrites any earlier row on the line, so only the latest is kept.
    m_lastOnLine[lineKey(r)] = row;
}

bool RepeatTable::addRepeat(const RepeatRow &row, int record)
{
    // A full table drops the row and returns false.
    if (size() >= Capacity)
        return false;
    m_rows.push_back(row);
    m_records.push_back(record);
    indexRow(size() - 1);
    return true;
}

void RepeatTable::rebuildIndex()
{
    for (auto &index : m_byFirst)
        index.clear();
    for (auto &index : m_bySecond)
        index.clear();
    m_lastOnLine.clear();
    for (int row = 0; row < size(); ++row)
        indexRow(row);
}

int RepeatTable::compact(const std::vector<char> &removed)
{
    // Keeps the survivors in order, with their record numbers, then reindexes and returns how many
    // rows went.
    std::size_t kept = 0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (!removed[row]) {
            m_rows[kept] = m_rows[row];
            m_records[kept] = m_records[row];
            ++kept;
        }
    }
    const int count = static_cast<int>(m_rows.size() - kept);
    m_rows.resize(kept);
    m_records.resize(kept);
    rebuildIndex();
    return count;
}

namespace {

// Sweeps the rows in the given order; a row goes when a row met before it in the sweep is
// strictly longer and covers both its copies.
template <class Order>
std::vector<char> markInsideStrictlyLonger(const std::vector<RepeatRow> &rows, const Order &order)
{
    std::vector<CoverIndex> seen;
    for (int type = 0; type <= Inverted; ++type)
        seen.emplace_back(rows, false);
    std::vector<char> removed(rows.size(), 0);
    for (const int row : order) {
        const RepeatRow &b = rows[row];
        const int slot = typeSlot(b.type);
        const int64_t end2 = b.end2();
        // The test is strictly longer, so two identical rows both survive. A row with a negative
        // pos1 is never inserted, and anyCovering returns false for it.
        removed[row] = seen[slot].anyCovering(b.pos1, b.end1(), [&](const RepeatRow &a) {
            return a.type == b.type && a.length > b.length && a.pos2 <= b.pos2 && a.end2() >= end2;
        });
        if (b.pos1 >= 0)
            seen[slot].insert(row);
    }
    return removed;
}

} // namespace

int RepeatTable::removeContainedLater()
{
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A forward sweep, so earlier rows remove later ones inside them.
    return compact(markInsideStrictlyLonger(m_rows, order));
}

int RepeatTable::removeContainedEarlier()
{
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(order.size() - 1 - i);
    // A backward sweep, so later rows remove earlier ones inside them.
    return compact(markInsideStrictlyLonger(m_rows, order));
}

int RepeatTable::removeMirrorDuplicates()
{
    struct Key {
        int32_t pos1, pos2, length, type;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &k) const
        {
            uint64_t h = uint32_t(k.pos1);
            h = h * 0x9E3779B97F4A7C15ull + uint32_t(k.pos2);
            h = h * 0x9E3779B97F4A7C15ull + uint32_t(k.length);
            h = h * 0x9E3779B97F4A7C15ull + uint32_t(k.type);
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    // Rows seen so far; a row goes when its mirror image is among them.
    std::unordered_map<Key, int, KeyHash> seen;
    seen.reserve(m_rows.size());
    std::vector<char> removed(m_rows.size(), 0);
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const RepeatRow &b = m_rows[row];
        // (50, 10, 8) goes when (10, 50, 8) of the same type came earlier; removed rows still
        // enter seen.
        if (seen.count(Key{b.pos2, b.pos1, b.length, b.type}))
            removed[row] = 1;
        seen.emplace(Key{b.pos1, b.pos2, b.length, b.type}, static_cast<int>(row));
    }
    return compact(removed);
}

void RepeatTable::sortRepeats(int column)
{
    const auto value = [column](const RepeatRow &row) {
        switch (column) {
        case 0: return row.pos1;
        case 1: return row.pos2;
        case 2: return row.length;
        case 3: return row.type;
        default: return row.mismatches;
        }
    };
    // An exchange sort that keeps records paired with their rows; it is quadratic and not stable.
    for (std::size_t i = 0; i + 1 < m_rows.size(); ++i) {
        for (std::size_t j = i + 1; j < m_rows.size(); ++j) {
            if (value(m_rows[j]) < value(m_rows[i])) {
                std::swap(m_rows[i], m_rows[j]);
                std::swap(m_records[i], m_records[j]);
            }
        }
    }
    // Row numbers changed, so the indexes are rebuilt.
    rebuildIndex();
}

} // namespace ospelt2
