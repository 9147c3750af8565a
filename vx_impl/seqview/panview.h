#pragma once

#include "gsequenceview.h"

#include <memory>

class PanRowsLayout;

// The panoramic view of a workspace: a wide stretch of the sequence with its features in rows of
// one key each, eight rows at a time above a coordinate ruler. Row 0 is drawn lowest; the slider
// bar's up and down buttons scroll the rows. The view marks the selected region with an arrow that
// shows its strand and outlines the stretch that the detailed view shows.
//
// A feature has a row exactly while its key is visible: the model handlers place and remove it as
// features come, go, change key or location and as keys are shown or hidden, so that no row ever
// points at a feature that has left its document.
class PanView : public GSequenceView {
    Q_OBJECT
public:
    // Rows visible at once.
    static constexpr int visibleRows = 8;

    PanView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
            DNADocument* sequenceDocument, QWidget* parent);
    ~PanView() override;

    PanRowsLayout* getRowsLayout() const { return rows.get(); }
    // Index of the row shown lowest.
    int getFirstVisibleRow() const { return firstVisibleRow; }
    int getRowHeight() const { return rowHeight; }
    // The y of the lowest grid line, under the rows and above the ruler.
    int getRowsBottom() const { return rowsBottom; }

    void drawContent() override;
    void drawOverlay(QPainter* painter) override;
    void drawSelection(QPainter* painter) override;
    int getLocationRowY(Feature* feature, int locationIndex) override;
    void showFeature(Feature* feature, int locationIndex, bool force) override;
    // Features in rows outside the eight visible ones are skipped before any of their drawing.
    void drawFeature(QPainter* painter, Feature* feature, const QColor& penColor, bool highlighted) override;
    // The dotted lines between the visible rows.
    virtual void drawRowGrid(QPainter* painter);
    // The labels "number/count(key)" of the visible rows, drawn after the features.
    virtual void drawRowLabels(QPainter* painter);

public slots:
    void sl_onFeatureAdded(Feature* feature) override;
    void sl_onFeatureRemoving(Feature* feature) override;
    void sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info) override;
    void sl_onVisibilityChanged(const QString& key, bool visible) override;
    virtual void sl_onUpRowClicked();
    virtual void sl_onDownRowClicked();

private:
    bool isKeyVisible(const Feature* feature) const;
    // The row of a placed feature relative to the lowest visible one; -1 when it is not shown.
    int visibleRowOf(const Feature* feature) const;
    int belowImage() const;
    void updateRowButtons();
    void keepFirstVisibleRowInRange();
    // Keeps the first visible row in range and redraws when the number of rows is no longer before.
    void rowCountChanged(int before);

    std::unique_ptr<PanRowsLayout> rows;
    int rowsBottom = 0;
    int rowHeight = 0;
    int firstVisibleRow = 0;
};
