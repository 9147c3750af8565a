/*
 * Shows the motif finder's result rows in a four-column list that can be sorted. MotifsDialogBase
 * builds the list and the OK button, and MotifsDialog turns each row into a MotifItem. MotifItem's
 * comparison decides the order whenever a header is clicked.
 */
#include "motifsdialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::tensel_motifs {

MotifsDialogBase::MotifsDialogBase(QWidget* parent, const char* name) : QDialog(parent)
{
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("MotifsDialogBase"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("MotifsDialogBaseLayout"));

    motifsListView = new QTreeWidget(this);
    motifsListView->setObjectName(QStringLiteral("motifsListView"));
    motifsListView->setColumnCount(4);
    motifsListView->setRootIsDecorated(false);
    motifsListView->setAllColumnsShowFocus(true);
    // Sorting is on from the start, by the motif column in ascending order, so the filled rows
    // appear in that order.
    motifsListView->setSortingEnabled(true);
    motifsListView->sortByColumn(0, Qt::AscendingOrder);
    motifsListView->header()->setSortIndicatorShown(true);
    motifsListView->setMinimumSize(520, 300);
    layout->addWidget(motifsListView);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout38"));
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setDefault(true);
    buttons->addWidget(buttonOk);
    layout->addLayout(buttons);

    languageChange();
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
}

void MotifsDialogBase::languageChange()
{
    const auto text = [](const char* source) { return QCoreApplication::translate("MotifsDialogBase", source); };
    setWindowTitle(text("Motifs"));
    motifsListView->setHeaderLabels({text("Motif"), text("Popularity in sequence"),
                                     text("Popularity in negative sequence"), text("log10 random probabiliy")});
    buttonOk->setText(text("&OK"));
    // The OK text keeps its ampersand, but the button is given no keyboard accelerator.
    buttonOk->setShortcut(QKeySequence());
}

MotifItem::MotifItem(QTreeWidget* view, const QStringList& texts) : QTreeWidgetItem(view, texts) {}

bool MotifItem::operator<(const QTreeWidgetItem& other) const
{
    // An item that is not in a view compares by its first column.
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    if (column > 0) {
        bool ok = false;
        bool otherOk = false;
        const double value = text(column).toDouble(&ok);
        const double otherValue = other.text(column).toDouble(&otherOk);
        // A figure the engine did not write as a number sorts after every number.
        if (ok && otherOk)
            return value < otherValue;
        // When exactly one side is a number, the number comes first: "0.25" against "-" returns
        // true for the number. When neither side is a number, both fall through to comparing the
        // texts.
        if (ok != otherOk)
            return ok;
    }
    return text(column) < other.text(column);
}

MotifsDialog::MotifsDialog(const util::WordRows& rows) : MotifsDialogBase(nullptr, nullptr), rows(rows) {}

void MotifsDialog::fillList()
{
    // Clearing first lets fillList run again without doubling the rows.
    motifsListView->clear();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto words = rows[i];
        if (words.size() < 4)
            continue;
        QStringList texts;
        for (std::size_t k = 0; k < 4; ++k)
            texts.append(QString::fromLatin1(words[k]));
        // Items are made without a view and are all added in one call below.
        items.append(new MotifItem(nullptr, texts));
    }
    motifsListView->addTopLevelItems(items);

    // The columns are as wide as their contents; the list grows so that all four show side by side.
    int width = 2 * motifsListView->frameWidth() + motifsListView->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < motifsListView->columnCount(); ++column) {
        motifsListView->resizeColumnToContents(column);
        width += motifsListView->header()->sectionSize(column);
    }
    // Capped so that long contents never demand a list wider than 1200 pixels.
    motifsListView->setMinimumWidth(std::min(width, 1200));
}

} // namespace qlx::tensel_motifs
