#include "toolbars.h"

#include <QMainWindow>

ToolBars::CustomToolBar::CustomToolBar(QWidget* parent)
    : QToolBar(parent)
{
}

ToolBars::CustomToolBar::~CustomToolBar() = default;

ToolBars::ToolBars(QMainWindow* mainWindow)
    : mainWindow(mainWindow)
{
    for (CustomToolBar*& bar : toolBars) {
        bar = new CustomToolBar(mainWindow);
        mainWindow->addToolBar(bar);
    }
    toolBars[1]->hide();
    toolBars[3]->hide();
    toolBars[2]->hide();
}

ToolBars::CustomToolBar* ToolBars::getToolBar(int index) const
{
    return index >= 0 && index < count ? toolBars[index] : nullptr;
}

void ToolBars::showWorkspaceToolBars()
{
    toolBars[1]->show();
    toolBars[3]->show();
    toolBars[2]->show();
}

void ToolBars::hideWorkspaceToolBars()
{
    for (int i : {1, 3, 2})
        toolBars[i]->hide();
    for (int i : {1, 3, 2})
        toolBars[i]->clear();
}
