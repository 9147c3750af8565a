/*
 * Draws and sizes the feature-table cells and turns in-place edits into a deferred signal. paint
 * and sizeHint look the row up through the view's rowFromIndex, treat only feature rows specially
 * and hand every other cell to the standard delegate. setModelData writes nothing into the model:
 * it keeps the typed text and a persistent index, and itemRenamed is emitted from the event loop
 * later, with the row looked up again at that point.
 */
#include "ftitemdelegate.h"

#include "featurerefftitem.h"
#include "featuretableview.h"

#include <vx_impl/model/featureproperties.h>

#include <openapi/feature.h>

#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>

FTItemDelegate::FTItemDelegate(FeatureTableView* view) : QStyledItemDelegate(view), view(view) {}

void FTItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FTItem* row = view->rowFromIndex(index);
    const Feature* feature = row != nullptr && row->type() == FTItem::FeatureRefRowType
        ? static_cast<const FeatureRefFTItem*>(row)->getFeature()
        : nullptr;
    if (index.column() != 0 || feature == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString& key = feature->getKey();
    FeatureProperties* properties = view->getFeatureProperties();
    // Disabled takes precedence over active, and an enabled cell in an inactive window uses the
    // Inactive group, so these colours match the ones the standard delegate would pick.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                               ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // A hidden key draws both its text and its square's outline in gray.
    const QColor textColor = properties->isVisible(key) ? option.palette.color(group, QPalette::Text) : QColor(Qt::gray);
    const QRect& cell = option.rect;
    const int h = cell.height();
    // Example: a 20-pixel row gives quarter 5 and half 10, so the square is 10×10, inset 5 pixels,
    // and centred vertically; the key starts 20 pixels, one row height, from the cell's left edge.
    const int quarter = h / 4;
    const int half = h / 2;

    // Saving and restoring keeps this cell's pen and font from reaching the next cell drawn with
    // the same painter.
    painter->save();
    painter->fillRect(cell, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    const QRect square(cell.x() + quarter, cell.y() + quarter, half, half);
    painter->fillRect(square, properties->getColor(key));
    painter->setPen(textColor);
    painter->drawRect(square);
    // Only the text follows the selection; the square's outline keeps textColor.
    painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText) : textColor);
    painter->setFont(option.font);
    painter->drawText(QRect(cell.x() + h, cell.y(), cell.width() - h, h), Qt::AlignLeft | Qt::AlignVCenter, key);
    painter->restore();
}

QSize FTItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize standard = QStyledItemDelegate::sizeHint(option, index);
    const FTItem* row = view->rowFromIndex(index);
    if (row == nullptr || row->type() != FTItem::FeatureRefRowType)
        return standard;
    const auto* featureRow = static_cast<const FeatureRefFTItem*>(row);
    // The feature row chooses the width from the column and the standard size, and the height
    // stays standard.
    return {featureRow->width(option.fontMetrics, index.column(), standard.height(), standard.width()), standard.height()};
}

void FTItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The row is announced as changed whenever its group gains or loses a row; what the user has
    // typed so far stays.
    auto* line = qobject_cast<QLineEdit*>(editor);
    // isModified becomes true once the user edits, and stays so until the editor is reset.
    if (line != nullptr && line->isModified())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
    if (line != nullptr)
        line->selectAll();
}

void FTItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    if (line == nullptr)
        return;
    // Announced after the editor has gone: the answer may be a message box, and the rename may
    // move or remove the row.
    const QPersistentModelIndex where(index);
    const QString text = line->text();
    // setModelData is const, but emitting needs a non-const object; the queued functor runs in a
    // later pass of the event loop.
    auto* self = const_cast<FTItemDelegate*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, where, text]() {
            // The persistent index follows a moved row and turns invalid if the row was removed
            // meanwhile, in which case nothing is announced.
            if (where.isValid())
                emit self->itemRenamed(self->view->rowFromIndex(where), where.column(), text);
        },
        Qt::QueuedConnection);
}
