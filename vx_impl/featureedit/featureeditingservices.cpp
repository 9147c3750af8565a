/*
 * A null workspace, or one that does not derive from FeatureEditingServices, yields null.
 */
#include "featureeditingservices.h"

#include <openapi/workspace.h>

FeatureEditingServices* FeatureEditingServices::of(Workspace* workspace)
{
    return dynamic_cast<FeatureEditingServices*>(workspace);
}
