/*
 * Creates seven empty menus owned by the main window and decides which of them the menu bar shows.
 * Other code fills the menus through the getters. rebuildMenuBar must run after any fill or clear,
 * because whether a menu appears on the bar is decided only there.
 */
#include "mainmenus.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* createMenu(QMainWindow* mainWindow, const char* objectName)
{
    auto* menu = new QMenu(mainWindow);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

} // namespace

MainMenus::MainMenus(QMainWindow* mainWindow)
    : mainWindow(mainWindow)
    , fileMenu(createMenu(mainWindow, "menuFile"))
    , editMenu(createMenu(mainWindow, "menuEdit"))
    , viewMenu(createMenu(mainWindow, "menuView"))
    , graphMenu(createMenu(mainWindow, "menuGraph"))
    , toolsMenu(createMenu(mainWindow, "menuTools"))
    , optionsMenu(createMenu(mainWindow, "menuOptions"))
    , helpMenu(createMenu(mainWindow, "menuHelp"))
{
}

void MainMenus::rebuildMenuBar()
{
    QMenuBar* bar = mainWindow->menuBar();
    // Clearing the bar removes only its entries; the menus stay children of the window with their
    // items, and are re-added in this fixed order. Titles are set from translations on every
    // rebuild, and a menu with no actions is skipped, so an empty Graph menu does not appear.
    bar->clear();
    const struct {
        QMenu* menu;
        QString title;
    } entries[] = {
        {fileMenu, tr("main_menu_file")},   {editMenu, tr("main_menu_edit")},
        {viewMenu, tr("main_menu_view")},   {graphMenu, tr("main_menu_graph")},
        {toolsMenu, tr("main_menu_tools")}, {optionsMenu, tr("main_menu_options")},
        {helpMenu, tr("main_menu_help")},
    };
    for (const auto& entry : entries) {
        if (entry.menu->actions().isEmpty())
            continue;
        entry.menu->setTitle(entry.title);
        bar->addMenu(entry.menu);
    }
}

void MainMenus::clearAll()
{
    // Empties every menu but leaves the bar as it is; closeWorkspace refills the menus and
    // rebuilds the bar right after.
    for (QMenu* menu : {fileMenu, editMenu, viewMenu, graphMenu, toolsMenu, optionsMenu, helpMenu})
        menu->clear();
}
