#pragma once

#include <QCoreApplication>

class QMainWindow;
class QMenu;

// Holder of the main window's seven menus. The menus are children of the window; the menu bar shows
// only those that hold at least one item.
class MainMenus {
    Q_DECLARE_TR_FUNCTIONS(MainMenus)
public:
    explicit MainMenus(QMainWindow* mainWindow);

    void rebuildMenuBar();
    void clearAll();

    QMenu* getFileMenu() const { return fileMenu; }
    QMenu* getEditMenu() const { return editMenu; }
    QMenu* getViewMenu() const { return viewMenu; }
    QMenu* getGraphMenu() const { return graphMenu; }
    QMenu* getToolsMenu() const { return toolsMenu; }
    QMenu* getOptionsMenu() const { return optionsMenu; }
    QMenu* getHelpMenu() const { return helpMenu; }

private:
    QMainWindow* mainWindow;
    QMenu* fileMenu;
    QMenu* editMenu;
    QMenu* viewMenu;
    QMenu* graphMenu;
    QMenu* toolsMenu;
    QMenu* optionsMenu;
    QMenu* helpMenu;
};
