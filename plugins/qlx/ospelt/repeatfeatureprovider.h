#pragma once

#include "ospeltparams.h"

#include <openapi/cfdproviders.h>

#include <QString>

class Workspace;

namespace qlx::util {
class ResultTableFile;
}

namespace qlx::ospelt {

class DensityTableFile;

// Turns the tables of the last engine run into features for the create-features dialog: one "den"
// feature per density window, then one "rep" feature per repeat, each key followed by the annotation
// name of the search parameters so that runs with different parameters can be told apart. Rows that
// lie outside the sequence, or lack fields, make no feature.
class RepeatFeatureProvider : public CFDFeatureProvider {
public:
    // Nothing is owned; all must outlive the provider.
    RepeatFeatureProvider(Workspace* workspace, const IOspeltParams* parameters, DensityTableFile* densityTable,
                          util::ResultTableFile* repeatTable);

    // Reads both tables unless read before; false when either cannot be opened or the workspace has no
    // sequence.
    bool validate() override;
    bool createFeatures(FeatureVector& features) override;

    // "_", then D, S, I and C for the chosen types ("_" for each other), "L" and the minimum length,
    // "_" and the number of mismatches: "_DSICL20_0".
    static QString buildAnnotationName(const IOspeltParams& parameters);
    // 1 "DIRECT", 2 "SYMMETRIC", 3 "COMPLEMENTARY", 4 "INVERTED", anything else "UNKNOWN".
    static QString repeatTypeName(int type);

private:
    Workspace* workspace;
    DensityTableFile* densityTable;
    util::ResultTableFile* repeatTable;
    const IOspeltParams* parameters;
    QString annotationName;
};

} // namespace qlx::ospelt
