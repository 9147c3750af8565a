#pragma once

#include <QScrollArea>

class WorkspaceSplitter;

// The scrolling pane column of a workspace splitter.
class CentralWidgetScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit CentralWidgetScrollView(WorkspaceSplitter* splitter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceSplitter* splitter;
};
