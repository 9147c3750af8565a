#pragma once

#include "vx_openapi_global.h"

#include <QString>

// A name/value pair of a feature ("gene", "note" ...; the name carries no leading "/").
// There is no setter: a changed value is a new qualifier. Owned by its feature.
class VX_OPENAPI_EXPORT FeatureQualifier {
public:
    virtual ~FeatureQualifier() = default;

    virtual const QString& getName() const = 0;
    virtual const QString& getValue() const = 0;
};
