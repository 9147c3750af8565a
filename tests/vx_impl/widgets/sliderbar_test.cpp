/*
 * Drives a shown SliderBar through the test toolkit and checks its layout, its value range and the
 * si_valueChanged signal that reports each change. Each test starts from a fresh bar laid out on
 * screen at its default maximum of 10. The tests reach it three ways: real mouse clicks on its
 * buttons, direct setters, and the click methods, whose clicks arrive only after the call returns.
 */
#include "../qtapplication.h"

#include <vx_impl/widgets/sliderbar.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

class SliderBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Showing the bar and waiting for exposure gives the children real geometry and lets
        // simulated mouse clicks land on them.
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    SliderBar bar;
};

} // namespace

TEST_F(SliderBarTest, IsANarrowColumnOfUpMinusSliderPlusDown)
{
    EXPECT_EQ(bar.objectName(), QLatin1String("SliderBarBase"));
    EXPECT_EQ(bar.width(), 16);
    EXPECT_GE(bar.height(), 410);
    EXPECT_EQ(bar.maxValue(), 10);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(bar.getSlider()->minimum(), 1);
    EXPECT_EQ(bar.getSlider()->focusPolicy(), Qt::NoFocus);
    const QWidget* column[] = {bar.tbUp, bar.tbMinus, bar.getSlider(), bar.tbPlus, bar.tbDown};
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_LT(column[i]->geometry().top(), column[i + 1]->geometry().top()) << i;
    for (const QToolButton* b : {bar.tbUp, bar.tbMinus, bar.tbPlus, bar.tbDown}) {
        EXPECT_EQ(b->size(), QSize(16, 16)) << b->objectName().toStdString();
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(SliderBar(nullptr, "sliderBar").objectName(), QLatin1String("sliderBar"));
}

TEST_F(SliderBarTest, EveryValueChangeReachesTheOwnerAndNothingElse)
{
    QSignalSpy spy(&bar, &SliderBar::si_valueChanged);
    QTest::mouseClick(bar.tbPlus, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(spy.count(), 0) << "plus at the maximum changes nothing";

    QTest::mouseClick(bar.tbMinus, Qt::LeftButton);
    QTest::mouseClick(bar.tbMinus, Qt::LeftButton);
    bar.setValue(4);
    QTest::mouseClick(bar.tbPlus, Qt::LeftButton);
    // The programmatic setValue(4) is reported too: two minus clicks step 10 to 9 and 8, setValue
    // gives 4, and plus gives 5.
    const QList<int> expected = {9, 8, 4, 5};
    ASSERT_EQ(spy.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(spy.at(i).at(0).toInt(), expected.at(i));

    bar.setMaxValue(7);
    // With value 5 and maximum 7 the inverted value is 7 - 5 = 2; after the clamp below raises 0
    // to the minimum 1, it is 7 - 1 = 6.
    EXPECT_EQ(bar.getInvertedValue(), 2);
    bar.setMinValue(1);
    bar.setValue(0);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(bar.getInvertedValue(), 6);
}

TEST_F(SliderBarTest, HoldingPlusRepeatsTheStep)
{
    bar.setValue(1);
    QTest::mousePress(bar.tbPlus, Qt::LeftButton);
    // The delay plus four intervals leaves room for several repeats, but only two steps, from 1 to
    // 3, are required, so timing jitter may lose a few.
    QTest::qWait(bar.tbPlus->autoRepeatDelay() + 4 * bar.tbPlus->autoRepeatInterval());
    QTest::mouseRelease(bar.tbPlus, Qt::LeftButton);
    EXPECT_GE(bar.value(), 3);
}

TEST_F(SliderBarTest, KeyboardClicksPressOnlyEnabledButtons)
{
    QSignalSpy down(bar.tbDown, &QToolButton::clicked);
    bar.tbDown->setEnabled(false);
    bar.clickDown();
    QTest::qWait(300);
    EXPECT_EQ(down.count(), 0);

    bar.tbDown->setEnabled(true);
    bar.clickDown();
    // QSignalSpy::wait counts only emissions that come during the wait, so this passes only when
    // the click is delivered after clickDown returns.
    EXPECT_TRUE(down.wait(2000));

    QSignalSpy up(bar.tbUp, &QToolButton::clicked);
    bar.clickUp();
    EXPECT_TRUE(up.wait(2000));

    QSignalSpy value(&bar, &SliderBar::si_valueChanged);
    bar.clickMinus();
    ASSERT_TRUE(value.wait(2000));
    EXPECT_EQ(bar.value(), 9);
    bar.clickPlus();
    ASSERT_TRUE(value.wait(2000));
    EXPECT_EQ(bar.value(), 10);
    bar.tbMinus->setEnabled(false);
    bar.clickMinus();
    QTest::qWait(300);
    EXPECT_EQ(bar.value(), 10);
}
