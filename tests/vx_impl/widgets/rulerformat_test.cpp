#include "../qtapplication.h"

#include <vx_impl/widgets/coordinateruler.h>
#include <vx_impl/widgets/coordinaterulerlayout.h>
#include <vx_impl/widgets/namecolor.h>
#include <vx_impl/widgets/numberformat.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>

namespace {

struct NumberCase {
    int n;
    const char* text;
};

} // namespace

TEST(NumberFormat, GroupedNumbersHaveABlankBeforeEveryGroupOfThreeDigits)
{
    const NumberCase cases[] = {{0, "0"},          {7, "7"},           {999, "999"},
                                {1000, "1 000"},   {1234, "1 234"},    {100000, "100 000"},
                                {1234567, "1 234 567"}, {2147483647, "2 147 483 647"}};
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatGroupedNumber(c.n), QLatin1String(c.text)) << c.n;
}

TEST(NumberFormat, ShortNumbersTakeTheFirstSuffixThatIsExactToOneDecimal)
{
    const NumberCase cases[] = {
        {0, "0"},           {999, "999"},          {1000, "1k"},          {1100, "1.1k"},
        {1010, "1010"},     {1250, "1250"},        {1500, "1.5k"},        {5000, "5k"},
        {999900, "999.9k"}, {2000000, "2m"},       {2300000, "2.3m"},     {2350000, "2350k"},
        {1000000000, "1G"}, {1500000000, "1.5G"},  {1250000000, "1250m"}, {2147483647, "2147483647"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatShortNumber(c.n), QLatin1String(c.text)) << c.n;
}

TEST(NameColor, KeysGetPaletteColoursFromTheSquareOfTheirSignedLatin1Sum)
{
    struct Case {
        QString name;
        QColor colour;
    };
    const Case cases[] = {
        {QString(), QColor(255, 0, 0)},                    // sum 0: the first palette entry
        {QStringLiteral("A"), QColor(51, 255, 153)},       // 65 * 65 = 4,225; mod 91 = 39
        {QStringLiteral("CDS"), QColor(255, 0, 102)},      // 218: entry 22
        {QStringLiteral("gene"), QColor(204, 255, 204)},   // 415: entry 53
        {QString(QChar(0xe9)), QColor(51, 153, 255)},      // é counts -23: entry 74
        {QString(538, QLatin1Char('z')), QColor(0, 255, 0)},  // the square wraps around to 13,117,200: entry 5
        {QString(720, QLatin1Char('z')), QColor(255, 0, 0)},  // the square wraps around to a negative value
    };
    for (const Case& c : cases)
        EXPECT_EQ(generateColorForName(c.name), c.colour) << c.name.left(8).toStdString() << " of " << c.name.size();
}

TEST(CoordinateRulerLayout, StepIsTheSmallestOneTwoOrFiveTimesAPowerOfTenWhoseLabelsFit)
{
    struct Case {
        int length;
        qint64 range;
        int digits;
        qint64 step;
    };
    // With a digit 6 pixels wide, a label of D digits is estimated at D * 8 pixels.
    const Case cases[] = {
        {10000, 99, 3, 1},        // 24 * 99 pixels fit at once
        {800, 999, 4, 50},        // 32 * 999 / 10 is too wide, halved still too wide, a fifth fits
        {10, 3, 1, 2},            // step 5 fits but exceeds the range: halved to 2
        {800, 2, 1, 1},           // two values or fewer: no search
        {800, 4999999, 7, 500000}, // steps above 1,000 have shorter labels (44 pixels)
        {100, 4999999, 7, 2500000},  // step 5,000,000 fits but exceeds the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordinateRulerLayout::chooseStep(c.length, c.range, c.digits, 6), c.step)
            << c.length << " pixels over " << c.range;
}

TEST(CoordinateRulerLayout, TicksFallOnMultiplesOfTheStepAndLabelsKeepClearOfTheEndLabels)
{
    // A whole 5 Mb genome over 800 pixels: "1" at the left, "5 000 000" at the right.
    const CoordinateRulerLayout wideEnd(800, 1, 5000000, 6, 6, 80);
    ASSERT_EQ(wideEnd.getStep(), 500000);
    const QList<CoordinateRulerLayout::Tick>& ticks = wideEnd.getTicks();
    ASSERT_EQ(ticks.size(), 9);
    EXPECT_EQ(ticks.front().value, 500000);
    EXPECT_EQ(ticks.front().label, QLatin1String("500k"));
    EXPECT_EQ(ticks.at(2).label, QLatin1String("1.5m"));
    EXPECT_EQ(ticks.back().value, 4500000);
    for (int i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks.at(i).x, (i + 1) * 80, 1) << i;
    EXPECT_EQ(ticks.at(0).labelX, ticks.at(0).x - 12);  // labels are centred, 6 pixels a character
    EXPECT_EQ(ticks.at(1).labelX, ticks.at(1).x - 6);
    EXPECT_TRUE(ticks.at(7).labelShown);
    // 4.5m would end at 732, past 800 - 80 - 5: its tick stays, its label goes.
    EXPECT_FALSE(ticks.back().labelShown);

    const CoordinateRulerLayout narrowEnd(800, 1, 5000000, 6, 6, 54);
    EXPECT_TRUE(narrowEnd.getTicks().back().labelShown);
    const CoordinateRulerLayout wideStart(800, 1, 5000000, 6, 62, 54);
    EXPECT_TRUE(wideStart.getTicks().front().labelShown);  // 67 >= 62 + 5
    const CoordinateRulerLayout wideStart2(800, 1, 5000000, 6, 63, 54);
    EXPECT_FALSE(wideStart2.getTicks().front().labelShown);
}

TEST(CoordinateRulerLayout, TheKeepAwayRuleHoldsForTheWidthsAsDrawn)
{
    // "4m" is estimated at 12 pixels from 633 and keeps clear of 800 - 80 - 5; drawn 83 wide it would not.
    const auto drawn = [](int width) { return [width](const QString&) { return width; }; };
    ASSERT_EQ(CoordinateRulerLayout(800, 1, 5000000, 6, 6, 80).getTicks().at(7).labelX, 633);
    EXPECT_TRUE(CoordinateRulerLayout(800, 1, 5000000, 6, 6, 80, drawn(82)).getTicks().at(7).labelShown);
    EXPECT_FALSE(CoordinateRulerLayout(800, 1, 5000000, 6, 6, 80, drawn(83)).getTicks().at(7).labelShown);
    // A drawn width below the estimate changes nothing: placement and the rule keep the estimate.
    const CoordinateRulerLayout narrow(800, 1, 5000000, 6, 6, 80, drawn(1));
    EXPECT_FALSE(narrow.getTicks().back().labelShown);
    EXPECT_EQ(narrow.getTicks().at(0).labelX, narrow.getTicks().at(0).x - 12);
}

// On a device of another resolution than the screen, text is drawn wider or narrower than the screen's
// metrics say; the gap before the last end label must hold as drawn. The rule keeps labels 5 pixels
// left of len - wB, and the end label starts 2 pixels right of that: 3 pixels stay blank.
TEST(CoordinateRuler, TickLabelsKeepClearOfTheEndLabelAsDrawn)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    for (const int dotsPerMeter : {3780, 7560}) {
        for (int length = 300; length <= 900; length += 13) {
            SCOPED_TRACE(std::to_string(dotsPerMeter) + " dots per metre, " + std::to_string(length) + " pixels");
            QImage image(length + 10, 80, QImage::Format_RGB32);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            image.fill(Qt::white);
            QPainter painter(&image);
            const int axis = 10;
            drawCoordinateRuler(painter, QPoint(0, axis), length, 1, 2875649, font, 8, 4);
            painter.end();
            const QFontMetrics metrics(font, &image);
            const int endLeft = length - 2 - metrics.horizontalAdvance(QStringLiteral("2 875 649"));
            int ink = 0;
            for (int x = std::max(endLeft - 3, 0); x < endLeft; ++x)
                for (int y = axis + 3; y < image.height(); ++y)
                    ink += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
            EXPECT_EQ(ink, 0);
        }
    }
}

TEST(CoordinateRulerLayout, NoTicksWithinOneStep)
{
    EXPECT_TRUE(CoordinateRulerLayout(800, 5, 6, 6, 6, 6).getTicks().isEmpty());
    EXPECT_TRUE(CoordinateRulerLayout(800, 7, 7, 6, 6, 6).getTicks().isEmpty());
    const CoordinateRulerLayout small(10, 1, 4, 6, 6, 6);
    ASSERT_EQ(small.getTicks().size(), 1);
    EXPECT_EQ(small.getTicks().front().value, 2);
}

TEST(CoordinateRuler, DrawsNothingForOneBaseAShortRulerOrAnInactivePainter)
{
    const QFont font(QStringLiteral("Arial"), 8);
    auto draw = [&](int length, int first, int last) {
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawCoordinateRuler(painter, QPoint(0, 10), length, first, last, font, 8, 4);
        painter.end();
        return image;
    };
    QImage blank(200, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(draw(150, 17, 17), blank);
    EXPECT_EQ(draw(7, 1, 1000), blank);
    const QImage ruler = draw(150, 1, 1000);
    EXPECT_NE(ruler, blank);
    EXPECT_EQ(ruler.pixelColor(100, 10), QColor(Qt::black));   // the axis
    EXPECT_EQ(ruler.pixelColor(149, 10), QColor(Qt::black));   // the arrow's tip
    EXPECT_EQ(ruler.pixelColor(141, 6), QColor(Qt::black));    // the arrow's upper end

    QPainter inactive;
    drawCoordinateRuler(inactive, QPoint(0, 10), 150, 1, 1000, font, 8, 4);
}
