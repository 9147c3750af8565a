#pragma once

#include <vx_impl/widgets/prompts.h>

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Records every prompt instead of showing it and answers from scripted queues.
class RecordingPrompts : public Prompts {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };

    RecordingPrompts() { Prompts::install(this); }
    ~RecordingPrompts() override { Prompts::install(nullptr); }

    void showMessage(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& text,
                     const QString& = QString()) override
    {
        messages.append({icon, caption, text});
    }
    bool askYesNo(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& text) override
    {
        questions.append({icon, caption, text});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QString getOpenFileName(QWidget*, const QString& caption, const QString& startPath, const QString&,
                            const QString& = QString()) override
    {
        fileDialogCaptions.append(caption);
        fileDialogStartPaths.append(startPath);
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString& caption, const QString& startPath, const QString&) override
    {
        fileDialogCaptions.append(caption);
        fileDialogStartPaths.append(startPath);
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    bool openLocalFile(const QString& path) override
    {
        openedFiles.append(path);
        return openSucceeds;
    }

    QColor getColor(const QColor& initial, QWidget*) override
    {
        colorAsked.append(initial);
        return chosenColors.isEmpty() ? QColor() : chosenColors.takeFirst();
    }

    int execDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        if (dialogAction)
            dialogAction(dialog);
        return dialog.result();
    }

    QList<Message> messages;
    QList<Message> questions;
    QList<bool> answers;
    QStringList fileDialogCaptions;
    QStringList fileDialogStartPaths;
    QStringList chosenFiles;
    QStringList openedFiles;
    bool openSucceeds = true;
    int dialogsRun = 0;
    QList<QColor> colorAsked;
    QList<QColor> chosenColors;
    // What the user does in a dialog that the program runs; the dialog is shown while it runs.
    std::function<void(QDialog&)> dialogAction;
};
