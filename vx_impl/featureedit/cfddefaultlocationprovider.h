#pragma once

#include <openapi/cfdproviders.h>

#include <vector>

// A location provider over a fixed list of regions (the find dialog's matches): always valid, and it
// hands out its own copy of the regions in their order.
class CFDDefaultLocationProvider : public CFDLocationProvider {
public:
    explicit CFDDefaultLocationProvider(const std::vector<CFDRegion>& regions) : regions(regions) {}

    bool validate() override { return true; }
    bool getLocations(std::vector<CFDRegion>& out) override
    {
        out.insert(out.end(), regions.begin(), regions.end());
        return true;
    }

private:
    std::vector<CFDRegion> regions;
};
