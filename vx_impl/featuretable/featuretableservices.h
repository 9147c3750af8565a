#pragma once

class Document;
class QAction;
class Workspace;

// What the feature table needs of its workspace beyond the open API: taking a document out, saving
// one, and the workspace commands that its item menu shows. The program's workspace offers it; the
// table finds it from the open-API workspace it is given, so that it links nothing above itself.
class FeatureTableServices {
public:
    virtual ~FeatureTableServices() = default;

    // Takes the document out of the workspace, first asking whether to save it when askToSave and
    // it is modified. False when the user cancelled; after true the caller owns the document.
    virtual bool unloadDocument(Document* document, bool askToSave) = 0;
    // Saves the document as a GenBank file, asking for a file when it has none of its own, and
    // tells the user the outcome itself (a box when interactive, else the status bar).
    virtual bool saveDocument(Document* document, bool interactive) = 0;

    // The workspace's create-feature, load-features and highlight-toggle commands; null for a
    // workspace without them.
    virtual QAction* getCreateFeatureCommand() = 0;
    virtual QAction* getLoadFeaturesCommand() = 0;
    virtual QAction* getHighlightToggleCommand() = 0;

    // The services of the workspace, or null for a workspace that offers none.
    static FeatureTableServices* of(Workspace* workspace);
};
