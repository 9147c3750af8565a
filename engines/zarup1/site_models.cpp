/*
 * Finds a built-in dinucleotide site model by exact key and copies it into a fixed-size
 * site_model; nucleotide_code gives lower-case letters the codes the models' dinucleotides use.
 */
#include "site_models.h"

#include <algorithm>
#include <cstring>

namespace zarup1 {

namespace {

#include "models.inc"

} // namespace

std::span<const BuiltInSiteModel> builtInSiteModels()
{
    return kBuiltInSiteModels;
}

bool load_site_model(const char* key, site_model& destination)
{
    const BuiltInSiteModel* found = nullptr;
    int matches = 0;
    for (const BuiltInSiteModel& model : kBuiltInSiteModels) {
        if (std::strcmp(model.key, key) == 0) {
            found = &model;
            ++matches;
        }
    }
    if (matches != 1)
        return false;
    // Resetting first leaves the name zero-filled, so strncpy's kNameSize - 1 limit still leaves a
    // terminating 0 for a longer name.
    destination = site_model{};
    std::strncpy(destination.name, found->name, kNameSize - 1);
    destination.feature_count = found->feature_count;
    destination.window_length = found->window_length;
    destination.intercept = found->intercept;
    // The features must number at most kMaxFeatures (240) to fit the destination array.
    std::copy(found->features.begin(), found->features.end(), destination.features);
    destination.features_supplied = !found->features.empty();
    return true;
}

int nucleotide_code(char letter)
{
    switch (letter) {
    case 'a':
        return 0;
    case 't':
        return 1;
    case 'g':
        return 2;
    case 'c':
        return 3;
    default:
        return -1;
    }
}

} // namespace zarup1
