#include "toolbars.h"

#include <QAction>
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
    // clear() only takes the actions away; those a bar made itself (its separators) and nobody else
    // shows would pile up with each workspace, so they go as a menu's do.
    for (Role role : workspaceRoles) {
        CustomToolBar* bar = toolBars[role];
        const QList<QAction*> actions = bar->actions();
        bar->clear();
        for (QAction* action : actions) {
            if (action->parent() == bar && action->associatedObjects().isEmpty())
                delete action;
        }
    }
}
