/*
 * Builds the feature key choice dialog: a row of two tool buttons above the key list, with OK,
 * Cancel and Help beside the list. The constructor wires the buttons, the list's selection and its
 * double click. An event filter on the list turns Return into acceptance. The caller fills and
 * preselects lbKeys, runs the dialog, and reads selectedKeys() afterwards.
 */
#include "selectfeaturekeysdialog.h"

#include <vx_impl/widgets/helpinterface.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SelectFeatureKeysDialog::SelectFeatureKeysDialog(HelpInterface* help, QWidget* parent)
    : QDialog(parent), help(help)
{
    setObjectName(QStringLiteral("SelectFeatureKeysDialogBase"));
    setSizeGripEnabled(true);
    setModal(true);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogListView));

    tbSelectAll = new QToolButton(this);
    tbSelectAll->setObjectName(QStringLiteral("tbSelectAll"));
    tbSelectAll->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    tbInvertSelection = new QToolButton(this);
    tbInvertSelection->setObjectName(QStringLiteral("tbInvertSelection"));
    tbInvertSelection->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    for (QToolButton* button : {tbSelectAll, tbInvertSelection}) {
        button->setAutoRaise(true);
        button->setCursor(Qt::ArrowCursor);
    }
    lbKeys = new QListWidget(this);
    lbKeys->setObjectName(QStringLiteral("lbKeys"));
    lbKeys->setMinimumSize(150, 200);
    // Extended selection lets Shift and Ctrl clicks pick ranges and single keys.
    lbKeys->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pbOK = new QPushButton(this);
    pbOK->setObjectName(QStringLiteral("pbOK"));
    pbOK->setDefault(true);
    // OK starts disabled because the list is still empty; selectionChanged enables it once a row
    // is selected, including rows the caller selects before running the dialog.
    pbOK->setEnabled(false);
    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbHelp = new QPushButton(this);
    pbHelp->setObjectName(QStringLiteral("pbHelp"));
    // Help never becomes the default button, so Return in the dialog keeps going to OK.
    pbHelp->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("SelectFeatureKeysDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    auto* tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("layout28"));
    tools->addWidget(tbSelectAll);
    tools->addWidget(tbInvertSelection);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(tools);
    auto* body = new QHBoxLayout;
    body->setObjectName(QStringLiteral("layout124"));
    body->setSpacing(6);
    body->addWidget(lbKeys);
    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("layout123"));
    buttons->setSpacing(6);
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);
    buttons->addItem(new QSpacerItem(21, 81, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->addWidget(pbHelp);
    body->addLayout(buttons);
    layout->addLayout(body);

    // The texts are set before the resize, so that the minimum size hint accounts for them; the
    // dialog is never smaller than 307 by 271.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(307, 271)));

    connect(pbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(tbSelectAll, &QToolButton::clicked, this, &SelectFeatureKeysDialog::buttonSelectAll);
    connect(tbInvertSelection, &QToolButton::clicked, this, &SelectFeatureKeysDialog::invertSelection);
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbKeys, &QListWidget::itemSelectionChanged, this, &SelectFeatureKeysDialog::selectionChanged);
    connect(pbHelp, &QPushButton::clicked, this, &SelectFeatureKeysDialog::helpButton);
    // A double click accepts at once; the clicked row is already selected by then.
    connect(lbKeys, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The list widget has no Return signal, so eventFilter watches its key presses.
    lbKeys->installEventFilter(this);
}

void SelectFeatureKeysDialog::languageChange()
{
    setWindowTitle(QCoreApplication::translate("SelectFeatureKeysDialogBase", "select_feature_keys_caption"));
    // The shortcuts are set together with the translated texts, so that both are refreshed in one
    // place.
    tbSelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    tbSelectAll->setToolTip(QCoreApplication::translate("SelectFeatureKeysDialogBase", "select_all_groups_tt"));
    tbSelectAll->setWhatsThis(QCoreApplication::translate("SelectFeatureKeysDialogBase", "select_all_groups_wit"));
    tbInvertSelection->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    tbInvertSelection->setToolTip(QCoreApplication::translate("SelectFeatureKeysDialogBase", "invert_tt"));
    tbInvertSelection->setWhatsThis(QCoreApplication::translate("SelectFeatureKeysDialogBase", "invert_wit"));
    lbKeys->setWhatsThis(QCoreApplication::translate("SelectFeatureKeysDialogBase", "group_list_wit"));
    pbOK->setText(QCoreApplication::translate("SelectFeatureKeysDialogBase", "ok_button"));
    pbCancel->setText(QCoreApplication::translate("SelectFeatureKeysDialogBase", "cancel_button"));
    pbHelp->setText(QCoreApplication::translate("SelectFeatureKeysDialogBase", "help_button"));
}

// The keys come back in list order, not in the order they were clicked; the result is empty when
// nothing is selected.
QStringList SelectFeatureKeysDialog::selectedKeys() const
{
    QStringList keys;
    for (int row = 0; row < lbKeys->count(); ++row) {
        if (lbKeys->item(row)->isSelected())
            keys.append(lbKeys->item(row)->text());
    }
    return keys;
}

void SelectFeatureKeysDialog::buttonSelectAll()
{
    // selectAll emits the list's selection signal, which enables OK through selectionChanged.
    lbKeys->selectAll();
}

void SelectFeatureKeysDialog::invertSelection()
{
    // One selection change for the whole list, not one per row.
    const QSignalBlocker quiet(lbKeys);
    for (int row = 0; row < lbKeys->count(); ++row)
        lbKeys->item(row)->setSelected(!lbKeys->item(row)->isSelected());
    // The blocker also suppressed the signal that would have updated OK, so the update is called
    // by hand. For example, inverting an all-selected list leaves nothing selected and disables
    // OK.
    selectionChanged();
}

void SelectFeatureKeysDialog::returnPressed(QListWidgetItem*)
{
    // The item is not used: acceptance does not depend on which row is current.
    accept();
}

void SelectFeatureKeysDialog::selectionChanged()
{
    // OK is enabled exactly while at least one row is selected.
    pbOK->setEnabled(!lbKeys->selectedItems().isEmpty());
}

void SelectFeatureKeysDialog::helpButton()
{
    // Without a help interface the button does nothing.
    if (help != nullptr)
        help->showHelp(QStringLiteral("SelectFeatureKeysDialog"));
}

// The list widget has no signal of its own for Return.
bool SelectFeatureKeysDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbKeys && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter key accept; answering true keeps the list
        // from handling the key itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            returnPressed(lbKeys->currentItem());
            return true;
        }
    }
    // Every other event, and every event of other watched objects, goes to the base class
    // unchanged.
    return QDialog::eventFilter(watched, event);
}
