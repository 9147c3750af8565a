/*
 * Builds the repeat-search parameters dialog in code and lets the caller read the chosen values
 * through IOspeltParams. The base class creates the widgets, places them in nested layouts and
 * sets their texts in languageChange(). The derived dialog lowers the two length-like spin limits
 * to the workspace sequence length and keeps OK enabled only while at least one repeat type is
 * checked. OK accepts the dialog and Cancel rejects it. The getters read the widgets directly, so
 * the values stay readable only while the dialog object exists.
 */
#include "ospeltpropertiesdialog.h"

#include <plugins/qlx/util/formwidgets.h>

#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qlx::ospelt {

namespace {

// Every repeat-type box starts checked, so a fresh dialog searches all four types and OK starts
// enabled.
QCheckBox* checkBox(QWidget* parent, const char* name)
{
    auto* check = new QCheckBox(parent);
    check->setObjectName(QLatin1String(name));
    check->setChecked(true);
    return check;
}

// With autoDefault off, a focused button does not take the Enter key; only okButton, made default
// below, answers it.
QPushButton* button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

OspeltPropertiesDialogBase::OspeltPropertiesDialogBase(QWidget* parent, const char* name) : QDialog(parent)
{
    // A null name falls back to the class name as the object name.
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("OspeltPropertiesDialogBase"));
    auto* dialogLayout = new QVBoxLayout(this);

    profileGroup_ = new QGroupBox(this);
    profileGroup_->setObjectName(QStringLiteral("profileGroup_"));
    dialogLayout->addWidget(profileGroup_);
    auto* groupLayout = new QVBoxLayout(profileGroup_);

    auto* layout5 = new QGridLayout;
    layout5->setObjectName(QStringLiteral("layout5"));
    textLabel1 = util::namedLabel(profileGroup_, "textLabel1");
    repeatLengthSpin = util::namedSpinBox(profileGroup_, "repeatLengthSpin", 5, 1000, 20);
    textLabel4 = util::namedLabel(profileGroup_, "textLabel4");
    mismatchesSpin = util::namedSpinBox(profileGroup_, "mismatchesSpin", 0, 3, 0);
    textLabel5 = util::namedLabel(profileGroup_, "textLabel5");
    windowSizeSpin = util::namedSpinBox(profileGroup_, "windowSizeSpin", 1, 1000, 10);
    layout5->addWidget(textLabel1, 0, 0);
    layout5->addWidget(repeatLengthSpin, 0, 1);
    layout5->addWidget(textLabel4, 0, 2);
    layout5->addWidget(mismatchesSpin, 0, 3);
    layout5->addWidget(textLabel5, 1, 0);
    layout5->addWidget(windowSizeSpin, 1, 1);
    groupLayout->addLayout(layout5);

    auto* types = new QHBoxLayout;
    groupBox4 = new QGroupBox(profileGroup_);
    groupBox4->setObjectName(QStringLiteral("groupBox4"));
    auto* directRow = new QGridLayout(groupBox4);
    directCheck = checkBox(groupBox4, "directCheck");
    symmetricCheck = checkBox(groupBox4, "symmetricCheck");
    directRow->addWidget(directCheck, 0, 0);
    directRow->addWidget(symmetricCheck, 0, 1);
    groupBox5 = new QGroupBox(profileGroup_);
    groupBox5->setObjectName(QStringLiteral("groupBox5"));
    auto* complementaryRow = new QGridLayout(groupBox5);
    invertCheck = checkBox(groupBox5, "invertCheck");
    complementaryCheck = checkBox(groupBox5, "complementaryCheck");
    complementaryRow->addWidget(invertCheck, 0, 0);
    complementaryRow->addWidget(complementaryCheck, 0, 1);
    types->addWidget(groupBox4);
    types->addWidget(groupBox5);
    groupLayout->addLayout(types);

    auto* layout3 = new QGridLayout;
    layout3->setObjectName(QStringLiteral("layout3"));
    okButton = button(profileGroup_, "okButton");
    okButton->setDefault(true);
    cancelButton = button(profileGroup_, "cancelButton");
    layout3->addWidget(okButton, 0, 0);
    // The stretch in the empty column 1 pushes OK to the left edge and Cancel to the right edge.
    layout3->setColumnStretch(1, 1);
    layout3->addWidget(cancelButton, 0, 2);
    groupLayout->addLayout(layout3);

    // The caller learns the outcome from exec() and then reads the values through the getters.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Texts are set before resizing so that minimumSizeHint already counts the label widths; the
    // dialog is never smaller than 384 by 160.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(384, 160)));
}

void OspeltPropertiesDialogBase::languageChange()
{
    // The translation context is fixed to the base class name even when a subclass calls this, so
    // both share one set of translations.
    const auto text = [](const char* source) { return QCoreApplication::translate("OspeltPropertiesDialogBase", source); };
    setWindowTitle(text("Ospelt Properties"));
    profileGroup_->setTitle(text("OSPELT"));
    textLabel1->setText(text("Minimum length of repeat"));
    textLabel4->setText(text("Number of mismatches"));
    textLabel5->setText(text("Window size"));
    groupBox4->setTitle(text("Repeats"));
    directCheck->setText(text("Direct "));
    symmetricCheck->setText(text("Symmetric"));
    groupBox5->setTitle(text("Complementary Repeats"));
    invertCheck->setText(text("Invert"));
    complementaryCheck->setText(text("Complementary"));
    okButton->setText(text("Ok"));
    cancelButton->setText(text("Cancel"));
}

// With a workspace, the dialog is parented to its main window; a null workspace gives a parentless
// dialog and no sequence limits.
OspeltPropertiesDialog::OspeltPropertiesDialog(Workspace* workspace)
    : OspeltPropertiesDialogBase(workspace != nullptr ? workspace->getMainWindow() : nullptr), workspace(workspace)
{
    // Limits are applied first and OK gets its initial state next. Only then are the toggles
    // connected, so each later change re-runs checkOK.
    applySequenceLimits();
    checkOK();
    for (QCheckBox* check : {directCheck, symmetricCheck, invertCheck, complementaryCheck})
        connect(check, &QCheckBox::toggled, this, &OspeltPropertiesDialog::checkOK);
}

// Only the minimum repeat length and window size spins are capped; the mismatch spin keeps its own
// range.
void OspeltPropertiesDialog::applySequenceLimits()
{
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    if (sequence == nullptr)
        return;
    // With an 8-base sequence, both maxima drop to 8 and QSpinBox clamps a larger value down. The
    // limit is only ever lowered: a sequence longer than the current maximum leaves the spin
    // unchanged.
    const int length = sequence->getLength();
    for (QSpinBox* spin : {repeatLengthSpin, windowSizeSpin}) {
        if (length < spin->maximum())
            spin->setMaximum(length);
    }
}

// Each getter returns the live widget state at the time of the call, not a copy taken when OK was
// pressed.
int OspeltPropertiesDialog::getMinRepeatLength() const
{
    return repeatLengthSpin->value();
}

int OspeltPropertiesDialog::getWindowSize() const
{
    return windowSizeSpin->value();
}

int OspeltPropertiesDialog::getMismatches() const
{
    return mismatchesSpin->value();
}

bool OspeltPropertiesDialog::isDirect() const
{
    return directCheck->isChecked();
}

bool OspeltPropertiesDialog::isSymmetric() const
{
    return symmetricCheck->isChecked();
}

bool OspeltPropertiesDialog::isInverted() const
{
    return invertCheck->isChecked();
}

bool OspeltPropertiesDialog::isComplementary() const
{
    return complementaryCheck->isChecked();
}

// True if at least one of the four type boxes is checked.
bool OspeltPropertiesDialog::anyTypeChecked() const
{
    return isDirect() || isSymmetric() || isInverted() || isComplementary();
}

// Unchecking all four boxes disables OK; checking any one again re-enables it.
void OspeltPropertiesDialog::checkOK()
{
    okButton->setEnabled(anyTypeChecked());
}

} // namespace qlx::ospelt
