#pragma once

#include <QWidget>

class QSlider;
class QToolButton;

// The narrow control at the right edge of a sequence view or chart: up button, minus button, a vertical
// slider, plus button and down button, stacked from top to bottom. A view reads the slider as its zoom
// level, a chart as its window size; the up and down buttons are connected by their owner (the
// panoramic view scrolls its feature rows with them).
class SliderBar : public QWidget {
    Q_OBJECT
public:
    explicit SliderBar(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void setMinValue(int v);
    void setMaxValue(int v);
    int maxValue() const;
    int value() const;
    void setValue(int v);
    void setPageStep(int step);
    // The distance from the maximum, which the sequence views read as the distance from the base level.
    int getInvertedValue() const;

    // Keyboard equivalents of the buttons: each animates a click, but only while its button is enabled.
    void clickUp();
    void clickMinus();
    void clickPlus();
    void clickDown();

    QSlider* getSlider() const { return slider; }

    QToolButton* tbUp;
    QToolButton* tbMinus;
    QToolButton* tbPlus;
    QToolButton* tbDown;

signals:
    void si_valueChanged(int value);

public slots:
    void sliderValueChanged(int v);

private:
    void languageChange();

    QSlider* slider;
};
