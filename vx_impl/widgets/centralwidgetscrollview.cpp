#include "centralwidgetscrollview.h"

#include "workspacesplitter.h"

CentralWidgetScrollView::CentralWidgetScrollView(WorkspaceSplitter* splitter)
    : QScrollArea(splitter)
    , splitter(splitter)
{
}

void CentralWidgetScrollView::resizeEvent(QResizeEvent* event)
{
    // The panes follow the column's visible width, which changes with the column's own size.
    splitter->scheduleRecalculation();
    QScrollArea::resizeEvent(event);
}
