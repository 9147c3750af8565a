#pragma once

#include <openapi/featurevector.h>

#include <QtGlobal>

#include <cstddef>

#include <vector>

// The locations of many features ordered by position, for finding the features that reach into a
// window of the sequence without looking at the others.
//
// The locations are kept sorted by start as an implicit binary tree in which every inner node also
// holds the largest end below it, so a query costs a logarithmic descent plus the locations it
// returns: one long location (a "source" feature over the whole genome) is reported where it
// overlaps but does not make other queries look at every location.
class FeatureSpanIndex {
public:
    void clear();
    // Appends every location of the feature; features are reported in the order they were added.
    void addFeature(Feature* feature);
    // Sorts and indexes what was added; queries before build see nothing added since.
    void build();

    // Every feature with a location [start, end) such that end >= first and start <= last, once each,
    // in the order the features were added.
    FeatureVector query(int first, int last) const;

    int getLocationCount() const { return int(spans.size()); }

private:
    struct Span {
        int start;
        int end;
        // The largest end in the subtree of this node of the implicit tree.
        int maxEnd;
        int order;
        Feature* feature;
    };

public:
    // What the index keeps per location.
    static constexpr size_t bytesPerLocation = sizeof(Span);

private:
    std::vector<Span> spans;
    std::vector<Span> pending;
    int nextOrder = 0;
    int rootLevel = -1;
};
