/*
 * Sends every plug-in dialog through one replaceable object. instance() returns an installed
 * object when one is set; otherwise it returns a static one whose virtual methods open real Qt
 * message boxes, file choosers and dialogs. install() only swaps the pointer and owns nothing.
 */
#include "pluginprompts.h"

#include <QDialog>
#include <QFileDialog>

namespace qlx::util {

namespace {

PluginPrompts*& installed()
{
    // A function-local static is null before any install call, whatever order statics are built
    // in.
    static PluginPrompts* prompts = nullptr;
    return prompts;
}

} // namespace

PluginPrompts::~PluginPrompts() = default;

PluginPrompts& PluginPrompts::instance()
{
    static PluginPrompts realDialogs;
    // The pointer is read on each call, so install(nullptr) returns to the real dialogs at once.
    PluginPrompts* prompts = installed();
    return prompts != nullptr ? *prompts : realDialogs;
}

void PluginPrompts::install(PluginPrompts* prompts)
{
    installed() = prompts;
}

QMessageBox::StandardButton PluginPrompts::showMessage(QMessageBox::Icon icon, QWidget* parent,
                                                       const QString& caption, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    box.exec();
    // A box closed without a standard button being clicked yields NoButton; the escape button is
    // answered then, and it may itself be NoButton.
    const auto pressed = box.standardButton(box.clickedButton());
    return pressed != QMessageBox::NoButton ? pressed : escapeButton;
}

void PluginPrompts::showDetailedMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                        const QString& text, const QString& details)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Plain text keeps engine output that holds angle brackets from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(details);
    box.exec();
}

QString PluginPrompts::getExistingDirectory(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
}

QString PluginPrompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                       const QString& filter)
{
    // Overwrite confirmation is turned off; callers ask for themselves once the full name is
    // known.
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString PluginPrompts::getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                       const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

int PluginPrompts::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace qlx::util
