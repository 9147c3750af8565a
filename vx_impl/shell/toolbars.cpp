#include "toolbars.h"

#include <QMainWindow>

namespace {

// The bars shown only while a workspace is open, in the order they are shown and hidden.
constexpr ToolBars::Role workspaceRoles[] = {ToolBars::WorkspaceToolBar, ToolBars::GraphsToolBar,
                                             ToolBars::PluginsToolBar};

} // namespace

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
    for (Role role : workspaceRoles)
        toolBars[role]->hide();
}

ToolBars::CustomToolBar* ToolBars::getToolBar(Role role) const
{
    return role >= 0 && role < count ? toolBars[role] : nullptr;
}

void ToolBars::showWorkspaceToolBars()
{
    for (Role role : workspaceRoles)
        toolBars[role]->show();
}

void ToolBars::hideWorkspaceToolBars()
{
    for (Role role : workspaceRoles)
        toolBars[role]->hide();
    for (Role role : workspaceRoles)
        toolBars[role]->clear();
}
