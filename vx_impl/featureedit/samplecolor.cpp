/*
 * Colours the sample label and its button with one colour through style sheets, picking white or
 * black letters by the colour's lightness.
 */
#include "samplecolor.h"

#include <QLabel>
#include <QToolButton>

void showSampleColor(QLabel* sample, QToolButton* button, const QColor& color)
{
    // Letters stay readable on a dark colour.
    const QString text = color.lightness() < 110 ? QStringLiteral("white") : QStringLiteral("black");
    sample->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(color.name(), text));
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; }").arg(color.name()));
}
