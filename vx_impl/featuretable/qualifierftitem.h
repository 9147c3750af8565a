#pragma once

#include "ftitem.h"

// One qualifier of a feature, below its feature row: the name in column 0, the value in column 1.
// Qualifier rows keep their ascending name order whichever way the table is sorted.
class QualifierFTItem : public FTItem {
public:
    explicit QualifierFTItem(FeatureQualifier* qualifier);

    QVariant data(int column, int role) const override;
    int compare(const FTItem& other, int column, bool ascending) const override;
    FeatureRef* getFeatureRef() const override;
    FeatureQualifier* getQualifier() const;
};
