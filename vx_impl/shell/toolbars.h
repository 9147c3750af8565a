#pragma once

#include <QToolBar>

class QMainWindow;

// Holder of the main window's five tool bars, by role: 0 the open action (always shown), 1 the
// selection copies and workspace commands, 2 the plug-ins, 3 the graphs (these three only while a
// workspace is open), 4 the about action (always shown).
class ToolBars {
public:
    class CustomToolBar : public QToolBar {
    public:
        explicit CustomToolBar(QWidget* parent);
        ~CustomToolBar() override;
    };

    static constexpr int count = 5;

    explicit ToolBars(QMainWindow* mainWindow);

    CustomToolBar* getToolBar(int index) const;
    void showWorkspaceToolBars();
    void hideWorkspaceToolBars();

private:
    QMainWindow* mainWindow;
    CustomToolBar* toolBars[count];
};
