#include "featurespanindex.h"

#include <openapi/feature.h>
#include <openapi/featurelocation.h>

#include <algorithm>
#include <utility>

// The tree layout follows the implicit interval tree of Heng Li's cgranges: with the spans sorted by
// start, a node's level is the number of trailing one bits of its index, leaves sit at even indices
// and the children of node x at level k are x - 2^(k-1) and x + 2^(k-1). Nodes right of the last span
// are missing; their place is taken by the largest end of the last subtree that exists.

void FeatureSpanIndex::clear()
{
    spans.clear();
    pending.clear();
    nextOrder = 0;
    rootLevel = -1;
}

void FeatureSpanIndex::addFeature(Feature* feature)
{
    const int order = nextOrder++;
    for (const FeatureLocation* location : feature->getLocations())
        pending.push_back({location->getStart(), location->getEnd(), location->getEnd(), order, feature});
}

void FeatureSpanIndex::build()
{
    spans.insert(spans.end(), pending.begin(), pending.end());
    pending.clear();
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    const qint64 n = qint64(spans.size());
    rootLevel = -1;
    if (n == 0)
        return;
    qint64 lastIndex = 0;
    int last = 0;
    for (qint64 i = 0; i < n; i += 2) {
        spans[i].maxEnd = spans[i].end;
        lastIndex = i;
        last = spans[i].end;
    }
    int k = 1;
    for (; (qint64(1) << k) <= n; ++k) {
        const qint64 x = qint64(1) << (k - 1);
        for (qint64 i = (x << 1) - 1; i < n; i += x << 2) {
            const int left = spans[i - x].maxEnd;
            const int right = i + x < n ? spans[i + x].maxEnd : last;
            spans[i].maxEnd = std::max({spans[i].end, left, right});
        }
        lastIndex = (lastIndex >> k & 1) ? lastIndex : lastIndex + x;
        if (lastIndex < n && spans[lastIndex].maxEnd > last)
            last = spans[lastIndex].maxEnd;
    }
    rootLevel = k - 1;
}

FeatureVector FeatureSpanIndex::query(int first, int last) const
{
    // Half-open test: a span [start, end) is reported when start < to and from < end.
    const qint64 from = qint64(first) - 1;
    const qint64 to = qint64(last) + 1;
    const qint64 n = qint64(spans.size());
    std::vector<std::pair<int, Feature*>> hits;
    if (rootLevel >= 0 && first <= last) {
        struct Frame {
            int level;
            qint64 node;
            bool leftDone;
        };
        Frame stack[128];
        int top = 0;
        stack[top++] = {rootLevel, (qint64(1) << rootLevel) - 1, false};
        while (top > 0) {
            const Frame z = stack[--top];
            if (z.level <= 3) {
                // Small subtrees are cheaper to scan than to descend.
                const qint64 begin = z.node >> z.level << z.level;
                const qint64 end = std::min(begin + (qint64(1) << (z.level + 1)) - 1, n);
                for (qint64 i = begin; i < end && spans[i].start < to; ++i)
                    if (from < spans[i].end)
                        hits.emplace_back(spans[i].order, spans[i].feature);
            } else if (!z.leftDone) {
                const qint64 left = z.node - (qint64(1) << (z.level - 1));
                stack[top++] = {z.level, z.node, true};
                if (left >= n || spans[left].maxEnd > from)
                    stack[top++] = {z.level - 1, left, false};
            } else if (z.node < n && spans[z.node].start < to) {
                if (from < spans[z.node].end)
                    hits.emplace_back(spans[z.node].order, spans[z.node].feature);
                stack[top++] = {z.level - 1, z.node + (qint64(1) << (z.level - 1)), false};
            }
        }
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FeatureVector result;
    result.reserve(qsizetype(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].first != hits[i - 1].first)
            result.append(hits[i].second);
    return result;
}
