/*
 * Lets the user recolour a chart's rows in a modal dialog. The caller adds rows with addColorRow,
 * which keeps the list rows and the colors entries in step by index. Picking a colour replaces the
 * entry and redraws the row's swatch, so colors holds the result after OK. Set Color acts on the
 * first selected row and is enabled only after a row has been selected.
 */
#include "setgraphcolordialog.h"

#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/widgets/prompts.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString text(const char* id)
{
    return QCoreApplication::translate("SetGraphColorDialogBase", id);
}

} // namespace

SetGraphColorDialog::SetGraphColorDialog(HelpInterface* help, QWidget* parent)
    : QDialog(parent), help(help)
{
    setObjectName(QStringLiteral("SetGraphColorDialogBase"));
    setSizeGripEnabled(true);
    setModal(true);
    // The window icon is a plain red swatch, made by the same helper as the rows.
    setWindowIcon(swatch(QColor(220, 40, 40)));

    lbGraphs = new QListWidget(this);
    lbGraphs->setObjectName(QStringLiteral("lbGraphs"));
    lbGraphs->setMinimumSize(200, 200);
    pbSetColor = new QPushButton(this);
    pbSetColor->setObjectName(QStringLiteral("pbSetColor"));
    // selectionChanged enables the button once a row is selected.
    pbSetColor->setEnabled(false);
    // Only OK is a default button, so Enter accepts the dialog rather than opening the colour
    // picker.
    pbSetColor->setAutoDefault(false);
    pbOK = new QPushButton(this);
    pbOK->setObjectName(QStringLiteral("pbOK"));
    pbOK->setDefault(true);
    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAutoDefault(false);
    pbHelp = new QPushButton(this);
    pbHelp->setObjectName(QStringLiteral("pbHelp"));
    pbHelp->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("SetGraphColorDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(lbGraphs);
    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("layout2"));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addWidget(pbSetColor);
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);
    buttons->addItem(new QSpacerItem(20, 50, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->addWidget(pbHelp);
    layout->addLayout(buttons);

    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(319, 222)));

    connect(pbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // qOverload picks the overload without an item for the button, and the one taking the
    // double-clicked item for the list.
    connect(pbSetColor, &QPushButton::clicked, this, qOverload<>(&SetGraphColorDialog::setGraphColor));
    connect(lbGraphs, &QListWidget::itemDoubleClicked, this,
            qOverload<QListWidgetItem*>(&SetGraphColorDialog::setGraphColor));
    connect(lbGraphs, &QListWidget::itemSelectionChanged, this, &SetGraphColorDialog::selectionChanged);
    connect(pbHelp, &QPushButton::clicked, this, &SetGraphColorDialog::helpButton);
}

void SetGraphColorDialog::languageChange()
{
    setWindowTitle(text("set_graph_color_caption"));
    lbGraphs->setWhatsThis(text("graph_list_wit"));
    pbSetColor->setText(text("set_color_button"));
    pbOK->setText(text("ok_button"));
    pbCancel->setText(text("cancel_button"));
    pbHelp->setText(text("help_button"));
}

QIcon SetGraphColorDialog::swatch(const QColor& color)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void SetGraphColorDialog::addColorRow(const QString& rowText, const QColor& color)
{
    // The item gets the list as parent, which appends it as the last row, the same index its
    // colour takes in colors.
    new QListWidgetItem(swatch(color), rowText, lbGraphs);
    colors.append(color);
}

void SetGraphColorDialog::setGraphColor(QListWidgetItem* item)
{
    // A null item, or a row with no colour entry, is ignored.
    const int row = item != nullptr ? lbGraphs->row(item) : -1;
    if (row < 0 || row >= colors.size())
        return;
    // The picker starts at the row's current colour, and an invalid result leaves the row
    // unchanged.
    const QColor chosen = Prompts::instance().getColor(colors.at(row), this);
    if (!chosen.isValid())
        return;
    colors[row] = chosen;
    item->setIcon(swatch(chosen));
}

void SetGraphColorDialog::setGraphColor()
{
    const QList<QListWidgetItem*> selected = lbGraphs->selectedItems();
    if (!selected.isEmpty())
        setGraphColor(selected.constFirst());
}

void SetGraphColorDialog::selectionChanged()
{
    pbSetColor->setEnabled(!lbGraphs->selectedItems().isEmpty());
}

void SetGraphColorDialog::helpButton()
{
    // Without a help interface, the button does nothing.
    if (help != nullptr)
        help->showHelp(QStringLiteral("SetGraphColorDialog"));
}
