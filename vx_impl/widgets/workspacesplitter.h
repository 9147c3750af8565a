#pragma once

#include <QList>
#include <QSplitter>

class CentralWidgetScrollView;
class QVBoxLayout;

// The vertical splitter of a workspace: the pane column above, the feature table below. The column is
// never taller than its panes, so the table gets every pixel the panes do not need; when the panes do
// not fit, the column scrolls and keeps its vertical scroll bar. Panes always take the column's full
// visible width, so the column never scrolls sideways.
class WorkspaceSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit WorkspaceSplitter(QWidget* centralWidget);

    CentralWidgetScrollView* getScrollView() const { return scrollView; }
    QWidget* getPaneContainer() const { return paneContainer; }
    QWidget* getMainWidget() const { return mainWidget; }
    const QList<QWidget*>& getPanes() const { return panes; }

    void setMainWidget(QWidget* featureTable);
    void insertPane(int position, QWidget* pane);
    void removePane(QWidget* pane);
    void ensurePaneVisible(QWidget* pane);

    // Marks the column heights for recomputation; it runs once the event loop is reached, so a burst
    // of pane changes and resizes costs one recomputation.
    void scheduleRecalculation();
    bool needsRecalculation() const { return recalculationNeeded; }
    // Sizes the column to its panes now.
    void recalculate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CentralWidgetScrollView* scrollView;
    QWidget* paneContainer;
    QVBoxLayout* paneLayout;
    QWidget* mainWidget = nullptr;
    QList<QWidget*> panes;
    bool recalculationNeeded = true;
    bool fitColumnToPanes = true;
    bool recalculationPosted = false;
};
