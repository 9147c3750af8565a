#pragma once

class CentralWidget;
class GSequenceView;
class SelectionImpl;
class Workspace;

// What a chart works with: the workspace through the open API, and what the open API does not offer,
// handed over by the program's workspace: its selection, its two sequence views and the pane column
// the chart stands in.
struct ChartContext {
    Workspace* workspace = nullptr;
    SelectionImpl* selection = nullptr;
    GSequenceView* panView = nullptr;
    GSequenceView* detView = nullptr;
    CentralWidget* centralWidget = nullptr;
};
