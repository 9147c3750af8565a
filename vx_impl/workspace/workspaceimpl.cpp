/*
 * Builds and tears down one workspace. The constructor wires the selection to the document
 * signals, creates the managers, views and file handler, and loads plug-ins last; the destructor
 * undoes this in reverse, unloading every document while its listeners still exist. Documents
 * enter only through appendDocument, which announces each one. They leave through unloadDocument,
 * which announces the removal first and then drops a selected feature that belonged to the
 * document. Both save-question loops go through documentSaver, which forwards to WorkspaceFiles
 * unless replaced, and ask again after a failed save. Most getters forward to the main window or
 * return null once a view or the commands are gone.
 */
#include "workspaceimpl.h"

#include "embeddedregistryimpl.h"
#include "keyboardmapper.h"
#include "workspaceactions.h"
#include "workspacefiles.h"

#include <vx_impl/charts/chartexport.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/model/proteintablesmanager.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/plugins/pluginloader.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/toolbars.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/softassert.h>
#include <vx_impl/widgets/workspacesplitter.h>

#include <openapi/feature.h>
#include <openapi/settings.h>
#include <util_dna/dnadocument.h>
#include <util_dna/sequenceimpl.h>

#include <QDir>
#include <QUuid>

WorkspaceImpl::WorkspaceImpl(MainWindow* mainWindow, DNADocument* source, GlobalActions* globalActions)
    : source(source), mainWindow(mainWindow), globalActions(globalActions)
{
    setObjectName(QStringLiteral("WorkspaceImpl"));
    keyboardMapper = new KeyboardMapper(this, globalActions);
    selection = new SelectionImpl(this);
    // Connected before any document exists, so the selection hears every addition and removal,
    // including the removals the destructor makes.
    connect(this, &WorkspaceImpl::si_onDocumentAdded, selection, &SelectionImpl::sl_onDocumentAdded);
    connect(this, &WorkspaceImpl::si_onDocumentRemoving, selection, &SelectionImpl::sl_onDocumentRemoving);
    pluginLoader = new PluginLoader(this);
    // getSettings reaches the main window, so this relies on mainWindow being set in the
    // initializer list.
    featureProperties = new FeatureProperties(getSettings());
    // The commands connect to the selection and the feature properties and register with the mapper.
    workspaceActions = new WorkspaceActions(this);
    proteinTablesManager = new ProteinTablesManager(this);
    proteinTablesManager->setObjectName(QStringLiteral("proteins_tables_mgr"));
    connect(proteinTablesManager, &ProteinTablesManager::si_proteinTableChanged, this,
            &WorkspaceImpl::sl_onProteinTableChanged);
    Sequence* sequence = getSequence();
    // The caption shows the source file's absolute path and the sequence length, with 0 standing
    // in for the length when the source has no sequence.
    mainWindow->setWindowTitle(tr("workspace_caption_%1_%2")
                                   .arg(getFile().absoluteFilePath())
                                   .arg(sequence != nullptr ? sequence->getLength() : 0));
    createViews();
    embeddedRegistry = new EmbeddedRegistryImpl();
    // The file handler is made after the views, and the two lambdas below capture this workspace
    // and call through files, so they must not be called after files is gone.
    files = std::make_unique<WorkspaceFiles>(*this);
    documentSaver = [this](Document* doc, bool showMessage) { return files->saveDocument(doc, showMessage); };
    // No document is passed, so every document's file counts as a workspace file; a selection
    // saved from a view can never replace any of them.
    const auto refusal = [this](const QString& fileName) { return files->refuseWorkspaceFile(fileName); };
    panView->setFileRefusal(refusal);
    detView->setFileRefusal(refusal);
    // Last: plug-ins set up in a workspace that holds no document yet.
    pluginLoader->loadFromSettings();
}

WorkspaceImpl::~WorkspaceImpl()
{
    // Whoever deletes a workspace without having asked (a program ending without its window) can no
    // longer keep it: the questions still give the last chance to save, and Cancel only ends them.
    if (!saveQuestionsAnswered)
        askToSaveAll();
    // Each removal is announced while everything that listens still exists; the documents are
    // deleted only once nothing can reach them any more.
    QList<Document*> removed;
    // unloadDocument(doc, false) never asks and always succeeds for a listed document, so each
    // pass shrinks the list and the loop ends; the documents are only collected here and deleted
    // further down.
    while (!documents.isEmpty()) {
        Document* doc = documents.constFirst();
        unloadDocument(doc, false);
        removed.append(doc);
    }
    // Plug-ins go while the views, commands and registry they registered with still exist.
    delete pluginLoader;
    pluginLoader = nullptr;
    // The views and the table go before the selection and the feature properties they listen to.
    featureTable = nullptr;
    panView = nullptr;
    detView = nullptr;
    mainWindow->getCentralWidget()->clear();
    delete workspaceActions;
    workspaceActions = nullptr;
    delete selection;
    selection = nullptr;
    // The documents are deleted only after the selection and the commands, the last things here
    // that could still hold them.
    qDeleteAll(removed);
    delete source;
    delete keyboardMapper;
    keyboardMapper = nullptr;
    delete featureProperties;
    delete embeddedRegistry;
    // Resetting the QTemporaryDir removes the private folder and every file handed out through
    // makeTemporaryFileName.
    temporaryDir.reset();
    getSettings()->flush();
    mainWindow->setWindowTitle(QStringLiteral("Velmora"));
}

// The panoramic view comes before the detailed one, which finds it as the view it keeps in step with.
void WorkspaceImpl::createViews()
{
    CentralWidget* central = mainWindow->getCentralWidget();
    WorkspaceSplitter* splitter = central->createSplitter();
    featureTable = new FeatureTableView(this, selection, featureProperties, splitter);
    panView = new PanView(this, selection, featureProperties, source, central->getPaneContainer());
    detView = new DetView(this, selection, featureProperties, source, central->getPaneContainer());
    central->setupViews(featureTable, panView, detView);
}

bool WorkspaceImpl::askToSaveAll()
{
    // The enum values are the indices of the buttons below and must stay in the same order;
    // askChoice answers with such an index.
    enum Answer { Yes, No, NoForAll, Cancel };
    const QStringList buttons = {tr("save_changes_yes"), tr("save_changes_no"), tr("save_changed_no_for_all"),
                                 tr("save_changes_cancel_close")};
    for (Document* doc : std::as_const(documents)) {
        if (!doc->isDirty())
            continue;
        // A save that failed or whose dialog was cancelled asks again: the document goes only on
        // the user's No.
        for (;;) {
            // Escape backs out of the closing: the key that means "not now" must not throw edits away.
            const int answer = Prompts::instance().askChoice(
                QMessageBox::Question, nullptr, tr("save_changes_caption"),
                tr("save_changes_in_document_%1_text").arg(doc->getName()), buttons, Cancel);
            if (answer == Cancel)
                return false;
            // No for all ends the questions at once, so any later modified documents are left
            // unsaved without being asked about.
            if (answer == NoForAll) {
                saveQuestionsAnswered = true;
                return true;
            }
            // The question is asked again only on Yes with a saver that returns false. For
            // example, Yes followed by a failed save asks again, while No moves on to the next
            // document unsaved. Without any saver, Yes moves on as well.
            if (answer != Yes || !documentSaver || documentSaver(doc, false))
                break;
        }
    }
    // Set only when every question was answered without Cancel, so the destructor skips asking
    // again.
    saveQuestionsAnswered = true;
    return true;
}

QMenu* WorkspaceImpl::getFileMenu()
{
    return getMainMenus()->getFileMenu();
}

QMenu* WorkspaceImpl::getViewMenu()
{
    return getMainMenus()->getViewMenu();
}

QMenu* WorkspaceImpl::getToolsMenu()
{
    return getMainMenus()->getToolsMenu();
}

QMenu* WorkspaceImpl::getOptionsMenu()
{
    return getMainMenus()->getOptionsMenu();
}

QToolBar* WorkspaceImpl::getPluginsToolBar()
{
    return getToolBars()->getToolBar(ToolBars::PluginsToolBar);
}

QMainWindow* WorkspaceImpl::getMainWindow()
{
    return mainWindow;
}

MainMenus* WorkspaceImpl::getMainMenus() const
{
    return mainWindow->getMenus();
}

ToolBars* WorkspaceImpl::getToolBars() const
{
    return mainWindow->getToolBars();
}

Document* WorkspaceImpl::createDocument(const QString& name)
{
    Document* doc = DocumentImpl::createEmptyDocument(name, source);
    appendDocument(doc);
    return doc;
}

Document* WorkspaceImpl::addDocument(FeatureSource* loaded)
{
    Document* doc = DocumentImpl::createDocument(loaded);
    appendDocument(doc);
    return doc;
}

void WorkspaceImpl::appendDocument(Document* document)
{
    documents.append(document);
    emit si_onDocumentAdded(document);
}

Document* WorkspaceImpl::getDocument(const QString& name)
{
    for (Document* doc : std::as_const(documents)) {
        if (doc->getName() == name)
            return doc;
    }
    return nullptr;
}

const QList<Document*>& WorkspaceImpl::getDocuments()
{
    return documents;
}

bool WorkspaceImpl::unloadDocument(Document* doc, bool askToSave)
{
    // A document that is not in this workspace is refused before anything is announced or asked.
    if (!documents.contains(doc))
        return false;
    if (askToSave && doc->isDirty()) {
        // As at close: after a failed or cancelled save the question comes back.
        for (;;) {
            // Index 2, the unload-cancel button, is also the answer given for Escape. Unlike at
            // close, the saver is called with showMessage true.
            const int answer = Prompts::instance().askChoice(
                QMessageBox::Question, nullptr, tr("save_changes_caption"),
                tr("save_changes_in_document_%1_text").arg(doc->getName()),
                {tr("save_changes_yes"), tr("save_changes_no"), tr("save_changes_cancel_unload")}, 2);
            if (answer == 2)
                return false;
            if (answer != 0 || !documentSaver || documentSaver(doc, true))
                break;
        }
    }
    // Announced while doc is still listed, so listeners can still find it among getDocuments while
    // they let go of it.
    emit si_onDocumentRemoving(doc);
    documents.removeOne(doc);
    // The selected feature is cleared after removal when it still points into doc, whatever the
    // listeners did.
    if (selection != nullptr && selection->hasFeature() && selection->getFeature()->getDocument() == doc)
        selection->setFeature(nullptr, false);
    return true;
}

bool WorkspaceImpl::allDocumentsEmpty() const
{
    for (const Document* doc : documents) {
        if (!doc->getFeatures().isEmpty())
            return false;
    }
    return true;
}

QStringList WorkspaceImpl::getDocumentNames(bool writableOnly)
{
    QStringList names;
    for (const Document* doc : std::as_const(documents)) {
        if (!writableOnly || !doc->isReadOnly())
            names.append(doc->getName());
    }
    return names;
}

Sequence* WorkspaceImpl::getSequence()
{
    return source->getSequence();
}

const char* WorkspaceImpl::getSequenceData(int offset)
{
    Sequence* sequence = getSequence();
    // offset may equal the length, which gives the pointer just past the last base. With length
    // 100, offset 100 is accepted, while offset 101 or −1 trips the soft assert and gives null.
    const bool inside = sequence != nullptr && offset >= 0 && offset <= sequence->getLength();
    VX_SOFT_ASSERT(inside, "WorkspaceImpl");
    return inside ? sequence->getData() + offset : nullptr;
}

const QFileInfo& WorkspaceImpl::getFile()
{
    return source->getFile();
}

Settings* WorkspaceImpl::getSettings()
{
    return mainWindow->getSettings();
}

SelectionImpl* WorkspaceImpl::getSelection()
{
    return selection;
}

PanView* WorkspaceImpl::getPanoramicView() const
{
    return panView;
}

DetView* WorkspaceImpl::getDetailedView() const
{
    return detView;
}

void WorkspaceImpl::ensureVisible(int position)
{
    if (detView != nullptr)
        detView->ensureVisible(position);
}

CentralWidget* WorkspaceImpl::getCentralWidget() const
{
    return mainWindow->getCentralWidget();
}

FeatureTableView* WorkspaceImpl::getFeatureTable() const
{
    return featureTable;
}

SequenceView* WorkspaceImpl::getPanView()
{
    return panView != nullptr ? panView->getAdapter() : nullptr;
}

SequenceView* WorkspaceImpl::getDetView()
{
    return detView != nullptr ? detView->getAdapter() : nullptr;
}

FeaturesView* WorkspaceImpl::getFeaturesView()
{
    return featureTable != nullptr ? featureTable->getFeaturesView() : nullptr;
}

ProteinTable* WorkspaceImpl::getProteinTable()
{
    return proteinTablesManager->getActiveTable();
}

// The loader hears of every factory, so that it can take back what a plug-in leaves registered.
int WorkspaceImpl::registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory)
{
    // With the commands already gone the id is 0, and the loader is still told of the factory
    // under that id.
    const int id = workspaceActions != nullptr ? workspaceActions->registerGraphFactory(factory) : 0;
    if (pluginLoader != nullptr)
        pluginLoader->graphFactoryRegistered(id, factory);
    return id;
}

void WorkspaceImpl::unregisterGraphAlgorithmFactory(int id)
{
    // The loader forgets the id before the commands drop the factory, matching the order of
    // registration.
    if (pluginLoader != nullptr)
        pluginLoader->graphFactoryUnregistered(id);
    if (workspaceActions != nullptr)
        workspaceActions->unregisterGraphFactory(id);
}

// Translations are drawn with the active table, so both views draw again; no document changed.
void WorkspaceImpl::sl_onProteinTableChanged(const ProteinTable&)
{
    if (detView != nullptr)
        detView->requestRepaint(GSequenceView::RedrawContent);
    if (panView != nullptr)
        panView->requestRepaint(GSequenceView::RedrawContent);
}

EmbeddedRegistry* WorkspaceImpl::getEmbeddedRegistry()
{
    return embeddedRegistry;
}

bool WorkspaceImpl::isWorkspaceFile(const QFileInfo& file)
{
    return files->isWorkspaceFile(file, nullptr);
}

HelpInterface* WorkspaceImpl::getHelpInterface()
{
    return mainWindow->getHelpInterface();
}

QString WorkspaceImpl::buildExportFileName(const QString& suffix)
{
    return ChartExport::buildExportFileName(source->getFile(), suffix);
}

void WorkspaceImpl::showHelpTopic(const QString& topic)
{
    getHelpInterface()->showHelp(topic);
}

FeatureProperties* WorkspaceImpl::getFeatureProperties()
{
    return featureProperties;
}

bool WorkspaceImpl::saveDocument(Document* doc, bool interactive)
{
    // This goes through the commands, not documentSaver, so setDocumentSaver does not change it;
    // it returns false once the commands are gone.
    return workspaceActions != nullptr && workspaceActions->saveDocument(doc, interactive);
}

QAction* WorkspaceImpl::getCreateFeatureCommand()
{
    return workspaceActions != nullptr ? workspaceActions->getCreateFeatureAction() : nullptr;
}

QAction* WorkspaceImpl::getLoadFeaturesCommand()
{
    return workspaceActions != nullptr ? workspaceActions->getLoadFeaturesAction() : nullptr;
}

QAction* WorkspaceImpl::getHighlightToggleCommand()
{
    return workspaceActions != nullptr ? workspaceActions->getHighlightToggleAction() : nullptr;
}

void WorkspaceImpl::setParts(const QList<MultiDocPartRef>& joinedParts, int gap)
{
    parts = joinedParts;
    partGap = gap;
}

void WorkspaceImpl::setDocumentSaver(DocumentSaver saver)
{
    documentSaver = std::move(saver);
}

QString WorkspaceImpl::getTemporaryDir()
{
    // The folder is made on first use. A failed attempt is discarded so that a later call tries
    // again, and an empty path tells callers there is no folder.
    if (!temporaryDir) {
        // QTemporaryDir makes the folder with mode 0700, under a fresh unique name.
        temporaryDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX"));
        if (!temporaryDir->isValid()) {
            temporaryDir.reset();
            return QString();
        }
    }
    return temporaryDir->path();
}

QString WorkspaceImpl::makeTemporaryFileName(const QString& suffix)
{
    const QString dir = getTemporaryDir();
    if (dir.isEmpty())
        return QString();
    QString path;
    // A fresh UUID name is drawn until it names no existing file. For example, with suffix ".fa"
    // the result is dir/<32 hex digits>.fa.
    do {
        path = dir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + suffix;
    } while (QFileInfo::exists(path));
    return path;
}
