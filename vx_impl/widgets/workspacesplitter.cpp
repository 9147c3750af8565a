#include "workspacesplitter.h"

#include "centralwidgetscrollview.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Panes are fixed-height widgets; their height is known before the layout has placed them, either
// as a fixed height or, for a pane with a fixed vertical policy, as what its own layout asks for.
int paneHeight(const QWidget* pane)
{
    if (pane->minimumHeight() == pane->maximumHeight())
        return pane->maximumHeight();
    if (pane->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
        return pane->sizeHint().height();
    return pane->height();
}

} // namespace

WorkspaceSplitter::WorkspaceSplitter(QWidget* centralWidget)
    : QSplitter(Qt::Vertical, centralWidget)
{
    setObjectName(QStringLiteral("wsSplitter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    scrollView = new CentralWidgetScrollView(this);
    scrollView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    scrollView->setMinimumHeight(120);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setWidgetResizable(false);
    scrollView->setBackgroundRole(QPalette::Dark);
    QPalette pal = scrollView->palette();
    pal.setColor(QPalette::Dark, Qt::darkGray);
    scrollView->setPalette(pal);
    addWidget(scrollView);
    // The table takes every change of the splitter's height first; the column grows only up to the
    // height of its panes and shrinks only when the table has nothing left to give.
    setStretchFactor(indexOf(scrollView), 0);
    setCollapsible(indexOf(scrollView), false);

    paneContainer = new QWidget;
    paneContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    paneLayout = new QVBoxLayout(paneContainer);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    // Panes stand edge to edge, so the column's height is exactly the sum of theirs.
    paneLayout->setSpacing(0);
    paneContainer->resize(0, 0);
    scrollView->setWidget(paneContainer);
    scheduleRecalculation();
}

void WorkspaceSplitter::setMainWidget(QWidget* featureTable)
{
    mainWidget = featureTable;
    if (indexOf(featureTable) < 0)
        addWidget(featureTable);
    const int index = indexOf(featureTable);
    setStretchFactor(index, 1);
    setCollapsible(index, false);
}

void WorkspaceSplitter::insertPane(int position, QWidget* pane)
{
    position = qBound(0, position, static_cast<int>(panes.size()));
    panes.insert(position, pane);
    fitColumnToPanes = true;
    paneLayout->insertWidget(position, pane);
    for (int i = 1; i < panes.size(); ++i)
        QWidget::setTabOrder(panes.at(i - 1), panes.at(i));
    scheduleRecalculation();
}

void WorkspaceSplitter::removePane(QWidget* pane)
{
    paneLayout->removeWidget(pane);
    panes.removeOne(pane);
    fitColumnToPanes = true;
    scheduleRecalculation();
}

void WorkspaceSplitter::ensurePaneVisible(QWidget* pane)
{
    if (recalculationNeeded)
        recalculate();
    QScrollBar* bar = scrollView->verticalScrollBar();
    const int top = bar->value();
    const int visible = scrollView->viewport()->height();
    const int y = pane->y();
    const int h = pane->height();
    // A pane taller than the visible part shows its top.
    if (top > y || h > visible)
        bar->setValue(y);
    else if (y + h > top + visible)
        bar->setValue(y + h - visible);
}

void WorkspaceSplitter::scheduleRecalculation()
{
    recalculationNeeded = true;
    if (recalculationPosted)
        return;
    recalculationPosted = true;
    QTimer::singleShot(0, this, [this] {
        recalculationPosted = false;
        if (recalculationNeeded)
            recalculate();
    });
}

void WorkspaceSplitter::recalculate()
{
    recalculationNeeded = false;
    int total = 0;
    for (QWidget* pane : std::as_const(panes))
        total += paneHeight(pane);
    const int wanted = total + 2 * scrollView->frameWidth();
    scrollView->setMaximumHeight(wanted);
    // After a change of panes the column takes the height they need, as far as the splitter has it.
    if (fitColumnToPanes && mainWidget != nullptr && height() > 0) {
        fitColumnToPanes = false;
        const int available = height() - handleWidth();
        const int column = std::min(wanted, available);
        setSizes({column, available - column});
    }
    scrollView->setVerticalScrollBarPolicy(scrollView->viewport()->height() == total ? Qt::ScrollBarAlwaysOff
                                                                                      : Qt::ScrollBarAlwaysOn);
    paneContainer->setFixedSize(scrollView->viewport()->width(), total);
    for (QWidget* pane : std::as_const(panes)) {
        if (pane->isHidden())
            pane->show();
    }
}

void WorkspaceSplitter::resizeEvent(QResizeEvent* event)
{
    scheduleRecalculation();
    QSplitter::resizeEvent(event);
}
