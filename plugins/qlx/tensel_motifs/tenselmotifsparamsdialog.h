#pragma once

#include "tenselmotifsparams.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Workspace;

namespace qlx::tensel_motifs {

// The widgets of the parameters dialog with their object names; texts are set by languageChange()
// with the context "TenselMotifsParamsDialogBase".
class TenselMotifsParamsDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit TenselMotifsParamsDialogBase(QWidget* parent = nullptr, const char* name = nullptr);

protected:
    virtual void languageChange();

    QGroupBox* groupBox5;
    QLineEdit* fileEdit;
    QPushButton* browseButton;
    QGroupBox* groupBox8;
    QLabel* textLabel8;
    QSpinBox* motifLengthSpin;
    QLabel* textLabel9;
    QSpinBox* allowedMismatchesSpin;
    QLabel* textLabel10;
    QSpinBox* motifFractionSpin;
    QLabel* textLabel11;
    QSpinBox* minimalProbabilitySpin;
    QLabel* textLabel12;
    QSpinBox* windowStartSpin;
    QLabel* textLabel15;
    QSpinBox* windowSizeSpin;
    QLabel* textLabel14;
    QSpinBox* motifLimitSpin;
    QCheckBox* complementaryCheck;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;
};

// Takes the eight search parameters and the FASTA file of sequences to analyse before a run of the
// motif finder, and remembers the file (as an absolute path) in the settings.
class TenselMotifsParamsDialog : public TenselMotifsParamsDialogBase, public ITenselMotifsParams {
    Q_OBJECT
public:
    explicit TenselMotifsParamsDialog(Workspace* workspace);

    // Limits both window boxes to the workspace sequence's length and refills the file field from
    // the settings; run before every showing.
    bool prepare();
    QString getSequencesFilePath() const;
    QString readStoredSequencesPath() const;
    void storeSequencesPath(const QString& path);
    static bool isExistingFile(const QString& path);

    int getMotifLength() const override;
    int getAllowedMismatches() const override;
    int getMotifFraction() const override;
    int getMinimalProbability() const override;
    int getWindowStart() const override;
    int getWindowSize() const override;
    int getMotifLimit() const override;
    bool isComplementary() const override;

public slots:
    void accept() override;
    bool checkFields();
    void browseSequencesPath();

private:
    Workspace* workspace;
};

} // namespace qlx::tensel_motifs
