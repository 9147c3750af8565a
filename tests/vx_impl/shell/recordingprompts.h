/*
 * A Prompts double for tests: constructing it installs it as the prompt handler, and destroying it
 * installs null. Each call appends its arguments to public lists and answers from the front of a
 * scripted queue. An empty queue gives a neutral answer: no, an empty name or list, or an invalid
 * colour. execDialog enters no modal loop: it runs dialogAction against the dialog and returns the
 * result the dialog holds afterwards.
 */
#pragma once

#include <vx_impl/widgets/prompts.h>

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Records every prompt instead of showing it and answers from scripted queues.
class RecordingPrompts : public Prompts {
public:
    // One recorded message or question; rich text is kept in text just like plain text.
    struct Message {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };

    RecordingPrompts() { Prompts::install(this); }
    ~RecordingPrompts() override { Prompts::install(nullptr); }

    // The trailing detail text is dropped.
    void showMessage(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& text,
                     const QString& = QString()) override
    {
        messages.append({icon, caption, text});
    }
    void showRichMessage(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& richText,
                         const QString& buttonText) override
    {
        messages.append({icon, caption, richText});
        messageButtons.append(buttonText);
    }
    // Answers come from the front of answers; an empty queue answers no.
    bool askYesNo(QMessageBox::Icon icon, QWidget*, const QString& caption, const QString& text) override
    {
        questions.append({icon, caption, text});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // Open and save dialogs share the caption, start-path and chosenFiles lists, so a test
    // scripting both must queue files in call order. An empty queue stands for a cancelled dialog.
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
    QString getSaveFileNameWithFilter(const QString& caption, const QString& startPath, const QString& filter,
                                      QString& selectedFilter, const QString&) override
    {
        fileDialogCaptions.append(caption);
        fileDialogStartPaths.append(startPath);
        fileDialogFilters.append(filter);
        // selectedFilter is changed only when a filter is queued.
        if (!chosenFilters.isEmpty())
            selectedFilter = chosenFilters.takeFirst();
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    QStringList getOpenFileNames(QWidget*, const QString& caption, const QString& startPath, const QString& filter,
                                 const QString&) override
    {
        fileDialogCaptions.append(caption);
        fileDialogStartPaths.append(startPath);
        fileDialogFilters.append(filter);
        return chosenFileLists.isEmpty() ? QStringList() : chosenFileLists.takeFirst();
    }
    bool openLocalFile(const QString& path) override
    {
        openedFiles.append(path);
        // openSucceeds alone decides the outcome for every path.
        return openSucceeds;
    }

    QColor getColor(const QColor& initial, QWidget*) override
    {
        // Records the starting colour; an empty queue returns an invalid QColor.
        colorAsked.append(initial);
        return chosenColors.isEmpty() ? QColor() : chosenColors.takeFirst();
    }

    int execDialog(QDialog& dialog) override
    {
        // Counts every run, even when no action is set, so tests can check whether the program
        // offered a dialog at all.
        ++dialogsRun;
        if (dialogAction)
            dialogAction(dialog);
        return dialog.result();
    }

    QList<Message> messages;
    // The button texts of the rich-text boxes, in order.
    QStringList messageButtons;
    // askYesNo calls, each answered from answers.
    QList<Message> questions;
    QList<bool> answers;
    QStringList fileDialogCaptions;
    QStringList fileDialogStartPaths;
    QStringList chosenFiles;
    // The filter entry picked in each save dialog; the one offered stays when the queue is empty.
    QStringList chosenFilters;
    QStringList fileDialogFilters;
    // The files picked in each several-files dialog.
    QList<QStringList> chosenFileLists;
    QStringList openedFiles;
    bool openSucceeds = true;
    int dialogsRun = 0;
    QList<QColor> colorAsked;
    QList<QColor> chosenColors;
    // What the user does in a dialog that the program runs; the dialog is shown while it runs.
    std::function<void(QDialog&)> dialogAction;
};
