#pragma once

#include <QStyledItemDelegate>

class FeatureTableView;

// Draws column 0 of feature rows by hand: a square in the key's colour, outlined, and the live key
// beside it, gray when the key is hidden. Feature rows also set their own widths (FeatureRefFTItem::
// width). Every other cell is drawn the standard way.
class FTItemDelegate : public QStyledItemDelegate {
public:
    explicit FTItemDelegate(FeatureTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    FeatureTableView* view;
};
