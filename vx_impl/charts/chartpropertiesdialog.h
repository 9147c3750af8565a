#pragma once

#include <QColor>
#include <QDialog>

class Chart;
class HelpInterface;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The window and look of a chart: manual or automatic window choice, the window sizes at the
// slider's ends, the number of slider positions, the step in bases or in percent of the window, the
// background and foreground colours and the line width. The chart fills it, runs it and reads the
// widgets back after OK; the dialog changes nothing of the chart itself.
//
// The minimum window never exceeds the maximum (each box bounds the other), a slider needs two
// positions, and the step box holds a percentage (10 to 100 in tens) in percent mode and bases
// otherwise, never more than the minimum window.
class ChartPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    ChartPropertiesDialog(HelpInterface* help, QWidget* parent);

    // Fills the dialog from the chart and runs it; 0 when it was closed with OK, 1 otherwise.
    int execForChart(const Chart* chart);

    QColor backgroundColor() const;
    QColor foregroundColor() const;

    QGroupBox* windowGroupBox;
    QCheckBox* manualCB;
    QGroupBox* gbWindowSize;
    QLabel* tlMinWinSize;
    QSpinBox* sbMinWinSize;
    QLabel* tlMaxWinSize;
    QSpinBox* sbMaxWinSize;
    QLabel* tlNumberOfSteps;
    QSpinBox* sbNumberOfSteps;
    QGroupBox* gbWindowStep;
    QButtonGroup* stepTypeGroup;
    QLabel* tlWinStep;
    QSpinBox* sbWinStep;
    QLabel* textLabel2;
    QRadioButton* rbPercent;
    QRadioButton* rbValue;
    QGroupBox* gbBgColor;
    QLabel* tlBgColor;
    QLabel* tlBgPalette;
    QToolButton* tbBgColor;
    QLabel* tlFgColor;
    QLabel* tlFgPalette;
    QToolButton* tbFgColor;
    QLabel* tlLineWidth;
    QSpinBox* sbLineWidth;
    QPushButton* pbHelp;
    QPushButton* pbOK;
    QPushButton* pbCancel;

public slots:
    void okButton();
    void minWinSizeChanged(int value);
    void maxWinSizeChanged(int value);
    void percentToggled(bool on);
    void bgColorButton();
    void fgColorButton();
    void helpButton();
    void sl_manualModeToggle(bool on);

private:
    void languageChange();
    static void setSwatch(QLabel* swatch, const QColor& color);
    static QColor swatchColor(const QLabel* swatch);

    HelpInterface* help;
    int cancelled = 1;
};
