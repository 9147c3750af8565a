#pragma once

#include "util_dna_global.h"

#include <QString>

// One error text per document object. Readers and writers clear it when they
// start and leave their message in it when they fail. It is a virtual base of
// both FeatureSource and DNADocument, so a document deriving from both keeps a
// single text.
class UTIL_DNA_EXPORT ErrProne {
public:
    virtual ~ErrProne() = default;

    // Empty when the last operation succeeded.
    QString errorText;
    // Set by a load that succeeded on a damaged file (one cut short, say): what the user should be told.
    QString warningText;
};
