#pragma once

#include <plugins/qlx/util/pluginprompts.h>

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

// Stands in for every box and chooser of the plug-ins while it lives: records what would have been
// shown and answers from scripted queues. A message box with nothing scripted answers its escape
// button (or OK when it has none); a chooser with nothing scripted answers as cancelled.
class RecordingPluginPrompts : public qlx::util::PluginPrompts {
public:
    struct Shown {
        QString kind; // "message", "directory", "save", "open" or "dialog"
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;     // message text, or the filter of a file chooser
        QString start;    // start folder or path of a chooser
        QMessageBox::StandardButtons buttons;
        QString details; // of a detailed message
    };

    RecordingPluginPrompts();
    ~RecordingPluginPrompts() override;

    QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QMessageBox::StandardButton escapeButton) override;
    // Recorded as a "message" with its details.
    void showDetailedMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
                             const QString& details) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startFolder) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter) override;
    int execDialog(QDialog& dialog) override;

    QList<Shown> shown;
    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> pathAnswers;
    // Plays the user in a dialog of the plug-in; answers its result code. Rejected when unset.
    std::function<int(QDialog&)> dialogAnswer;
};
