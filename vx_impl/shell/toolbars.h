#pragma once

#include <QToolBar>

class QMainWindow;

// Holder of the main window's five tool bars, one per role, in the order they stand in the window.
// The open and about bars are always shown; the workspace, plug-in and graph bars only while a
// workspace is open, and they are emptied when it closes.
class ToolBars {
public:
    class CustomToolBar : public QToolBar {
    public:
        explicit CustomToolBar(QWidget* parent);
        ~CustomToolBar() override;
    };

    enum Role {
        OpenToolBar,      // the open action
        WorkspaceToolBar, // the selection copies and the workspace commands
        PluginsToolBar,   // the plug-ins' commands
        GraphsToolBar,    // the chart commands
        AboutToolBar,     // the about action
    };
    static constexpr int count = AboutToolBar + 1;

    explicit ToolBars(QMainWindow* mainWindow);

    CustomToolBar* getToolBar(Role role) const;
    void showWorkspaceToolBars();
    void hideWorkspaceToolBars();

private:
    QMainWindow* mainWindow;
    CustomToolBar* toolBars[count];
};
