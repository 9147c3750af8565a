#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <memory_resource>
#include <vector>

class Feature;

// One horizontal row of the panoramic view: features of one key whose locations do not overlap.
//
// The row remembers every interval ever placed in it, also those of features that have since left:
// a freed place is not handed to a new feature while the row exists, so features already on screen
// never shift under a new one.
class PanRow {
public:
    // The row's intervals are allocated from nodes, which must outlive the row.
    PanRow(const QString& key, std::pmr::memory_resource* nodes) : key(key), intervals(nodes) {}

    const QString& getKey() const { return key; }
    // Position in the layout's rows; rows are drawn from the bottom, index 0 lowest.
    int getIndex() const { return index; }
    // Created or lost a feature since the last compaction.
    bool isChanged() const { return changed; }

    int getFeatureCount() const { return int(features.size()); }
    bool contains(const Feature* f) const { return features.contains(f); }

    // No location of f overlaps an interval of the row; touching ([a, b) and [b, c)) is no overlap.
    bool fits(const Feature* f) const;

private:
    friend class PanRowsLayout;

    void place(const Feature* f);
    bool overlaps(int start, int end) const;
    void addInterval(int start, int end);

    QString key;
    int index = -1;
    // start -> end of disjoint intervals: strictly overlapping ones are merged as they come (a
    // feature's own locations may overlap one another), so the neighbour below a start is the only
    // one an interval can overlap from the left, and a test costs one ordered lookup.
    std::pmr::map<int, int> intervals;
    QSet<const Feature*> features;
    bool changed = false;
};

// The rows of the panoramic view. A feature goes into the first row of its key, in index order,
// where all its locations fit, otherwise into a new row at the end. Rows stay in that order until
// `compact` drops the empty ones and sorts the rest by key, descending, so that with rows drawn from
// the bottom upwards the keys read in ascending order from the top.
//
// The layout does not own the features. A feature's row is known through a map; a feature that is
// not in the map is not placed, and removing it does nothing, so a feature that was never placed (a
// hidden key) or was already taken out cannot leave a stale pointer behind.
class PanRowsLayout {
public:
    PanRowsLayout() = default;
    PanRowsLayout(const PanRowsLayout&) = delete;
    PanRowsLayout& operator=(const PanRowsLayout&) = delete;

    // Places f among the rows of key and returns the row's index. A feature that already has a row
    // of that key keeps it; one placed under another key leaves that row first.
    int addFeature(Feature* f, const QString& key);
    // Takes f out of the row that holds it; compacts at once when that row becomes empty.
    void removeFeature(Feature* f);
    // As removeFeature, but finds the row by searching the rows in index order.
    void removeFeatureByScan(Feature* f);
    // Drops empty rows, sorts by key descending (code-unit order, rows of one key keep their order)
    // and renumbers; nothing when no row changed since the last compaction.
    void compact();

    int getRowCount() const { return int(rows.size()); }
    PanRow* getRow(int index) const { return rows[std::size_t(index)].get(); }
    // The row holding f, or null when f is not placed.
    PanRow* getRowOf(const Feature* f) const { return rowOfFeature.value(f); }

private:
    void takeOut(const Feature* f, PanRow* row);

    // One pool for the interval nodes of every row: a heap allocation of its own for each placed
    // location took a fifth of the placing time. Declared before the rows, so it outlives them.
    std::pmr::unsynchronized_pool_resource intervalNodes;
    std::vector<std::unique_ptr<PanRow>> rows;
    QHash<const Feature*, PanRow*> rowOfFeature;
    // The rows of each key in index order, so placing a feature never looks at rows of other keys.
    QHash<QString, std::vector<PanRow*>> rowsOfKey;
    bool anyChanged = false;
};
