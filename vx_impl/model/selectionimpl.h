#pragma once

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurevector.h>
#include <openapi/selection.h>

#include <QByteArray>

class QAction;
class QMenu;
class QToolBar;
class Workspace;

// The selection of one workspace: a region of the sequence (start, end, strand) and, independently,
// one selected feature with one selected location of it. Only setting a region drops the feature and
// only selecting a feature clears the region. Every change updates the six copy commands and is
// announced once by si_onSelectionChanged().
//
// The workspace connects its document signals to sl_onDocumentAdded and sl_onDocumentRemoving, so that
// a feature that its document removes is never left selected.
class SelectionImpl : public Selection {
    Q_OBJECT
public:
    explicit SelectionImpl(Workspace* workspace);
    ~SelectionImpl() override;

    bool hasRegion() const override;
    int getStart() const override;
    int getEnd() const override;
    void setRegion(int a, int b, bool complement, bool dropFeature) override;
    void setStart(int start) override;
    void setEnd(int end) override;
    bool isComplement() const override;
    void clearRegion() override;
    bool hasFeature() const override;
    Feature* getFeature() const override;
    void setFeature(Feature* feature, bool clearRegion) override;

    void selectFeature(Feature* feature, bool clearRegion, int part);
    void setLocationPart(int part);
    int getLocationPart() const { return locationPart; }
    int getRegionLength() const;

    void addCopyActions(QMenu* menu, bool separator);
    void addCopyActionsToToolBar(QToolBar* toolBar, bool separator);

    // The bytes that a copy command puts on the clipboard: the bases of a feature one line per location,
    // its translation as the one protein that its locations encode together.
    QByteArray copiedBytes(bool feature, bool translate, bool reverse);
    void copyToClipboard(bool feature, bool translate, bool reverse);

    QAction* getCopyNuclsAction() const { return copyNuclsAction; }
    QAction* getCopyNuclsReverseAction() const { return copyNuclsReverseAction; }
    QAction* getCopyTranslationAction() const { return copyTranslationAction; }
    QAction* getCopyTranslationReverseAction() const { return copyTranslationReverseAction; }
    QAction* getCopyFeatureNuclsAction() const { return copyFeatureNuclsAction; }
    QAction* getCopyFeatureTranslationAction() const { return copyFeatureTranslationAction; }

signals:
    void si_onSelectionChanged();

public slots:
    void sl_onDocumentAdded(Document* document);
    void sl_onDocumentRemoving(Document* document);
    void sl_onFeatureRemoving(Feature* feature);
    void sl_onFeaturesRemoving(const FeatureVector& features);

private slots:
    void sl_copyNucls();
    void sl_copyNuclsReverse();
    void sl_copyTranslation();
    void sl_copyTranslationReverse();
    void sl_copyFeatureNucls();
    void sl_copyFeatureTranslation();

private:
    void changed();
    void updateActions();
    void appendStretch(QByteArray& out, int s, int e, bool complement, bool reverse, bool translate);
    void appendFeatureTranslation(QByteArray& out, const Feature& f);

    int start = 0;
    int end = 0;
    bool complement = false;
    Workspace* workspace;
    Feature* feature = nullptr;
    int locationPart = 0;
    QAction* copyNuclsAction;
    QAction* copyNuclsReverseAction;
    QAction* copyTranslationAction;
    QAction* copyTranslationReverseAction;
    QAction* copyFeatureNuclsAction;
    QAction* copyFeatureTranslationAction;
};
