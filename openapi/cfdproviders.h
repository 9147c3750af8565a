#pragma once

#include "featurevector.h"
#include "vx_openapi_global.h"

#include <vector>

// One region handed to the create-features dialog: [start, end) of 0-based positions, on the
// complementary strand when complement is non-zero.
struct CFDRegion {
    qint32 start;
    qint32 end;
    qint32 complement;
};

// Supplies ready-made features to the workspace's create-features dialog. Exactly one provider
// is consulted per dialog; it stays the caller's.
class VX_OPENAPI_EXPORT CFDFeatureProvider {
public:
    virtual ~CFDFeatureProvider() = default;

    // Called when the user confirms, before the dialog's own checks. False keeps the dialog open;
    // the provider has shown its own message.
    virtual bool validate() = 0;
    // Called once after the dialog was accepted: appends new free features, made with
    // Workspace::createFeature. The dialog adds them to the chosen document and group, which then
    // owns them; false adds nothing, and the dialog deletes whatever the vector holds.
    virtual bool createFeatures(FeatureVector& features) = 0;
};

// Supplies regions to the create-features dialog, which makes one feature per region with the
// key, document and group that the user chose.
class VX_OPENAPI_EXPORT CFDLocationProvider {
public:
    virtual ~CFDLocationProvider() = default;

    virtual bool validate() = 0;
    // Called once after the dialog was accepted: appends regions; false adds nothing.
    virtual bool getLocations(std::vector<CFDRegion>& regions) = 0;
};
