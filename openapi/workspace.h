#pragma once

#include "document.h"
#include "featurevector.h"
#include "vx_openapi_global.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CFDFeatureProvider;
class CFDLocationProvider;
class EmbeddedRegistry;
class FeaturesView;
class GraphAlgorithmFactory;
class ProteinTable;
class QFileInfo;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class Selection;
class SequenceView;
class Settings;

// Everything opened from one file: documents, selection, views, settings, feature creation,
// temporary files for outside programs, graph registration, and the menus and tool bar where
// plug-ins add their commands. The workspace owns what it hands out unless a method says otherwise.
//
// Views, plug-ins and anything else that follows the documents connect to si_onDocumentAdded and
// si_onDocumentRemoving (through qObject() from a plug-in).
class VX_OPENAPI_EXPORT Workspace : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Workspace)
public:
    explicit Workspace(QObject* parent = nullptr) : QObject(parent) {}

    QObject* qObject() { return this; }

    virtual QMenu* getFileMenu() = 0;
    virtual QMenu* getViewMenu() = 0;
    // Plug-ins add their commands here and to getPluginsToolBar().
    virtual QMenu* getToolsMenu() = 0;
    virtual QMenu* getOptionsMenu() = 0;
    virtual QToolBar* getPluginsToolBar() = 0;
    // The parent for dialogs.
    virtual QMainWindow* getMainWindow() = 0;

    // A new empty, writable annotation document, added to the workspace. Callers look the name
    // up with getDocument first: names are unique within a workspace.
    virtual Document* createDocument(const QString& name) = 0;
    // The first document with that name, or null.
    virtual Document* getDocument(const QString& name) = 0;
    // In order of adding.
    virtual const QList<Document*>& getDocuments() = 0;
    // A new free feature with that key and strand, and the location [start, end) when
    // start >= 0. The caller owns it until a document takes it.
    virtual Feature* createFeature(const QString& key, int start, int end, bool complement) = 0;
    // Runs the modal create-features dialog around the caller's form (which becomes the dialog's
    // child and is deleted with it, so make a new form for every call); groupName and defaultKey
    // are preset. True when features were created and added.
    virtual bool runCreateFeaturesDialog(QWidget* form, CFDFeatureProvider* provider,
                                         const QString& groupName, const QString& defaultKey) = 0;
    // The same with a location provider: one feature per region.
    virtual bool runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider* provider,
                                                const QString& groupName, const QString& defaultKey) = 0;
    // Read on first use; null when there is none.
    virtual Sequence* getSequence() = 0;

    virtual Settings* getSettings() = 0;
    virtual Selection* getSelection() = 0;
    virtual SequenceView* getPanView() = 0;
    virtual SequenceView* getDetView() = 0;
    virtual FeaturesView* getFeaturesView() = 0;
    // The active genetic code.
    virtual ProteinTable* getProteinTable() = 0;
    // Sorted.
    virtual QStringList standardFeatureKeys() = 0;
    // In order, without read-only documents when writableOnly.
    virtual QStringList getDocumentNames(bool writableOnly) = 0;

    // Adds a chart command for the factory and returns its id, 0 when refused. The factory stays
    // the caller's, who unregisters it before deleting it.
    virtual int registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory) = 0;
    virtual void unregisterGraphAlgorithmFactory(int id) = 0;

    // The file the workspace was opened from.
    virtual const QFileInfo& getFile() = 0;
    // The workspace sequence as one FASTA record.
    virtual bool writeTemporarySequence(const QFileInfo& file) = 0;
    // The sequences as FASTA records.
    virtual bool writeTemporarySequences(const QFileInfo& file, const QList<Sequence*>& sequences) = 0;
    // The features of all documents, and the sequence when withSequence, as a GenBank file. When
    // the writer refuses or fails, the calling thread's LastErrorText says why.
    virtual bool writeTemporaryGenBank(const QFileInfo& file, bool withSequence) = 0;
    virtual EmbeddedRegistry* getEmbeddedRegistry() = 0;

    // Whether writing to file would replace a file the workspace's documents were read from: the
    // workspace's file, a file its records were joined from, or the file of one of its documents,
    // told by identity (device and inode), so links and other spellings of the name count. A
    // command that writes a file the user names refuses such a name.
    virtual bool isWorkspaceFile(const QFileInfo& file) = 0;

signals:
    // After the document has joined getDocuments().
    void si_onDocumentAdded(Document* document);
    // While the document is still in getDocuments() and whole, just before it leaves.
    void si_onDocumentRemoving(Document* document);
};
