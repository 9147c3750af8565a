/*
 * Shows every workspace document as a tree of group, feature-reference and qualifier rows, and
 * keeps it in step with the model through signals. Two hashes, groupRows and featureRefRows, map
 * model objects to their rows. Rows register themselves when built, and forgetRows drops them
 * before deletion. New rows go in at a binary-searched sorted position, or are sorted in batches,
 * using the comparison chosen by the header's sort indicator. The flags removingRows and
 * followingSelection keep the current row and the shared selection from echoing changes back to
 * each other.
 */
#include "featuretableview.h"

#include "featurelisttip.h"
#include "featurerefftitem.h"
#include "ftitemdelegate.h"
#include "groupftitem.h"
#include "qualifierftitem.h"

#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>

#include <openapi/feature.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/sequenceview.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>
#include <util_dna/featuresource.h>

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Settings key holding the qualifier column names, one per line.
const QString FeatureTableView::columnsSettingsKey = QStringLiteral("/ftview/columns");

namespace {

constexpr int kIconSize = 16;
// Up to this many rows of one group are taken out one by one; more go in one pass.
constexpr qsizetype kRowByRowRemovals = 64;

QPixmap transparentPixmap()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A page with a folded corner and a double helix on it.
QPixmap documentPixmap()
{
    QPixmap pixmap = transparentPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(2.5, 0.5);
    page.lineTo(10.5, 0.5);
    page.lineTo(13.5, 3.5);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    QPainterPath strandA;
    QPainterPath strandB;
    strandA.moveTo(5, 3);
    strandB.moveTo(11, 3);
    // Twelve steps from y 3 to 14. The phase grows by pi/5.5 per step and reaches 2 pi at the
    // bottom, so the two mirrored strands cross twice.
    for (int y = 3; y <= 14; y += 1) {
        const double phase = (y - 3) * 3.14159265 / 5.5;
        const double dx = 3 * std::cos(phase);
        strandA.lineTo(8 - dx, y);
        strandB.lineTo(8 + dx, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 40, 40), 1.2));
    p.drawPath(strandA);
    p.setPen(QPen(QColor(40, 70, 200), 1.2));
    p.drawPath(strandB);
    return pixmap;
}

// The same page with a padlock in its lower right corner.
QPixmap readOnlyDocumentPixmap()
{
    QPixmap pixmap = documentPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.3));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half of an ellipse. QPainter takes angles in sixteenths of a
    // degree, so 180 * 16 is a half turn.
    p.drawArc(QRectF(9.5, 6.5, 5, 6), 0, 180 * 16);
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(230, 180, 30));
    p.drawRect(QRectF(8.5, 9.5, 7, 6));
    return pixmap;
}

// A green folder, faded when the group shows nothing.
QPixmap folderPixmap(bool faded)
{
    QPixmap pixmap = transparentPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (faded)
        p.setOpacity(0.4);
    p.setPen(QColor(30, 110, 30));
    p.setBrush(QColor(90, 180, 80));
    QPainterPath tab;
    tab.moveTo(1.5, 3.5);
    tab.lineTo(6.5, 3.5);
    tab.lineTo(8.5, 5.5);
    tab.lineTo(14.5, 5.5);
    tab.lineTo(14.5, 13.5);
    tab.lineTo(1.5, 13.5);
    tab.closeSubpath();
    p.drawPath(tab);
    p.setBrush(QColor(130, 210, 110));
    p.drawRect(QRectF(1.5, 7.5, 13, 6));
    return pixmap;
}

} // namespace

// Only the current row counts as selected. Without a current row the list is empty.
QList<FeaturesView::Item*> FeatureTableView::FeaturesViewImpl::getSelectedItems() const
{
    QList<Item*> items;
    if (FTItem* row = FTItem::cast(view->currentItem()))
        items.append(row);
    return items;
}

FeatureTableView::FeatureTableView(Workspace* workspace, SelectionImpl* selection,
                                   FeatureProperties* featureProperties, QWidget* parent)
    : QTreeWidget(parent)
    , workspace(workspace)
    , selection(selection)
    , featureProperties(featureProperties)
    , settings(workspace->getSettings())
{
    setObjectName(QStringLiteral("FeatureTableView"));
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setItemDelegate(new FTItemDelegate(this));

    // The table sorts by itself when rows arrive and when a header is clicked; the tree widget's
    // own sorting stays off.
    QHeaderView* head = header();
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    // Column 0 ascending is the order sortsBefore uses for rows inserted before any header click.
    head->setSortIndicator(0, Qt::AscendingOrder);
    head->setStretchLastSection(false);
    setColumnCount(2);
    setHeaderLabels({tr("feature_column"), tr("location_column")});
    head->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    head->setSectionResizeMode(1, QHeaderView::Interactive);
    head->resizeSection(1, locationColumnWidth);
    setMinimumSize(100, 100);

    documentIcon = QIcon(documentPixmap());
    readOnlyDocumentIcon = QIcon(readOnlyDocumentPixmap());
    groupOpenIcon = QIcon(folderPixmap(false));
    // Open and closed groups share one picture; the same holds for hidden groups.
    groupClosedIcon = groupOpenIcon;
    hiddenGroupOpenIcon = QIcon(folderPixmap(true));
    hiddenGroupClosedIcon = hiddenGroupOpenIcon;

    featuresView = new FeaturesViewImpl(this);
    tip = new FeatureListTip(this);

    // Columns saved by the destructor come back in the same order. Empty lines are skipped.
    const QString stored = settings->getString(columnsSettingsKey, QString());
    if (!stored.isEmpty()) {
        for (const QString& name : stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            addQualifierColumn(name);
    }

    // Qualifier rows are made when a feature row is expanded.
    connect(this, &QTreeWidget::itemExpanded, this, &FeatureTableView::sl_onFTItemExpanded);
    connect(workspace, &Workspace::si_onDocumentAdded, this, &FeatureTableView::sl_onDocumentAdded);
    connect(workspace, &Workspace::si_onDocumentRemoving, this, &FeatureTableView::sl_onDocumentRemoving);
    connect(selection, &SelectionImpl::si_onSelectionChanged, this, &FeatureTableView::sl_onSelectionChanged);
    connect(featureProperties, &FeatureProperties::si_onColorChanged, this, &FeatureTableView::sl_onColorChanged);
    connect(featureProperties, &FeatureProperties::si_onVisibilityChanged, this,
            &FeatureTableView::sl_onFeatureVisibilityChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &FeatureTableView::sl_onCurrentChanged);
    connect(this, &QTreeWidget::itemPressed, this, &FeatureTableView::sl_onPressed);
    // A header click re-sorts the whole tree by the new column and order.
    connect(head, &QHeaderView::sortIndicatorChanged, this, &FeatureTableView::sl_onSortIndicatorChanged);
}

FeatureTableView::~FeatureTableView()
{
    // Each name ends in a line feed: columns note and gene are saved as "note\ngene\n". The
    // constructor's split then drops the trailing empty piece.
    QString stored;
    for (const QString& name : std::as_const(qualifierColumns))
        stored += name + QLatin1Char('\n');
    settings->setString(columnsSettingsKey, stored);
    delete featuresView;
    // Rows go before the hashes that point at them, and without reaching the selection.
    removingRows = true;
    clear();
}

FeaturesView* FeatureTableView::getFeaturesView() const
{
    return featuresView;
}

void FeatureTableView::addQualifierColumn(const QString& name)
{
    qualifierColumns.append(name);
    // Column numbers count the key and location columns. With one name the new column is 2 and the
    // count becomes 3.
    const int column = int(qualifierColumns.size()) + 1;
    setColumnCount(column + 1);
    headerItem()->setText(column, name);
    header()->setSectionResizeMode(column, QHeaderView::Interactive);
    header()->resizeSection(column, qualifierColumnWidth);
}

GroupFTItem* FeatureTableView::findGroupItem(Group* group) const
{
    // Null for a group that has no row.
    return groupRows.value(group, nullptr);
}

FeatureRefFTItem* FeatureTableView::findFeatureRefItem(FeatureRef* ref) const
{
    return featureRefRows.value(ref, nullptr);
}

FTItem* FeatureTableView::rowFromIndex(const QModelIndex& index) const
{
    return FTItem::cast(itemFromIndex(index));
}

void FeatureTableView::registerRow(GroupFTItem* row)
{
    // A second row for the same group would replace the first in the hash.
    groupRows.insert(row->getGroup(), row);
}

void FeatureTableView::registerRow(FeatureRefFTItem* row)
{
    featureRefRows.insert(row->getFeatureRef(), row);
}

bool FeatureTableView::sortsBefore(const FTItem* a, const FTItem* b) const
{
    // The tree widget's own order: ascending puts a first when a < b, descending when b < a.
    const int column = header()->sortIndicatorSection();
    if (header()->sortIndicatorOrder() == Qt::AscendingOrder)
        return a->compare(*b, column, true) < 0;
    // Descending passes false, so feature rows compare by last end instead of first start.
    return b->compare(*a, column, false) < 0;
}

void FeatureTableView::sortRows(QList<QTreeWidgetItem*>& rows) const
{
    // stable_sort keeps equal rows in the order they came. Qualifiers with equal values therefore
    // stay in the feature's order.
    std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return sortsBefore(static_cast<const FTItem*>(a), static_cast<const FTItem*>(b));
    });
}

int FeatureTableView::sortedPosition(QTreeWidgetItem* parent, const FTItem* row) const
{
    QTreeWidgetItem* siblings = parent != nullptr ? parent : invisibleRootItem();
    // Upper-bound search, so a row equal to existing siblings goes after them. With siblings [A,
    // C, E] and row D: middle 1 (C) is not after D, so low becomes 2. Middle 2 (E) is after D, so
    // high becomes 2, and D goes at index 2.
    int low = 0;
    int high = siblings->childCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (sortsBefore(row, static_cast<const FTItem*>(siblings->child(middle))))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void FeatureTableView::sl_onSortIndicatorChanged(int column, Qt::SortOrder order)
{
    sortItems(column, order);
}

void FeatureTableView::connectDocument(Document* document)
{
    // Only DocumentImpl and FeatureSource documents are connected. A document of another type gets
    // none of these connections.
    if (auto* impl = qobject_cast<DocumentImpl*>(document)) {
        connect(impl, &DocumentImpl::si_onGroupNameChanged, this, &FeatureTableView::sl_onGroupNameChanged);
        connect(impl, &DocumentImpl::si_onGroupAdded, this, &FeatureTableView::sl_onGroupAdded);
        connect(impl, &DocumentImpl::si_onGroupRemoving, this, &FeatureTableView::sl_onGroupRemoving);
        connect(impl, &DocumentImpl::si_onFeatureRefAdded, this, &FeatureTableView::sl_onFeatureRefAdded);
        connect(impl, &DocumentImpl::si_onFeatureRefsAdded, this, &FeatureTableView::sl_onFeatureRefsAdded);
        connect(impl, &DocumentImpl::si_onFeatureRefRemoving, this, &FeatureTableView::sl_onFeatureRefRemoving);
        connect(impl, &DocumentImpl::si_onFeatureRefsRemoving, this, &FeatureTableView::sl_onFeatureRefsRemoving);
    }
    if (auto* source = qobject_cast<FeatureSource*>(document)) {
        connect(source, &FeatureSource::si_onFeatureModified, this, &FeatureTableView::sl_onFeatureModified);
        connect(source, &FeatureSource::si_onDirtyToggle, this, &FeatureTableView::sl_onDocumentDirtyToggle);
    }
}

void FeatureTableView::sl_onDocumentAdded(Document* document)
{
    connectDocument(document);
    Group* root = document->getRootGroup();
    if (root == nullptr)
        return;
    // The root row opens at once. addGroupItem returns null when no row could be made.
    if (GroupFTItem* row = addGroupItem(root))
        row->setExpanded(true);
}

GroupFTItem* FeatureTableView::addGroupItem(Group* group)
{
    // A group already shown keeps its row. A group whose parent has no row gets none, so a parent
    // must be added before its children.
    if (GroupFTItem* existing = findGroupItem(group))
        return existing;
    GroupFTItem* parentRow = nullptr;
    if (Group* parentGroup = group->getParentGroup()) {
        parentRow = findGroupItem(parentGroup);
        if (parentRow == nullptr)
            return nullptr;
    }
    auto* row = new GroupFTItem(this, group);
    if (parentRow != nullptr) {
        parentRow->insertChild(sortedPosition(parentRow, row), row);
        parentRow->invalidate();
    } else {
        insertTopLevelItem(sortedPosition(nullptr, row), row);
    }
    return row;
}

void FeatureTableView::sl_onGroupAdded(Group* group)
{
    addGroupItem(group);
}

// Drops a row from the hashes, and for a group every row below it too. Qualifier rows are in
// neither hash.
void FeatureTableView::forgetRows(QTreeWidgetItem* row)
{
    if (row->type() == FTItem::FeatureRefRowType) {
        featureRefRows.remove(static_cast<FeatureRef*>(static_cast<FTItem*>(row)->itemData));
        return;
    }
    if (row->type() != FTItem::GroupRowType)
        return;
    groupRows.remove(static_cast<Group*>(static_cast<FTItem*>(row)->itemData));
    // The rows below may stand for objects that are deleted already: only their addresses are read.
    for (int i = 0; i < row->childCount(); ++i)
        forgetRows(row->child(i));
}

void FeatureTableView::deleteRow(QTreeWidgetItem* row)
{
    // removingRows stays true while deleting, so a currentItemChanged raised by the deletion
    // leaves the selection alone. The rollback restores the old value, so nested calls keep
    // working.
    QScopedValueRollback<bool> guard(removingRows, true);
    forgetRows(row);
    delete row;
}

void FeatureTableView::sl_onDocumentRemoving(Document* document)
{
    // Cuts every connection from this document to the table before its rows go.
    disconnect(document, nullptr, this, nullptr);
    if (Group* root = document->getRootGroup()) {
        if (GroupFTItem* row = findGroupItem(root))
            deleteRow(row);
    }
}

void FeatureTableView::sl_onGroupRemoving(Group* group)
{
    GroupFTItem* row = findGroupItem(group);
    if (row == nullptr)
        return;
    auto* parentRow = static_cast<GroupFTItem*>(row->parentRow());
    // A top-level group row leaves only with its document, in sl_onDocumentRemoving.
    if (parentRow == nullptr)
        return;
    deleteRow(row);
    parentRow->invalidate();
}

void FeatureTableView::sl_onGroupNameChanged(Group* group)
{
    // Announced before the name changes: the row reads the new name once this signal is over.
    QTimer::singleShot(0, this, [this, group]() {
        // A group removed before the timer fires has no row left, so nothing is done.
        if (GroupFTItem* row = findGroupItem(group)) {
            row->invalidate();
            row->repaint();
        }
    });
}

void FeatureTableView::sl_onFeatureRefAdded(FeatureRef* ref)
{
    GroupFTItem* groupRow = findGroupItem(ref->getGroup());
    // A reference already shown, or one in a group without a row, is skipped.
    if (groupRow == nullptr || findFeatureRefItem(ref) != nullptr)
        return;
    auto* row = new FeatureRefFTItem(this, ref);
    groupRow->insertChild(sortedPosition(groupRow, row), row);
    groupRow->invalidate();
    groupRow->repaint();
}

void FeatureTableView::sl_onFeatureRefsAdded(Group* group, const FeatureRefVector& refs)
{
    GroupFTItem* groupRow = findGroupItem(group);
    if (groupRow == nullptr)
        return;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(refs.size());
    for (FeatureRef* ref : refs) {
        if (findFeatureRefItem(ref) == nullptr)
            rows.append(new FeatureRefFTItem(this, ref));
    }
    // Many references go in with one addChildren and one sort of the group, instead of a sorted
    // insert for each.
    groupRow->addChildren(rows);
    groupRow->sortChildren(header()->sortIndicatorSection(), header()->sortIndicatorOrder());
    groupRow->invalidate();
    groupRow->repaint();
}

void FeatureTableView::sl_onFeatureRefRemoving(FeatureRef* ref)
{
    FeatureRefFTItem* row = findFeatureRefItem(ref);
    if (row == nullptr)
        return;
    // A single-row removal goes through the same path as a batch, so the current row is handed
    // over the same way.
    removeFeatureRefRows(static_cast<GroupFTItem*>(row->parentRow()), {row});
}

void FeatureTableView::sl_onFeatureRefsRemoving(Group* group, const FeatureRefVector& refs)
{
    GroupFTItem* groupRow = findGroupItem(group);
    if (groupRow == nullptr)
        return;
    // A set, so the removal pass can test membership for each child quickly.
    QSet<QTreeWidgetItem*> doomed;
    doomed.reserve(refs.size());
    for (FeatureRef* ref : refs) {
        // Only rows directly under this group are taken; a row of the reference found elsewhere is
        // left.
        if (FeatureRefFTItem* row = findFeatureRefItem(ref); row != nullptr && row->parent() == groupRow)
            doomed.insert(row);
    }
    if (!doomed.isEmpty())
        removeFeatureRefRows(groupRow, doomed);
}

// First moves the current row off the doomed rows, then deletes them under removingRows so the
// deletion does not touch the selection.
void FeatureTableView::removeFeatureRefRows(GroupFTItem* parent, const QSet<QTreeWidgetItem*>& doomed)
{
    QTreeWidgetItem* current = currentItem();
    // A current qualifier row stands for its feature row, so removing that feature row also moves
    // the current row.
    if (current != nullptr && current->type() == FTItem::QualifierRowType)
        current = current->parent();
    const bool currentGoes = current != nullptr && current->parent() == parent && doomed.contains(current);

    QList<int> indices;
    indices.reserve(doomed.size());
    QTreeWidgetItem* keptBefore = nullptr;
    QTreeWidgetItem* keptAfter = nullptr;
    bool pastCurrent = false;
    const int count = parent->childCount();
    // One pass finds the doomed indices, the last kept row before the current row, and the first
    // kept row after it. For [A, B*, C*, D] with C current and B and C doomed, keptBefore is A and
    // keptAfter is D.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (doomed.contains(child)) {
            indices.append(i);
            pastCurrent = pastCurrent || child == current;
        } else if (!pastCurrent) {
            keptBefore = child;
        } else if (keptAfter == nullptr) {
            keptAfter = child;
        }
    }

    if (currentGoes) {
        // The next remaining sibling takes over, else the row just above the removed ones.
        QTreeWidgetItem* takeover = keptAfter;
        if (takeover == nullptr) {
            takeover = keptBefore != nullptr ? keptBefore : parent;
            if (takeover != parent) {
                // Goes down to the last visible row of an open keptBefore, which is the row drawn
                // just above the removed ones.
                while (takeover->isExpanded() && takeover->childCount() > 0)
                    takeover = takeover->child(takeover->childCount() - 1);
            }
        }
        setCurrentItem(takeover);
    }

    {
        QScopedValueRollback<bool> guard(removingRows, true);
        // Up to 64 rows are taken out one by one; from 65 rows on, takeOutInOnePass is used.
        if (indices.size() <= kRowByRowRemovals) {
            // Taking from the highest index down keeps the lower indices valid.
            for (qsizetype i = indices.size() - 1; i >= 0; --i) {
                QTreeWidgetItem* row = parent->takeChild(indices[i]);
                forgetRows(row);
                delete row;
            }
        } else {
            takeOutInOnePass(parent, doomed);
        }
    }
    parent->invalidate();
    parent->repaint();
}

void FeatureTableView::takeOutInOnePass(QTreeWidgetItem* parent, const QSet<QTreeWidgetItem*>& doomed)
{
    // All children leave the tree at once and the others come back at once: two model changes in
    // place of one per row, each of which would move the rows after it. The view forgets what
    // was open and current among them, so that is put back.
    //
    // Asking a row whether it is open costs a search among its siblings, so only rows with
    // children are asked.
    QList<QTreeWidgetItem*> open;
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (QTreeWidgetItem* row = parent->child(i); row->childCount() > 0)
            pending.append(row);
    }
    while (!pending.isEmpty()) {
        QTreeWidgetItem* row = pending.takeLast();
        // Only open rows that are not doomed are recorded and searched further.
        if (row->childCount() == 0 || doomed.contains(row) || !row->isExpanded())
            continue;
        open.append(row);
        for (int i = 0; i < row->childCount(); ++i)
            pending.append(row->child(i));
    }
    QTreeWidgetItem* current = currentItem();

    // takeChildren empties the group. removeIf then forgets and deletes the doomed rows and keeps
    // the rest in their order.
    QList<QTreeWidgetItem*> kept = parent->takeChildren();
    kept.removeIf([this, &doomed](QTreeWidgetItem* row) {
        if (!doomed.contains(row))
            return false;
        forgetRows(row);
        delete row;
        return true;
    });
    // The kept rows return as one block, and then the recorded rows are opened again.
    parent->insertChildren(0, kept);
    for (QTreeWidgetItem* row : std::as_const(open))
        row->setExpanded(true);
    // The current row is never one of the doomed: it was handed over before.
    if (current != nullptr)
        setCurrentItem(current);
}

void FeatureTableView::sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info)
{
    if (info.feature == nullptr)
        return;
    // A feature may be referenced from several groups, so each of its references that has a row is
    // updated.
    for (FeatureRef* ref : info.feature->getFeatureRefs()) {
        FeatureRefFTItem* row = findFeatureRefItem(ref);
        if (row == nullptr)
            continue;
        switch (info.type) {
        case FeatureImpl::FeatureModificationInfo::QualifierAdded:
            // A row whose qualifier rows are not made yet only updates its arrow; rows already
            // made are kept in step one at a time.
            if (row->childCount() == 0)
                row->updateExpandable(nullptr);
            else
                row->addQualifierItem(info.qualifier);
            break;
        case FeatureImpl::FeatureModificationInfo::QualifierRemoving:
            if (row->childCount() == 0)
                row->updateExpandable(info.qualifier);
            else
                row->removeQualifierItem(info.qualifier);
            break;
        default:
            break;
        }
        // The location and qualifier columns are read when the row is drawn next, after the
        // qualifier being removed has gone.
        row->repaint();
    }
}

void FeatureTableView::sl_onDocumentDirtyToggle(Document* document, bool)
{
    Group* root = document->getRootGroup();
    // Only the document's root row is refreshed.
    if (GroupFTItem* row = root != nullptr ? findGroupItem(root) : nullptr) {
        row->invalidate();
        row->repaint();
    }
}

void FeatureTableView::sl_onColorChanged(const QString&, QColor, QColor)
{
    // Colours are read when rows are drawn, so repainting the viewport is enough.
    viewport()->update();
}

void FeatureTableView::sl_onFeatureVisibilityChanged(const QString&, bool)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        static_cast<GroupFTItem*>(topLevelItem(i))->updateVisibility(true, false);
    viewport()->update();
}

void FeatureTableView::sl_onFTItemExpanded(QTreeWidgetItem* row)
{
    if (row->type() != FTItem::FeatureRefRowType)
        return;
    static_cast<FeatureRefFTItem*>(row)->createQualifierItems();
    // A feature without qualifiers shows nothing below it; an open row without rows below would
    // not show the first qualifier that arrives.
    if (row->childCount() == 0)
        row->setExpanded(false);
}

void FeatureTableView::sl_onCurrentChanged(QTreeWidgetItem* row)
{
    FTItem* current = FTItem::cast(row);
    // Ignored during row removals, and for group rows, which stand for no feature.
    if (removingRows || current == nullptr || current->isGroupItem())
        return;
    FeatureRef* ref = current->getFeatureRef();
    if (ref == nullptr)
        return;
    Feature* feature = ref->getFeature();
    // While the table follows the selection, the feature is selected already, possibly at another
    // of its locations, which selecting it again would reset.
    if (!followingSelection || selection->getFeature() != feature)
        selection->setFeature(feature, false);
    // Only a feature row moves the sequence view. A qualifier row selects its feature but leaves
    // the view where it is.
    if (current->isFeatureRefItem()) {
        if (SequenceView* detView = workspace->getDetView())
            detView->showFeature(feature, 0, false);
    }
}

// Pressing the row that is already current raises no currentItemChanged. This reselects its
// feature if the selection has moved elsewhere.
void FeatureTableView::sl_onPressed(QTreeWidgetItem* row)
{
    FTItem* pressed = FTItem::cast(row);
    if (pressed == nullptr || row != currentItem() || !pressed->isFeatureRefItem())
        return;
    Feature* feature = pressed->getFeatureRef()->getFeature();
    if (selection->getFeature() != feature)
        selection->setFeature(feature, false);
}

void FeatureTableView::sl_onSelectionChanged()
{
    if (!selection->hasFeature()) {
        // A feature row left highlighted would show a selection that is gone. Group rows select
        // nothing, so they stay.
        const FTItem* current = FTItem::cast(currentItem());
        if (current != nullptr && !current->isGroupItem()) {
            // followingSelection marks that the table is changing its own current row to match the
            // selection.
            QScopedValueRollback<bool> guard(followingSelection, true);
            setCurrentItem(nullptr);
            clearSelection();
        }
        return;
    }
    Feature* feature = selection->getFeature();
    // A qualifier row of the feature counts as showing it, or clicking one would jump away from it.
    if (const FTItem* current = FTItem::cast(currentItem()); current != nullptr && !current->isGroupItem()) {
        const FeatureRef* ref = current->getFeatureRef();
        if (ref != nullptr && ref->getFeature() == feature)
            return;
    }
    const FeatureRefVector& refs = feature->getFeatureRefs();
    // Only the row of the feature's first reference is looked up.
    FeatureRefFTItem* row = refs.isEmpty() ? nullptr : findFeatureRefItem(refs.constFirst());
    if (row == nullptr)
        return;
    // sl_onCurrentChanged, reached through setCurrentItem, sees followingSelection and keeps the
    // selection as it is.
    QScopedValueRollback<bool> guard(followingSelection, true);
    setCurrentItem(row);
    scrollToItem(row);
}
