/*
 * Packs features into numbered rows for the panoramic view. Each row holds features of one key
 * whose locations do not overlap, and records them as a map of merged half-open intervals from
 * start to end. addFeature places a feature in the first row of its key that fits it, or appends a
 * new row, and rowOfFeature remembers the feature's row. Taking a feature out marks its row
 * changed. When the row becomes empty, compact drops every empty row, stably sorts the others by
 * key in descending order and renumbers them.
 */
#include "panrowslayout.h"

#include <openapi/feature.h>
#include <openapi/featurelocation.h>

#include <algorithm>
#include <iterator>

// A location whose end is not above its start covers no base: it neither blocks a place nor is
// blocked, and leaves no interval behind.
bool PanRow::overlaps(int start, int end) const
{
    if (end <= start)
        return false;
    // Intervals are half-open, so [10,20) and [20,30) do not overlap. With intervals {10:20,
    // 30:40} and a query of (15,32), lower_bound(32) reaches the end, and the previous interval
    // 30:40 ends at 40, which is beyond 15, so they overlap.
    auto next = intervals.lower_bound(end);
    if (next == intervals.begin())
        return false;
    // Disjoint intervals sorted by start are sorted by end too: the last one starting before `end`
    // reaches furthest right of all that could overlap.
    return std::prev(next)->second > start;
}

bool PanRow::fits(const Feature* f) const
{
    const FeatureLocationVector& locations = f->getLocations();
    return std::none_of(locations.begin(), locations.end(),
                        [this](const FeatureLocation* l) { return overlaps(l->getStart(), l->getEnd()); });
}

// Merges the new interval with every interval it overlaps. Adding (15,35) to {10:20, 30:40}
// absorbs 10:20, giving start 10, then absorbs 30:40, giving end 40, and leaves {10:40}. Intervals
// that only touch stay separate.
void PanRow::addInterval(int start, int end)
{
    if (end <= start)
        return;
    auto it = intervals.lower_bound(start);
    if (it != intervals.begin()) {
        auto before = std::prev(it);
        if (before->second > start) {
            start = before->first;
            end = std::max(end, before->second);
            it = intervals.erase(before);
        }
    }
    while (it != intervals.end() && it->first < end) {
        end = std::max(end, it->second);
        it = intervals.erase(it);
    }
    intervals.emplace_hint(it, start, end);
}

void PanRow::place(const Feature* f)
{
    for (const FeatureLocation* l : f->getLocations())
        addInterval(l->getStart(), l->getEnd());
    features.insert(f);
}

// A feature already placed under the same key keeps its row. Otherwise it is taken out first,
// which can compact and renumber rows. A new row takes the current row count as its index.
int PanRowsLayout::addFeature(Feature* f, const QString& key)
{
    if (PanRow* current = rowOfFeature.value(f)) {
        if (current->key == key)
            return current->index;
        takeOut(f, current);
    }
    std::vector<PanRow*>& keyRows = rowsOfKey[key];
    for (PanRow* row : keyRows) {
        if (row->fits(f)) {
            row->place(f);
            rowOfFeature.insert(f, row);
            return row->index;
        }
    }
    auto row = std::make_unique<PanRow>(key, &intervalNodes);
    row->index = int(rows.size());
    row->changed = true;
    anyChanged = true;
    row->place(f);
    rowOfFeature.insert(f, row.get());
    keyRows.push_back(row.get());
    rows.push_back(std::move(row));
    return rows.back()->index;
}

void PanRowsLayout::removeFeature(Feature* f)
{
    if (PanRow* row = rowOfFeature.value(f))
        takeOut(f, row);
}

// Finds the feature's row by asking each row in turn instead of through rowOfFeature, and stops at
// the first row that holds it.
void PanRowsLayout::removeFeatureByScan(Feature* f)
{
    for (const std::unique_ptr<PanRow>& row : rows) {
        if (row->contains(f)) {
            takeOut(f, row.get());
            return;
        }
    }
}

// Compaction runs only when the row has become empty.
void PanRowsLayout::takeOut(const Feature* f, PanRow* row)
{
    row->features.remove(f);
    rowOfFeature.remove(f);
    row->changed = true;
    anyChanged = true;
    if (row->features.isEmpty())
        compact();
}

void PanRowsLayout::compact()
{
    // Nothing is done unless a row was added or changed since the last compaction. The changed
    // flags are cleared as the rows are renumbered.
    if (!anyChanged)
        return;
    anyChanged = false;
    for (auto it = rowsOfKey.begin(); it != rowsOfKey.end();) {
        std::erase_if(it.value(), [](const PanRow* row) { return row->features.isEmpty(); });
        it = it.value().empty() ? rowsOfKey.erase(it) : std::next(it);
    }
    std::erase_if(rows, [](const std::unique_ptr<PanRow>& row) { return row->features.isEmpty(); });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::unique_ptr<PanRow>& a, const std::unique_ptr<PanRow>& b) { return a->key > b->key; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->index = int(i);
        rows[i]->changed = false;
    }
}
