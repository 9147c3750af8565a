#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qlx::pennant {

// The widgets of the ORF-marking dialog with their texts, defaults and object names; the behaviour is
// PennantDialog's. The two radio-button sets are group boxes whose buttons a QButtonGroup ties together.
class PennantDialogBase : public QDialog {
    Q_OBJECT
public:
    // Ids of regionButtons.
    enum RegionButton { wholeSeqId = 0, customRegionId = 1 };

    explicit PennantDialogBase(QWidget* parent = nullptr);

protected:
    QGroupBox* groupBox1;
    QLabel* documentLabel;
    QComboBox* documentNameBox;
    QLabel* groupLabel;
    QComboBox* groupBox;
    QLabel* featureLabel;
    QComboBox* featureKeyBox;
    QGroupBox* groupBox2;
    QLabel* minLenLabel;
    QSpinBox* orfLenBox;
    QCheckBox* startFromStartCodonCheckBox;
    QGroupBox* regionGroup;
    QButtonGroup* regionButtons;
    QRadioButton* wholeSeqButton;
    QRadioButton* customRegionButton;
    QLabel* fromLabel;
    QSpinBox* fromBox;
    QLabel* toLabel;
    QSpinBox* toBox;
    QGroupBox* strandGroup;
    QButtonGroup* strandButtons;
    QRadioButton* bothButton;
    QRadioButton* directButton;
    QRadioButton* revComplButton;
    QPushButton* cancelButton;
    QPushButton* markButton;
};

} // namespace qlx::pennant
