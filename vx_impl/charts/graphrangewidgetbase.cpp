/*
 * Builds the range form in code as a grid. The three stretch buttons sit in column 0, the min and
 * max labels in column 1 and their edits in column 2. The texts are then set through
 * languageChange.
 */
#include "graphrangewidgetbase.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>

GraphRangeWidgetBase::GraphRangeWidgetBase(QWidget* parent, const char* name)
    : QGroupBox(parent)
{
    // Without a name, the object name falls back to graphRangeBG.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("graphRangeBG"));
    graphRangeBGLayout = new QGridLayout(this);
    graphRangeBGLayout->setObjectName(QStringLiteral("graphRangeBGLayout"));
    graphRangeBGLayout->setContentsMargins(11, 11, 11, 11);
    graphRangeBGLayout->setSpacing(6);

    wholeRB = new QRadioButton(this);
    wholeRB->setObjectName(QStringLiteral("wholeRB"));
    graphRangeBGLayout->addWidget(wholeRB, 2, 0);
    maxLE = new QLineEdit(this);
    maxLE->setObjectName(QStringLiteral("maxLE"));
    graphRangeBGLayout->addWidget(maxLE, 2, 2);
    minLabel = new QLabel(this);
    minLabel->setObjectName(QStringLiteral("minLabel"));
    graphRangeBGLayout->addWidget(minLabel, 1, 1);
    minLE = new QLineEdit(this);
    minLE->setObjectName(QStringLiteral("minLE"));
    minLE->setMinimumSize(60, 0);
    graphRangeBGLayout->addWidget(minLE, 1, 2);
    maxLabel = new QLabel(this);
    maxLabel->setObjectName(QStringLiteral("maxLabel"));
    graphRangeBGLayout->addWidget(maxLabel, 2, 1);
    visibleRB = new QRadioButton(this);
    visibleRB->setObjectName(QStringLiteral("visibleRB"));
    // The visible stretch starts checked, so a new form always has a choice made.
    visibleRB->setChecked(true);
    graphRangeBGLayout->addWidget(visibleRB, 1, 0);
    selectionRB = new QRadioButton(this);
    selectionRB->setObjectName(QStringLiteral("selectionRB"));
    graphRangeBGLayout->addWidget(selectionRB, 3, 0);
    // The fixed spacer fills row 0, leaving a gap above the first button and the minimum edit.
    graphRangeBGLayout->addItem(new QSpacerItem(20, 14, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0);

    buttons = new QButtonGroup(this);
    // The exclusive group lets only one of the three buttons be checked at a time.
    buttons->setExclusive(true);
    buttons->addButton(wholeRB);
    buttons->addButton(visibleRB);
    buttons->addButton(selectionRB);

    languageChange();
    // The size is at least 276 by 107, and larger when the contents need it.
    resize(minimumSizeHint().expandedTo(QSize(276, 107)));
}

void GraphRangeWidgetBase::languageChange()
{
    // Every text is a translation id passed to tr, so what is shown comes from the loaded
    // translation.
    setWindowTitle(tr("graphRangeBG"));
    setTitle(tr("range_group_label"));
    wholeRB->setText(tr("whole_sequence_label"));
    maxLE->setToolTip(tr("max_tt"));
    maxLE->setWhatsThis(tr("max_wit"));
    minLabel->setText(tr("min_label"));
    minLE->setToolTip(tr("min_tt"));
    minLE->setWhatsThis(tr("min_wit"));
    maxLabel->setText(tr("max_label"));
    visibleRB->setText(tr("visible_sequence_label"));
    selectionRB->setText(tr("selection_label"));
}
