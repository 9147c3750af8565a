#pragma once

#include "vx_openapi_global.h"

class Feature;
class Group;

// A group's reference to a feature; a feature may be referenced from several groups. The group
// owns the reference; the reference owns neither end.
class VX_OPENAPI_EXPORT FeatureRef {
public:
    virtual ~FeatureRef() = default;

    virtual Feature* getFeature() const = 0;
    virtual Group* getGroup() const = 0;
};
