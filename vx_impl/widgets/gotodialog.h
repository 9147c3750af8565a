#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Asks for one sequence position (1-based). The caller sets the last position of the sequence, runs the
// dialog and reads sbPosition when it was accepted; a number outside the sequence is refused with a
// message that names its range, and the dialog stays open.
class GotoDialog : public QDialog {
    Q_OBJECT
public:
    explicit GotoDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                        Qt::WindowFlags flags = {});

    QLabel* lPosition;
    QSpinBox* sbPosition;
    QPushButton* bGoto;
    QPushButton* bClose;

    void setLastPosition(int last) { lastPosition = last; }
    int getLastPosition() const { return lastPosition; }

public slots:
    void accept() override;

private:
    void languageChange();

    int lastPosition = 1;
};
