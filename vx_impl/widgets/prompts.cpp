/*
 * Implements the Prompts seam with the real Qt dialogs, each run modally with exec. instance
 * answers the object given to install when there is one, and otherwise a function-local Prompts
 * that shows real dialogs. install keeps only a pointer, so the caller must keep its object alive
 * or install null first. All message boxes except showRichMessage use plain text. File choosers
 * answer an empty string or list when cancelled.
 */
#include "prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>

namespace {

// Null while the real dialogs are in use; only install changes it.
Prompts* installedPrompts = nullptr;

} // namespace

Prompts::~Prompts() = default;

Prompts& Prompts::instance()
{
    // Created on the first call and kept until the program ends; answered whenever no seam is
    // installed.
    static Prompts realDialogs;
    return installedPrompts != nullptr ? *installedPrompts : realDialogs;
}

void Prompts::install(Prompts* prompts)
{
    installedPrompts = prompts;
}

void Prompts::showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
                          const QString& buttonText)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    // Messages carry paths and file texts from outside; they are never read as markup.
    box.setTextFormat(Qt::PlainText);
    // The box was built with NoButton, so this adds its only button: either the standard Ok or an
    // accept-role button with the caller's text.
    if (buttonText.isEmpty())
        box.addButton(QMessageBox::Ok);
    else
        box.addButton(buttonText, QMessageBox::AcceptRole);
    box.exec();
}

void Prompts::showRichMessage(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                              const QString& richText, const QString& buttonText)
{
    QMessageBox box(icon, caption, richText, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::RichText);
    box.addButton(buttonText, QMessageBox::AcceptRole);
    box.exec();
}

bool Prompts::askYesNo(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Prompts::getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QString& filter, const QString& objectName)
{
    QFileDialog dialog(parent, caption, startPath, filter);
    if (!objectName.isEmpty())
        dialog.setObjectName(objectName);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Also checking selectedFiles for emptiness means constFirst is never called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Prompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QString& filter)
{
    // Overwriting is asked by the callers themselves, with their own question.
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString Prompts::getSaveFileNameWithFilter(const QString& caption, const QString& startPath, const QString& filter,
                                           QString& selectedFilter, const QString& objectName)
{
    QFileDialog dialog(nullptr, caption, startPath, filter);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is asked by the callers themselves, with their own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // An empty selectedFilter leaves the dialog on its default entry. The caller's string is
    // overwritten only after the dialog is accepted.
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QStringList Prompts::getOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath,
                                      const QString& filter, const QString& objectName)
{
    QFileDialog dialog(parent, caption, startPath, filter);
    dialog.setObjectName(objectName);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool Prompts::openLocalFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

int Prompts::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

QColor Prompts::getColor(const QColor& initial, QWidget* parent)
{
    return QColorDialog::getColor(initial, parent);
}

int Prompts::askChoice(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
                       const QStringList& buttons, int escapeButton)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> added;
    for (const QString& label : buttons)
        added.append(box.addButton(label, QMessageBox::ActionRole));
    // The first label's button becomes the default, so Enter answers index 0.
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.constFirst()));
    if (escapeButton >= 0 && escapeButton < added.size())
        box.setEscapeButton(added.at(escapeButton));
    box.exec();
    // indexOf gives -1 when the clicked button is not one of the added ones, and then escapeButton
    // is answered exactly as the caller passed it.
    const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
    return chosen < 0 ? escapeButton : chosen;
}
