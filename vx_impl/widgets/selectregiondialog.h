#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Asks for a region, from and to as 1-based positions, and its strand. The caller sets the last position
// of the sequence, the spin boxes' values and the check box, runs the dialog and reads sbFrom, sbTo and
// cbComplement when it was accepted; a number outside the sequence is refused with a message that names
// its range, and the dialog stays open.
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

    void setLastPosition(int last) { lastPosition = last; }
    int getLastPosition() const { return lastPosition; }

public slots:
    void accept() override;

private:
    void languageChange();

    int lastPosition = 1;
};
