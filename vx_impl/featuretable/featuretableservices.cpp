/*
 * Finds the services by a dynamic cast of the open-API workspace.
 */
#include "featuretableservices.h"

#include <openapi/workspace.h>

FeatureTableServices* FeatureTableServices::of(Workspace* workspace)
{
    return dynamic_cast<FeatureTableServices*>(workspace);
}
