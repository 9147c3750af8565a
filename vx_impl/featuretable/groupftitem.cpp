/*
 * Builds group rows and answers for them in the feature table. The constructor builds the whole
 * subtree: each subgroup's GroupFTItem builds its own children before it is appended, so the flags
 * are filled in bottom-up. data() serves column 0 from cachedText and reads the visibility flag
 * through showsVisibleContent, which recomputes the flag only for a row that invalidate() or a
 * changed child has marked. A changed flag marks the parent, so the recomputation climbs lazily,
 * one level each time a row is drawn.
 */
#include "groupftitem.h"

#include "featurerefftitem.h"
#include "featuretableview.h"

#include <vx_impl/model/featureproperties.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featureref.h>
#include <openapi/group.h>

#include <QColor>
#include <QList>

GroupFTItem::GroupFTItem(FeatureTableView* table, Group* group) : FTItem(group)
{
    // The row is registered before its children are built, so each parent is registered before any
    // row beneath it.
    table->registerRow(this);
    buildChildren(table);
}

void GroupFTItem::buildChildren(FeatureTableView* table)
{
    Group* group = getGroup();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(group->getSubgroups().size() + group->getFeatureRefs().size());
    for (Group* sub : group->getSubgroups())
        rows.append(new GroupFTItem(table, sub));
    for (FeatureRef* ref : group->getFeatureRefs())
        rows.append(new FeatureRefFTItem(table, ref));
    // Sorted while still detached, since the table sorts explicitly rather than through the tree
    // widget.
    table->sortRows(rows);
    addChildren(rows);
    // The arrow is shown even for a group with no children.
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The children are complete and their flags are right, so this row's flag costs one pass.
    hasVisibleContent = contentVisible(table->getFeatureProperties());
}

Group* GroupFTItem::getGroup() const
{
    return static_cast<Group*>(itemData);
}

bool GroupFTItem::isDocumentRow() const
{
    const Group* group = getGroup();
    return group != nullptr && group->getParentGroup() == nullptr;
}

QString GroupFTItem::computeText() const
{
    Group* group = getGroup();
    if (isDocumentRow())
        return group->getDocument()->isDirty() ? QLatin1Char('*') + group->getName() : group->getName();
    return group->getName() + QStringLiteral("  (%1, %2)").arg(group->getSubgroups().size()).arg(group->getFeatureRefs().size());
}

QVariant GroupFTItem::data(int column, int role) const
{
    if (getGroup() == nullptr)
        return QTreeWidgetItem::data(column, role);
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
            // A clean document row bypasses the cache, so a cached starred text needs no clearing
            // when the document becomes clean.
            if (isDocumentRow() && !getGroup()->getDocument()->isDirty())
                return getGroup()->getName();
            // A computed text is never empty (it holds a star or the counts), so an empty cache
            // reliably means not yet computed.
            if (cachedText.isEmpty())
                cachedText = computeText();
            return cachedText;
        case Qt::EditRole:
            // The in-place editor starts with the bare name, without the counts.
            return getGroup()->getName();
        case Qt::DecorationRole: {
            const FeatureTableView* view = table();
            if (view == nullptr)
                return QVariant();
            if (isDocumentRow())
                return getGroup()->getDocument()->isReadOnly() ? view->readOnlyDocumentIcon : view->documentIcon;
            if (showsVisibleContent())
                return isExpanded() ? view->groupOpenIcon : view->groupClosedIcon;
            return isExpanded() ? view->hiddenGroupOpenIcon : view->hiddenGroupClosedIcon;
        }
        default:
            break;
        }
    }
    // Every column of a row with nothing visible is gray; asking may first recompute the flag.
    if (role == Qt::ForegroundRole && !showsVisibleContent())
        return QColor(Qt::gray);
    return QTreeWidgetItem::data(column, role);
}

bool GroupFTItem::showsVisibleContent() const
{
    if (needsUpdate)
        updateVisibility(false, false);
    return hasVisibleContent;
}

void GroupFTItem::updateVisibility(bool recurseDown, bool propagateUp) const
{
    const bool old = hasVisibleContent;
    const int count = childCount();
    // Children first, so contentVisible reads their fresh flags.
    if (recurseDown) {
        for (int i = 0; i < count; ++i) {
            if (const QTreeWidgetItem* child = QTreeWidgetItem::child(i); child->type() == GroupRowType)
                static_cast<const GroupFTItem*>(child)->updateVisibility(true, false);
        }
    }
    const FeatureTableView* view = table();
    // Outside a table there are no properties to consult; the flag and the mark stay as they were.
    if (view == nullptr)
        return;
    const bool visible = contentVisible(view->getFeatureProperties());
    hasVisibleContent = visible;
    needsUpdate = false;
    if (visible == old)
        return;
    auto* parentGroup = static_cast<GroupFTItem*>(parentRow());
    if (parentGroup == nullptr)
        return;
    // The parent is marked only when its flag disagrees with this row's new one, the only case in
    // which the parent's flag can change.
    if (!parentGroup->needsUpdate && parentGroup->hasVisibleContent != visible) {
        parentGroup->needsUpdate = true;
        // The parent may have been drawn already in this pass; it is drawn again with its new look.
        view->viewport()->update();
    }
    // Without propagateUp the parent is recomputed when it is next drawn.
    if (parentGroup->needsUpdate && propagateUp)
        parentGroup->updateVisibility(false, true);
}

bool GroupFTItem::contentVisible(FeatureProperties* properties) const
{
    const int count = childCount();
    // An empty group counts as showing something, so it is not drawn gray.
    if (count == 0)
        return true;
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* child = QTreeWidgetItem::child(i);
        // Each child group's stored flag is used as it stands; with recurseDown it has just been
        // refreshed.
        if (child->type() == GroupRowType && static_cast<const GroupFTItem*>(child)->hasVisibleContent)
            return true;
        if (child->type() != FeatureRefRowType)
            continue;
        const Feature* feature = static_cast<const FeatureRefFTItem*>(child)->getFeature();
        // Qualifier rows and rows without a feature never make the group visible.
        if (feature != nullptr && properties->isVisible(feature->getKey()))
            return true;
    }
    return false;
}

void GroupFTItem::invalidate()
{
    cachedText.clear();
    needsUpdate = true;
}

int GroupFTItem::compare(const FTItem& other, int, bool ascending) const
{
    // Against a feature row the answer is 1 whichever the direction; only the comparison by name
    // is negated.
    if (other.type() == FeatureRefRowType)
        return 1;
    const Group* otherGroup = other.getGroup();
    // QString::compare is case-sensitive by code unit: "Gamma" sorts before "beta". A row without
    // a group counts as smaller than this one.
    const int result = otherGroup != nullptr ? getGroup()->getName().compare(otherGroup->getName()) : 1;
    return ascending ? result : -result;
}
