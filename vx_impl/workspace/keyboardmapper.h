#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

class GlobalActions;
class QAction;
class QShortcut;
class WorkspaceImpl;

// Binds keys to the commands of one workspace and keeps the bindings in the settings store as one text,
// the key map ("/kbmap/dictionary"). The workspace makes it first of all its parts: it loads the stored
// map at once and applies it to what it manages then (its own command and four global commands); the
// workspace commands register afterwards and have the stored map applied once more, so that a key the
// user bound stays bound in every file opened later. The mapper's dialog stores the map on OK and
// applies it to every managed command.
//
// A key map entry whose name holds "scripts." binds a script command: its key goes to a shortcut of the
// main window whose index is reported by sl_accel, which has nothing to run in this program.
class KeyboardMapper : public QObject {
    Q_OBJECT
public:
    static const QString dictionaryKey;

    KeyboardMapper(WorkspaceImpl* workspace, GlobalActions* globalActions);
    ~KeyboardMapper() override;

    // Adds a command to the managed ones; its key stays as it is.
    void registerAction(QAction* action);
    // Applies the stored key map to every managed command.
    void applyStoredMap();

    WorkspaceImpl* getWorkspace() const { return workspace; }
    QAction* getShowAction() const { return showAction; }
    const QList<QAction*>& getActions() const { return actions; }
    const QStringList& getScriptCommands() const { return scriptCommands; }
    const QList<QShortcut*>& getScriptShortcuts() const { return scriptShortcuts; }

    // Takes every key from the managed commands and the script shortcuts.
    void clearKeys();
    // A shortcut of the main window for a script command; its index is the command's id.
    void bindScriptKey(const QKeySequence& key, const QString& name);

public slots:
    void sl_showKBMapper();
    void sl_accel(int id);

private:
    WorkspaceImpl* workspace;
    GlobalActions* globalActions;
    QAction* showAction;
    QStringList scriptCommands;
    QList<QShortcut*> scriptShortcuts;
    QList<QAction*> actions;
};
