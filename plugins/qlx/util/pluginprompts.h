#pragma once

#include "qlx_util_global.h"

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace qlx::util {

// Every modal message box, file or folder chooser and dialog of the plug-ins goes through this seam.
// The plug-ins get the real widgets; tests install a recording stand-in so that nothing waits for a
// user. The texts arrive exactly as the user would read them.
class QLX_UTIL_EXPORT PluginPrompts {
public:
    virtual ~PluginPrompts();

    // The installed seam, or the one that shows real dialogs.
    static PluginPrompts& instance();
    // Installs a seam that the caller keeps alive; null restores the real dialogs.
    static void install(PluginPrompts* prompts);

    // A message box with the given buttons; answers the button pressed, escapeButton when the box
    // is closed otherwise. NoButton as default or escape leaves the choice to the box.
    virtual QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                                    const QString& text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                                    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
    // A message box with an OK button whose text stays short enough for any screen and whose details
    // (such as an engine's whole output) sit behind the box's details button. Both are plain text.
    virtual void showDetailedMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                     const QString& text, const QString& details);
    // An existing folder (links resolved); an empty text when cancelled.
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startFolder);
    // A file to write; an empty text when cancelled. Replacing a file is not asked here: the caller
    // asks, with mayWriteUserFile, once it knows the whole name it writes.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter);
    // An existing file; an empty text when cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter);
    // Runs one of the plug-ins' own dialogs modally; answers its result code.
    virtual int execDialog(QDialog& dialog);
};

} // namespace qlx::util
