#pragma once

#include "detviewlayout.h"
#include "gsequenceview.h"

#include <QRawFont>

#include <string_view>

class QAction;
class Settings;

// The detailed view of a workspace: at the base level the letters of both strands of the visible
// range with the ruler between them and, above and below, the translation of each strand in its three
// reading frames under the workspace's active genetic code (rows in DetViewLayout). Zoomed out, the
// letters give way to marks of stop and start codons on the translation rows. Features lie on the row
// of their strand, or on the translation row of their frame when their key is shown on translation.
//
// Three toggle actions of the context menu switch base colours and the two kinds of codon marks; the
// choice is kept in the setting extraHighlightKey, read when the view is made and written back when it
// goes.
class DetView : public GSequenceView {
    Q_OBJECT
public:
    static const QString extraHighlightKey;

    DetView(Workspace* workspace, SelectionImpl* selection, FeatureProperties* featureProperties,
            DNADocument* sequenceDocument, QWidget* parent);
    ~DetView() override;

    // The bits of DetViewLayout::ExtraHighlight.
    int getExtraHighlight() const { return extraHighlight; }
    DetViewLayout getLayout() const;

    QAction* getColouriseAction() const { return colouriseAction; }
    QAction* getStartCodonAction() const { return startCodonAction; }
    QAction* getStopCodonAction() const { return stopCodonAction; }

    void drawContent() override;
    void addViewMenuItems(QMenu* menu) override;
    void drawSelection(QPainter* painter) override;
    int getLocationRowY(Feature* feature, int locationIndex) override;
    // A drag on the complement strand's row or below selects the complement strand, whichever way it
    // runs.
    bool isComplementAt(int y, bool forward) override;

private slots:
    void sl_colouriseBases();
    void sl_showStopCodons();
    void sl_showStartCodons();
    void sl_onPlacementChanged(const QString& key, bool onTranslation);

private:
    QAction* createToggleAction(const char* name, const QString& text, const QString& statusTip,
                                void (DetView::*slot)());
    void flipExtraHighlight(int bit);
    std::string_view sequence() const;
    Settings* settings() const;
    void drawStrands(QPainter& painter, std::string_view seq, const DetViewLayout& layout);
    void drawTranslations(QPainter& painter, std::string_view seq, const DetViewLayout& layout);
    void drawCodonMarks(QPainter& painter, std::string_view seq, const DetViewLayout& layout);
    // Letter i of the run goes into the cell of visible base i, left- and top-aligned; base letters
    // take their colours when bases are coloured, amino acids are always black. Blanks are skipped.
    void drawLetterRun(QPainter& painter, const QByteArray& letters, int y, bool bases);

    QAction* colouriseAction = nullptr;
    QAction* startCodonAction = nullptr;
    QAction* stopCodonAction = nullptr;
    int extraHighlight = DetViewLayout::defaultExtraHighlight;
    int directRowY = 0;
    int complementRowY = 0;
    int rulerY = 0;
    // The sequence font as glyphs, so that a run of letters is drawn without laying out text per base.
    QRawFont letterFont;
};
