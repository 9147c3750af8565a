#pragma once

#include <vx_impl/featureedit/featureeditingservices.h>
#include <vx_impl/featuretable/featuretableservices.h>
#include <vx_impl/model/selectionimpl.h>

#include <openapi/workspace.h>

#include <util_dna/multidocpartref.h>

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class CentralWidget;
class DetView;
class DNADocument;
class EmbeddedRegistryImpl;
class FeatureProperties;
class FeatureSource;
class FeatureTableView;
class GlobalActions;
class HelpInterface;
class KeyboardMapper;
class MainMenus;
class MainWindow;
class PanView;
class PluginLoader;
class ProteinTable;
class ProteinTablesManager;
class ToolBars;
class WorkspaceFiles;
class WorkspaceActions;

// Everything that belongs to one opened sequence file: the source document (whose sequence and file
// are the workspace's), the annotation documents, the selection, the managers, the panoramic and the
// detailed view with the feature table below them, the workspace commands and the keyboard mapper.
//
// Construction order matters to the parts that come later: keyboard mapper, selection, plug-in
// loader, feature properties, workspace commands (which connect to everything before them), the
// genetic-code manager, the caption, the views, the embedded-task registry, and last the plug-ins,
// which therefore see a workspace without documents: the main window adds the file's documents
// after the constructor has returned. Destruction asks about unsaved documents (unless askToSaveAll
// has been answered already), removes every
// document while views and plug-ins still exist to hear it, then deletes the parts in reverse
// dependency order and flushes the settings store.
//
// Document names are unique within a workspace: callers look a name up with getDocument before they
// create or add a document. A document taken out with unloadDocument belongs to the caller.
class WorkspaceImpl : public Workspace, public FeatureEditingServices, public FeatureTableServices {
    Q_OBJECT
public:
    // Saves a document as the workspace commands do; showMessage picks a box over a status line.
    using DocumentSaver = std::function<bool(Document* document, bool showMessage)>;

    // Takes ownership of source.
    WorkspaceImpl(MainWindow* mainWindow, DNADocument* source, GlobalActions* globalActions);
    ~WorkspaceImpl() override;

    QMenu* getFileMenu() override;
    QMenu* getViewMenu() override;
    QMenu* getToolsMenu() override;
    QMenu* getOptionsMenu() override;
    QToolBar* getPluginsToolBar() override;
    QMainWindow* getMainWindow() override;
    Document* createDocument(const QString& name) override;
    Document* getDocument(const QString& name) override;
    const QList<Document*>& getDocuments() override;
    Feature* createFeature(const QString& key, int start, int end, bool complement) override;
    bool runCreateFeaturesDialog(QWidget* form, CFDFeatureProvider* provider, const QString& groupName,
                                 const QString& defaultKey) override;
    bool runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider* provider, const QString& groupName,
                                        const QString& defaultKey) override;
    Sequence* getSequence() override;
    Settings* getSettings() override;
    SelectionImpl* getSelection() override;
    SequenceView* getPanView() override;
    SequenceView* getDetView() override;
    FeaturesView* getFeaturesView() override;
    ProteinTable* getProteinTable() override;
    QStringList standardFeatureKeys() override;
    QStringList getDocumentNames(bool writableOnly) override;
    int registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory) override;
    void unregisterGraphAlgorithmFactory(int id) override;
    const QFileInfo& getFile() override;
    bool writeTemporarySequence(const QFileInfo& file) override;
    bool writeTemporarySequences(const QFileInfo& file, const QList<Sequence*>& sequences) override;
    bool writeTemporaryGenBank(const QFileInfo& file, bool withSequence) override;
    EmbeddedRegistry* getEmbeddedRegistry() override;
    bool isWorkspaceFile(const QFileInfo& file) override;
    HelpInterface* getHelpInterface();
    // The base name of a chart's exported files: the source document's file name and the graph's
    // suffix, made fit for a file name.
    QString buildExportFileName(const QString& suffix);
    FeatureProperties* getFeatureProperties() override;
    void showHelpTopic(const QString& topic) override;
    PluginLoader* getPluginLoader() const { return pluginLoader; }

    // A new annotation document made from a loaded feature source, which gives up its features to it
    // and stays the caller's. Announced after it is in the list.
    Document* addDocument(FeatureSource* loaded);
    // Takes doc out of the list after asking, when askToSave and it is modified, whether to save it;
    // false when the user cancelled or doc is not a document of this workspace. The caller owns doc
    // after a true result.
    bool unloadDocument(Document* doc, bool askToSave) override;
    // Saves through the workspace commands.
    bool saveDocument(Document* doc, bool interactive) override;
    QAction* getCreateFeatureCommand() override;
    QAction* getLoadFeaturesCommand() override;
    QAction* getHighlightToggleCommand() override;
    bool allDocumentsEmpty() const;
    // The workspace sequence from offset on; null for an offset outside [0, length].
    const char* getSequenceData(int offset);
    MainMenus* getMainMenus() const;
    ToolBars* getToolBars() const;
    DNADocument* getSourceDocument() const { return source; }
    SelectionImpl* getSelectionImpl() const { return selection; }
    KeyboardMapper* getKeyboardMapper() const { return keyboardMapper; }
    WorkspaceActions* getWorkspaceActions() const { return workspaceActions; }
    ProteinTablesManager* getProteinTablesManager() const { return proteinTablesManager; }
    PanView* getPanoramicView() const;
    // The main window's pane column with the table below it, where the views and charts stand.
    CentralWidget* getCentralWidget() const;
    DetView* getDetailedView() const;
    // Scrolls the detailed view to the position unless it shows it already.
    void ensureVisible(int position);
    FeatureTableView* getFeatureTable() const;

    // The records of a multi-record file, in the order they were joined, and the gap between them;
    // empty and 0 for a file of one record.
    void setParts(const QList<MultiDocPartRef>& joinedParts, int gap);
    const QList<MultiDocPartRef>& getParts() const { return parts; }
    int getPartGap() const { return partGap; }

    // A folder private to this workspace (mode 0700) for the files handed to outside programs; it and
    // everything in it are removed when the workspace closes. Empty when it cannot be made.
    QString getTemporaryDir();
    // A new file name in that folder that no file has, ending in suffix; empty when there is no folder.
    QString makeTemporaryFileName(const QString& suffix);

    // Saving documents and loading feature files; the workspace's save questions use its saver
    // unless another is set.
    WorkspaceFiles* getWorkspaceFiles() const { return files.get(); }
    void setDocumentSaver(DocumentSaver saver);

    // The save questions of closing, one per modified document: Yes, No, No for all, Cancel (also
    // Escape). False on Cancel: the caller keeps the workspace, and nothing is removed. Answered once,
    // they are not put again when the workspace is deleted.
    bool askToSaveAll();

private slots:
    void sl_onProteinTableChanged(const ProteinTable& table);

private:
    void createViews();
    void appendDocument(Document* document);
    bool isWritableTarget(const QFileInfo& file);

    DNADocument* source;
    MainWindow* mainWindow;
    GlobalActions* globalActions;
    QList<Document*> documents;
    KeyboardMapper* keyboardMapper = nullptr;
    SelectionImpl* selection = nullptr;
    PluginLoader* pluginLoader = nullptr;
    FeatureProperties* featureProperties = nullptr;
    WorkspaceActions* workspaceActions = nullptr;
    ProteinTablesManager* proteinTablesManager = nullptr;
    EmbeddedRegistryImpl* embeddedRegistry = nullptr;
    // Children of the main window's central widget, which deletes them when it is cleared; guarded,
    // since a widget can be deleted by whoever holds its parent.
    QPointer<FeatureTableView> featureTable;
    QPointer<PanView> panView;
    QPointer<DetView> detView;
    QList<MultiDocPartRef> parts;
    int partGap = 0;
    std::unique_ptr<QTemporaryDir> temporaryDir;
    std::unique_ptr<WorkspaceFiles> files;
    DocumentSaver documentSaver;
    bool saveQuestionsAnswered = false;
};
