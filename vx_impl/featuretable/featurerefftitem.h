#pragma once

#include "ftitem.h"

class Feature;
class QFontMetrics;

// One reference of a feature from a group. Column 0 is drawn from the live key with the key's
// colour (FTItemDelegate), column 1 holds the location text and every further column the value of
// the feature's qualifier named like the column. Qualifier rows are made on the first expansion;
// until then the row only shows whether it can be expanded.
class FeatureRefFTItem : public FTItem {
public:
    // A detached row, registered with the table and filled for its qualifier columns.
    FeatureRefFTItem(FeatureTableView* table, FeatureRef* ref);

    QVariant data(int column, int role) const override;
    int compare(const FTItem& other, int column, bool ascending) const override;
    Document* getDocument() const override;
    FeatureRef* getFeatureRef() const override;
    Group* getGroup() const override;
    Feature* getFeature() const;

    // The width the row asks for column: the key, a square of the row's height and a margin in
    // column 0; any other column at most 400 pixels of what the default drawing wants.
    int width(const QFontMetrics& metrics, int column, int rowHeight, int defaultWidth) const;

    // Fills the qualifier columns from the table's column names; a qualifier being removed does
    // not count.
    void fillQualifierColumns(const QStringList& names, const FeatureQualifier* removed = nullptr);
    // Column 1 follows the feature's locations.
    void updateLocationText();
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
