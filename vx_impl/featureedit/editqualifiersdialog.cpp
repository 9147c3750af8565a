/*
 * Edits one qualifier of a feature in a modal form. Each constructor picks the qualifier to edit,
 * or none for a new one, and setUp fills the fields and locks them when the document is read-only.
 * eventFilter makes Return in the value field act as OK. accept checks the name, turns line breaks
 * into blanks and writes the change to the feature.
 */
#include "editqualifiersdialog.h"

#include <vx_impl/widgets/prompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurequalifier.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

EditQualifiersDialog::EditQualifiersDialog(QWidget* parent, Feature* feature, const QString& name)
    : EditQualifiersDialogBase(parent)
    , feature(feature)
    , startingName(name)
{
    // An empty name means a new qualifier. Otherwise findQualifier's result is used, and when it
    // is null the name is prefilled for a new one.
    setUp(name.isEmpty() ? nullptr : feature->findQualifier(name));
}

EditQualifiersDialog::EditQualifiersDialog(QWidget* parent, Feature* feature, FeatureQualifier* qualifier)
    : EditQualifiersDialogBase(parent)
    , feature(feature)
    , startingName(qualifier != nullptr ? qualifier->getName() : QString())
{
    // A pointer that is not in the feature's list is treated as absent, so the dialog creates a
    // new qualifier under that name and never edits a qualifier of another feature.
    setUp(feature->getQualifiers().contains(qualifier) ? qualifier : nullptr);
}

void EditQualifiersDialog::setUp(FeatureQualifier* qualifier)
{
    defaultName = tr("default_qname");
    // The filter sees key presses before the value field does, so Return can accept instead of
    // inserting a line break.
    valueEdit->installEventFilter(this);
    edited = qualifier;
    isNew = edited == nullptr;
    if (startingName.isEmpty())
        startingName = defaultName;
    const Document* document = feature->getDocument();
    // A feature without a document counts as writable.
    readOnly = document != nullptr && document->isReadOnly();
    if (readOnly) {
        nameLE->setReadOnly(true);
        valueEdit->setReadOnly(true);
    }
    if (isNew) {
        okButton->setText(tr("create_button"));
        setWindowTitle(tr("new_qualifier_caption"));
        nameLE->setFocus();
    } else {
        valueEdit->setPlainText(edited->getValue());
        valueEdit->setFocus();
    }
    nameLE->setText(startingName);
}

bool EditQualifiersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == valueEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the key is compared, so Shift+Return accepts as well; returning true swallows the
        // key so no line break reaches the text.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return EditQualifiersDialogBase::eventFilter(watched, event);
}

bool EditQualifiersDialog::isValidName(const QString& name) const
{
    // For example, "note" passes, while "gene name" (a blank), "/note" and the placeholder fail.
    if (name.isEmpty() || name == defaultName)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('=') || c == QLatin1Char('"') || c.isSpace())
            return false;
    }
    return true;
}

void EditQualifiersDialog::accept()
{
    // In a read-only document OK only closes the dialog, and createdQualifier stays null.
    if (readOnly) {
        QDialog::accept();
        return;
    }
    const QString name = nameLE->text();
    if (!isValidName(name)) {
        Prompts::instance().showMessage(QMessageBox::Critical, this, tr("invalid_qname_error_caption"),
                                        tr("invalid_qname_error_text"));
        // The dialog stays open on a bad name, with focus back on the name field.
        nameLE->setFocus();
        return;
    }
    // A value is one line in a saved file; a line break pasted into it would end the feature table
    // there and lose every feature after it, so it becomes a blank.
    QString value = valueEdit->toPlainText();
    // "\r\n" is replaced first; otherwise the two characters would become two blanks. For example,
    // "a\r\nb" becomes "a b".
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (isNew) {
        createdQualifier = feature->addQualifier(name, value);
    } else if (name != startingName || value != edited->getValue()) {
        FeatureQualifier* old = edited;
        // The new qualifier is added before the old one is removed, using the pointer saved in
        // old.
        createdQualifier = feature->addQualifier(name, value);
        feature->removeQualifier(old);
    }
    QDialog::accept();
}
