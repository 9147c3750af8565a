#pragma once

#include <QList>
#include <QString>

#include <functional>

// Where a coordinate ruler puts its ticks and which of their labels it writes, worked out from the
// ruler's length, its two end values and the widths the font gives; drawCoordinateRuler paints the
// result. All x values are relative to the ruler's origin.
class CoordinateRulerLayout {
public:
    struct Tick {
        int x;          // of the tick mark
        int value;      // the position it marks
        QString label;  // formatShortNumber of the value
        int labelX;     // left edge of the label
        bool labelShown; // false when the label would come within 5 pixels of an end label
    };

    // The width of a text as the painter will draw it.
    using TextWidth = std::function<int(const QString&)>;

    // digitWidth is the width of "0"; firstLabelWidth and lastLabelWidth those of the grouped end labels.
    // Labels are placed by their estimated width (characters times digitWidth); with drawnWidth, a
    // label keeps its 5 pixels from the end labels by the larger of that estimate and its drawn width,
    // so a font whose letters are wider than its digits cannot overprint an end label.
    CoordinateRulerLayout(int length, int first, int last, int digitWidth, int firstLabelWidth, int lastLabelWidth,
                          const TextWidth& drawnWidth = {});

    // The distance in values between ticks: 1, 2, 5, 10, 20, 50, ... the smallest whose labels fit.
    qint64 getStep() const { return step; }
    const QList<Tick>& getTicks() const { return ticks; }

    // The step alone, for a ruler whose range is |last - first|, labels of `digits` digits.
    static qint64 chooseStep(int length, qint64 range, int digits, int digitWidth);

private:
    qint64 step = 1;
    QList<Tick> ticks;
};
