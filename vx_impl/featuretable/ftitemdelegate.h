#pragma once

#include <QStyledItemDelegate>

class FeatureTableView;
class QTreeWidgetItem;

// Draws column 0 of feature rows by hand: a square in the key's colour, outlined, and the live key
// beside it, gray when the key is hidden. Feature rows also set their own widths (FeatureRefFTItem::
// width). Every other cell is drawn the standard way.
//
// An in-place rename never writes into the row: the typed text is announced by itemRenamed once
// the editor has closed, and the table decides what becomes of it.
class FTItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FTItemDelegate(FeatureTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The editor starts with the whole text selected, so that typing replaces it; once the user
    // has typed, changes of the row no longer reset it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // The user ended an in-place rename of the row's column with text (Escape ends none).
    void itemRenamed(QTreeWidgetItem* row, int column, const QString& text);

private:
    FeatureTableView* view;
};
