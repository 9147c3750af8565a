/*
 * Builds the form and feature provider of a translation-index run. QuillerFormBase lays out the
 * temporary-folder line and its Browse button, and CfdFormQuiller adds the behaviour. validate
 * checks the folder typed in and writes it to the plug-in's shared QDir. createFeatures then
 * writes the workspace as GenBank into a private work folder beneath it, runs the helper program
 * there, and reads its result files into features. readSummary must come before readGenes, since
 * the gene section and the expected gene count come from the mrSummary it stores; on any failure
 * after the run, the features appended so far are deleted again.
 */
#include "cfdformquiller.h"

#include "quiller.h"

#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>

#include <openapi/feature.h>
#include <openapi/lasterrortext.h>
#include <openapi/workspace.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qlx::quillix {

QuillerFormBase::QuillerFormBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuillerFormBase"));
    setWindowTitle(tr("QuillerFormBase"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumSize(506, 57);
    // The outer layout has no margins or spacing, so the group box alone sets the form's edges.
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setObjectName(QStringLiteral("QuillerFormBaseLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    mainGroupBox = new QGroupBox(tr("Quiller"), this);
    mainGroupBox->setObjectName(QStringLiteral("mainGroupBox"));
    mainGroupBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(mainGroupBox);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    column->addLayout(row);
    // Keeps the row at the group box's top when the box is taller than the row needs.
    column->setAlignment(row, Qt::AlignTop);

    tmpDirLabel = new QLabel(tr("Temp dir:"), mainGroupBox);
    tmpDirLabel->setObjectName(QStringLiteral("tmpDirLabel"));
    tmpDirLine = new QLineEdit(mainGroupBox);
    tmpDirLine->setObjectName(QStringLiteral("tmpDirLine"));
    tmpDirLabel->setBuddy(tmpDirLine);
    browseButton = new QPushButton(tr("Browse"), mainGroupBox);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    row->addWidget(tmpDirLabel);
    row->addWidget(tmpDirLine);
    row->addWidget(browseButton);
    formLayout->addWidget(mainGroupBox);
}

CfdFormQuiller::CfdFormQuiller(Workspace* workspace, QDir* temporaryFolder, QDir* configurationFolder,
                               const QString& helperFolder)
    : workspace(workspace), temporaryFolder(temporaryFolder), configurationFolder(configurationFolder),
      helperFolder(helperFolder)
{
    setObjectName(QStringLiteral("CfdFormQuiller"));
    // The line starts from the plug-in's current temporary folder, which validate updates, so each
    // run offers the folder last accepted.
    tmpDirLine->setText(temporaryFolder->absolutePath());
    connect(browseButton, &QPushButton::clicked, this, &CfdFormQuiller::selectTmpDir);
}

void CfdFormQuiller::selectTmpDir()
{
    const QString chosen = util::PluginPrompts::instance().getExistingDirectory(this, QString(), tmpDirLine->text());
    // An empty answer leaves the line as it was.
    if (!chosen.isEmpty())
        tmpDirLine->setText(chosen);
}

void CfdFormQuiller::showError(const QString& caption, const QString& text)
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, parentWidget(), caption, text);
}

// Selects the rejected text and focuses it so the user can type over it; returning false lets each
// check end with return refuse().
bool CfdFormQuiller::refuse()
{
    tmpDirLine->selectAll();
    tmpDirLine->setFocus();
    return false;
}

bool CfdFormQuiller::validate()
{
    const QString text = tmpDirLine->text().trimmed();
    if (text.isEmpty()) {
        showError(tr("Temp directory is not specified"), tr("Please, select temporary directory"));
        return refuse();
    }
    const QFileInfo info(text);
    // A relative entry is resolved against the current folder, and the messages show that absolute
    // path.
    const QString path = info.absoluteFilePath();
    if (info.exists()) {
        if (!info.isDir()) {
            showError(tr("Temp directory is not specified"), tr("%1 is not a directory").arg(path));
            return refuse();
        }
        if (!info.isReadable() || !info.isWritable()) {
            showError(tr("Temp directory is not accessable"), tr("Can't read from (write to) %1").arg(path));
            return refuse();
        }
        // Only an accepted folder is written back to the shared QDir.
        temporaryFolder->setPath(path);
        return true;
    }
    const QMessageBox::StandardButton answer = util::PluginPrompts::instance().showMessage(
        QMessageBox::Question, parentWidget(), tr("Directory does not exist"),
        tr("Directory \"%1\" does not exist.\nCreate it?").arg(path), QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Ok, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return refuse();
    // The folder is only recorded here; createFeatures creates it before the run.
    temporaryFolder->setPath(path);
    return true;
}

bool CfdFormQuiller::createFeatures(FeatureVector& features)
{
    if (workspace->getSequence() == nullptr) {
        showError(tr("Quiller"), tr("The workspace has no sequence to analyse."));
        return false;
    }
    const QString folderPath = temporaryFolder->absolutePath();
    // QDir::mkdir makes one level only, so a path whose parent is also missing fails here.
    if (!temporaryFolder->exists() && !QDir().mkdir(folderPath)) {
        showError(tr("Can't create directory"), tr("Can't create directory \"%1\"").arg(folderPath));
        return false;
    }
    // The library's file names are fixed: a private folder of this run keeps other users of a shared
    // folder from planting links or results under them, and an earlier run's results from being read.
    util::WorkFolder work(folderPath, QStringLiteral("quiller"));
    if (!work.isValid()) {
        showError(tr("Can't create directory"), tr("Can't create directory \"%1\"").arg(work.filePath(QString())));
        return false;
    }
    // The helper takes this file as its first argument and runs inside the same folder.
    const QFileInfo input(work.filePath(QStringLiteral("tmp.gbk")));
    if (!workspace->writeTemporaryGenBank(input, true)) {
        // The writer's reason names the feature it could not write, the one thing the user can mend.
        QString text = tr("Can't save GenBank features in \"%1\"").arg(input.absoluteFilePath());
        const QString reason = LastErrorText::get();
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        showError(tr("Can't save features"), text);
        return false;
    }
    // After a failed or cancelled run nothing is read; runQuiller has already shown any message.
    if (!runQuiller(work.path()))
        return false;
    const qsizetype before = features.size();
    // The summary is read first because readGenes uses its group index and gene count. On failure,
    // every feature from index before onward is deleted, leaving the caller's vector as it came
    // in.
    if (!readSummary(work.path()) || !readGenes(work.path(), features)) {
        while (features.size() > before)
            delete features.takeLast();
        return false;
    }
    return true;
}

bool CfdFormQuiller::runQuiller(const QString& workFolder)
{
    // The helper works in the run's private folder, so nothing it leaves lands beside the plug-in.
    util::ProcessRunner runner{QDir(workFolder),
                               QDir(helperFolder).absoluteFilePath(util::executableName(QStringLiteral("quiller_run")))};
    runner.setProgressTexts(tr("Running Quiller..."), QStringLiteral("quiller_progress"));
    // The arguments follow quiller_run's order: the input, the work folder as its temporary
    // folder, and the configuration folder.
    runner.prepare({QDir(workFolder).absoluteFilePath(QStringLiteral("tmp.gbk")), QDir(workFolder).absolutePath(),
                    configurationFolder->absolutePath()});
    if (!runner.start()) {
        showError(tr("Quiller failed"), tr("Can't start %1: %2").arg(runner.programPath(), runner.errorString()));
        return false;
    }
    // A cancel kills the helper: nothing of its run is used.
    if (!runner.waitWithProgress())
        return false;
    // A crash or kill is reported apart from a nonzero result.
    if (!runner.normalExit()) {
        showError(tr("Quiller failed"), tr("Quiller terminated abnormally."));
        return false;
    }
    const int code = runner.exitStatus();
    if (code != QUILLER_SUCCESS) {
        // The library writes why a run failed as its last message line.
        const QString output = runner.readOutput();
        // The message pairs the numeric code with the library's own text for it.
        const QString status =
            tr("Quiller failed with code %1: %2").arg(code).arg(QString::fromUtf8(quiller_error_message(code)));
        // The status text gets a trailing line break only when output follows it.
        util::showEngineFailure(QMessageBox::Critical, tr("Quiller failed"), util::lastOutputLine(output),
                                output.trimmed().isEmpty() ? status : status + QLatin1Char('\n'), output);
        return false;
    }
    return true;
}

bool CfdFormQuiller::readSummary(const QString& workFolder)
{
    QFile file(QDir(workFolder).absoluteFilePath(QStringLiteral("MR.out")));
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showError(tr("Can't open file"), tr("Can't open file \"%1\"").arg(path));
        return false;
    }
    // A malformed summary reads as no value and is reported as an input error.
    const std::optional<MrSummary> read = readMrSummary(file);
    if (!read) {
        showError(tr("Input error!"), tr("Can't successfully read file \"%1\"").arg(path));
        return false;
    }
    // Kept for readGenes and for summary() after the dialog.
    mrSummary = *read;
    return true;
}

bool CfdFormQuiller::readGenes(const QString& workFolder, FeatureVector& features)
{
    QFile file(QDir(workFolder).absoluteFilePath(QStringLiteral("genes.out")));
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showError(tr("Can't open file"), tr("Can't open file \"%1\"").arg(path));
        return false;
    }
    std::vector<GeneIndexRecord> records;
    // The section read from genes.out is the one geneSectionOfGroup gives for the summary's group
    // index plus one.
    if (!readGeneRecords(file, geneSectionOfGroup(mrSummary.groupIndex + 1), records)) {
        showError(tr("Input error!"), tr("Can't successfully read file \"%1\"").arg(path));
        return false;
    }
    QFile numbersFile(QDir(workFolder).absoluteFilePath(QStringLiteral("cdsnumbers.out")));
    const QString numbersPath = QFileInfo(numbersFile).absoluteFilePath();
    if (!numbersFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showError(tr("Can't open file"), tr("Can't open file \"%1\"").arg(numbersPath));
        return false;
    }
    const std::optional<std::vector<quint32>> cdsNumbers = readCdsNumbers(numbersFile);
    // One CDS number per gene: a file with fewer or more lines than the summary's gene total is
    // refused, since each gene is matched to its CDS by its line.
    if (!cdsNumbers || cdsNumbers->size() != mrSummary.genesTotal) {
        showError(tr("Input error!"), tr("Can't successfully read file \"%1\"").arg(numbersPath));
        return false;
    }
    // appendOrfFeatures pairs the records with the CDS numbers; the summary feature is appended
    // after them.
    appendOrfFeatures(workspace, records, *cdsNumbers, features);
    Feature* summaryFeature = createSummaryFeature(workspace, mrSummary);
    if (summaryFeature == nullptr) {
        showError(tr("Quiller"), tr("The workspace has no sequence to analyse."));
        return false;
    }
    features.append(summaryFeature);
    // The report is shown only once every feature is in the vector.
    util::PluginPrompts::instance().showMessage(QMessageBox::Warning, parentWidget(), tr("Success!"),
                                                reportText(mrSummary));
    return true;
}

} // namespace qlx::quillix
