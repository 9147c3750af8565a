/*
 * Owns the commands whose keys the user can rebind, plus the extra main-window shortcuts made for
 * script commands. Construction registers the mapper's own show action and the global actions,
 * then applies the stored map at once. The dialog does the parsing, storing and applying, and
 * calls back clearKeys and bindScriptKey to change keys.
 */
#include "keyboardmapper.h"

#include "keyboardmapperdialog.h"
#include "workspaceimpl.h"

#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/widgets/prompts.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QStyle>

const QString KeyboardMapper::dictionaryKey = QStringLiteral("/kbmap/dictionary");

KeyboardMapper::KeyboardMapper(WorkspaceImpl* workspace, GlobalActions* globalActions)
    : workspace(workspace), globalActions(globalActions)
{
    QMainWindow* mw = workspace->getMainWindow();
    showAction = new QAction(mw->style()->standardIcon(QStyle::SP_ComputerIcon), tr("keyboard_mapper_action"), mw);
    showAction->setObjectName(QStringLiteral("workspace.keyboardMapper.Show"));
    connect(showAction, &QAction::triggered, this, &KeyboardMapper::sl_showKBMapper);
    // Only this dialog binds keys, so without an entry of its own a fresh install could never open it.
    workspace->getMainMenus()->getOptionsMenu()->addAction(showAction);

    actions.append(showAction);
    // Without global actions, only the show action is managed at first.
    if (globalActions != nullptr) {
        actions.append(globalActions->getAboutAction());
        actions.append(globalActions->getExitAction());
        actions.append(globalActions->getHelpAction());
        actions.append(globalActions->getOpenAction());
    }
    // Applied at once so stored keys hold from the start; commands registered later get their
    // stored keys only when applyStoredMap runs again.
    applyStoredMap();
}

KeyboardMapper::~KeyboardMapper()
{
    actions.clear();
    delete showAction;
    // The script shortcuts have the main window as parent, so deleting them here ends their keys
    // together with the mapper.
    qDeleteAll(scriptShortcuts);
}

void KeyboardMapper::registerAction(QAction* action)
{
    // Null is ignored; an action registered twice appears twice in the list.
    if (action != nullptr)
        actions.append(action);
}

void KeyboardMapper::applyStoredMap()
{
    // The dialog is built with apply set, so its constructor loads and applies the map; it is
    // destroyed at the end of this scope without ever being shown.
    KeyboardMapperDialog applying(this, true);
}

void KeyboardMapper::clearKeys()
{
    qDeleteAll(scriptShortcuts);
    scriptShortcuts.clear();
    // Script names are cleared together with their shortcuts, so ids start again from 0 at the
    // next binding.
    scriptCommands.clear();
    for (QAction* action : std::as_const(actions))
        action->setShortcut(QKeySequence());
}

void KeyboardMapper::bindScriptKey(const QKeySequence& key, const QString& name)
{
    // The id is the index the shortcut is about to take, so scriptCommands at that same index
    // names its command; for example, the third bound shortcut reports 2.
    const int id = int(scriptShortcuts.size());
    auto* shortcut = new QShortcut(key, workspace->getMainWindow());
    shortcut->setObjectName(QStringLiteral("ws_accel"));
    connect(shortcut, &QShortcut::activated, this, [this, id] { sl_accel(id); });
    scriptShortcuts.append(shortcut);
    scriptCommands.append(name);
}

void KeyboardMapper::sl_showKBMapper()
{
    KeyboardMapperDialog dialog(this, false);
    // Runs the dialog modally; its changes take effect only when OK stores and applies them.
    Prompts::instance().execDialog(dialog);
}

// Script commands have nothing to run in this program; their keys are kept so that the key map
// survives being confirmed here.
void KeyboardMapper::sl_accel(int) {}
