#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every modal question, message box, file chooser and "open with the associated program" of the shell
// goes through this seam. The program uses the real widgets; tests install a recording stand-in so that
// nothing blocks waiting for a user.
class Prompts {
public:
    virtual ~Prompts();

    // The installed seam, or the one that shows real dialogs.
    static Prompts& instance();
    // Installs a seam that the caller keeps alive; null restores the real dialogs.
    static void install(Prompts* prompts);

    // A box with one button; an empty button text means the standard OK button.
    virtual void showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                             const QString& text, const QString& buttonText = QString());
    // A box with one button whose text is rich text; the caller escapes every outside value in it.
    virtual void showRichMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                 const QString& richText, const QString& buttonText);
    // A Yes/No question; answers true for Yes.
    virtual bool askYesNo(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text);
    // The file chooser for one existing file; an empty text when cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, const QString& objectName = QString());
    // The file chooser for a file to write; an empty text when cancelled.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter);
    // The file chooser for a file to write, offering the entries of filter and starting with
    // selectedFilter chosen; the entry the user picks is written back into selectedFilter. The
    // dialog has no parent and answers an empty text when cancelled.
    virtual QString getSaveFileNameWithFilter(const QString& caption, const QString& startPath,
                                              const QString& filter, QString& selectedFilter,
                                              const QString& objectName);
    // The file chooser for several existing files, in the order the dialog gives them; empty when
    // cancelled.
    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath,
                                         const QString& filter, const QString& objectName);
    // Opens a local file (a manual page) with the program the desktop associates with it.
    virtual bool openLocalFile(const QString& path);
    // Runs one of the program's own dialogs modally; answers its result code.
    virtual int execDialog(QDialog& dialog);
    // The colour chooser; an invalid colour when cancelled.
    virtual QColor getColor(const QColor& initial, QWidget* parent);
    // A question with the buttons in the order given, the first the default; answers the index of the
    // button chosen, escapeButton when the box is closed with Escape.
    virtual int askChoice(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
                          const QStringList& buttons, int escapeButton);
};
