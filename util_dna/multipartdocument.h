#pragma once

#include "featuresource.h"
#include "multidocpartref.h"
#include "util_dna_global.h"

#include <QList>

// The records of a multi-record file joined into one sequence: one feature per
// record at the record's place in the joined sequence. The gap must be the one
// the sequences were joined with, so that the features line up.
class UTIL_DNA_EXPORT MultiPartDocument : public FeatureSource {
    Q_OBJECT
public:
    // Each part needs its counted length. Parts that would reach beyond the int
    // range of positions are left out, with a message in errorText.
    MultiPartDocument(const QString& name, const QString& key, const QList<MultiDocPartRef>& parts, int gap);

    QFileInfo getFileInfo() const override { return file; }

private:
    QFileInfo file;
};
