#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Asks for a region, from and to as 1-based positions, and its strand. The caller sets the spin boxes'
// maximum and values and the check box, runs the dialog and reads sbFrom, sbTo and cbComplement when
// it was accepted.
class SelectRegionDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectRegionDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                                Qt::WindowFlags flags = {});

    QCheckBox* cbComplement;
    QLabel* tlFrom;
    QSpinBox* sbFrom;
    QLabel* tlTo;
    QSpinBox* sbTo;
    QPushButton* pbSelect;
    QPushButton* pbClose;

private:
    void languageChange();
};
