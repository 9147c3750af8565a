/*
 * Sets up and checks the 1-based position spin boxes shared by the go-to and region dialogs; the
 * refusal message goes through the Prompts seam.
 */
#include "positionbox.h"

#include "prompts.h"

#include <QSpinBox>

#include <climits>

void makePositionBox(QSpinBox* box)
{
    box->setRange(0, INT_MAX);
    box->setValue(1);
}

bool checkPositionBox(QSpinBox* box, int last, QWidget* dialog, const QString& caption, const QString& text)
{
    const int position = box->value();
    if (position >= 1 && position <= last)
        return true;
    Prompts::instance().showMessage(QMessageBox::Warning, dialog, caption,
                                    text.arg(position).arg(1).arg(last));
    box->setFocus();
    box->selectAll();
    return false;
}
