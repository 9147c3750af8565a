// The feature table's commands, its two menus, its keys and the double click.
#include "featuretableview.h"

#include "featurerefftitem.h"
#include "featuretableicons.h"
#include "featuretableservices.h"
#include "groupftitem.h"
#include "qualifierftitem.h"

#include <vx_impl/featureedit/createfeaturedialog.h>
#include <vx_impl/featureedit/editqualifiersdialog.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurekey.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <openapi/sequenceview.h>
#include <openapi/workspace.h>
#include <util_dna/featuresource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

namespace {

// How long, in milliseconds, the status bar shows the message from sl_saveDocument: 3000 ms, so
// three seconds.
constexpr int kStatusMessageMs = 3000;

// True only for the top-level row of a document. That row is a group row, so the static_cast
// relies on the isGroupItem test just before it; a null row gives false.
bool isDocumentRow(const FTItem* row)
{
    return row != nullptr && row->isGroupItem() && static_cast<const GroupFTItem*>(row)->isDocumentRow();
}

// The feature behind a feature row or a qualifier row, since both answer getFeatureRef; deleteRows
// uses this for qualifier rows. Null for a null row, for group and document rows, and for a row
// without a reference.
Feature* featureOf(const FTItem* row)
{
    const FeatureRef* ref = row != nullptr && !row->isGroupItem() ? row->getFeatureRef() : nullptr;
    return ref != nullptr ? ref->getFeature() : nullptr;
}

} // namespace

// The workspace's command services, looked up on every call. Callers check the result for null
// before they use it.
FeatureTableServices* FeatureTableView::services() const
{
    return FeatureTableServices::of(workspace);
}

SelectionImpl* FeatureTableView::selectionImpl() const
{
    return selection;
}

// True while a rename editor is open. The delete, properties, new-group, new-qualifier, rename and
// unload commands return early then, so a key pressed in the editor does not act on the row being
// renamed.
bool FeatureTableView::isRenaming() const
{
    return state() == QAbstractItemView::EditingState;
}

// Makes every command once, as a child of the table, and adds each one to the widget. The object
// names let other code find an action, and the keys act only inside the table.
void FeatureTableView::createActions()
{
    // One factory for all actions: icon, text, object name, key, status tip and slot. An empty
    // QKeySequence or QIcon means the action has no key or no picture.
    auto make = [this](const char* objectName, const QString& text, const QKeySequence& key, const QIcon& icon,
                       const QString& statusTip, void (FeatureTableView::*slot)()) {
        auto* action = new QAction(icon, text, this);
        action->setObjectName(QLatin1String(objectName));
        action->setShortcut(key);
        // The keys act while the table (or its rename editor) has the focus: Delete pressed in a
        // sequence view must not delete the table's current row.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setStatusTip(statusTip);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    unloadFeaturesAction = make("workspace.featureTableView.unloadFeatures", tr("unload_features_action"),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete), featureTableIcon(FeatureTableIcon::Unload),
                                tr("unload_features_status_tip"), &FeatureTableView::sl_unloadFeatures);
    renameAction = make("workspace.featureTableView.renameAction", tr("rename_action"), QKeySequence(Qt::Key_F2),
                        QIcon(), QString(), &FeatureTableView::sl_renameAction);
    deleteAction = make("workspace.featureTableView.deleteAction", tr("delete_action"), QKeySequence(Qt::Key_Delete),
                        featureTableIcon(FeatureTableIcon::Delete), QString(), &FeatureTableView::sl_deleteAction);
    propertiesAction = make("workspace.featureTableView.properties", tr("ft_properties_action"),
                            QKeySequence(Qt::Key_F4), featureTableIcon(FeatureTableIcon::Properties),
                            tr("ft_properties_status_tip"), &FeatureTableView::sl_properties);
    addColumnAction = make("workspace.featureTableView.addColumn", tr("add_column_action"), QKeySequence(),
                           featureTableIcon(FeatureTableIcon::AddColumn), tr("add_column_status_tip"),
                           &FeatureTableView::sl_addQualifierColumn);
    removeColumnAction = make("workspace.featureTableView.removeColumn", tr("remove_column_action"), QKeySequence(),
                              featureTableIcon(FeatureTableIcon::RemoveColumn), tr("remove_column_status_tip"),
                              &FeatureTableView::sl_removeQualifierColumn);
    copyLocationAction = make("workspace.featureTableView.copyLocation", tr("copy_location_action"), QKeySequence(),
                              featureTableIcon(FeatureTableIcon::CopyLocation),
                              tr("copy_location_action_status_tip"), &FeatureTableView::sl_copyLocation);
    saveDocumentAction = make("workspace.featureTableView.saveDocument", tr("save_document_action"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), featureTableIcon(FeatureTableIcon::Save),
                              tr("save_document_status_tip"), &FeatureTableView::sl_saveDocument);
    activateCurrentAction = make("workspace.featureTableView.activateCurrent", tr("activate_current_helper_action"),
                                 QKeySequence(Qt::Key_Space), QIcon(), QString(),
                                 &FeatureTableView::sl_activateCurrent);
    newGroupAction = make("workspace.featureTableView.newGroupAction", tr("new_group_action"), QKeySequence(),
                          QIcon(), QString(), &FeatureTableView::sl_newGroup);
    newQualifierAction = make("workspace.featureTableView.newQualifierAction", tr("new_qualifier_action"),
                              QKeySequence(), QIcon(), QString(), &FeatureTableView::sl_newQualifier);
}

// Both menus are emptied and refilled each time they open (aboutToShow), so their entries always
// match the row or column they were opened on.
void FeatureTableView::createPopupMenus()
{
    mainPopup = new QMenu(this);
    mainPopup->setObjectName(QStringLiteral("mainPopup"));
    connect(mainPopup, &QMenu::aboutToShow, this, &FeatureTableView::sl_buildPopupMenu);
    // Hiding the main menu turns back on the actions that it disabled for one row.
    connect(mainPopup, &QMenu::aboutToHide, this, &FeatureTableView::sl_onMainPopupHide);
    headerPopup = new QMenu(this);
    headerPopup->setObjectName(QStringLiteral("headerPopup"));
    connect(headerPopup, &QMenu::aboutToShow, this, &FeatureTableView::sl_buildPopupMenuHeader);
}

// Enables the commands for the new current row. Example: a qualifier row of a writable document
// enables rename, delete, properties and new qualifier but not new group; a document row enables
// only properties and new group. With no row or no document, only properties can stay enabled, and
// only for a row that qualifies.
void FeatureTableView::updateActions(QTreeWidgetItem* current)
{
    const FTItem* row = FTItem::cast(current);
    const Document* document = row != nullptr ? row->getDocument() : nullptr;
    const bool writable = document != nullptr && !document->isReadOnly();
    const bool documentRow = isDocumentRow(row);
    const bool featureRow = row != nullptr && row->isFeatureRefItem();
    const bool qualifierRow = row != nullptr && row->isQualifierItem();
    // Rename and delete need a writable document and never apply to the document row itself.
    renameAction->setEnabled(writable && !documentRow);
    deleteAction->setEnabled(writable && !documentRow);
    propertiesAction->setEnabled(featureRow || qualifierRow || documentRow);
    newGroupAction->setEnabled(writable && !qualifierRow);
    newQualifierAction->setEnabled(writable && (featureRow || qualifierRow));
}

// Remembers the clicked column, then runs the menu modally; the menu's content is built in
// sl_buildPopupMenu when it is about to show.
void FeatureTableView::sl_showPopupMenu(QTreeWidgetItem*, const QPoint& globalPos, int column)
{
    popupColumn = column;
    mainPopup->exec(globalPos);
}

// Builds the main menu for the current row: copy submenu, rename/delete, the New submenu,
// load/unload, then one block that depends on the row kind, then the plug-ins' entries, with
// properties last.
void FeatureTableView::sl_buildPopupMenu()
{
    mainPopup->clear();
    // Submenus are children of mainPopup that clear() leaves in place, so the ones from the last
    // opening are deleted here. Otherwise every opening would add another set.
    qDeleteAll(submenus);
    submenus.clear();
    FeatureTableServices* workspaceCommands = services();
    FTItem* row = FTItem::cast(currentItem());

    if (row != nullptr) {
        // A feature row's feature becomes the selection's feature before the copy actions are
        // added, so that the copy submenu works on that feature.
        if (row->isFeatureRefItem())
            selection->setFeature(featureOf(row), false);
        // This local selection hides the member of the same name; it is the same pointer, since
        // selectionImpl returns the member.
        if (SelectionImpl* selection = selectionImpl()) {
            auto* copyMenu = new QMenu(tr("submenu_copy_sequence"), mainPopup);
            selection->addCopyActions(copyMenu, true);
            mainPopup->addMenu(copyMenu);
            submenus.append(copyMenu);
        }
    }
    mainPopup->addAction(renameAction);
    mainPopup->addAction(deleteAction);
    mainPopup->addSeparator();

    auto* newMenu = new QMenu(tr("submenu_new"), mainPopup);
    // The create, load and highlight commands come from the workspace services and are left out
    // when there are no services or a command is null.
    if (QAction* createFeature = workspaceCommands != nullptr ? workspaceCommands->getCreateFeatureCommand() : nullptr)
        newMenu->addAction(createFeature);
    newMenu->addAction(newGroupAction);
    newMenu->addAction(newQualifierAction);
    mainPopup->addMenu(newMenu);
    submenus.append(newMenu);
    mainPopup->addSeparator();

    if (QAction* load = workspaceCommands != nullptr ? workspaceCommands->getLoadFeaturesCommand() : nullptr)
        mainPopup->addAction(load);
    mainPopup->addAction(unloadFeaturesAction);
    // Unload applies only to a document row; sl_onMainPopupHide enables it again after the menu
    // closes, so Ctrl+Delete works on any row.
    unloadFeaturesAction->setEnabled(isDocumentRow(row));
    mainPopup->addSeparator();

    // A qualifier row offers either "add column" or "remove column" for its name, depending on
    // whether that name is already a column. The name is kept in popupColumnName for the remove
    // slot.
    if (row != nullptr && row->isQualifierItem()) {
        const QString name = static_cast<QualifierFTItem*>(row)->getQualifier()->getName();
        addColumnAction->setText(tr("add_column_%1_action").arg(name));
        removeColumnAction->setText(tr("remove_column_%1_action").arg(name));
        const bool shown = qualifierColumns.contains(name);
        mainPopup->addAction(shown ? removeColumnAction : addColumnAction);
        removeColumnAction->setEnabled(shown);
        addColumnAction->setEnabled(!shown);
        popupColumnName = name;
        mainPopup->addSeparator();
    } else if (row != nullptr && row->isFeatureRefItem()) {
        mainPopup->addAction(copyLocationAction);
        if (QAction* highlight = workspaceCommands != nullptr ? workspaceCommands->getHighlightToggleCommand() : nullptr)
            mainPopup->addAction(highlight);
        mainPopup->addSeparator();
    } else if (isDocumentRow(row)) {
        mainPopup->addAction(saveDocumentAction);
        // Saving is offered only when the document has unsaved changes.
        saveDocumentAction->setEnabled(row->getDocument()->isDirty());
        mainPopup->addSeparator();
    }

    // Plug-ins get the half-built menu through the open-API signal and may add their entries
    // before properties, which stays the last entry.
    emit featuresView->si_onPopupMenuBuild(mainPopup);
    mainPopup->addAction(propertiesAction);
}

void FeatureTableView::sl_onMainPopupHide()
{
    // The menu may have disabled them for the row it was opened on; their keys work on any row.
    saveDocumentAction->setEnabled(true);
    unloadFeaturesAction->setEnabled(true);
}

// Catches right-button releases on the header so that the header menu opens only over qualifier
// columns.
bool FeatureTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The x position is kept for sl_buildPopupMenuHeader, which finds the clicked column
            // from it.
            headerClickX = mouse->position().toPoint().x();
            // Columns 0 and 1 are not qualifier columns (qualifier i sits in column i + 2), so
            // they get no menu.
            if (header()->logicalIndexAt(headerClickX) > 1)
                headerPopup->exec(mouse->globalPosition().toPoint());
            // Every right-button release on the header is used up here, even one over columns 0 or
            // 1, so the header's own handling never sees it.
            return true;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void FeatureTableView::sl_buildPopupMenuHeader()
{
    headerPopup->clear();
    // Finds the column again from the stored x. For the first two columns the menu stays empty.
    popupColumn = header()->logicalIndexAt(headerClickX);
    if (popupColumn <= 1)
        return;
    // The header title of a qualifier column is the qualifier's name, so it serves as the column's
    // name in removeQualifierColumn.
    const QString name = headerItem()->text(popupColumn);
    removeColumnAction->setEnabled(true);
    headerPopup->setEnabled(true);
    const QString text = tr("remove_column_%1_action").arg(name);
    removeColumnAction->setText(text);
    removeColumnAction->setStatusTip(text);
    popupColumnName = name;
    headerPopup->addAction(removeColumnAction);
}

void FeatureTableView::showCritical(const QString& text)
{
    Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"), text, tr("button_ok"));
}

// Shows an error and returns true only for a read-only document. A null or writable document
// passes silently with false.
bool FeatureTableView::refuseReadOnly(const Document* document)
{
    if (document == nullptr || !document->isReadOnly())
        return false;
    showCritical(tr("document_%1_is_read_only_text").arg(document->getName()));
    return true;
}

// F2 on a qualifier row opens the qualifier dialog instead, because qualifier rows have no name to
// edit in place. Document rows and an open editor stop the command.
void FeatureTableView::sl_renameAction()
{
    FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || isRenaming() || isDocumentRow(row))
        return;
    if (row->isQualifierItem()) {
        editQualifier(row);
        return;
    }
    if (refuseReadOnly(row->getDocument()))
        return;
    // Editable only while the editor opens, so that nothing else ever starts one.
    scrollToItem(row);
    // editItem checks the editable flag only when it starts, so the flag is set just for that call
    // and cleared again right after; the open editor keeps working.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    editItem(row, 0);
    row->setFlags(row->flags() & ~Qt::ItemIsEditable);
}

// Called with the text typed into a rename editor. Only column 0 of feature and group rows is
// renamed: a feature row changes its feature's key, a group row its group's name.
void FeatureTableView::sl_onItemRenamed(QTreeWidgetItem* item, int column, const QString& text)
{
    FTItem* row = FTItem::cast(item);
    if (row == nullptr || column != 0 || row->isQualifierItem() || isDocumentRow(row))
        return;
    if (row->isFeatureRefItem()) {
        Feature* feature = featureOf(row);
        // An unchanged key does nothing; a read-only document shows its error and keeps the old
        // key.
        if (text == feature->getKey() || refuseReadOnly(row->getDocument()))
            return;
        // The new key is checked for emptiness, length and blanks; each fault shows its own error
        // and leaves the feature untouched.
        switch (checkFeatureKey(text, maxKeyLength)) {
        case KeyFault::None:
            break;
        case KeyFault::Empty:
            showCritical(tr("key_is_empty_text"));
            return;
        case KeyFault::TooLong:
            showCritical(tr("key_is_too_long_text"));
            return;
        case KeyFault::HasBlank:
            showCritical(tr("key_has_blanks_text"));
            return;
        }
        // The row shows the new key after the feature signals its change, which the table follows.
        feature->setKey(text);
        return;
    }

    auto* groupRow = static_cast<GroupFTItem*>(row);
    Group* group = groupRow->getGroup();
    // In every case but a rename the row shows the group's name and counts again.
    auto showGroupAgain = [groupRow]() {
        groupRow->invalidate();
        groupRow->repaint();
    };
    // An empty name or the same name is dropped without a message; a read-only document shows its
    // error.
    if (text.isEmpty() || text == group->getName() || refuseReadOnly(group->getDocument())) {
        showGroupAgain();
        return;
    }
    if (text.size() > maxGroupNameLength) {
        showCritical(tr("group_name_is_too_long_text"));
        showGroupAgain();
        return;
    }
    // A saved file keeps group membership as a "/"-joined path: "x/y" would come back as y inside x.
    if (text.contains(QLatin1Char('/'))) {
        showCritical(tr("group_name_contains_slash_text"));
        showGroupAgain();
        return;
    }
    // Names must be unique among the siblings under the parent group, which is checked through
    // getSubgroup.
    if (group->getParentGroup()->getSubgroup(text) != nullptr) {
        showCritical(tr("group_name_is_already_in_use_text"));
        showGroupAgain();
        return;
    }
    group->setName(text);
    // After a successful rename the row is invalidated so that it is drawn from the group's new
    // name.
    groupRow->invalidate();
}

// Delete works on the picked rows only when the current row is among them. Example: three rows
// picked while the cursor sits on a fourth row means only that fourth row is deleted.
void FeatureTableView::sl_deleteAction()
{
    FTItem* current = FTItem::cast(currentItem());
    if (current == nullptr || isRenaming())
        return;
    QList<FTItem*> rows;
    for (QTreeWidgetItem* item : selectedItems()) {
        if (FTItem* row = FTItem::cast(item))
            rows.append(row);
    }
    // The other picked rows go along only when the current row is one of them.
    if (!rows.contains(current))
        rows = {current};
    deleteRows(rows);
}

// Deletes the picked rows, grouped by kind: qualifiers per feature, references per group, then
// whole groups. It asks once before removing a group with content and once before removing a
// feature's last reference.
void FeatureTableView::deleteRows(const QList<FTItem*>& picked)
{
    const QSet<const QTreeWidgetItem*> pickedSet(picked.cbegin(), picked.cend());
    // A row whose ancestor is also picked is skipped, since removing the ancestor takes it along.
    // Example: a group plus a feature inside it means only the group is removed.
    auto belowAnotherPick = [&pickedSet](const QTreeWidgetItem* row) {
        for (const QTreeWidgetItem* above = row->parent(); above != nullptr; above = above->parent()) {
            if (pickedSet.contains(above))
                return true;
        }
        return false;
    };

    // Everything is read from the rows before the first change: the model's signals remove rows.
    QList<Group*> groups;
    QList<Group*> refGroups;
    QHash<Group*, FeatureRefVector> refsByGroup;
    QHash<Feature*, int> refsPicked;
    QList<Feature*> qualifierFeatures;
    QHash<Feature*, FeatureQualifierVector> qualifiersByFeature;
    bool nonEmptyGroup = false;
    // Document rows are never deleted. One read-only row among the picks cancels the whole
    // deletion before anything has changed.
    for (FTItem* row : picked) {
        if (isDocumentRow(row) || belowAnotherPick(row))
            continue;
        if (refuseReadOnly(row->getDocument()))
            return;
        if (row->isGroupItem()) {
            Group* group = row->getGroup();
            // One question covers all picked groups: it is asked if any of them holds references
            // or subgroups.
            nonEmptyGroup = nonEmptyGroup || !group->getFeatureRefs().isEmpty() || !group->getSubgroups().isEmpty();
            groups.append(group);
        } else if (row->isFeatureRefItem()) {
            FeatureRef* ref = row->getFeatureRef();
            FeatureRefVector& refs = refsByGroup[ref->getGroup()];
            // refGroups keeps the groups in the order they were first met; refsByGroup alone would
            // be iterated in hash order.
            if (refs.isEmpty())
                refGroups.append(ref->getGroup());
            refs.append(ref);
            // Counts the picked references per feature for the last-reference check below.
            ++refsPicked[ref->getFeature()];
        } else {
            Feature* feature = featureOf(row);
            FeatureQualifierVector& qualifiers = qualifiersByFeature[feature];
            if (qualifiers.isEmpty())
                qualifierFeatures.append(feature);
            qualifiers.append(static_cast<QualifierFTItem*>(row)->getQualifier());
        }
    }
    bool lastReference = false;
    // A feature loses its last reference when the number of its references it has picked is at
    // least its total. Example: 2 of 2 gives true and asks; 2 of 3 does not ask.
    for (auto it = refsPicked.cbegin(); it != refsPicked.cend() && !lastReference; ++it)
        lastReference = it.key()->getFeatureRefs().size() <= it.value();

    const QStringList buttons = {tr("button_ok"), tr("button_cancel")};
    QMainWindow* mainWindow = workspace->getMainWindow();
    // askChoice gives the index of the pressed button; any answer but 0 (OK) cancels everything,
    // so nothing is removed.
    if (nonEmptyGroup
        && Prompts::instance().askChoice(QMessageBox::Question, mainWindow, tr("remove_nonempty_group_caption"),
                                         tr("remove_nonempty_group_text"), buttons, 1)
            != 0)
        return;
    if (lastReference
        && Prompts::instance().askChoice(QMessageBox::Question, mainWindow, tr("remove_last_ref_caption"),
                                         tr("remove_last_ref_text"), buttons, 1)
            != 0)
        return;

    for (Feature* feature : std::as_const(qualifierFeatures)) {
        const FeatureQualifierVector& qualifiers = qualifiersByFeature[feature];
        // A single qualifier uses the single-item call and several use the batch call, so each
        // feature reports its qualifier change once.
        if (qualifiers.size() == 1)
            feature->removeQualifier(qualifiers.constFirst());
        else
            feature->removeQualifiers(qualifiers);
    }
    // One call per group: the table, the views and the document each hear of the whole batch once.
    for (Group* group : std::as_const(refGroups)) {
        const FeatureRefVector& refs = refsByGroup[group];
        if (refs.size() == 1)
            group->removeFeatureRef(refs.constFirst(), true);
        else
            group->removeFeatureRefs(refs, true);
    }
    // Groups go last, each removed through its parent group.
    for (Group* group : std::as_const(groups))
        group->getParentGroup()->removeSubgroup(group, true);
}

// F4 or the menu entry: the feature dialog for a feature row, the qualifier dialog for a qualifier
// row, and an information box for a document row; other rows do nothing.
void FeatureTableView::sl_properties()
{
    FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || isRenaming())
        return;
    if (row->isFeatureRefItem()) {
        CreateFeatureDialog dialog(workspace, workspace->getMainWindow(), featureOf(row));
        dialog.execute();
    } else if (row->isQualifierItem()) {
        editQualifier(row);
    } else if (isDocumentRow(row)) {
        Document* document = row->getDocument();
        // Only documents that are FeatureSources have a file. The path is shown when it is set and
        // the file still exists; otherwise the "unknown" text is shown.
        const auto* source = dynamic_cast<const FeatureSource*>(document);
        const QFileInfo file = source != nullptr ? source->getFileInfo() : QFileInfo();
        const QString path = !file.filePath().isEmpty() && file.exists() ? file.absoluteFilePath()
                                                                         : tr("document_file_unknown");
        // The first arg call fills %1 and %2 with name and path, the next fills %3 with the
        // feature count, and the last fills %4 with yes or no.
        const QString text = tr("document %1\n file %2\n features %3\n readonly %4")
                                 .arg(document->getName(), path)
                                 .arg(document->getFeatures().size())
                                 .arg(document->isReadOnly() ? tr("yes") : tr("no"));
        Prompts::instance().showMessage(QMessageBox::Information, workspace->getMainWindow(),
                                        tr("document_props_caption"), text);
    }
}

// Makes the row of a qualifier just created current by comparing each child's itemData with it.
// Nothing happens when the rows below the feature do not exist yet or none matches.
void FeatureTableView::selectQualifierRow(QTreeWidgetItem* featureRow, const FeatureQualifier* created)
{
    if (featureRow == nullptr || created == nullptr)
        return;
    for (int i = 0; i < featureRow->childCount(); ++i) {
        QTreeWidgetItem* child = featureRow->child(i);
        if (static_cast<const FTItem*>(child)->itemData == created) {
            setCurrentItem(child);
            scrollToItem(child);
            return;
        }
    }
}

// Opens the qualifier dialog for one qualifier row. When the dialog is accepted, the cursor moves
// to the new qualifier's row under the same feature row, found again through the reference.
void FeatureTableView::editQualifier(QTreeWidgetItem* qualifierRow)
{
    auto* row = static_cast<QualifierFTItem*>(qualifierRow);
    FeatureRef* ref = row->getFeatureRef();
    if (ref == nullptr)
        return;
    EditQualifiersDialog dialog(workspace->getMainWindow(), ref->getFeature(), row->getQualifier());
    if (Prompts::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    // The edited qualifier was replaced by a new one, and its row with it.
    selectQualifierRow(findFeatureRefItem(ref), dialog.createdQualifier);
}

// Adds a qualifier to the feature of the current feature or qualifier row, unless the document is
// read-only.
void FeatureTableView::sl_newQualifier()
{
    FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || row->isGroupItem() || isRenaming())
        return;
    FeatureRef* ref = row->getFeatureRef();
    if (ref == nullptr || refuseReadOnly(row->getDocument()))
        return;
    EditQualifiersDialog dialog(workspace->getMainWindow(), ref->getFeature(), QString());
    if (Prompts::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    FeatureRefFTItem* featureRow = findFeatureRefItem(ref);
    if (featureRow == nullptr)
        return;
    // Qualifier rows are made on a feature row's first expansion, so the row is expanded before
    // its new qualifier row is looked for.
    featureRow->setExpanded(true);
    selectQualifierRow(featureRow, dialog.createdQualifier);
}

// Adds a subgroup under the current row's group, then opens the rename editor on it. Qualifier
// rows are refused.
void FeatureTableView::sl_newGroup()
{
    FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || row->isQualifierItem() || isRenaming())
        return;
    Group* group = row->getGroup();
    if (group == nullptr || refuseReadOnly(group->getDocument()))
        return;
    // The name is taken literally: group names are data, saved with the features.
    const QString base = QStringLiteral("New Group");
    QString name = base;
    // Picks the first free name among the group's subgroups. Example: with "New Group" and "New
    // Group 1" taken, the loop ends on "New Group 2".
    for (int counter = 1; group->getSubgroup(name) != nullptr; ++counter)
        name = base + QLatin1Char(' ') + QString::number(counter);
    Group* created = group->addSubgroup(name);
    GroupFTItem* createdRow = findGroupItem(created);
    if (createdRow == nullptr)
        return;
    // Every ancestor is expanded so the new row is visible before it becomes current and the
    // editor opens.
    for (QTreeWidgetItem* above = createdRow->parent(); above != nullptr; above = above->parent())
        above->setExpanded(true);
    setCurrentItem(createdRow);
    sl_renameAction();
}

// Puts the feature's location text on the clipboard; only feature rows are used.
void FeatureTableView::sl_copyLocation()
{
    const FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || !row->isFeatureRefItem())
        return;
    QApplication::clipboard()->setText(featureOf(row)->getLocationText());
}

// Shows a qualifier row's qualifier as a new column, unless a column with that name already
// exists.
void FeatureTableView::sl_addQualifierColumn()
{
    const FTItem* row = FTItem::cast(currentItem());
    if (row == nullptr || !row->isQualifierItem())
        return;
    const QString name = static_cast<const QualifierFTItem*>(row)->getQualifier()->getName();
    if (qualifierColumns.contains(name))
        return;
    // Feature rows read their qualifier columns when they are drawn: the new column is filled for
    // every document at once.
    addQualifierColumn(name);
    viewport()->update();
}

void FeatureTableView::sl_removeQualifierColumn()
{
    // popupColumnName was set by whichever menu was opened last, the main menu for a qualifier row
    // or the header menu.
    removeQualifierColumn(popupColumnName);
}

// Removes a qualifier column by name; an unknown name does nothing.
void FeatureTableView::removeQualifierColumn(const QString& name)
{
    const qsizetype index = qualifierColumns.indexOf(name);
    if (index < 0)
        return;
    // Qualifier i lives in column i + 2. Example: with columns ["note", "gene"], removing "note"
    // gives column 2 out of count 4, and column 3's title and width move to column 2 before the
    // count drops to 3.
    const int column = int(index) + 2;
    const int count = columnCount();
    QHeaderView* head = header();
    // Rows keep no texts in qualifier columns, so the columns after the removed one move left
    // with only their titles and widths.
    QList<int> widths;
    // Widths are read before setColumnCount changes the header, then put back on the shifted
    // columns.
    for (int c = column + 1; c < count; ++c)
        widths.append(head->sectionSize(c));
    for (int c = column; c + 1 < count; ++c)
        headerItem()->setText(c, headerItem()->text(c + 1));
    qualifierColumns.removeAt(index);
    // The sort column is read before the count changes. Sorting by the removed column goes back to
    // column 0 ascending; a later sort column moves one place left and keeps its order.
    const int sortColumn = head->sortIndicatorSection();
    const Qt::SortOrder order = head->sortIndicatorOrder();
    setColumnCount(count - 1);
    for (int k = 0; k < widths.size(); ++k) {
        head->setSectionResizeMode(column + k, QHeaderView::Interactive);
        head->resizeSection(column + k, widths[k]);
    }
    if (sortColumn == column)
        head->setSortIndicator(0, Qt::AscendingOrder);
    else if (sortColumn > column)
        head->setSortIndicator(sortColumn - 1, order);
    viewport()->update();
}

// Unloads the document of the current row, whatever kind that row is, through the workspace
// services.
void FeatureTableView::sl_unloadFeatures()
{
    const FTItem* row = FTItem::cast(currentItem());
    Document* document = row != nullptr ? row->getDocument() : nullptr;
    FeatureTableServices* workspaceServices = services();
    if (document == nullptr || workspaceServices == nullptr || isRenaming())
        return;
    // The document's row went when the workspace announced the removal; the document is ours now.
    if (workspaceServices->unloadDocument(document, true))
        delete document;
}

// Saves only a writable document with unsaved changes. Otherwise the status bar explains for three
// seconds why nothing was saved: read-only or not dirty.
void FeatureTableView::sl_saveDocument()
{
    const FTItem* row = FTItem::cast(currentItem());
    Document* document = row != nullptr ? row->getDocument() : nullptr;
    if (document == nullptr)
        return;
    if (!document->isReadOnly() && document->isDirty()) {
        if (FeatureTableServices* workspaceServices = services())
            workspaceServices->saveDocument(document, false);
        return;
    }
    const QString text = document->isReadOnly() ? tr("save_doc_error_doc_is_readonly_text")
                                                 : tr("save_doc_err_doc_is_not_dirty_text");
    workspace->getMainWindow()->statusBar()->showMessage(text, kStatusMessageMs);
}

// Space runs the same handling as a change of current row, for the row that is already current.
void FeatureTableView::sl_activateCurrent()
{
    sl_onCurrentChanged(currentItem());
}

// Space or Return on a feature row shows its feature in the detail sequence view, if there is one;
// on a qualifier row it opens the qualifier dialog. The tree's own key handling always follows.
void FeatureTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        const FTItem* row = FTItem::cast(currentItem());
        if (row != nullptr && row->isFeatureRefItem()) {
            if (SequenceView* detView = workspace->getDetView())
                detView->showFeature(featureOf(row), 0, false);
        } else if (row != nullptr && row->isQualifierItem()) {
            sl_properties();
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void FeatureTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row under the pointer, not the current row, decides how the double click is handled.
    const FTItem* row = FTItem::cast(itemAt(event->position().toPoint()));
    if (row != nullptr && row->isQualifierItem()) {
        // A qualifier row neither opens nor closes; and after an edit the rows under the pointer
        // have moved, so the tree's own handling would act on another row.
        sl_properties();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
