/*
 * Rows of the feature table for single qualifiers. Each row shows a qualifier's name and value and
 * reaches its feature through its parent row. It greys itself while that feature's key is hidden,
 * and it sorts among its siblings by qualifier name.
 */
#include "qualifierftitem.h"

#include "featuretableview.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/softassert.h>

#include <openapi/feature.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>

#include <QColor>

QualifierFTItem::QualifierFTItem(FeatureQualifier* qualifier) : FTItem(qualifier)
{
    setText(0, qualifier->getName());
    setText(1, qualifier->getValue());
}

FeatureQualifier* QualifierFTItem::getQualifier() const
{
    // itemData is the qualifier that the constructor was given.
    return static_cast<FeatureQualifier*>(itemData);
}

FeatureRef* QualifierFTItem::getFeatureRef() const
{
    // A qualifier row that is not yet under a parent row has no feature, so the answer is null.
    const FTItem* _parent = parentRow();
    if (_parent == nullptr)
        return nullptr;
    // A parent of another type is only reported; it is still asked for its reference.
    if (_parent->itemType != FeaturesView::Item::FEATURE_REF)
        vxSoftAssertFailed("_parent->itemType== FeaturesView::Item::FEATURE_REF", "QualifierFTItem", __LINE__);
    return _parent->getFeatureRef();
}

QVariant QualifierFTItem::data(int column, int role) const
{
    if (role == Qt::ForegroundRole) {
        const FeatureTableView* view = table();
        const FeatureRef* ref = getFeatureRef();
        // The row greys only when it sits in a table, has a feature, and the properties mark that
        // feature's key hidden; otherwise the base class supplies the colour.
        if (view != nullptr && ref != nullptr && !view->getFeatureProperties()->isVisible(ref->getFeature()->getKey()))
            return QColor(Qt::gray);
    }
    return QTreeWidgetItem::data(column, role);
}

int QualifierFTItem::compare(const FTItem& other, int, bool ascending) const
{
    // Against a row of another type the answer is -1, whichever way the table sorts.
    if (other.type() != QualifierRowType)
        return -1;
    const int result = getQualifier()->getName().compare(static_cast<const QualifierFTItem&>(other).getQualifier()->getName());
    return ascending ? result : -result;
}
