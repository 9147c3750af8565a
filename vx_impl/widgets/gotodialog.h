#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Asks for one sequence position (1-based). The caller sets the spin box's maximum and value, runs the
// dialog and reads sbPosition when it was accepted.
class GotoDialog : public QDialog {
    Q_OBJECT
public:
    explicit GotoDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                        Qt::WindowFlags flags = {});

    QLabel* lPosition;
    QSpinBox* sbPosition;
    QPushButton* bGoto;
    QPushButton* bClose;

private:
    void languageChange();
};
