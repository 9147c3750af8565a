#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ospelt2 {

enum RepeatType { Direct = 1, Symmetric = 2, Complementary = 3, Inverted = 4 };

// One repeat: the later copy at pos1, the earlier copy (the prototype) at pos2.
struct RepeatRow {
    int32_t pos1 = 0;
    int32_t pos2 = 0;
    int32_t length = 0;
    int32_t type = Direct;
    int32_t mismatches = 0;

    int64_t end1() const { return int64_t(pos1) + length; }
    int64_t end2() const { return int64_t(pos2) + length; }
    bool operator==(const RepeatRow &) const = default;
};

// Rows of one type, found by the interval of one of their copies. Rows are kept in blocks of
// start positions under a tree of the largest copy end, so a query only visits the blocks that
// can hold a covering row.
class CoverIndex {
public:
    CoverIndex(const std::vector<RepeatRow> &rows, bool bySecondCopy);

    void clear();
    void insert(int row);
    // True when a row whose copy covers [start, end) satisfies `accept`.
    template <class Accept>
    bool anyCovering(int64_t start, int64_t end, const Accept &accept) const;

private:
    static constexpr int BlockShift = 6;

    int64_t copyStart(const RepeatRow &row) const { return m_bySecondCopy ? row.pos2 : row.pos1; }
    void grow(std::size_t block);
    void raise(std::size_t block, int64_t end);
    template <class Accept>
    bool search(std::size_t node, std::size_t low, std::size_t high, std::size_t lastBlock, int64_t start,
                int64_t end, const Accept &accept) const;

    const std::vector<RepeatRow> &m_rows;
    bool m_bySecondCopy;
    std::size_t m_leaves = 0;
    std::vector<std::vector<int32_t>> m_blocks;
    std::vector<int64_t> m_maxEnd;
};

// The table of repeats found in one run (at most 900,000 rows), with the containment tests of
// the scans and the clean-up passes. Every row also remembers the record it was found in.
class RepeatTable {
public:
    static constexpr int Capacity = 900000;

    RepeatTable();
    RepeatTable(const RepeatTable &) = delete;
    RepeatTable &operator=(const RepeatTable &) = delete;

    const std::vector<RepeatRow> &rows() const { return m_rows; }
    int size() const { return static_cast<int>(m_rows.size()); }
    int recordOf(int row) const { return m_records[row]; }

    // A row of the same type covers both copies.
    bool isContained(const RepeatRow &row) const;
    // A row of the same type covers the later copy with its later copy, or the earlier copy
    // with its earlier copy.
    bool isContainedEither(const RepeatRow &row) const;
    // False, leaving the table as it was, when the table is full.
    bool addRepeat(const RepeatRow &row, int record);

    // Each pass returns the number of rows it removed and keeps the order of the others.
    // A row inside an earlier, strictly longer row of its type goes.
    int removeContainedLater();
    // A row inside a later, strictly longer row of its type goes.
    int removeContainedEarlier();
    // A row that repeats an earlier row with its two copies swapped goes.
    int removeMirrorDuplicates();
    // Exchange sort on one column (0 pos1 .. 4 mismatches); its order of equal values is kept
    // because the reports show it.
    void sortRepeats(int column);

private:
    static int64_t lineKey(const RepeatRow &row);
    int compact(const std::vector<char> &removed);
    void rebuildIndex();
    void indexRow(int row);

    std::vector<RepeatRow> m_rows;
    std::vector<int> m_records;
    // Per type (1..4): rows by later copy, and (once isContainedEither was asked, which only
    // the two-sequence scan does) by earlier copy.
    std::vector<CoverIndex> m_byFirst;
    mutable std::vector<CoverIndex> m_bySecond;
    mutable bool m_indexBySecond = false;
    // The last row added on each line of its type: the row that usually contains the next one.
    std::unordered_map<int64_t, int32_t> m_lastOnLine;
};

} // namespace ospelt2
