/*
 * Saves annotation documents as GenBank files and loads feature files into the workspace. Saving
 * writes into a document's own writable file when it has one; otherwise saveDocument keeps calling
 * saveFile until a name is accepted or the dialog is cancelled, and restores the previous file if
 * writing fails. Loading goes from sl_loadFeatures to loadFeatureFiles, which picks a reader by
 * the detected format. FASTA records are searched for in the workspace sequence and become
 * features, GenBank and EMBL records are shifted onto their part of the joined sequence, and Dmx
 * data is matched by sequence size. The workspace settings remember the last save path and load
 * folder.
 */
#include "workspacefiles.h"

#include "multidocopendialog.h"
#include "workspaceimpl.h"

#include <vx_impl/model/documentimpl.h>
#include <vx_impl/search/piecefinder.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/group.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/formats/dmxdocument.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/recordssavefile.h>
#include <util_dna/sequenceimpl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStatusBar>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Holds the full path of the last saved file; proposeFileName keeps only its folder.
const QString kSaveDirKey = QStringLiteral("/workspace/save_doc_dir");
// Holds the folder of the first file of the last load.
const QString kLoadDirKey = QStringLiteral("/workspace/load_features_dir");
// Used both as the key of every FASTA feature and as the path of the subgroup that receives them.
const QString kFastaKey = QStringLiteral("fasta_item");
// In milliseconds, as QStatusBar::showMessage expects.
constexpr int kStatusTimeout = 5000;
// How often a long load lets the progress dialog repaint and hear Cancel.
constexpr qint64 kReportMillis = 50;

// The wait cursor over every window while a file is read without a dialog of its own.
class BusyCursor {
public:
    // The destructor restores what the constructor set, so each scope undoes exactly its own
    // override even on early return.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The sequence length a record's header states; 0 when it states none.
int headerLength(FeaturedDocument& record)
{
    // The locus length is preferred over the header's and is unsigned, so it is clamped to
    // INT_MAX.
    if (const GenBankLocus* locus = record.getLocus(); locus != nullptr && locus->length > 0)
        return locus->length > unsigned(INT_MAX) ? INT_MAX : int(locus->length);
    if (const GenBankHeader* header = record.getHeader(); header != nullptr && header->length > 0)
        return header->length;
    return 0;
}

} // namespace

// Keeps a reference, so the workspace must outlive this object.
WorkspaceFiles::WorkspaceFiles(WorkspaceImpl& workspace) : workspace(workspace) {}

QWidget* WorkspaceFiles::mainWindow() const
{
    return workspace.getMainWindow();
}

void WorkspaceFiles::showError(const QString& text)
{
    Prompts::instance().showMessage(QMessageBox::Critical, mainWindow(), tr("error"), text);
}

// Its first entry is the filter that saveDocument starts the dialog with.
QString WorkspaceFiles::saveFilter()
{
    return tr("Genbank files (*.gb);;Genbank files (*.gbk)");
}

// The folder comes from the last saved path, or "." when that has no slash. Runs of ; : . , / | in
// the name become one space, so "/data/a.gb" and "chr1.v2" give "/data/chr1 v2".
QString WorkspaceFiles::proposeFileName(const QString& lastSaved, const QString& documentName)
{
    const qsizetype separator = lastSaved.lastIndexOf(QLatin1Char('/'));
    const QString folder = separator >= 0 ? lastSaved.left(separator) : QStringLiteral(".");
    static const QRegularExpression awkward(QStringLiteral("[;:.,/|]+"));
    QString name = documentName;
    name.replace(awkward, QStringLiteral(" "));
    return folder + QLatin1Char('/') + name;
}

// Adds the extension named by the chosen filter entry unless the name already ends with it,
// ignoring case. "x" with "(*.gbk)" gives "x.gbk", "x.GB" with "(*.gb)" stays, but "x.gb" with
// "(*.gbk)" gives "x.gb.gbk".
QString WorkspaceFiles::withFilterExtension(const QString& name, const QString& filterEntry)
{
    for (const QLatin1String extension : {QLatin1String(".gb"), QLatin1String(".gbk")}) {
        const QString pattern = QStringLiteral("(*") + extension + QLatin1Char(')');
        if (filterEntry.endsWith(pattern) && !name.endsWith(extension, Qt::CaseInsensitive))
            return name + extension;
    }
    return name;
}

// True when an existing target is the workspace's file, a part's file, or the file of any
// DocumentImpl, compared with RecordsSaveFile::sameFile. A target that does not exist never
// counts.
bool WorkspaceFiles::isWorkspaceFile(const QFileInfo& target, const Document* saving) const
{
    if (!target.exists())
        return false;
    QList<QFileInfo> files{workspace.getFile()};
    for (const MultiDocPartRef& part : workspace.getParts())
        files.append(part.file);
    for (const Document* doc : workspace.getDocuments()) {
        const auto* document = dynamic_cast<const DocumentImpl*>(doc);
        // The document being saved may write over its own file, but not over a file it only came
        // from.
        if (document != nullptr && !(document == saving && document->hasOwnFile()))
            files.append(document->getFileInfo());
    }
    return std::any_of(files.cbegin(), files.cend(),
                       [&](const QFileInfo& file) { return RecordsSaveFile::sameFile(target, file); });
}

// Returns true after telling the user why the name was refused.
bool WorkspaceFiles::refuseWorkspaceFile(const QString& fileName, const Document* saving)
{
    if (!isWorkspaceFile(QFileInfo(fileName), saving))
        return false;
    showError(tr("file_%1_is_open_in_workspace_text").arg(fileName));
    return true;
}

// Returning true ends saveDocument's loop, either with an accepted name or with an empty one on
// cancel. False asks again, with fileName and selectedFilter kept so the next dialog starts from
// the last choice.
bool WorkspaceFiles::saveFile(QString& fileName, QString& selectedFilter, const Document* saving)
{
    Prompts& prompts = Prompts::instance();
    const QString chosen = prompts.getSaveFileNameWithFilter(tr("save_file_caption"), fileName, saveFilter(),
                                                             selectedFilter, QStringLiteral("savedialog"));
    fileName = chosen;
    if (chosen.isEmpty())
        return true;
    // The extension is added before the checks so they test the name that will really be written.
    fileName = withFilterExtension(chosen, selectedFilter);
    if (refuseWorkspaceFile(fileName, saving))
        return false;
    if (QFileInfo::exists(fileName)) {
        // "no" (index 1) is the default, and any answer but "yes" brings the dialog back.
        const int answer = prompts.askChoice(QMessageBox::Question, mainWindow(), tr("save_file_caption"),
                                             tr("file_exists_%1_\n_overwrite?").arg(fileName),
                                             {tr("yes"), tr("no")}, 1);
        if (answer != 0)
            return false;
    }
    return true;
}

// Only DocumentImpl documents can be saved; anything else returns false without a message.
bool WorkspaceFiles::saveDocument(Document* doc, bool interactive)
{
    auto* document = dynamic_cast<DocumentImpl*>(doc);
    if (document == nullptr)
        return false;
    const QFileInfo previousFile = document->getFileInfo();
    const bool previousOwn = document->hasOwnFile();
    // In place only when the file is the document's own, the document is writable and the file
    // still exists.
    const bool inPlace = previousOwn && !document->isReadOnly() && previousFile.exists();
    if (!inPlace) {
        Settings* settings = workspace.getSettings();
        QString fileName = proposeFileName(settings->getString(kSaveDirKey, QStringLiteral(".")), doc->getName());
        QString selectedFilter = saveFilter().section(QStringLiteral(";;"), 0, 0);
        // saveFile does all the work, so the loop body is empty.
        while (!saveFile(fileName, selectedFilter, document)) {
        }
        // An empty name means the user cancelled.
        if (fileName.isEmpty())
            return false;
        settings->setString(kSaveDirKey, fileName);
        // Set before writing so that save targets the new file, marked as the document's own; a
        // failed save reverts this.
        document->setFile(QFileInfo(fileName), true);
    }

    if (!document->save(workspace.getSequence())) {
        // The file stays the document's own only once the program has written it.
        document->setFile(previousFile, previousOwn);
        // The writer's own text says why: a full disk, a file-size limit, a text no file can hold.
        QString text = tr("feature_save_error_text");
        if (!document->errorText.isEmpty())
            text += QLatin1Char('\n') + document->errorText;
        showError(text);
        return false;
    }
    const QString text = tr("features_saved_text_file_%1").arg(document->getFileInfo().absoluteFilePath());
    if (interactive)
        Prompts::instance().showMessage(QMessageBox::Information, mainWindow(), tr("features_saved_caption"), text);
    else if (auto* window = qobject_cast<QMainWindow*>(mainWindow()))
        window->statusBar()->showMessage(text, kStatusTimeout);
    return true;
}

void WorkspaceFiles::sl_loadFeatures()
{
    const QString folder = workspace.getSettings()->getString(kLoadDirKey, QStringLiteral("./"));
    const QStringList files = Prompts::instance().getOpenFileNames(
        mainWindow(), tr("load_features_caption"), folder, DNAUtils::getFileFilter(), QStringLiteral("openFileDialog"));
    // A cancelled dialog gives an empty list, which loads nothing.
    loadFeatureFiles(files);
}

void WorkspaceFiles::loadFeatureFiles(const QStringList& fileNames)
{
    // Only the folder of the first non-empty name is remembered.
    bool first = true;
    for (const QString& name : fileNames) {
        if (name.isEmpty())
            continue;
        const QFileInfo file(name);
        if (first) {
            workspace.getSettings()->setString(kLoadDirKey, file.absolutePath());
            first = false;
        }
        // FASTA is tested before the feature formats. Cancelling a FASTA load stops the remaining
        // files, while errors in other files only skip that file.
        if (DNAUtils::detectFormat(file) == DNAUtils::Fasta) {
            if (loadFastaFeatures(file) == Outcome::Cancelled)
                return;
            continue;
        }
        switch (DNAUtils::detectFeatureFileFormat(file)) {
        case DNAUtils::Unknown:
            showError(tr("invalid_feature_source_type_filename_%1").arg(file.fileName()));
            break;
        case DNAUtils::EMBL:
        case DNAUtils::GenBank:
            loadAnnotatedRecords(file);
            break;
        case DNAUtils::Dmx:
            loadDmxFeatures(file);
            break;
        default:
            showError(tr("can't_load_features_file_%1").arg(file.fileName()));
            break;
        }
    }
}

// Documents are told apart by name: a name already in the workspace refuses the load with a
// message.
bool WorkspaceFiles::isAlreadyLoaded(Document* doc)
{
    if (workspace.getDocument(doc->getName()) == nullptr)
        return false;
    showError(tr("features_from_document_%1_already_loaded").arg(doc->getName()));
    return true;
}

// Shifts the features onto the first part whose length equals the record's length; without parts,
// or with no matching part, the length must equal the joined sequence's. With parts of 1000 and
// 500 and a gap of 10, a 500-long record moves by 1000 + 10 = 1010. A match on the first part
// needs no shift.
bool WorkspaceFiles::mapFeaturesToWorkspace(Document* doc, int length, bool* moved)
{
    if (moved != nullptr)
        *moved = false;
    Sequence* sequence = workspace.getSequence();
    // Without a sequence the joined length is 0.
    const qint64 joinedLength = sequence != nullptr ? sequence->getLength() : 0;
    const QList<MultiDocPartRef>& parts = workspace.getParts();
    if (parts.isEmpty())
        return length == joinedLength;

    qint64 offset = 0;
    for (const MultiDocPartRef& part : parts) {
        if (part.length == length) {
            if (offset == 0)
                return true;
            const int shift = int(offset);
            for (Feature* feature : doc->getFeatures()) {
                // End first: a location never ends before it starts on the way up.
                for (FeatureLocation* location : feature->getLocations()) {
                    location->setEnd(location->getEnd() + shift);
                    location->setStart(location->getStart() + shift);
                }
            }
            if (moved != nullptr)
                *moved = true;
            return true;
        }
        // Negative part lengths add nothing but the gap.
        offset += qMax(part.length, 0) + workspace.getPartGap();
    }
    return length == joinedLength;
}

// Tries baseName, then "baseName (2)", "baseName (3)" and so on. It returns the first writable
// document it finds, or creates one under the first unused name.
Document* WorkspaceFiles::fastaTarget(const QString& baseName)
{
    // A read-only document of that name (the annotation of the opened file, say) is left alone; the
    // features go into a writable one beside it, found again by the next load of the same name.
    QString name = baseName;
    for (int n = 2;; ++n) {
        Document* doc = workspace.getDocument(name);
        if (doc == nullptr)
            return workspace.createDocument(name);
        if (!doc->isReadOnly())
            return doc;
        name = baseName + QStringLiteral(" (%1)").arg(n);
    }
}

// Returns Cancelled only when the user cancels; read errors and empty input return Done, so the
// caller goes on with the next file.
WorkspaceFiles::Outcome WorkspaceFiles::loadFastaFeatures(const QFileInfo& file)
{
    std::unique_ptr<QList<MultiDocPartRef>> records = DNAUtils::findDocumentParts(file, true, nullptr);
    Sequence* sequence = workspace.getSequence();
    // Without records or a sequence there is nothing to search, and the load ends silently.
    if (!records || records->isEmpty() || sequence == nullptr)
        return Outcome::Done;
    const qint64 sequenceLength = sequence->getLength();
    const int total = int(records->size());

    QProgressDialog progress(mainWindow());
    progress.setObjectName(QStringLiteral("fasta_features_progress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // Reaching the maximum must neither reset the bar nor close the dialog, or the cancel state
    // would be lost; hide() closes it explicitly.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Reading the records fills the first half of the bar, the search the second.
    progress.setRange(0, 2 * total);
    const QString message = tr("reading_fasta_features_text %1 of %2");
    QElapsedTimer sinceReport;
    // Processing events lets a Cancel click land; restarting the timer spaces out the next report.
    const auto report = [&](int value, int record) {
        progress.setLabelText(message.arg(record).arg(total));
        progress.setValue(value);
        QCoreApplication::processEvents();
        sinceReport.start();
        return !progress.wasCanceled();
    };

    struct Piece {
        QByteArray bytes;
        QString header;
    };
    std::vector<Piece> pieces;
    pieces.reserve(size_t(total));
    int number = 0;
    const bool read = FastaDocument::readRecords(*records, [&](const MultiDocPartRef&, const QString& header,
                                                               const SequenceImpl& bytes) {
        ++number;
        // The first record always reports, which also starts the timer; after that, reports come
        // at most every kReportMillis. The value is the number of records already done.
        if ((number == 1 || sinceReport.elapsed() >= kReportMillis) && !report(number - 1, number))
            return false;
        // Empty pieces and pieces longer than the sequence are dropped, because they cannot occur
        // in it.
        if (bytes.getLength() > 0 && bytes.getLength() <= sequenceLength)
            pieces.push_back({bytes.getBytes(), header});
        return true;
    });
    // A cancel counts as a cancel whatever readRecords returned.
    if (progress.wasCanceled())
        return Outcome::Cancelled;
    if (!read) {
        showError(tr("can't_load_features_file_%1").arg(file.fileName()));
        return Outcome::Done;
    }

    // The views point into the pieces' bytes, so pieces must stay unchanged while the search runs.
    std::vector<QByteArrayView> views;
    views.reserve(pieces.size());
    for (const Piece& piece : pieces)
        views.emplace_back(piece.bytes);
    const auto positions = PieceFinder::findFirst(
        QByteArrayView(sequence->getData(), sequenceLength), views, [&](qint64 done, qint64 all) {
            // Maps search progress onto the second half of the bar: with 10 records and 30 of 60
            // done, the value is 10 + 5 = 15. When all is 0, the bar is full.
            return report(total + int(all > 0 ? done * total / all : total), total);
        });
    progress.hide();
    // A null result means the search was cancelled.
    if (!positions)
        return Outcome::Cancelled;

    Document* target = fastaTarget(file.baseName());
    FeatureVector features;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const qint64 start = (*positions)[i];
        // A negative position means the piece was not found, so no feature is made for it.
        if (start < 0)
            continue;
        const int length = int(pieces[i].bytes.size());
        // A 20-byte piece found at 100 gives start 100 and end 120.
        Feature* feature = workspace.createFeature(kFastaKey, int(start), int(start) + length, false);
        feature->addQualifier(QStringLiteral("fasta_line"), pieces[i].header);
        feature->addQualifier(QStringLiteral("length"), QString::number(length));
        features.append(feature);
    }
    // One bulk addition into the group named after the key, as single additions would place them.
    if (!features.isEmpty())
        target->addFeatures(features, target->getRootGroup()->getSubgroupByPath(kFastaKey, true), false);
    return Outcome::Done;
}

void WorkspaceFiles::loadAnnotatedRecords(const QFileInfo& file)
{
    std::unique_ptr<QList<MultiDocPartRef>> records;
    {
        // The scope ends before the record dialog opens, so the wait cursor does not cover it.
        BusyCursor busy;
        records = DNAUtils::findDocumentParts(file, true, nullptr);
    }
    if (!records || records->isEmpty())
        return;
    QList<MultiDocPartRef> taken;
    // A single record is taken as is; with several, the user chooses, and a nonzero result means
    // the dialog was cancelled.
    if (records->size() == 1) {
        taken = *records;
    } else {
        MultiDocOpenDialog dialog(mainWindow());
        if (dialog.execute(*records, file.absoluteFilePath()) != 0)
            return;
        taken = dialog.getChosenRecords();
    }

    for (MultiDocPartRef& record : taken) {
        BusyCursor busy;
        std::unique_ptr<DNADocument> opened(DNAUtils::openDocument(record));
        auto* featured = dynamic_cast<FeaturedDocument*>(opened.get());
        // Records that are not annotated or whose header cannot be read are skipped without a
        // message.
        if (featured == nullptr || !featured->readHeader())
            continue;
        // The name check comes before the feature table is read, so a duplicate costs no parsing.
        if (isAlreadyLoaded(featured))
            continue;
        if (!featured->readFeatureTable(nullptr)) {
            showError(tr("can't_load_features_file_%1").arg(file.fileName()));
            continue;
        }
        int length = headerLength(*featured);
        // Without a stated length, the record's length in the file is used.
        if (length == 0)
            length = record.length;
        bool moved = false;
        if (!mapFeaturesToWorkspace(featured, length, &moved)) {
            showError(tr("features_mapping_from_file_%1_error").arg(file.fileName()));
            continue;
        }
        auto* added = static_cast<DocumentImpl*>(workspace.addDocument(featured));
        // A file this program wrote for one document, holding nothing else: later saves may go back
        // into it. A file with a sequence would lose it, since documents are saved without one.
        const bool ownFile = records->size() == 1 && !added->isReadOnly() && !moved && record.length <= 0;
        added->setFile(file, ownFile);
    }
}

// Side 0 is tested first, so it wins when both sequences have the workspace's length. Without a
// sequence the length is -1.
void WorkspaceFiles::loadDmxFeatures(const QFileInfo& file)
{
    const std::unique_ptr<DmxData> data(readDmxFile(file));
    if (!data) {
        showError(tr("error_reading_file_%1").arg(file.fileName()));
        return;
    }
    Sequence* sequence = workspace.getSequence();
    const qint64 length = sequence != nullptr ? sequence->getLength() : -1;
    int side = -1;
    if (length == data->sequence1.size)
        side = 0;
    else if (length == data->sequence2.size)
        side = 1;
    if (side < 0) {
        showError(tr("dmx_sequence_size_mismatch_file_%1").arg(file.fileName()));
        return;
    }
    DmxDocument matches(file, side);
    if (isAlreadyLoaded(&matches))
        return;
    workspace.addDocument(&matches);
}
