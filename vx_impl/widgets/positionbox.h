#pragma once

class QSpinBox;
class QString;
class QWidget;

// A spin box for a 1-based sequence position. Its own range is far wider than any sequence: a box
// bounded by the sequence refuses the keystroke that would pass its end, so 5000000 typed on a shorter
// genome reads 500000 with no word; the dialog checks the number instead when it is confirmed.
void makePositionBox(QSpinBox* box);

// True when box holds a position from 1 to last. Otherwise shows text, in which %1 is the number typed
// and %2 and %3 the first and last position, puts the focus back in the box with the number selected,
// and answers false.
bool checkPositionBox(QSpinBox* box, int last, QWidget* dialog, const QString& caption, const QString& text);
