/*
 * Builds a 16-pixel-wide vertical zoom control from four tool buttons around a QSlider, and passes
 * the slider's value changes on as si_valueChanged. The minus and plus buttons step the slider
 * themselves. The up and down buttons are only created and laid out, and can be clicked through
 * the click methods; their signals are left to the owner. The value accessors pass straight
 * through to the slider, and getInvertedValue turns the value into a distance from the maximum.
 */
#include "sliderbar.h"

#include "viewicons.h"

#include <QCoreApplication>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* makeButton(QWidget* parent, const char* name, ViewIcon icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(16, 16);
    button->setCursor(Qt::ArrowCursor);
    // Holding a button down repeats its clicked signal, so minus and plus keep stepping the slider
    // while pressed.
    button->setAutoRepeat(true);
    button->setIcon(viewIcon(icon));
    return button;
}

void clickIfEnabled(QToolButton* button)
{
    // A disabled button ignores the call; animateClick shows the button pressed and emits clicked
    // after a short delay, as a mouse click would.
    if (button->isEnabled())
        button->animateClick();
}

} // namespace

SliderBar::SliderBar(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("SliderBarBase"));
    setMinimumSize(16, 0);
    setMaximumSize(16, QWIDGETSIZE_MAX);

    tbUp = makeButton(this, "tbUp", ViewIcon::Up);
    tbMinus = makeButton(this, "tbMinus", ViewIcon::Minus);
    slider = new QSlider(Qt::Vertical, this);
    slider->setObjectName(QStringLiteral("slider"));
    // The range 1 to 10 starts at its top, so getInvertedValue is 0 until the owner changes the
    // range or the value.
    slider->setRange(1, 10);
    slider->setValue(10);
    // With tracking on, valueChanged, and so si_valueChanged, fires during a drag and not only on
    // release.
    slider->setTracking(true);
    slider->setTickPosition(QSlider::TicksLeft);
    // The slider never takes keyboard focus, by click or by tab.
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setCursor(Qt::ArrowCursor);
    slider->setMinimumSize(16, 0);
    slider->setMaximumSize(16, QWIDGETSIZE_MAX);
    tbPlus = makeButton(this, "tbPlus", ViewIcon::Plus);
    tbDown = makeButton(this, "tbDown", ViewIcon::Down);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("SliderBarBaseLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* w : {static_cast<QWidget*>(tbUp), static_cast<QWidget*>(tbMinus), static_cast<QWidget*>(slider),
                       static_cast<QWidget*>(tbPlus), static_cast<QWidget*>(tbDown)})
        layout->addWidget(w);

    // Empties the button texts, so the buttons show only their icons.
    languageChange();
    // The bar is at least 410 pixels tall, or taller if the minimum size hint asks for more.
    resize(minimumSizeHint().expandedTo(QSize(16, 410)));

    // SliderSingleStepSub lowers the value by one single step and stops at the minimum; the change
    // reaches si_valueChanged through valueChanged.
    connect(tbMinus, &QToolButton::clicked, slider,
            [this] { slider->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    connect(tbPlus, &QToolButton::clicked, slider,
            [this] { slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    connect(slider, &QSlider::valueChanged, this, &SliderBar::sliderValueChanged);
}

void SliderBar::languageChange()
{
    setWindowTitle(QCoreApplication::translate("SliderBarBase", "SliderBarBase"));
    for (QToolButton* button : {tbUp, tbMinus, tbPlus, tbDown})
        button->setText(QString());
}

void SliderBar::sliderValueChanged(int v)
{
    emit si_valueChanged(v);
}

void SliderBar::setMinValue(int v)
{
    slider->setMinimum(v);
}

void SliderBar::setMaxValue(int v)
{
    slider->setMaximum(v);
}

int SliderBar::maxValue() const
{
    return slider->maximum();
}

int SliderBar::value() const
{
    return slider->value();
}

void SliderBar::setValue(int v)
{
    slider->setValue(v);
}

void SliderBar::setPageStep(int step)
{
    slider->setPageStep(step);
    // Repaints so the tick marks follow the new step; Qt spaces ticks by the steps when no tick
    // interval is set.
    slider->update();
}

int SliderBar::getInvertedValue() const
{
    // Example: with maximum 10 and value 7 the result is 3; at the starting value 10 it is 0.
    return slider->maximum() - slider->value();
}

void SliderBar::clickUp()
{
    clickIfEnabled(tbUp);
}

void SliderBar::clickMinus()
{
    clickIfEnabled(tbMinus);
}

void SliderBar::clickPlus()
{
    clickIfEnabled(tbPlus);
}

void SliderBar::clickDown()
{
    clickIfEnabled(tbDown);
}
