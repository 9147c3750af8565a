/*
 * A dialog that lists the feature keys of a workspace, one row per key, and lets the user change
 * each key's colour, visibility and translation flag in the given FeatureProperties. The rows hold
 * only the key; the delegate draws the swatch and the two check boxes from the properties whenever
 * a cell is painted, so the rows never need updating after a change. execute() rebuilds the rows
 * and runs the dialog modally through Prompts, and sl_clicked writes the new value and repaints
 * that row alone.
 */
#include "highlightfeaturesdialog.h"

#include <vx_impl/model/featurekeys.h>
#include <vx_impl/model/featureproperties.h>

#include <vx_impl/widgets/prompts.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Pixels kept around a check box, used both when placing it and when sizing its cell.
constexpr int itemMargin = 1;

// The style's check-box indicator width, used as both the box's width and its height.
int checkSize(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
}

// Paints the colour and the two flags of a key; the key's own cell is drawn as usual.
class HFItemDelegate : public QStyledItemDelegate {
public:
    explicit HFItemDelegate(QTreeWidget* view)
        : QStyledItemDelegate(view), view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* item = static_cast<const HFListViewItem*>(view->itemFromIndex(index));
        const int column = index.column();
        if (item == nullptr || column == HighlightFeaturesDialog::NameColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect cell = option.rect;
        const int w = cell.width();
        const int h = cell.height();
        painter->save();
        // Base rather than the highlight brush: the list allows no selection.
        painter->fillRect(cell, view->palette().base());
        // From here on, coordinates are relative to the cell's top-left corner.
        painter->translate(cell.topLeft());
        FeatureProperties* properties = item->getFeatureProperties();
        if (column == HighlightFeaturesDialog::ColorColumn) {
            painter->setPen(Qt::black);
            painter->setBrush(Qt::NoBrush);
            // Example: a 40×20 cell outlines (9, 1, 21, 17), and the swatch fills (10, 2, 20, 16),
            // so the 1-pixel outline runs just around the swatch, centred across the cell.
            painter->drawRect(w / 2 - h / 2 - 1, 1, h + 2 - 1, h - 2 - 1);
            painter->fillRect(w / 2 - h / 2, 2, h, h - 4, properties->getColor(item->getKey()));
        } else {
            // Any column other than the name, colour and visible columns shows the translation
            // flag.
            const bool on = column == HighlightFeaturesDialog::VisibleColumn
                                ? properties->isVisible(item->getKey())
                                : properties->isOnTranslation(item->getKey());
            const int s = checkSize(view);
            QStyleOptionButton check;
            // Centred in the cell, then moved down by itemMargin.
            check.rect = QRect((w - s) / 2, (h - s) / 2 + itemMargin, s, s);
            // Only the on or off state is drawn, with no hover or focus look, so the box's look
            // depends only on the flag.
            check.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, view);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Example: with a 13-pixel indicator a row is at least 13 + 2 + 2 = 17 pixels high; a
        // check-box column is 13 + 2 + 4 = 19 wide, and the colour column is exactly as wide as
        // the row is high.
        size.setHeight(std::max(size.height(), checkSize(view) + 2 * itemMargin + 2));
        if (index.column() == HighlightFeaturesDialog::ColorColumn)
            size.setWidth(size.height());
        else if (index.column() != HighlightFeaturesDialog::NameColumn)
            size.setWidth(checkSize(view) + 2 * itemMargin + 4);
        return size;
    }

private:
    QTreeWidget* view;
};

} // namespace

// The row is added to the tree on construction, and the tree owns it.
HFListViewItem::HFListViewItem(QTreeWidget* parent, HighlightFeaturesDialog* dialog, const QString& key)
    : QTreeWidgetItem(parent), dialog(dialog), key(key)
{
    // Only the name column has text; the other cells come from the delegate.
    setText(HighlightFeaturesDialog::NameColumn, key);
}

FeatureProperties* HFListViewItem::getFeatureProperties() const
{
    return dialog->getFeatureProperties();
}

HighlightFeaturesDialog::HighlightFeaturesDialog(Workspace* workspace, FeatureProperties* properties, QWidget* parent)
    : QDialog(parent), workspace(workspace), properties(properties)
{
    setObjectName(QStringLiteral("highlight_features_dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("HighlightFeaturesDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    listView = new QTreeWidget(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setColumnCount(4);
    // The list is flat, so no space is kept for expand arrows.
    listView->setRootIsDecorated(false);
    listView->setSelectionMode(QAbstractItemView::NoSelection);
    listView->setAllColumnsShowFocus(true);
    listView->setItemDelegate(new HFItemDelegate(listView));
    // The header can't be clicked, so it offers no sorting by column.
    listView->header()->setSectionsClickable(false);
    listView->header()->setStretchLastSection(false);
    listView->header()->setSectionResizeMode(ColorColumn, QHeaderView::Fixed);
    layout->addWidget(listView);
    // Needs listView to exist, since it sets the list's texts too.
    languageChange();
    // At least 319×409 pixels, larger if the layout asks for it.
    resize(minimumSizeHint().expandedTo(QSize(319, 409)));
    connect(listView, &QTreeWidget::itemClicked, this, &HighlightFeaturesDialog::sl_clicked);
}

void HighlightFeaturesDialog::languageChange()
{
    setWindowTitle(QCoreApplication::translate("HighlightFeaturesDialogBase", "highlight_features_dialog_caption"));
    setToolTip(QCoreApplication::translate("HighlightFeaturesDialogBase", "tooltip"));
    setWhatsThis(QCoreApplication::translate("HighlightFeaturesDialogBase", "wit"));
    listView->setToolTip(QCoreApplication::translate("HighlightFeaturesDialogBase", "tooltip"));
    listView->setWhatsThis(QCoreApplication::translate("HighlightFeaturesDialogBase", "wit"));
    listView->setHeaderLabels({QCoreApplication::translate("HighlightFeaturesDialogBase", "pick_color"), QCoreApplication::translate("HighlightFeaturesDialogBase", "name_column"), QCoreApplication::translate("HighlightFeaturesDialogBase", "check_highlight"), QCoreApplication::translate("HighlightFeaturesDialogBase", "check_translation")});
}

int HighlightFeaturesDialog::execute()
{
    // Clearing deletes the previous rows, so repeated runs do not pile up rows; the keys are
    // collected anew each time.
    listView->clear();
    for (const QString& key : collectFeatureKeys(workspace))
        new HFListViewItem(listView, this, key);
    for (int column = 0; column < listView->columnCount(); ++column)
        listView->resizeColumnToContents(column);
    return Prompts::instance().execDialog(*this);
}

void HighlightFeaturesDialog::sl_clicked(QTreeWidgetItem* item, int column)
{
    auto* row = static_cast<HFListViewItem*>(item);
    if (row == nullptr)
        return;
    const QString& key = row->getKey();
    switch (column) {
    case ColorColumn: {
        // A cancelled colour dialog returns an invalid colour, which leaves the key's colour
        // unchanged.
        const QColor chosen = Prompts::instance().getColor(properties->getColor(key), this);
        if (chosen.isValid())
            properties->setColor(key, chosen);
        break;
    }
    case VisibleColumn:
        properties->setVisible(key, !properties->isVisible(key));
        break;
    case TranslationColumn:
        properties->setOnTranslation(key, !properties->isOnTranslation(key));
        break;
    // A click on the name does nothing, not even a repaint.
    default:
        return;
    }
    // Only this row's rectangle is repainted; the delegate reads the new value from the
    // properties.
    listView->viewport()->update(listView->visualItemRect(item));
}
