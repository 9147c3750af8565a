#pragma once

#include "ftitem.h"

class Feature;
class QFontMetrics;

// One reference of a feature from a group. Column 0 is drawn from the live key with the key's
// colour (FTItemDelegate), column 1 shows the location text and every further column the value of
// the feature's qualifier named like the column, all read from the feature when they are shown.
// Qualifier rows are made on the first expansion; until then the row only shows whether it can be
// expanded.
class FeatureRefFTItem : public FTItem {
public:
    // A detached row, registered with the table.
    FeatureRefFTItem(FeatureTableView* table, FeatureRef* ref);

    QVariant data(int column, int role) const override;
    int compare(const FTItem& other, int column, bool ascending) const override;
    Document* getDocument() const override;
    FeatureRef* getFeatureRef() const override;
    Group* getGroup() const override;
    // Null once the row is being taken out after its reference went.
    Feature* getFeature() const;

    // The width the row asks for column: the key, a square of the row's height and a margin in
    // column 0; any other column at most 400 pixels of what the default drawing wants.
    int width(const QFontMetrics& metrics, int column, int rowHeight, int defaultWidth) const;

    // One row per qualifier of the feature, in the feature's order; only while the row has none.
    void createQualifierItems();
    // Expandable while the feature has a qualifier other than removed.
    void updateExpandable(const FeatureQualifier* removed);
    void addQualifierItem(FeatureQualifier* qualifier);
    void removeQualifierItem(const FeatureQualifier* qualifier);

    // A feature without locations sorts as one at start -1 and end -1.
    static int firstStart(const Feature* feature);
    static int lastEnd(const Feature* feature);
};
