#pragma once

#include <QGroupBox>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The chart's form in the create-features dialog: which stretch to examine (visible, whole sequence or
// the selected region; exactly one is checked, the visible stretch at first) and the lowest and
// highest graph value that count as inside the range.
class GraphRangeWidgetBase : public QGroupBox {
    Q_OBJECT
public:
    explicit GraphRangeWidgetBase(QWidget* parent = nullptr, const char* name = nullptr);

    QRadioButton* wholeRB;
    QLineEdit* maxLE;
    QLabel* minLabel;
    QLineEdit* minLE;
    QLabel* maxLabel;
    QRadioButton* visibleRB;
    QRadioButton* selectionRB;
    QButtonGroup* buttons;

protected:
    virtual void languageChange();

private:
    QGridLayout* graphRangeBGLayout;
};
