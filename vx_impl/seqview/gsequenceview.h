#pragma once

#include "featurespanindex.h"

#include <vx_impl/widgets/sequenceviewscale.h>

#include <openapi/featurevector.h>
#include <openapi/sequenceview.h>
#include <util_dna/featureimpl.h>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DNADocument;
class Document;
class Feature;
class FeatureProperties;
class GSequenceView;
class QAction;
class QGridLayout;
class QMenu;
class QPainter;
class QScrollBar;
class SelectionImpl;
class SliderBar;
class Workspace;

// The painted area of a sequence view. It paints nothing of its own: its paint event runs the view's
// paint routine. Mouse events it does not handle reach the view, which reads them in the area's
// coordinates.
class SequenceViewDrawArea : public QWidget {
    Q_OBJECT
public:
    SequenceViewDrawArea(GSequenceView* view, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GSequenceView* view;
};

// Shows the qualifiers of the feature under the pointer as a tool tip of the draw area: an event
// filter for the area's tool-tip events.
class SequenceViewFeatureTip : public QObject {
    Q_OBJECT
public:
    explicit SequenceViewFeatureTip(GSequenceView* view);

    // The rich text of a feature's tip, the same as the feature table's: one "<b>name</b> = value" line
    // per qualifier, values longer than 40 characters cut with " ...", name and value escaped.
    static QString tipText(const Feature* feature);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GSequenceView* view;
};

// The common base of the panoramic and the detailed view: a window of consecutive bases of the
// workspace's sequence in a painted area whose height the subclass fixes, a horizontal scroll bar
// below it and a slider bar at its right that sets the zoom level.
//
// The base owns what both views share: the visible range and its zoom levels (kept in a
// SequenceViewScale, which does all of the arithmetic), scrolling and zooming, keeping the two views
// in step, the cached image of the draw area with its repaint states, the mouse, wheel and keyboard,
// the reaction to document, feature, selection and feature-property changes, feature drawing and hit
// testing, the view's commands and context menu, and the adapter through which plug-ins see the view
// as an open-API SequenceView. The subclass paints the cached image (drawContent), the selection
// (drawSelection) and says where each feature row lies (getLocationRowY).
//
// A view sees its workspace through the open API, and is handed what the open API does not offer:
// the workspace's selection, its feature display properties and its sequence document (whose file
// and sequence name a saved selection carries). Any of them may be null: the view then does without.
//
// The other view of the workspace, which this one keeps in step with, is found through the
// workspace's views; setPartnerView names it directly (the workspace does so when it creates its
// two views, and tests pair two views this way).
//
// Repaint states (RepaintState) only rise until the next paint, which handles the highest pending
// one with all the steps below it.
//
// The features drawn come from an index of every location by position, rebuilt lazily after the
// documents or features change, so that scrolling and zooming never walk every feature. A view learns
// of documents from the workspace's announcements, so it is created before any document is added, and
// lives as long as its workspace.
class GSequenceView : public QWidget {
    Q_OBJECT
public:
    class SequenceViewImpl : public SequenceView {
    public:
        explicit SequenceViewImpl(GSequenceView* view);

        int getVisibleStart() const override;
        int getVisibleEnd() const override;
        void showFeature(Feature* feature, int locationIndex, bool force) override;

        GSequenceView* getView() const { return view; }

    private:
        GSequenceView* view;
    };

    // Ordered: each state includes the work of those below it.
    enum RepaintState {
        NothingPending,
        RepaintSelection, // copy the cached image and paint the selection and overlay over it
        RedrawContent,    // draw the cached image again first
        Relayout,         // resize the image and recompute the visible length first
    };

    enum Kind { PanoramicKind = SequenceViewScale::PanoramicKind, DetailedKind = SequenceViewScale::DetailedKind };

    GSequenceView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
                  DNADocument* sequenceDocument, QWidget* parent, int kind);
    ~GSequenceView() override;

    SequenceViewImpl* getAdapter() const { return adapter.get(); }
    int getKind() const { return kind; }

    int getVisibleStart() const { return scale.getVisibleStart(); }
    int getVisibleLength() const { return scale.getVisibleLength(); }
    void setVisibleStart(int position, bool force);
    void centerOnPosition(int position);
    void ensureVisible(int position);
    void requestRepaint(RepaintState level);
    RepaintState getRepaintState() const { return repaintState; }
    bool isRangeVisible(int a, int b) const { return scale.isRangeVisible(a, b); }
    int positionToX(int position, bool clamp) const { return scale.positionToX(position, clamp); }
    // The position under a pixel column of the draw area, kept inside the sequence.
    int positionAtX(int x) const { return scale.positionAtX(x); }
    bool isBaseLevel() const;
    void setDrawHeight(int height);
    void drawRuler(QPainter* painter, int y);

    // The workspace's other sequence view; see the class comment.
    void setPartnerView(GSequenceView* view);
    GSequenceView* getPartnerView() const;
    GSequenceView* getPanView();
    GSequenceView* getDetView();

    // Feature drawing and hit testing.
    void drawAllJoins(QPainter* painter);
    void drawJoins(QPainter* painter, Feature* feature);
    void drawLabel(QPainter* painter, const QRect& rect, const QString& text);
    bool hitTestFeature(Feature* feature, const QPoint& point, int* locationIndex);
    // The drawing order: first location's start ascending, its end descending, then identity.
    static bool compareFeatures(const Feature* a, const Feature* b);
    // The longest start of text, cut at its end, that is no wider than width in metrics.
    static QString fitLabel(const QFontMetrics& metrics, const QString& text, int width);
    const FeatureVector& getCollectedFeatures() const { return collectedFeatures; }

    // Commands.
    void createActions();
    void selectLocationPart(int locationIndex);
    void addCommonMenuItems(QMenu* menu);
    void addSelectionMenuItems(QMenu* menu);
    // Writes the selected stretch to a FASTA file the user chooses; the path written, or the empty
    // text when nothing was written (cancelled, refused, or the write failed and was reported).
    QString saveSelectionToFile();
    // True, after telling the user why, when a file must not be written: the workspace hands its
    // views the check that keeps every save off the files it was read from.
    using FileRefusal = std::function<bool(const QString& fileName)>;
    void setFileRefusal(FileRefusal refusal) { fileRefusal = std::move(refusal); }
    QMenu* getContextMenu() const { return contextMenu; }
    QAction* getNextLocationAction() const { return nextLocationAction; }
    QAction* getPrevLocationAction() const { return prevLocationAction; }
    QAction* getSaveAction() const { return saveAction; }
    QAction* getSaveAndOpenAction() const { return saveAndOpenAction; }

    // What the subclasses draw with.
    Workspace* getWorkspace() const { return workspace; }
    SelectionImpl* getSelection() const { return selection; }
    FeatureProperties* getFeatureProperties() const { return featureProperties; }
    const SequenceViewScale& getScale() const { return scale; }
    float getPixelsPerBase() const { return scale.getPixelsPerBase(); }
    int getSequenceLength() const { return scale.getSequenceLength(); }
    // Null until the first paint.
    QImage* getCachedImage() const { return cachedImage.get(); }
    // The draw area with the selection and overlay as last painted; null until the first paint.
    const QImage* getLastFrame() const { return lastFrame.get(); }
    SequenceViewDrawArea* getDrawArea() const { return drawArea; }
    SliderBar* getSliderBar() const { return sliderBar; }
    QScrollBar* getScrollBar() const { return scrollBar; }
    QGridLayout* getMainLayout() const { return mainLayout; }
    const QFont& getSequenceFont() const { return sequenceFont; }
    const QFont& getRulerFont() const { return rulerFont; }
    const QFont& getLabelFont() const { return labelFont; }
    const QFontMetrics& getSequenceFontMetrics() const { return sequenceFontMetrics; }
    const QFontMetrics& getRulerFontMetrics() const { return rulerFontMetrics; }
    const QFontMetrics& getLabelFontMetrics() const { return labelFontMetrics; }
    int getCharWidth() const { return charWidth; }
    // The line height h of the sequence font: the height of a feature row.
    int getLineHeight() const { return lineHeight; }
    int getSmallCharWidth() const { return smallCharWidth; }
    int getSmallLineHeight() const { return smallLineHeight; }
    const QColor& getBackgroundColor() const { return backgroundColor; }
    const QColor& getSelectionColor() const { return selectionColor; }
    const QColor& getSelectionFrameColor() const { return selectionFrameColor; }
    bool isFocused() const { return focused; }
    int getAnchor() const { return anchor; }

    // The paint routine of the draw area.
    void paintView();

    // Hit testing and drawing, overridable in the order the views inherit them.
    virtual Feature* findFeatureAt(const QPoint& point, int* locationIndex, bool visibleKeysOnly);
    virtual QRect getLocationRect(Feature* feature, int locationIndex);
    virtual void drawContent() = 0;
    virtual void drawOverlay(QPainter* painter);
    virtual void addViewMenuItems(QMenu* menu);
    virtual void drawSelection(QPainter* painter) = 0;
    virtual void drawSelectedFeature(QPainter* painter);
    virtual int getLocationRowY(Feature* feature, int locationIndex) = 0;
    virtual bool isComplementAt(int y, bool forward);
    virtual void showFeature(Feature* feature, int locationIndex, bool force);
    virtual void collectVisibleFeatures();
    virtual void drawFeatures(QPainter* painter);
    virtual void drawFeature(QPainter* painter, Feature* feature, const QColor& penColor, bool highlighted);

signals:
    // The visible range of a panoramic view has moved: start and length.
    void si_positionChanged(int start, int length);

public slots:
    virtual void sl_lineLeft();
    virtual void sl_lineRight();
    virtual void sl_pageLeft();
    virtual void sl_pageRight();
    virtual void sl_moveTo(int position);
    virtual void sl_scaleChanged(int value);
    virtual void sl_zoomToSelection();
    virtual void sl_onSelectionChanged();
    virtual void sl_onDocumentAdded(Document* document);
    virtual void sl_onDocumentRemoving(Document* document);
    virtual void sl_onFeaturesAdded(const FeatureVector& features);
    virtual void sl_onFeaturesRemoving(const FeatureVector& features);
    virtual void sl_onFeatureAdded(Feature* feature);
    virtual void sl_onFeatureRemoving(Feature* feature);
    virtual void sl_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info);
    virtual void sl_onVisibilityChanged(const QString& key, bool visible);
    virtual void sl_onColorChanged(const QString& key, QColor oldColor, QColor newColor);
    virtual void sl_gotoNextFeatureLocation();
    virtual void sl_gotoPrevFeatureLocation();
    virtual void sl_saveSelection();
    virtual void sl_saveSelectionAndOpenInNewWindow();
    void sl_buildPopupMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void sl_scrollBarAction(int action);

private:
    void setupScale();
    void updateVisibleLength();
    int imageWidth() const;
    // Runs one move of the visible range and everything that follows from it.
    void applyMove(SequenceViewScale::Move move, int position = 0);
    // Repaints when one of the feature's locations overlaps the visible range, unless its key is
    // hidden and it is not the selected feature.
    void repaintIfShown(Feature* feature);
    // Keep the position index and the collected features in step with the documents.
    void watchDocument(Document* document);
    void forgetDocument(Document* document);
    void forgetFeatures(const FeatureVector& features);
    // The draw-area coordinates of a point of this widget.
    QPoint toDrawArea(const QPointF& point) const;
    void ensureIndex();

    std::unique_ptr<SequenceViewImpl> adapter;
    RepaintState repaintState = Relayout;
    QAction* nextLocationAction = nullptr;
    QAction* prevLocationAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAndOpenAction = nullptr;
    FileRefusal fileRefusal;
    bool focused = false;
    QMenu* contextMenu = nullptr;
    // The submenus of the last showing of the context menu, deleted when it is rebuilt.
    QList<QPointer<QMenu>> contextSubmenus;
    const int kind;
    QScrollBar* scrollBar = nullptr;
    SliderBar* sliderBar = nullptr;
    QGridLayout* mainLayout = nullptr;
    SequenceViewDrawArea* drawArea = nullptr;
    Workspace* workspace;
    SelectionImpl* selection;
    FeatureProperties* featureProperties;
    DNADocument* sequenceDocument;
    std::unique_ptr<QImage> cachedImage;
    std::unique_ptr<QImage> lastFrame;
    FeatureVector collectedFeatures;
    FeatureSpanIndex featureIndex;
    bool featureIndexValid = false;
    int charWidth = 0;
    int lineHeight = 0;
    int smallCharWidth = 0;
    int smallLineHeight = 0;
    int anchor = 0;
    SequenceViewScale scale;
    QFont sequenceFont;
    QFont rulerFont;
    QFont labelFont;
    QFontMetrics sequenceFontMetrics;
    QFontMetrics rulerFontMetrics;
    QFontMetrics labelFontMetrics;
    QColor backgroundColor;
    QColor selectionColor;
    QColor selectionFrameColor;
    SequenceViewFeatureTip* featureTip = nullptr;
    QPointer<GSequenceView> partner;

    // Set only while a location step selects another location, so that every view of the workspace
    // brings that location into view even when it is partly visible already.
    static bool forceShowing;

    friend class SequenceViewFeatureTip;
};
