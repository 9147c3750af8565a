#pragma once

#include <vx_impl/seqview/gsequenceview.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>

#include <QGridLayout>
#include <QPainter>

// The smallest complete sequence view: features of the direct strand in one row, those of the
// complement strand in the row below, the ruler under both, and the selected feature highlighted.
class StrandRowsView : public GSequenceView {
public:
    StrandRowsView(WorkspaceImpl* workspace, int kind, QWidget* parent = nullptr)
        : GSequenceView(workspace, workspace->getSelection(), workspace->getFeatureProperties(),
                        workspace->getSourceDocument(), parent, kind)
    {
        setDrawHeight(directRowY() + 4 * getLineHeight());
        getMainLayout()->addWidget(getDrawArea(), 0, 0);
    }

    static int directRowY() { return 4; }
    int complementRowY() const { return directRowY() + getLineHeight() + 4; }

    int getLocationRowY(Feature* feature, int) override
    {
        return feature->isComplement() ? complementRowY() : directRowY();
    }

    void drawContent() override
    {
        ++redraws;
        QPainter painter(getCachedImage());
        painter.fillRect(getCachedImage()->rect(), getBackgroundColor());
        painter.setFont(getSequenceFont());
        drawFeatures(&painter);
        drawAllJoins(&painter);
        drawRuler(&painter, complementRowY() + 2 * getLineHeight());
    }

    void drawSelection(QPainter* painter) override { drawSelectedFeature(painter); }

    int redraws = 0;
};
