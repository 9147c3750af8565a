#pragma once

#include <QString>

#include <functional>

class CentralWidget;
class HelpInterface;
class GSequenceView;
class SelectionImpl;
class Workspace;

// What a chart works with: the workspace through the open API, and what the open API does not offer,
// handed over by the program's workspace: its selection, its two sequence views and the pane column
// the chart stands in, the manual pages of its dialogs, and how exported files are named.
struct ChartContext {
    Workspace* workspace = nullptr;
    SelectionImpl* selection = nullptr;
    GSequenceView* panView = nullptr;
    GSequenceView* detView = nullptr;
    CentralWidget* centralWidget = nullptr;
    HelpInterface* help = nullptr;
    // The base name of an exported file for a graph's suffix; the document's name leads it.
    std::function<QString(const QString& suffix)> buildExportFileName;
};
