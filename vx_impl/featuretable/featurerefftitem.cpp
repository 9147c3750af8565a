/*
 * Rows of the feature table that stand for one feature reference. Each row keeps only the
 * reference in itemData. It reads key, location and qualifier values from the feature whenever the
 * view asks, so a change needs only a repaint. Qualifier child rows are made on demand by
 * createQualifierItems. After that, addQualifierItem and removeQualifierItem keep them in step one
 * at a time, placed by the view's sort order. Before that, only the expand indicator is updated.
 * compare orders feature rows against each other and against the other row kinds for the view's
 * sorting.
 */
#include "featurerefftitem.h"

#include "featuretableview.h"
#include "qualifierftitem.h"

#include <vx_impl/model/featureproperties.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>

#include <QColor>
#include <QFontMetrics>

#include <algorithm>

namespace {

// Cap on the width asked for any column other than the key column.
constexpr int kMaxColumnWidth = 400;
// Pixels added after the key text and the colour square in column 0.
constexpr int kKeyMargin = 10;

} // namespace

FeatureRefFTItem::FeatureRefFTItem(FeatureTableView* table, FeatureRef* ref) : FTItem(ref)
{
    table->registerRow(this);
    // A feature with qualifiers shows an expand arrow even though its qualifier rows are not made
    // yet.
    setChildIndicatorPolicy(getFeature()->getQualifiers().isEmpty() ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                                    : QTreeWidgetItem::ShowIndicator);
}

Feature* FeatureRefFTItem::getFeature() const
{
    const FeatureRef* ref = getFeatureRef();
    return ref != nullptr ? ref->getFeature() : nullptr;
}

FeatureRef* FeatureRefFTItem::getFeatureRef() const
{
    // The row's itemData is read back as a FeatureRef.
    return static_cast<FeatureRef*>(itemData);
}

Document* FeatureRefFTItem::getDocument() const
{
    const Feature* feature = getFeature();
    return feature != nullptr ? feature->getDocument() : nullptr;
}

Group* FeatureRefFTItem::getGroup() const
{
    const FeatureRef* ref = getFeatureRef();
    return ref != nullptr ? ref->getGroup() : nullptr;
}

QVariant FeatureRefFTItem::data(int column, int role) const
{
    // Every text is read from the feature when it is shown, so that a renamed, moved or
    // requalified feature shows what it is now; the table only asks for a repaint.
    const Feature* feature = getFeature();
    if (feature == nullptr)
        return QTreeWidgetItem::data(column, role);
    const FeatureTableView* view = table();
    // Column 0 also answers the edit role with the key text.
    if (role == Qt::DisplayRole || (role == Qt::EditRole && column == 0)) {
        if (column == 0)
            return feature->getKey();
        if (column == 1)
            return feature->getLocationText();
        // Columns from 2 on follow the view's qualifier columns: column 3 reads the qualifier
        // named by getQualifierColumns()[1]. A column past that list, or a feature without that
        // qualifier, shows nothing.
        const qsizetype index = column - 2;
        if (view == nullptr || index >= view->getQualifierColumns().size())
            return QVariant();
        const FeatureQualifier* q = feature->findQualifier(view->getQualifierColumns()[index]);
        return q != nullptr ? QVariant(q->getValue()) : QVariant();
    }
    // Features whose key is hidden by the feature properties are drawn grey.
    if (role == Qt::ForegroundRole && view != nullptr && !view->getFeatureProperties()->isVisible(feature->getKey()))
        return QColor(Qt::gray);
    return QTreeWidgetItem::data(column, role);
}

int FeatureRefFTItem::width(const QFontMetrics& metrics, int column, int rowHeight, int defaultWidth) const
{
    const Feature* feature = getFeature();
    // Example: a key 30 pixels wide in rows 18 high asks for 30 + 18 + 10 = 58 pixels.
    if (column == 0 && feature != nullptr)
        return metrics.horizontalAdvance(feature->getKey()) + rowHeight + kKeyMargin;
    return std::min(defaultWidth, kMaxColumnWidth);
}

void FeatureRefFTItem::createQualifierItems()
{
    // Rows already made stay as they are. Later changes arrive through addQualifierItem and
    // removeQualifierItem.
    if (childCount() > 0)
        return;
    const FeatureQualifierVector& qualifiers = getFeature()->getQualifiers();
    if (qualifiers.isEmpty())
        return;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qualifiers.size());
    for (FeatureQualifier* q : qualifiers)
        rows.append(new QualifierFTItem(q));
    // The batch is sorted once by the view's order, then added in a single call.
    if (FeatureTableView* view = table())
        view->sortRows(rows);
    addChildren(rows);
}

void FeatureRefFTItem::updateExpandable(const FeatureQualifier* removed)
{
    const FeatureQualifierVector& qualifiers = getFeature()->getQualifiers();
    // The qualifier being removed is still in the feature's list, so it is skipped here. With
    // nullptr every qualifier counts.
    const bool expandable = std::any_of(qualifiers.begin(), qualifiers.end(),
                                        [removed](const FeatureQualifier* q) { return q != removed; });
    setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    repaint();
}

void FeatureRefFTItem::addQualifierItem(FeatureQualifier* qualifier)
{
    auto* row = new QualifierFTItem(qualifier);
    // The sorted position found by the view keeps the children in the current header order.
    if (FeatureTableView* view = table())
        insertChild(view->sortedPosition(this, row), row);
    else
        addChild(row);
}

void FeatureRefFTItem::removeQualifierItem(const FeatureQualifier* qualifier)
{
    // Scans from the end and stops at the first row whose itemData is this qualifier.
    for (int i = childCount() - 1; i >= 0; --i) {
        if (static_cast<const FTItem*>(QTreeWidgetItem::child(i))->itemData == qualifier) {
            delete takeChild(i);
            // An open row never stays open without rows below it, so a qualifier added later
            // only makes it expandable again.
            if (childCount() == 0)
                setExpanded(false);
            updateExpandable(qualifier);
            return;
        }
    }
}

int FeatureRefFTItem::firstStart(const Feature* feature)
{
    const FeatureLocationVector& locations = feature->getLocations();
    // For a feature at 100..200 and 500..600 this gives 100, and lastEnd gives 600. Only the first
    // and last entries of the location list are read.
    return locations.isEmpty() ? -1 : locations.constFirst()->getStart();
}

int FeatureRefFTItem::lastEnd(const Feature* feature)
{
    const FeatureLocationVector& locations = feature->getLocations();
    return locations.isEmpty() ? -1 : locations.constLast()->getEnd();
}

int FeatureRefFTItem::compare(const FTItem& other, int column, bool ascending) const
{
    // Against the other row kinds the answer is fixed: a qualifier row counts as smaller than a
    // feature row, and a group row as larger.
    if (other.type() == QualifierRowType)
        return 1;
    if (other.type() == GroupRowType)
        return -1;
    const Feature* mine = getFeature();
    const Feature* theirs = static_cast<const FeatureRefFTItem&>(other).getFeature();
    if (column == 0)
        return mine->getKey().compare(theirs->getKey());
    if (column == 1) {
        // Ascending compares first starts, descending compares last ends. Sorted descending, a
        // feature ending at 900 comes before one ending at 600 even if it starts earlier. The
        // result is -1, 0 or 1.
        const int a = ascending ? firstStart(mine) : lastEnd(mine);
        const int b = ascending ? firstStart(theirs) : lastEnd(theirs);
        return (a > b) - (a < b);
    }
    // Other columns compare the shown qualifier values as text, so "10" sorts before "9".
    return data(column, Qt::DisplayRole).toString().compare(other.data(column, Qt::DisplayRole).toString());
}
