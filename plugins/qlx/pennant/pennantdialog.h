#pragma once

#include "pennantdialogbase.h"

#include <QString>

class Document;
class Group;
class Workspace;

namespace qlx::pennant {

class PennantPlugin;

// The modal dialog that marks the ORFs of the workspace sequence, made anew for every use. It starts
// from the choices of its last successful use (settings "plugins/pennant/..."), which are written again
// only when the user's choices pass every check. Accepting checks the choices, finds or makes the
// document and group, searches the region and adds one feature per ORF in one call; a failed check shows
// its message, puts the focus on the field at fault and leaves the dialog open. The workspace must hold
// a sequence while the dialog lives.
class PennantDialog : public PennantDialogBase {
    Q_OBJECT
public:
    PennantDialog(Workspace* workspace, PennantPlugin* plugin);

    // A region counted from 1 with an inclusive end; from <= 0 chooses the whole sequence.
    void setRegion(int from, int to);
    void loadSettings();
    void saveSettings();
    // Fills the lists and ranges and runs the dialog modally; its result code.
    int run();

    // The group name that picks a free "ORFs" group.
    static QString autoGroupName() { return QStringLiteral("<auto>"); }
    static QString settingsPrefix() { return QStringLiteral("plugins/pennant/"); }

public slots:
    void sl_onRegionButtonClicked(int id);
    void accept() override;

private:
    bool fail(const QString& text, QWidget* focus);
    Group* chooseGroup(Document* document, const QString& name);
    int sequenceLength() const;

    Workspace* workspace;
    PennantPlugin* plugin;
};

} // namespace qlx::pennant
