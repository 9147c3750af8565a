/*
 * A modal dialog that lists the main window's recent files, in the order getRecentFiles gives
 * them. Opening the selected entry, or a file chosen in a file dialog, stores it as the result and
 * accepts. Closing rejects, as does removing the last entry. A selected path that no longer exists
 * is reported and its entry removed from the list. getResultFile and isNeverShowChecked hold the
 * outcome once the dialog ends.
 */
#include "startupdialog.h"

#include "mainwindow.h"

#include <vx_impl/widgets/prompts.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>

StartupDialog::StartupDialog(MainWindow* mainWindow)
    : QDialog(mainWindow)
    , mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("startup_dialog"));
    setModal(true);
    // Each text is translated under the "StartupDialogBase" context, with its key as the source
    // string.
    setWindowTitle(QCoreApplication::translate("StartupDialogBase", "startup_dialog_caption"));
    setToolTip(QCoreApplication::translate("StartupDialogBase", "startup_dialog_tt"));
    setWhatsThis(QCoreApplication::translate("StartupDialogBase", "startup_dialog_wit"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("StartupDialogBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    recentFilesListView = new QTreeWidget(this);
    recentFilesListView->setObjectName(QStringLiteral("recentFilesListView"));
    recentFilesListView->setColumnCount(1);
    recentFilesListView->setHeaderLabels({QCoreApplication::translate("StartupDialogBase", "recent_files_column_name")});
    recentFilesListView->header()->setSectionsClickable(false);
    recentFilesListView->header()->setStretchLastSection(true);
    recentFilesListView->setRootIsDecorated(false);
    recentFilesListView->setToolTip(QCoreApplication::translate("StartupDialogBase", "startup_rflist_tt"));
    recentFilesListView->setWhatsThis(QCoreApplication::translate("StartupDialogBase", "startup_rflist_wit"));
    // The list spans all five columns of row 0; row 1 holds the check box, a spacer and three
    // buttons.
    grid->addWidget(recentFilesListView, 0, 0, 1, 5);

    neverShowCB = new QCheckBox(QCoreApplication::translate("StartupDialogBase", "never_show_cb"), this);
    neverShowCB->setObjectName(QStringLiteral("neverShowCB"));
    grid->addWidget(neverShowCB, 1, 0);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);

    openSelButton = new QPushButton(QCoreApplication::translate("StartupDialogBase", "open_sel_btn"), this);
    openSelButton->setObjectName(QStringLiteral("openSelButton"));
    // As the default button it answers Enter.
    openSelButton->setDefault(true);
    grid->addWidget(openSelButton, 1, 2);
    auto* anotherButton = new QPushButton(QCoreApplication::translate("StartupDialogBase", "another_btn"), this);
    anotherButton->setObjectName(QStringLiteral("anotherButton"));
    grid->addWidget(anotherButton, 1, 3);
    auto* closeButton = new QPushButton(QCoreApplication::translate("StartupDialogBase", "close_btn"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    grid->addWidget(closeButton, 1, 4);

    resize(minimumSizeHint().expandedTo(QSize(426, 282)));

    connect(anotherButton, &QPushButton::clicked, this, &StartupDialog::sl_openAnotherClicked);
    connect(closeButton, &QPushButton::clicked, this, &StartupDialog::sl_closeClicked);
    connect(openSelButton, &QPushButton::clicked, this, &StartupDialog::sl_openSelectedClicked);
    // currentItemChanged also passes the previous item; only the current one is needed.
    connect(recentFilesListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { sl_currentChanged(current); });
    connect(recentFilesListView, &QTreeWidget::itemDoubleClicked, this, &StartupDialog::sl_doubleClicked);

    // The open button stays disabled until an item exists; with sorting off, entries keep the
    // order in which they are added.
    recentFilesListView->setSortingEnabled(false);
    openSelButton->setEnabled(false);
    for (const QString& path : mainWindow->getRecentFiles())
        new QTreeWidgetItem(recentFilesListView, QStringList{path});
    // The first entry is made current and selected so Enter opens it at once; an empty list leaves
    // the button disabled.
    if (QTreeWidgetItem* first = recentFilesListView->topLevelItem(0)) {
        openSelButton->setEnabled(true);
        recentFilesListView->setCurrentItem(first);
        first->setSelected(true);
    }
}

QString StartupDialog::neverShowKey()
{
    return QStringLiteral("/startup") + QStringLiteral("/never_show_startup_dialog");
}

bool StartupDialog::isNeverShowChecked() const
{
    return neverShowCB->isChecked();
}

void StartupDialog::sl_currentChanged(QTreeWidgetItem* item)
{
    // The current item becomes null, for instance when the last entry is deleted.
    openSelButton->setEnabled(item != nullptr);
}

void StartupDialog::sl_doubleClicked(QTreeWidgetItem* item, int)
{
    // Works through the current item rather than the one passed.
    if (item != nullptr)
        sl_openSelectedClicked();
}

void StartupDialog::sl_openSelectedClicked()
{
    QTreeWidgetItem* item = recentFilesListView->currentItem();
    if (item == nullptr)
        return;
    const QFileInfo file(item->text(0));
    // A missing file is reported and its entry deleted from this dialog's list only; an emptied
    // list ends the dialog as if closed.
    if (file.exists()) {
        resultFile = file;
        accept();
        return;
    }
    Prompts::instance().showMessage(QMessageBox::Warning, this, tr("file_not_found"),
                                    tr("file_not_found : \"%1\"").arg(file.absoluteFilePath()));
    delete item;
    if (recentFilesListView->topLevelItemCount() == 0)
        reject();
}

void StartupDialog::sl_openAnotherClicked()
{
    // The file dialog starts at the last recent file; an empty name (cancelled) leaves this dialog
    // open.
    const QString name = Prompts::instance().getOpenFileName(this, tr("file_open"), mainWindow->getLastRecentFile(),
                                                             QString(), QStringLiteral("openfile"));
    if (name.isEmpty())
        return;
    resultFile = QFileInfo(name);
    accept();
}

void StartupDialog::sl_closeClicked()
{
    reject();
}
