#include "recordingprompts.h"

#include <QDialog>

RecordingPluginPrompts::RecordingPluginPrompts()
{
    install(this);
}

RecordingPluginPrompts::~RecordingPluginPrompts()
{
    install(nullptr);
}

// Parent and default button are ignored. Scripted buttons are used first in FIFO order, then the
// escape button, then Ok when there is no escape button.
QMessageBox::StandardButton RecordingPluginPrompts::showMessage(QMessageBox::Icon icon, QWidget*,
                                                                const QString& caption, const QString& text,
                                                                QMessageBox::StandardButtons buttons,
                                                                QMessageBox::StandardButton,
                                                                QMessageBox::StandardButton escapeButton)
{
    shown.append({QStringLiteral("message"), icon, caption, text, QString(), buttons, QString()});
    if (!buttonAnswers.isEmpty())
        return buttonAnswers.dequeue();
    return escapeButton != QMessageBox::NoButton ? escapeButton : QMessageBox::Ok;
}

void RecordingPluginPrompts::showDetailedMessage(QMessageBox::Icon icon, QWidget*, const QString& caption,
                                                 const QString& text, const QString& details)
{
    // Recorded like a message with Ok as its buttons; nothing is dequeued because it returns
    // nothing.
    shown.append({QStringLiteral("message"), icon, caption, text, QString(), QMessageBox::Ok, details});
}

QString RecordingPluginPrompts::getExistingDirectory(QWidget*, const QString& caption, const QString& startFolder)
{
    // Directory, save and open choosers all dequeue from pathAnswers. Scripted paths are therefore
    // taken in call order across all three kinds, and an empty queue yields an empty string, read
    // as cancelled.
    shown.append({QStringLiteral("directory"), QMessageBox::NoIcon, caption, QString(), startFolder, {}, QString()});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.dequeue();
}

QString RecordingPluginPrompts::getSaveFileName(QWidget*, const QString& caption, const QString& startPath,
                                                const QString& filter)
{
    // For file choosers the filter is stored in text and the start path in start.
    shown.append({QStringLiteral("save"), QMessageBox::NoIcon, caption, filter, startPath, {}, QString()});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.dequeue();
}

QString RecordingPluginPrompts::getOpenFileName(QWidget*, const QString& caption, const QString& startPath,
                                                const QString& filter)
{
    shown.append({QStringLiteral("open"), QMessageBox::NoIcon, caption, filter, startPath, {}, QString()});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.dequeue();
}

int RecordingPluginPrompts::execDialog(QDialog& dialog)
{
    // The dialog itself is never executed; only its window title is recorded. The result is
    // whatever dialogAnswer returns, or Rejected when it is unset.
    shown.append({QStringLiteral("dialog"), QMessageBox::NoIcon, dialog.windowTitle(), QString(), QString(), {}, QString()});
    return dialogAnswer ? dialogAnswer(dialog) : QDialog::Rejected;
}
