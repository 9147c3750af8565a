#include "ftitem.h"

#include "featuretableview.h"

#include <vx_impl/widgets/softassert.h>

#include <openapi/feature.h>
#include <openapi/featureref.h>
#include <openapi/group.h>

#include <QHeaderView>

FTItem::FTItem(Group* group) : QTreeWidgetItem(GroupRowType), FeaturesView::Item(group) {}

FTItem::FTItem(FeatureRef* ref) : QTreeWidgetItem(FeatureRefRowType), FeaturesView::Item(ref) {}

FTItem::FTItem(FeatureQualifier* qualifier) : QTreeWidgetItem(QualifierRowType), FeaturesView::Item(qualifier) {}

FTItem* FTItem::cast(QTreeWidgetItem* item)
{
    if (item == nullptr || item->type() < GroupRowType || item->type() > QualifierRowType)
        return nullptr;
    return static_cast<FTItem*>(item);
}

const FTItem* FTItem::cast(const QTreeWidgetItem* item)
{
    return cast(const_cast<QTreeWidgetItem*>(item));
}

FeaturesView::Item* FTItem::getParentItem() const
{
    return parentRow();
}

FTItem* FTItem::parentRow() const
{
    return cast(parent());
}

Document* FTItem::getDocument() const
{
    Group* group = getGroup();
    return group != nullptr ? group->getDocument() : nullptr;
}

FeatureRef* FTItem::getFeatureRef() const
{
    VX_SOFT_ASSERT(itemType == FeaturesView::Item::FEATURE_REF, "FTItem");
    // A group is never handed out as a reference.
    return itemType == FEATURE_REF ? static_cast<FeatureRef*>(itemData) : nullptr;
}

bool FTItem::operator<(const QTreeWidgetItem& other) const
{
    const FTItem* otherRow = cast(&other);
    if (otherRow == nullptr)
        return QTreeWidgetItem::operator<(other);
    const QTreeWidget* view = treeWidget();
    const int column = view != nullptr ? view->header()->sortIndicatorSection() : 0;
    const bool ascending = view == nullptr || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return compare(*otherRow, column, ascending) < 0;
}

void FTItem::repaint()
{
    // Announcing a change costs the tree widget a search for the row among its siblings; groups
    // have few, but a group's feature rows may be 10^5, so those only ask for a redraw.
    if (type() == GroupRowType) {
        emitDataChanged();
    } else if (FeatureTableView* view = table()) {
        view->viewport()->update();
    }
}

FeatureTableView* FTItem::table() const
{
    return static_cast<FeatureTableView*>(treeWidget());
}
