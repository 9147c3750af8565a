#pragma once

#include <QColor>

class QLabel;
class QToolButton;

// Shows a key's colour as the background of the dialogs' letter sample and of their colour button.
// A style sheet is used because not every style paints a button's palette.
void showSampleColor(QLabel* sample, QToolButton* button, const QColor& color);
