/*
 * Answers a row's kind from itemType; getGroup walks up the parent rows to the nearest group row,
 * or returns null past the top.
 */
#include "featuresview.h"

bool FeaturesView::Item::isGroupItem() const
{
    return itemType == GROUP;
}

bool FeaturesView::Item::isFeatureRefItem() const
{
    return itemType == FEATURE_REF;
}

bool FeaturesView::Item::isQualifierItem() const
{
    return itemType == QUALIFIER;
}

Group* FeaturesView::Item::getGroup() const
{
    if (isGroupItem()) {
        return static_cast<Group*>(itemData);
    }
    const Item* parent = getParentItem();
    return parent != nullptr ? parent->getGroup() : nullptr;
}
