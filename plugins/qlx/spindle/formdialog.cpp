/*
 * Builds a dialog that shows one form above a row of OK and Cancel buttons, which a spacer pushes
 * to the right, and that closes as accepted only after a check. FormDialogBase makes the
 * fixed-size vertical layout and the buttons and wires them to accept and reject. FormDialog puts
 * the form at the top of that layout and overrides accept.
 */
#include "formdialog.h"

#include "seqgenparams.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qlx::spindle {

FormDialogBase::FormDialogBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogBase"));
    mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("FormDialogBaseLayout"));
    mainLayout->setContentsMargins(2, 2, 2, 2);
    mainLayout->setSpacing(3);
    // The dialog takes the size its contents ask for and cannot be resized by hand.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("layout2"));
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(200, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    buttons->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttons->addWidget(buttonCancel);
    mainLayout->addLayout(buttons);

    // accept is virtual, so this connection runs FormDialog::accept when OK is clicked.
    connect(buttonOk, &QPushButton::clicked, this, &FormDialogBase::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &FormDialogBase::reject);
    // Called from the constructor, this runs this class's own languageChange, never a subclass
    // override.
    languageChange();
}

void FormDialogBase::languageChange()
{
    const char* context = "FormDialogBase";
    setWindowTitle(QCoreApplication::translate(context, "Form"));
    buttonOk->setText(QCoreApplication::translate(context, "&OK"));
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setText(QCoreApplication::translate(context, "&Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}

FormDialog::FormDialog(QWidget* widget, IChecker* checker, QWidget* parent) : FormDialogBase(parent), checker(checker)
{
    widget->setParent(this);
    // Index 0 puts the form above the button row added by the base constructor; the form's caption
    // then replaces the title "Form".
    mainLayout->insertWidget(0, widget);
    setWindowTitle(widget->windowTitle());
}

void FormDialog::accept()
{
    // With no checker, OK always accepts.
    if (checker == nullptr || checker->check())
        QDialog::accept();
}

} // namespace qlx::spindle
