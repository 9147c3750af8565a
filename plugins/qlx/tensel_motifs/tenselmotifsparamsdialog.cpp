/*
 * Builds and runs the parameters dialog of the motif finder. TenselMotifsParamsDialogBase lays out
 * the file row, seven number boxes with their labels, the complementary check box and the OK and
 * Cancel buttons. TenselMotifsParamsDialog reads the values back through ITenselMotifsParams.
 * prepare() must run before each showing, to fit the window boxes to the sequence and restore the
 * last file. accept() closes the dialog only after checkFields() passes, and then stores the
 * file's absolute path.
 */
#include "tenselmotifsparamsdialog.h"

#include <plugins/qlx/util/formwidgets.h>
#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace qlx::tensel_motifs {

namespace {

// The settings key that holds the last accepted sequences file; the read and the store both use
// it.
const QString sequencesFileKey = QStringLiteral("plugin/TenselMotifs/sequencesFilePath");

} // namespace

TenselMotifsParamsDialogBase::TenselMotifsParamsDialogBase(QWidget* parent, const char* name) : QDialog(parent)
{
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("TenselMotifsParamsDialogBase"));
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("TenselMotifsParamsDialogBaseLayout"));
    // Fixed size: the dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    groupBox5 = new QGroupBox(this);
    groupBox5->setObjectName(QStringLiteral("groupBox5"));
    auto* fileRow = new QHBoxLayout(groupBox5);
    fileEdit = new QLineEdit(groupBox5);
    fileEdit->setObjectName(QStringLiteral("fileEdit"));
    fileEdit->setMinimumWidth(260);
    browseButton = new QPushButton(groupBox5);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    fileRow->addWidget(fileEdit);
    fileRow->addWidget(browseButton);
    layout->addWidget(groupBox5, 0, 0, 1, 3);

    groupBox8 = new QGroupBox(this);
    groupBox8->setObjectName(QStringLiteral("groupBox8"));
    auto* grid = new QGridLayout(groupBox8);
    textLabel8 = util::namedLabel(groupBox8, "textLabel8");
    motifLengthSpin = util::namedSpinBox(groupBox8, "motifLengthSpin", 2, 20, 8);
    textLabel9 = util::namedLabel(groupBox8, "textLabel9");
    allowedMismatchesSpin = util::namedSpinBox(groupBox8, "allowedMismatchesSpin", 0, 20, 4);
    textLabel10 = util::namedLabel(groupBox8, "textLabel10");
    motifFractionSpin = util::namedSpinBox(groupBox8, "motifFractionSpin", 0, 100, 30);
    textLabel11 = util::namedLabel(groupBox8, "textLabel11");
    minimalProbabilitySpin = util::namedSpinBox(groupBox8, "minimalProbabilitySpin", 0, 1000, 0);
    textLabel12 = util::namedLabel(groupBox8, "textLabel12");
    windowStartSpin = util::namedSpinBox(groupBox8, "windowStartSpin", 1, 99, 40);
    textLabel15 = util::namedLabel(groupBox8, "textLabel15");
    windowSizeSpin = util::namedSpinBox(groupBox8, "windowSizeSpin", 0, 99, 40);
    textLabel14 = util::namedLabel(groupBox8, "textLabel14");
    motifLimitSpin = util::namedSpinBox(groupBox8, "motifLimitSpin", 0, 100, 0);
    // Label and box pairs in the order they are placed, one grid row each; the window size row
    // comes before the motif limit row.
    const std::pair<QLabel*, QSpinBox*> rows[] = {
        {textLabel8, motifLengthSpin},   {textLabel9, allowedMismatchesSpin}, {textLabel10, motifFractionSpin},
        {textLabel11, minimalProbabilitySpin}, {textLabel12, windowStartSpin}, {textLabel15, windowSizeSpin},
        {textLabel14, motifLimitSpin},
    };
    int row = 0;
    for (const auto& [rowLabel, spin] : rows) {
        grid->addWidget(rowLabel, row, 0);
        grid->addWidget(spin, row, 1);
        // The buddy ties each label to its box, so the label's mnemonic, when its text has one,
        // moves the focus there.
        rowLabel->setBuddy(spin);
        ++row;
    }
    complementaryCheck = new QCheckBox(groupBox8);
    complementaryCheck->setObjectName(QStringLiteral("complementaryCheck"));
    // The check box goes in the row after the last pair and spans both columns.
    grid->addWidget(complementaryCheck, row, 0, 1, 2);
    layout->addWidget(groupBox8, 1, 0, 1, 3);

    // The expanding spacer in the first column pushes the two buttons to the right.
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setDefault(true);
    buttonOk->setAutoDefault(true);
    layout->addWidget(buttonOk, 2, 1);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    layout->addWidget(buttonCancel, 2, 2);

    languageChange();
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TenselMotifsParamsDialogBase::languageChange()
{
    const auto text = [](const char* source) {
        return QCoreApplication::translate("TenselMotifsParamsDialogBase", source);
    };
    setWindowTitle(text("Tensel Motifs"));
    groupBox5->setTitle(text("Sequences Input File (FASTA)"));
    browseButton->setText(text("Browse"));
    groupBox8->setTitle(text("Tensel Motifs parameters"));
    textLabel8->setText(text("Length of motif"));
    textLabel9->setText(text("Allowed mismatches"));
    textLabel10->setText(text("Fraction of motif in sequence"));
    textLabel11->setText(text("Minimal binomial probability"));
    textLabel12->setText(text("Position of window analyzed"));
    textLabel15->setText(text("Window size"));
    textLabel14->setText(text("Motifs limit in random sequence"));
    complementaryCheck->setText(text("Analyze complementary chain"));
    buttonOk->setText(text("&OK"));
    buttonCancel->setText(text("&Cancel"));
    // The texts keep their ampersands, but the buttons take no keyboard accelerator from them.
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setShortcut(QKeySequence());
}

TenselMotifsParamsDialog::TenselMotifsParamsDialog(Workspace* workspace)
    : TenselMotifsParamsDialogBase(nullptr, nullptr), workspace(workspace)
{
    // Only the derived dialog connects the browse button, because the slot that opens the file
    // chooser belongs to it.
    connect(browseButton, &QPushButton::clicked, this, &TenselMotifsParamsDialog::browseSequencesPath);
}

bool TenselMotifsParamsDialog::prepare()
{
    // Without a sequence there is no length to limit the window by; the form's own limits stay.
    if (const Sequence* sequence = workspace->getSequence(); sequence != nullptr && sequence->getLength() > 0) {
        // Setting the maximum also pulls the current value into range: with a 30-base sequence, a
        // window start of 40 becomes 30. A longer sequence raises both limits above the form's
        // own.
        windowStartSpin->setMaximum(sequence->getLength());
        windowSizeSpin->setMaximum(sequence->getLength());
    }
    // Refilling on every call replaces text that was typed but never accepted with the last stored
    // path.
    fileEdit->setText(readStoredSequencesPath());
    return true;
}

QString TenselMotifsParamsDialog::getSequencesFilePath() const
{
    return fileEdit->text();
}

QString TenselMotifsParamsDialog::readStoredSequencesPath() const
{
    // Returns an empty string when no path has been stored yet, and that then fails the existence
    // check.
    return workspace->getSettings()->getString(sequencesFileKey, QString());
}

void TenselMotifsParamsDialog::storeSequencesPath(const QString& path)
{
    workspace->getSettings()->setString(sequencesFileKey, path);
}

bool TenselMotifsParamsDialog::isExistingFile(const QString& path)
{
    const QFileInfo info(path);
    // A directory or an empty path is refused; only an existing file passes.
    return info.exists() && info.isFile();
}

int TenselMotifsParamsDialog::getMotifLength() const { return motifLengthSpin->value(); }
int TenselMotifsParamsDialog::getAllowedMismatches() const { return allowedMismatchesSpin->value(); }
int TenselMotifsParamsDialog::getMotifFraction() const { return motifFractionSpin->value(); }
int TenselMotifsParamsDialog::getMinimalProbability() const { return minimalProbabilitySpin->value(); }
int TenselMotifsParamsDialog::getWindowStart() const { return windowStartSpin->value(); }
int TenselMotifsParamsDialog::getWindowSize() const { return windowSizeSpin->value(); }
int TenselMotifsParamsDialog::getMotifLimit() const { return motifLimitSpin->value(); }
bool TenselMotifsParamsDialog::isComplementary() const { return complementaryCheck->isChecked(); }

bool TenselMotifsParamsDialog::checkFields()
{
    QString errors;
    // Mismatches equal to the motif length still pass; only more mismatches than the length are
    // refused.
    if (getMotifLength() < getAllowedMismatches())
        errors += QStringLiteral("Number of allowed mismatches mustn't be more than motif length.\n");
    if (!isExistingFile(getSequencesFilePath()))
        errors += QStringLiteral("Incorrect sequences input file.\n");
    // Both problems are collected so that one message names all of them.
    if (errors.isEmpty())
        return true;
    // The message offers only OK, which is also the default and the escape button.
    util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, QStringLiteral("Error"), errors,
                                                QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

void TenselMotifsParamsDialog::accept()
{
    if (!checkFields())
        return;
    // Stored only after the checks pass. A relative path is first resolved against the current
    // working directory, so the next prepare() restores a path that does not depend on it.
    storeSequencesPath(QFileInfo(getSequencesFilePath()).absoluteFilePath());
    QDialog::accept();
}

void TenselMotifsParamsDialog::browseSequencesPath()
{
    const QFileInfo typed(getSequencesFilePath());
    QString start = QDir::homePath();
    // Picks the folder the open dialog starts in. A typed "/data" that is a folder starts there,
    // "/data/run1.seq" whose folder exists starts in "/data", and a relative or unreachable path
    // starts at the home folder.
    if (typed.isAbsolute() && typed.isDir())
        start = typed.absoluteFilePath();
    else if (typed.isAbsolute() && typed.absoluteDir().exists())
        start = typed.absolutePath();
    const QString chosen = util::PluginPrompts::instance().getOpenFileName(
        this, QStringLiteral("Load sequences"), start, QStringLiteral("FASTA file (*.seq);;All files (*.*)"));
    // An empty result means the user cancelled, and the field keeps what it had.
    if (!chosen.isEmpty())
        fileEdit->setText(chosen);
}

} // namespace qlx::tensel_motifs
