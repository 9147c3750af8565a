#pragma once

#include "vx_openapi_global.h"

// One stretch of a feature: the half-open range [start, end) of 0-based positions. The first
// ten bases are start 0, end 10, written 1..10: text forms print start + 1 and end unchanged.
// A location belongs to its feature, which creates and deletes it.
class VX_OPENAPI_EXPORT FeatureLocation {
public:
    virtual ~FeatureLocation() = default;

    virtual int getStart() const = 0;
    // Rebuilds the owning feature's location text and notifies its document.
    virtual void setStart(int start) = 0;
    virtual int getEnd() const = 0;
    virtual void setEnd(int end) = 0;

    // False for every position when start is not below end.
    bool contains(int pos) const { return getStart() <= pos && pos < getEnd(); }
};
