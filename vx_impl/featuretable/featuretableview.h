#pragma once

#include <openapi/featuresview.h>
#include <util_dna/featureimpl.h>

#include <QHash>
#include <QIcon>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>

class Document;
class FeatureListTip;
class FeatureProperties;
class FeatureRefFTItem;
class FTItem;
class Group;
class GroupFTItem;
class SelectionImpl;
class Settings;
class Workspace;

// The feature table of a workspace: every document as a top-level row, below it the document's
// groups as a tree, in each group the features it references, and below each feature its
// qualifiers. The table follows the documents, groups, references, features and modified flags
// through their signals, keeps its current row and the selection's feature in step both ways,
// shows the qualifier columns that the user chose ("/ftview/columns", read when the table is made
// and written when it goes), and offers plug-ins the open-API face FeaturesView.
//
// Whole genomes are the normal case: rows are found through hashes (group and reference to row),
// bulk signals are handled in one pass over the rows concerned, qualifier rows are made on a
// feature row's first expansion, and rows are sorted when they are inserted, not by the tree
// widget's delayed sort, which could compare rows whose objects are already gone.
//
// The table must be deleted while its workspace lives; it keeps the settings store of the
// workspace from its construction on.
class FeatureTableView : public QTreeWidget {
    Q_OBJECT
public:
    // The open-API face handed out by the workspace.
    class FeaturesViewImpl : public FeaturesView {
    public:
        explicit FeaturesViewImpl(FeatureTableView* view) : view(view) {}
        // The current row as the one element, whatever the selection flags say.
        QList<Item*> getSelectedItems() const override;

    private:
        FeatureTableView* view;
    };

    // Settings key of the qualifier columns: each name followed by a line feed.
    static const QString columnsSettingsKey;
    static constexpr int locationColumnWidth = 350;
    static constexpr int qualifierColumnWidth = 175;

    // The table sees its workspace through the open API and is handed the selection and the feature
    // display properties, which the workspace owns and which outlive the table.
    FeatureTableView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
                     QWidget* parent);
    ~FeatureTableView() override;

    FeaturesView* getFeaturesView() const;
    Workspace* getWorkspace() const { return workspace; }
    FeatureProperties* getFeatureProperties() const { return featureProperties; }
    const QStringList& getQualifierColumns() const { return qualifierColumns; }

    // The row of a group or of a reference; null when it has none.
    GroupFTItem* findGroupItem(Group* group) const;
    FeatureRefFTItem* findFeatureRefItem(FeatureRef* ref) const;
    FTItem* rowFromIndex(const QModelIndex& index) const;

    // Sorts rows that are about to become siblings as the table is sorted now.
    void sortRows(QList<QTreeWidgetItem*>& rows) const;
    // Where row goes among the children of parent (null: the top level) to keep them sorted.
    int sortedPosition(QTreeWidgetItem* parent, const FTItem* row) const;

    // The pictures of document and group rows (16 x 16).
    QIcon documentIcon;
    QIcon readOnlyDocumentIcon;
    QIcon groupOpenIcon;
    QIcon groupClosedIcon;
    QIcon hiddenGroupOpenIcon;
    QIcon hiddenGroupClosedIcon;

private slots:
    void sl_onFTItemExpanded(QTreeWidgetItem* row);
    void sl_onCurrentChanged(QTreeWidgetItem* row);
    void sl_onPressed(QTreeWidgetItem* row);
    void sl_onDocumentAdded(Document* document);
    void sl_onDocumentRemoving(Document* document);
    void sl_onGroupAdded(Group* group);
    void sl_onGroupRemoving(Group* group);
    void sl_onGroupNameChanged(Group* group);
    void sl_onFeatureRefAdded(FeatureRef* ref);
    void sl_onFeatureRefsAdded(Group* group, const FeatureRefVector& refs);
    void sl_onFeatureRefRemoving(FeatureRef* ref);
    void sl_onFeatureRefsRemoving(Group* group, const FeatureRefVector& refs);
    void sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info);
    void sl_onSelectionChanged();
    void sl_onColorChanged(const QString& key, QColor oldColor, QColor newColor);
    void sl_onFeatureVisibilityChanged(const QString& key, bool visible);
    void sl_onDocumentDirtyToggle(Document* document, bool dirty);
    void sl_onSortIndicatorChanged(int column, Qt::SortOrder order);

private:
    friend class GroupFTItem;
    friend class FeatureRefFTItem;

    GroupFTItem* addGroupItem(Group* group);
    void addQualifierColumn(const QString& name);
    // Takes the rows out of parent in one pass; when the current row is one of them (or below
    // one), the next remaining sibling, else the row above them, becomes current first.
    void removeFeatureRefRows(GroupFTItem* parent, const QSet<QTreeWidgetItem*>& doomed);
    void takeOutInOnePass(QTreeWidgetItem* parent, const QSet<QTreeWidgetItem*>& doomed);
    // Deletes a row with its subtree and forgets the rows in it.
    void deleteRow(QTreeWidgetItem* row);
    void forgetRows(QTreeWidgetItem* row);
    void registerRow(GroupFTItem* row);
    void registerRow(FeatureRefFTItem* row);
    bool sortsBefore(const FTItem* a, const FTItem* b) const;
    void connectDocument(Document* document);

    QStringList qualifierColumns;
    Workspace* workspace;
    SelectionImpl* selection;
    FeatureProperties* featureProperties;
    Settings* settings;
    FeaturesViewImpl* featuresView;
    FeatureListTip* tip;
    QHash<Group*, GroupFTItem*> groupRows;
    QHash<FeatureRef*, FeatureRefFTItem*> featureRefRows;
    // Set while rows are taken out, so that the tree widget's own choice of a new current row
    // does not reach the selection.
    bool removingRows = false;
    // Set while the table follows the selection, so that it does not select again what is selected.
    bool followingSelection = false;
};
