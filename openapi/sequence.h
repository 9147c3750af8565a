#pragma once

#include "vx_openapi_global.h"

// Sequence bytes, one letter per base or residue. Callers, plug-ins included, own and delete
// the results of getSubsequence through this interface, hence the virtual destructor.
class VX_OPENAPI_EXPORT Sequence {
public:
    virtual ~Sequence() = default;

    virtual int getLength() const = 0;
    // Not terminated by a zero byte: always pair it with getLength().
    virtual const char* getData() const = 0;
    // A new sequence of the same type holding a copy of [start, start + length); null when start
    // or length is negative or the range reaches past the end (checked without overflow, since
    // plug-ins pass arbitrary values). The caller owns the result.
    virtual Sequence* getSubsequence(int start, int length) const = 0;
};
