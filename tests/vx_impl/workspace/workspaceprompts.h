#pragma once

#include "recordingprompts.h"

// The shell's recording seam, with the workspace's three-button questions answered from a queue.
class WorkspacePrompts : public RecordingPrompts {
public:
    int askChoice(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& text,
                  const QStringList& buttons, int escapeButton) override
    {
        questions.append({icon, caption, text});
        choiceButtons.append(buttons);
        return choices.isEmpty() ? escapeButton : choices.takeFirst();
    }

    QList<int> choices;
    QList<QStringList> choiceButtons;
};
