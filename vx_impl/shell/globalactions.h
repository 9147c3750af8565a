#pragma once

#include <QObject>

class MainWindow;
class QAction;

// The five commands that exist whether or not a file is open: open, close, exit, help and about.
// They own the contents of the File and Help menus, which are refilled in two halves around every
// workspace creation and closing so that the workspace's own File entries stand between them.
class GlobalActions : public QObject {
    Q_OBJECT
public:
    explicit GlobalActions(MainWindow* mainWindow);

    void fillFileMenu(bool head);
    void fillHelpMenu();
    void addHeadActions();
    void addTailActions();

    QAction* getOpenAction() const { return openAction; }
    QAction* getCloseAction() const { return closeAction; }
    QAction* getExitAction() const { return exitAction; }
    QAction* getHelpAction() const { return helpAction; }
    QAction* getAboutAction() const { return aboutAction; }

    // The File-menu text of recent file index (counted from 0).
    static QString recentFileText(int index, const QString& path);

public slots:
    void sl_showAboutDialog();

private:
    MainWindow* mainWindow;
    QAction* openAction;
    QAction* closeAction;
    QAction* exitAction;
    QAction* helpAction;
    QAction* aboutAction;
};
