#pragma once

#include "ospeltparams.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class Workspace;

namespace qlx::ospelt {

// The widgets of the search-parameters dialog with their object names; texts are set by
// languageChange() with the context "OspeltPropertiesDialogBase".
class OspeltPropertiesDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit OspeltPropertiesDialogBase(QWidget* parent = nullptr, const char* name = nullptr);

protected:
    virtual void languageChange();

    QGroupBox* profileGroup_;
    QLabel* textLabel1;
    QSpinBox* repeatLengthSpin;
    QLabel* textLabel4;
    QSpinBox* mismatchesSpin;
    QLabel* textLabel5;
    QSpinBox* windowSizeSpin;
    QGroupBox* groupBox4;
    QCheckBox* directCheck;
    QCheckBox* symmetricCheck;
    QGroupBox* groupBox5;
    QCheckBox* invertCheck;
    QCheckBox* complementaryCheck;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

// Asks for the parameters of a repeat search over the workspace sequence. OK stays disabled while no
// repeat type is chosen, so the engine never starts without one.
class OspeltPropertiesDialog : public OspeltPropertiesDialogBase, public IOspeltParams {
    Q_OBJECT
public:
    explicit OspeltPropertiesDialog(Workspace* workspace);

    int getMinRepeatLength() const override;
    int getWindowSize() const override;
    int getMismatches() const override;
    bool isDirect() const override;
    bool isSymmetric() const override;
    bool isInverted() const override;
    bool isComplementary() const override;

    bool anyTypeChecked() const;

public slots:
    void checkOK();

private:
    // Neither a repeat nor a window can be longer than the sequence.
    void applySequenceLimits();

    Workspace* workspace;
};

} // namespace qlx::ospelt
