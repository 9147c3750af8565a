/*
 * Builds the go-to-position dialog: a label and spin box in one row, Go and Close in a second, in
 * a vertical layout of fixed size. Go runs accept, which closes the dialog only when the spin box
 * holds a position from 1 to lastPosition. Close rejects at once.
 */
#include "gotodialog.h"

#include "positionbox.h"
#include "viewicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

GotoDialog::GotoDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("GotoDialog"));
    setModal(modal);
    setWindowIcon(viewIcon(ViewIcon::Position));

    lPosition = new QLabel(this);
    lPosition->setObjectName(QStringLiteral("lPosition"));
    lPosition->setMinimumWidth(40);
    sbPosition = new QSpinBox(this);
    sbPosition->setObjectName(QStringLiteral("sbPosition"));
    sbPosition->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The box's range is far wider than the sequence and it starts at 1; the check against
    // lastPosition is left to accept.
    makePositionBox(sbPosition);
    lPosition->setBuddy(sbPosition);
    bGoto = new QPushButton(this);
    bGoto->setObjectName(QStringLiteral("bGoto"));
    bClose = new QPushButton(this);
    bClose->setObjectName(QStringLiteral("bClose"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("GotoDialogLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* positionRow = new QHBoxLayout;
    positionRow->setObjectName(QStringLiteral("layout22"));
    positionRow->setContentsMargins(0, 0, 0, 0);
    positionRow->setSpacing(6);
    positionRow->addWidget(lPosition);
    positionRow->addWidget(sbPosition);
    layout->addLayout(positionRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("layout5"));
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    buttonRow->addWidget(bGoto);
    buttonRow->addWidget(bClose);
    layout->addLayout(buttonRow);

    // The texts must be in place before minimumSizeHint is read, because the label and button
    // widths depend on them.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(244, 106)));

    connect(bGoto, &QPushButton::clicked, this, &QDialog::accept);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
}

void GotoDialog::accept()
{
    // On refusal, checkPositionBox has already shown the message and refocused the box; skipping
    // QDialog::accept keeps the dialog open.
    if (checkPositionBox(sbPosition, lastPosition, this, tr("goto_caption"), tr("position_out_of_range_%1_%2_%3")))
        QDialog::accept();
}

void GotoDialog::languageChange()
{
    setWindowTitle(tr("goto_caption"));
    lPosition->setText(tr("position_label"));
    sbPosition->setWhatsThis(tr("spinbox_wit"));
    bGoto->setText(tr("goto_button"));
    bClose->setText(tr("cancel_button"));
}
