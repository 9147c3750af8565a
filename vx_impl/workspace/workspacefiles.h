#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

class Document;
class DocumentImpl;
class FeaturedDocument;
class QWidget;
class WorkspaceImpl;

// Moves annotation between the workspace and files: saves an annotation document as GenBank, and
// loads features from feature files (FASTA files of pieces of the workspace sequence, GenBank and
// EMBL records, dot-plot results). The workspace commands' save and load commands, the feature
// table's save command and the workspace's save questions all come here.
//
// A document is written without a dialog only to a file that this program wrote for it; everything
// else (read-only documents, records of multi-record or joined files, files that carry a sequence)
// goes through the save dialog, so that a save never replaces a file the user did not choose. Every
// write goes through a temporary file: a failed save leaves the old file as it was and the document
// modified.
//
// Loading reports each failure in its own box and goes on with the next file; a record or file that
// fails leaves nothing behind in the workspace.
class WorkspaceFiles {
    Q_DECLARE_TR_FUNCTIONS(WorkspaceActions)
public:
    explicit WorkspaceFiles(WorkspaceImpl& workspace);

    // Saves an annotation document as GenBank; with interactive the success is told in a box,
    // otherwise in the status bar. True when written.
    bool saveDocument(Document* doc, bool interactive);
    // One pass of the save dialog, starting at fileName and with selectedFilter picked; fileName
    // becomes the chosen name (empty when cancelled) and selectedFilter the entry picked. False
    // asks the caller to show the dialog again. A file that a document of the workspace was read
    // from is refused with a box saying why: replacing it would destroy what the workspace shows.
    bool saveFile(QString& fileName, QString& selectedFilter, const Document* saving = nullptr);

    // Whether target is, by identity (device and inode, so links and other spellings count), the
    // workspace's file, a file its records were joined from, or the file of one of its documents
    // other than saving's own.
    bool isWorkspaceFile(const QFileInfo& target, const Document* saving) const;
    // True, after a box saying why, when fileName is such a file. The document save and the views'
    // selection save ask here first, so that neither replaces what the workspace shows.
    bool refuseWorkspaceFile(const QString& fileName, const Document* saving = nullptr);

    // The load command: the files the user picks, loaded one after the other.
    void sl_loadFeatures();
    // Loads the files in order; a failure with one never stops the next, a cancelled FASTA search
    // stops them all.
    void loadFeatureFiles(const QStringList& fileNames);

    // True, after an error box, when the workspace already has a document of doc's name.
    bool isAlreadyLoaded(Document* doc);
    // Fits the features of a record of the given length to the workspace sequence: to a record of
    // a joined workspace by moving them by its offset, or to the whole sequence. False when the
    // length fits nothing. moved, when given, tells whether the features were shifted.
    bool mapFeaturesToWorkspace(Document* doc, int length, bool* moved = nullptr);

    // The save dialog's first proposal: the folder of lastSaved, then the document's name with
    // every run of ";:.,/|" made one blank.
    static QString proposeFileName(const QString& lastSaved, const QString& documentName);
    // The name with the extension of the picked filter entry added when it lacks it (any case).
    static QString withFilterExtension(const QString& name, const QString& filterEntry);
    // The entries of the save dialog.
    static QString saveFilter();

private:
    enum class Outcome { Done, Cancelled };

    QWidget* mainWindow() const;
    void showError(const QString& text);
    Outcome loadFastaFeatures(const QFileInfo& file);
    void loadAnnotatedRecords(const QFileInfo& file);
    void loadDmxFeatures(const QFileInfo& file);
    // The writable document that FASTA features of a file of this base name go into; made when
    // there is none.
    Document* fastaTarget(const QString& baseName);

    WorkspaceImpl& workspace;
};
