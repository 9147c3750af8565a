#pragma once

// The built-in site models of zarup1: each scores a window of W letters from dinucleotide features,
// a feature adding its weight, divided by its region's length, when its dinucleotide occurs at some
// position of its region.

#include <span>

namespace zarup1 {

inline constexpr int kMaxFeatures = 240;
inline constexpr int kNameSize = 40;

struct model_feature {
    double weight;
    int region_start; // counted from the window's first letter, 0-based
    int region_end;   // inclusive; the dinucleotide at a position is the letter there and the next one
    int dinucleotide; // 4 x code of the first letter + code of the second (a 0, t 1, g 2, c 3)
};

struct site_model {
    char name[kNameSize];
    int feature_count;
    int window_length;
    double intercept;
    model_feature features[kMaxFeatures];
    bool features_supplied; // false while the model's features are not supplied
};

struct BuiltInSiteModel {
    const char* key;
    const char* name;
    int window_length;
    int feature_count;
    double intercept;
    std::span<const model_feature> features; // empty while not supplied
};

// The 17 models in the order in which keys are compared.
std::span<const BuiltInSiteModel> builtInSiteModels();

// Compares the key with every model's key, whole and case-sensitive; when exactly one matches, copies
// that model into the destination and returns true. Otherwise the destination stays as it was.
bool load_site_model(const char* key, site_model& destination);

// a 0, t 1, g 2, c 3; any other character -1.
int nucleotide_code(char letter);

} // namespace zarup1
