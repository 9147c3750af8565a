/*
 * Creates the five commands that exist with or without a workspace, parents them to the main
 * window, and writes them into the File and Help menus and two tool bars. The File menu is filled
 * in two calls: the head call empties it and adds Open, and the tail call appends Close, the
 * numbered recent files and Exit, so entries added between the two calls land in the middle. The
 * constructor runs head, Help and tail itself; MainWindow::closeWorkspace calls head and tail,
 * while attachWorkspace calls only the tail.
 */
#include "globalactions.h"

#include "aboutdialog.h"
#include "mainmenus.h"
#include "mainwindow.h"
#include "toolbars.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace {

// Each action is parented to the main window, which deletes it. The object name gives it an
// identity that does not depend on the translated text, and the icon comes from the window's
// current style.
QAction* createAction(MainWindow* mainWindow, QStyle::StandardPixmap icon, const QString& text,
                      const QKeySequence& shortcut, const char* name, const QString& statusTip)
{
    auto* action = new QAction(mainWindow->style()->standardIcon(icon), text, mainWindow);
    action->setShortcut(shortcut);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(statusTip);
    return action;
}

} // namespace

GlobalActions::GlobalActions(MainWindow* mainWindow)
    : mainWindow(mainWindow)
{
    openAction = createAction(mainWindow, QStyle::SP_DialogOpenButton, tr("global_open_action"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), "globals.openFile", tr("global_open_status_tip"));
    connect(openAction, &QAction::triggered, mainWindow, &MainWindow::sl_openFile);

    closeAction = createAction(mainWindow, QStyle::SP_DialogCloseButton, tr("global_close_action"), QKeySequence(),
                               "globals.closeFile", tr("global_close_status_tip"));
    connect(closeAction, &QAction::triggered, mainWindow, &MainWindow::sl_closeFile);

    exitAction = createAction(mainWindow, QStyle::SP_TitleBarCloseButton, tr("global_exit_action"),
                              QKeySequence(Qt::ALT | Qt::Key_F4), "globals.exit", tr("global_exit_status_tip"));
    // Exit closes every top-level window instead of quitting directly, so MainWindow::closeEvent
    // still runs and can refuse when the workspace's close question says no.
    connect(exitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    helpAction = createAction(mainWindow, QStyle::SP_DialogHelpButton, tr("global_help_action"),
                              QKeySequence(Qt::Key_F1), "globals.help", tr("global_help_status_tip"));
    connect(helpAction, &QAction::triggered, mainWindow, &MainWindow::sl_showHelpContents);

    aboutAction = createAction(mainWindow, QStyle::SP_MessageBoxInformation, tr("global_about_action"),
                               QKeySequence(), "globals.about", tr("global_about_status_tip"));
    connect(aboutAction, &QAction::triggered, this, &GlobalActions::sl_showAboutDialog);

    // Head, Help, then tail: with no workspace yet the File menu reads Open, Close (disabled), any
    // recent files, then Exit.
    fillFileMenu(true);
    fillHelpMenu();
    fillFileMenu(false);
    mainWindow->getToolBars()->getToolBar(ToolBars::OpenToolBar)->addAction(openAction);
    mainWindow->getToolBars()->getToolBar(ToolBars::AboutToolBar)->addAction(aboutAction);
}

// Paths over 40 characters are cut to their first 40 plus three dots, ampersands are doubled, and
// a 1-based number with a mnemonic is put in front. Index 0 with "a&b" gives "&1 a&&b"; index 9
// gives "&10 ...", whose mnemonic is the digit 1.
QString GlobalActions::recentFileText(int index, const QString& path)
{
    constexpr int shownLength = 40;
    QString shown = path.size() > shownLength ? path.left(shownLength) + QStringLiteral("...") : path;
    // A path's own ampersands are text, not mnemonics.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}

void GlobalActions::fillFileMenu(bool head)
{
    QMenu* fileMenu = mainWindow->getMenus()->getFileMenu();
    // The head call clears the menu, and clear deletes the actions the menu owns, including
    // earlier recent-file entries. A head call must therefore come before each tail call, or the
    // tail entries are added twice.
    if (head) {
        fileMenu->clear();
        fileMenu->addAction(openAction);
        return;
    }
    fileMenu->addAction(closeAction);
    // Close is enabled or disabled on every tail fill, so it follows whether a workspace is
    // attached at that moment.
    closeAction->setEnabled(mainWindow->hasWorkspace());
    const QStringList& recentFiles = mainWindow->getRecentFiles();
    if (!recentFiles.isEmpty()) {
        fileMenu->addSeparator();
        for (int i = 0; i < recentFiles.size(); ++i) {
            QAction* entry = fileMenu->addAction(recentFileText(i, recentFiles.at(i)));
            // The slot gets the index, not the path, and looks the path up only when triggered;
            // sl_openRecentFile ignores an index outside the list. Using the main window as
            // context drops the connection if the window goes away first.
            connect(entry, &QAction::triggered, mainWindow, [this, i] { mainWindow->sl_openRecentFile(i); });
        }
    }
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);
}

void GlobalActions::fillHelpMenu()
{
    QMenu* helpMenu = mainWindow->getMenus()->getHelpMenu();
    helpMenu->clear();
    helpMenu->addAction(helpAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);
}

void GlobalActions::addHeadActions()
{
    fillFileMenu(true);
    fillHelpMenu();
}

void GlobalActions::addTailActions()
{
    fillFileMenu(false);
}

void GlobalActions::sl_showAboutDialog()
{
    AboutDialog dialog;
    dialog.run();
}
