#pragma once

#include <util_dna/featureimpl.h>

#include <openapi/featurevector.h>
#include <openapi/graphalgorithm.h>

#include <QStringList>
#include <QTimer>

class Document;
class FeatureProperties;
class QAction;

// The number of feature locations of each chosen key that reach into each window, over every document
// of the workspace: one series per key, drawn in the key's colour. The keys are chosen in the key
// dialog when the chart is switched on and later from the chart's context menu.
//
// The graph follows the documents: a feature of a chosen key added, removed or edited in the stretch
// of the last computation, a document added or removed, or a chosen key's colour changed starts a
// single-shot timer of 100 ms, so a burst of changes gives one recomputation. Documents that were
// open before the graph existed are followed as well as those added later.
class GA_DensityOfFeatures : public GraphAlgorithm {
    Q_OBJECT
public:
    GA_DensityOfFeatures(QObject* parent, Workspace* workspace, const QString& name, const QString& detailsText);
    ~GA_DensityOfFeatures() override;

    void onPopupMenuBuild(QMenu* menu) override;
    bool allowsGraphColorOverride() const override;
    // Every location [s, e) adds 1 to each window [w, w + windowSize) that it overlaps
    // (w < e and s < w + windowSize). All keys are counted in one pass over the features.
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;

    // Called once right after construction: with no document an information box, otherwise the key
    // dialog. True when at least one key is chosen; otherwise the chart is not made.
    virtual bool selectInitialKeys();

    const QStringList& getSelectedKeys() const { return selectedKeys; }
    QAction* getSelectFeatureKeysAction() const { return selectKeysAction; }
    QTimer* getDelayedUpdateTimer() { return &delayedUpdateTimer; }

public slots:
    void sl_selectFeatureKeys();
    void sl_onDocumentAdded(Document* document);
    void sl_onDocumentRemoving(Document* document);
    void sl_onFeaturesAddedOrRemoving(const FeatureVector& features);
    void sl_onFeatureAddedOrRemoving(Feature* feature);
    void sl_onColorChanged(const QString& key, QColor oldColor, QColor newColor);
    void sl_onDelayedUpdate();

private slots:
    void sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info);

private:
    void connectDocument(Document* document);
    bool concernsGraph(const Feature* feature) const;
    void scheduleUpdate();
    QColor keyColor(const QString& key) const;

    QStringList selectedKeys;
    QTimer delayedUpdateTimer;
    // The stretch of the last computation: the start of its first window, and a step past the end of
    // its last (a change just beyond the windows still counts as in range).
    qint64 rangeStart = 0;
    qint64 rangeEnd = 0;
    QAction* selectKeysAction;
    FeatureProperties* properties;
};
