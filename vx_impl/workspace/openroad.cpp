#include "openroad.h"

#include "multidocopendialog.h"
#include "workspaceimpl.h"

#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/waitdialog.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/softassert.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/multipartdocument.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QSet>

#include <memory>
#include <vector>

namespace {

void showCritical(MainWindow& mainWindow, const QString& text)
{
    Prompts::instance().showMessage(QMessageBox::Critical, &mainWindow,
                                    QCoreApplication::translate("MainWindow", "critical_error"), text,
                                    QCoreApplication::translate("MainWindow", "close"));
}

// The last error text of the document, or of the calling thread when the document left none.
QString errorOf(const DNADocument& doc)
{
    return doc.errorText.isEmpty() ? DNAUtils::getLastErrorText() : doc.errorText;
}

// The message of the first check the document fails; a null text when it passes them all.
QString checkDocument(DNADocument& doc, const QFileInfo& file)
{
    const auto* sequence = dynamic_cast<SequenceImpl*>(doc.getSequence());
    if (sequence == nullptr) {
        const QString error = errorOf(doc);
        return error.isEmpty() ? QCoreApplication::translate("MainWindow", "invalid_or_corrupted_file") : error;
    }
    if (sequence->getLength() == 0)
        return QCoreApplication::translate("MainWindow", "invalid_or_corrupted_file");
    if (sequence->getSequenceType() == SequenceImpl::AminoAcids)
        return QCoreApplication::translate("MainWindow", "file_%1_contains_protein_data").arg(file.baseName());
    if (sequence->getSequenceType() != SequenceImpl::Nucleotides)
        return QCoreApplication::translate("MainWindow", "file_%1_contains_binary_data").arg(file.baseName());
    return QString();
}

// The names of the workspace's documents, kept at hand so that naming each of the thousands of records of
// a draft assembly does not walk every document added before it.
class DocumentNames {
public:
    explicit DocumentNames(WorkspaceImpl& workspace)
    {
        for (const Document* doc : workspace.getDocuments())
            taken.insert(doc->getName());
    }
    // Several records of a file may carry one name; the documents of a workspace may not. The name given
    // is taken from then on.
    QString unique(const QString& name)
    {
        QString candidate = name;
        for (int n = 2; taken.contains(candidate); ++n)
            candidate = name + QStringLiteral(" (%1)").arg(n);
        taken.insert(candidate);
        return candidate;
    }

private:
    QSet<QString> taken;
};

// Hands the record's features to a new read-only annotation document of the workspace and answers what
// the record's reading found wrong. The record may be the workspace's source document, which keeps its
// own name and flag.
QString addRecordDocument(WorkspaceImpl& workspace, DocumentNames& names, FeaturedDocument& record, qint64 offset)
{
    const FeatureVector& features = record.getFeatures();
    if (!record.errorText.isEmpty())
        return QString();
    const QString warning = record.warningText;
    if (offset != 0) {
        const int shift = static_cast<int>(offset);
        for (Feature* feature : features) {
            for (FeatureLocation* location : feature->getLocations()) {
                location->setEnd(location->getEnd() + shift);
                location->setStart(location->getStart() + shift);
            }
        }
    }
    const QString name = record.getName();
    const bool readOnly = record.isReadOnly();
    record.setDirty(false);
    record.setReadOnly(true);
    record.FeatureSource::setName(names.unique(name));
    workspace.addDocument(&record);
    record.FeatureSource::setName(name);
    record.setReadOnly(readOnly);
    return warning;
}

// The record's sequence, and for an annotated record its header and features too, in one reading of
// the file.
bool readRecord(DNADocument& doc)
{
    auto* featured = dynamic_cast<FeaturedDocument*>(&doc);
    return featured != nullptr ? featured->readRecord() : doc.load();
}

} // namespace

void OpenRoad::openFile(MainWindow& mainWindow, const QFileInfo& file)
{
    WaitDialog wait(&mainWindow);
    wait.showWait(QCoreApplication::translate("MainWindow", "load_file_reading_file_information"));
    std::unique_ptr<QList<MultiDocPartRef>> records = DNAUtils::findDocumentParts(file, true, nullptr);
    wait.hideWait();
    if (!records) {
        showCritical(mainWindow, DNAUtils::getLastErrorText());
        return;
    }
    // What the listing read past (zero bytes after the last record) is told with the records' warnings.
    const QString listingWarning = DNAUtils::getLastWarningText();
    mainWindow.closeWorkspace();

    std::unique_ptr<DNADocument> doc;
    QList<MultiDocPartRef> chosen;
    std::vector<std::unique_ptr<DNADocument>> chosenDocuments;
    int gap = 0;
    if (records->size() > 1) {
        MultiDocOpenDialog dialog(&mainWindow);
        if (dialog.execute(*records, file.absoluteFilePath()) != 0)
            return;
        wait.showWait(QCoreApplication::translate("MainWindow", "wait_loading_file"));
        chosen = dialog.getChosenRecords();
        gap = dialog.getGapSize();
        std::unique_ptr<SequenceImpl> joined =
            DNAUtils::mergeParts(chosen, static_cast<unsigned>(gap), &chosenDocuments);
        const QString error = DNAUtils::getLastErrorText();
        if (!error.isNull() || !joined) {
            // A join that fails without saying why is a failure all the same.
            showCritical(mainWindow, error.isEmpty()
                                         ? QCoreApplication::translate("MainWindow", "invalid_or_corrupted_file")
                                         : error);
        } else {
            doc.reset(DNAUtils::createDocument(DNAUtils::Raw, file, file.baseName(), joined.get()));
        }
        joined.reset();
        wait.hideWait();
        if (!doc)
            return;
    } else if (records->size() == 1) {
        wait.showWait(QCoreApplication::translate("MainWindow", "wait_loading_file"));
        MultiDocPartRef& record = records->first();
        doc.reset(DNAUtils::openDocument(record));
        chosen = {record};
        if (!doc || !readRecord(*doc)) {
            wait.hideWait();
            const QString error = doc ? errorOf(*doc) : DNAUtils::getLastErrorText();
            doc.reset();
            showCritical(mainWindow, QCoreApplication::translate("MainWindow", "bad_file_format"));
            if (!error.isEmpty())
                showCritical(mainWindow, error);
            return;
        }
        wait.hideWait();
    } else {
        return;
    }

    const QString failure = checkDocument(*doc, file);
    if (!failure.isNull()) {
        showCritical(mainWindow, failure);
        return;
    }
    // A damaged file still opens, but the user hears what is missing before trusting what is shown.
    QStringList warnings = listingWarning.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    warnings += doc->warningText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    mainWindow.addRecentFile(chosen.constFirst().file.absoluteFilePath());
    warnings += createWorkspace(mainWindow, doc.release(), chosen, gap, std::move(chosenDocuments));
    warnings.removeDuplicates();
    if (!warnings.isEmpty())
        Prompts::instance().showMessage(QMessageBox::Warning, &mainWindow,
                                        QCoreApplication::translate("MainWindow", "load_warning"),
                                        warnings.join(QLatin1Char('\n')),
                                        QCoreApplication::translate("MainWindow", "close"));
}

QStringList OpenRoad::createWorkspace(MainWindow& mainWindow, DNADocument* source,
                                      const QList<MultiDocPartRef>& chosen, int gap,
                                      std::vector<std::unique_ptr<DNADocument>> chosenDocuments)
{
    QStringList warnings;
    VX_SOFT_ASSERT(!mainWindow.hasWorkspace(), "MainWindow");
    GlobalActions* globalActions = mainWindow.getGlobalActions();
    globalActions->addHeadActions();
    auto* workspace = new WorkspaceImpl(&mainWindow, source, globalActions);
    mainWindow.attachWorkspace(workspace);
    if (chosen.size() > 1)
        workspace->setParts(chosen, gap);

    // A single record is the source document itself, which the open road has read whole; the records
    // of a joined file come read with the join, or are read here, each once.
    auto* sourceRecord = chosen.size() == 1 ? dynamic_cast<FeaturedDocument*>(source) : nullptr;
    DocumentNames names(*workspace);
    const bool readAlready = chosenDocuments.size() == size_t(chosen.size());
    qint64 offset = 0;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        MultiDocPartRef record = chosen[i];
        if (record.formatCode == DNAUtils::EMBL || record.formatCode == DNAUtils::GenBank) {
            QString warning;
            if (sourceRecord != nullptr) {
                warning = addRecordDocument(*workspace, names, *sourceRecord, offset);
            } else {
                std::unique_ptr<DNADocument> doc(readAlready ? std::move(chosenDocuments[size_t(i)])
                                                             : std::unique_ptr<DNADocument>(DNAUtils::openDocument(record)));
                if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
                    warning = addRecordDocument(*workspace, names, *featured, offset);
            }
            warnings += warning.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        offset += qMax(record.length, 0) + gap;
    }

    if (chosen.size() > 1) {
        MultiPartDocument contigs(QCoreApplication::translate("MainWindow", "multidocument_parts_doc_name"),
                                  QStringLiteral("contig"), chosen, gap);
        contigs.setDirty(false);
        contigs.setReadOnly(false);
        contigs.setName(names.unique(contigs.getName()));
        workspace->addDocument(&contigs);
    }
    return warnings;
}
