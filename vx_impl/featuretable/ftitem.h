#pragma once

#include <openapi/featuresview.h>

#include <QTreeWidgetItem>

class Document;
class FeatureRef;
class FeatureTableView;

// One row of the feature table: a row of the tree widget and, for plug-ins, an open-API row that
// says what it stands for. The row does not own that object; the table owns the rows.
//
// Rows are sorted by compare(), which every kind implements with its own rules; the table sorts
// explicitly (never through the tree widget's delayed sort), so a comparison never meets a row
// whose object has just gone.
class FTItem : public QTreeWidgetItem, public FeaturesView::Item {
public:
    // The tree widget's item types of the three kinds.
    enum RowType { GroupRowType = QTreeWidgetItem::UserType, FeatureRefRowType, QualifierRowType };

    explicit FTItem(Group* group);
    explicit FTItem(FeatureRef* ref);
    explicit FTItem(FeatureQualifier* qualifier);

    // Null for a tree item that is not a feature-table row.
    static FTItem* cast(QTreeWidgetItem* item);
    static const FTItem* cast(const QTreeWidgetItem* item);

    Item* getParentItem() const override;
    FTItem* parentRow() const;

    virtual Document* getDocument() const;
    // A feature row's reference; a qualifier row answers with its feature row's.
    virtual FeatureRef* getFeatureRef() const;

    // Negative when this row sorts before other in an ascending sort by column. Descending sorts
    // reverse the order of the comparison's arguments, so a kind that negates its result for a
    // descending sort keeps its ascending order whichever way the table is sorted.
    virtual int compare(const FTItem& other, int column, bool ascending) const = 0;
    bool operator<(const QTreeWidgetItem& other) const override;

    // Tells the view that the row's texts or looks changed.
    void repaint();

protected:
    // The table the row is in; null while the row is built outside a table.
    FeatureTableView* table() const;
};
