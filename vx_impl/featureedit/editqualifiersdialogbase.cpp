/*
 * Builds the qualifier form in code: a labelled name field, a wrapping value editor spanning the
 * width below it, and OK and Cancel in a row. It then sets the tab order and texts and wires the
 * buttons to accept and reject.
 */
#include "editqualifiersdialogbase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

EditQualifiersDialogBase::EditQualifiersDialogBase(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditQualifiersDialogBase"));
    // The dialog is modal, so it blocks the other windows while the qualifier is edited.
    setModal(true);
    setSizeGripEnabled(true);

    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    nameLE = new QLineEdit(this);
    nameLE->setObjectName(QStringLiteral("nameLE"));
    textLabel1->setBuddy(nameLE);
    valueEdit = new QPlainTextEdit(this);
    valueEdit->setObjectName(QStringLiteral("valueEdit"));
    valueEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Wrapping anywhere lets a long value with no blanks still break at the widget's edge.
    valueEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    // Tab moves focus on instead of typing a tab character into the value.
    valueEdit->setTabChangesFocus(true);
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(textLabel1, 0, 0);
    layout->addWidget(nameLE, 0, 1);
    // The value field spans both columns below the name row.
    layout->addWidget(valueEdit, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 2, 0, 1, 2);

    setTabOrder(nameLE, valueEdit);
    setTabOrder(valueEdit, okButton);
    setTabOrder(okButton, cancelButton);

    languageChange();
    // The dialog opens at 281 x 153, or at its minimum size hint where that is larger.
    resize(minimumSizeHint().expandedTo(QSize(281, 153)));

    // accept is virtual, so this connection reaches a subclass's override of it.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Each text is a message id translated in this class's context.
void EditQualifiersDialogBase::languageChange()
{
    setWindowTitle(tr("edit_qualifier_caption"));
    textLabel1->setText(tr("qualifier_label"));
    okButton->setText(tr("accept_button"));
    cancelButton->setText(tr("cancel_button"));
}
