#pragma once

#include <QWidget>

class QVBoxLayout;
class WorkspaceSplitter;

// The document pane of the main window: a scrolling column of fixed-height panes (panoramic view,
// detailed view, charts) above the feature table, with a splitter handle between the two. A workspace
// fills it when it opens (createSplitter, views made on getPaneContainer, setupViews) and empties it
// with clear when it closes; charts add and remove their own panes in between.
class CentralWidget : public QWidget {
    Q_OBJECT
public:
    explicit CentralWidget(QWidget* mainWindow);

    WorkspaceSplitter* createSplitter();
    WorkspaceSplitter* getSplitter() const { return splitter; }
    QWidget* getPaneContainer() const;
    void setupViews(QWidget* featureTable, QWidget* firstPane, QWidget* secondPane);
    void insertPane(int position, QWidget* pane);
    void removePane(QWidget* pane);
    void ensurePaneVisible(QWidget* pane);
    void clear();

private:
    WorkspaceSplitter* splitter = nullptr;
    QVBoxLayout* layout = nullptr;
};
