/*
 * Builds and runs the sequence generation form: a choice of sequence base, a maximum count, left
 * and right borders and an output file path. SeqGenFormBase only creates and lays out the widgets
 * and sets their texts, and SeqGenForm reads the values back through its getters. prepare fills
 * the base choices from the workspace's features and loads the remembered output path, and returns
 * false with a warning when there is nothing to choose from. check validates the entries, saves a
 * valid path in the settings and asks whether the file may be written. Browse opens a save dialog
 * that starts near what is typed.
 */
#include "seqgenform.h"

#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/userfile.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace qlx::spindle {

namespace {

// Proposed as the file name when the typed path gives none or names an existing folder.
const QString defaultFileName = QStringLiteral("temp.seq");

} // namespace

SeqGenFormBase::SeqGenFormBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SeqGenFormBase"));
    setMinimumSize(391, 144);

    auto* formLayout = new QGridLayout(this);
    formLayout->setObjectName(QStringLiteral("SeqGenFormBaseLayout"));
    formLayout->setContentsMargins(3, 3, 3, 3);
    formLayout->setSpacing(6);

    groupBox7 = new QGroupBox(this);
    groupBox7->setObjectName(QStringLiteral("groupBox7"));
    auto* grid = new QGridLayout(groupBox7);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    textLabel2 = new QLabel(groupBox7);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    grid->addWidget(textLabel2, 0, 0, 1, 2);
    sequenceBaseBox = new QComboBox(groupBox7);
    sequenceBaseBox->setObjectName(QStringLiteral("sequenceBaseBox"));
    sequenceBaseBox->setEditable(false);
    grid->addWidget(sequenceBaseBox, 0, 2, 1, 2);
    textLabel7 = new QLabel(groupBox7);
    textLabel7->setObjectName(QStringLiteral("textLabel7"));
    grid->addWidget(textLabel7, 0, 4, 1, 2);
    sequencesMaxSpin = new QSpinBox(groupBox7);
    sequencesMaxSpin->setObjectName(QStringLiteral("sequencesMaxSpin"));
    sequencesMaxSpin->setRange(1, 150);
    sequencesMaxSpin->setValue(1);
    grid->addWidget(sequencesMaxSpin, 0, 6);

    textLabel6 = new QLabel(groupBox7);
    textLabel6->setObjectName(QStringLiteral("textLabel6"));
    grid->addWidget(textLabel6, 1, 0);
    grid->addItem(new QSpacerItem(20, 16, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1, 1, 2);
    leftBorderSpin = new QSpinBox(groupBox7);
    leftBorderSpin->setObjectName(QStringLiteral("leftBorderSpin"));
    // Each border may be -1000 to 1000; check requires their sum to be positive.
    leftBorderSpin->setRange(-1000, 1000);
    leftBorderSpin->setValue(0);
    grid->addWidget(leftBorderSpin, 1, 3);
    textLabel4 = new QLabel(groupBox7);
    textLabel4->setObjectName(QStringLiteral("textLabel4"));
    grid->addWidget(textLabel4, 1, 4);
    grid->addItem(new QSpacerItem(20, 16, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 5);
    rightBorderSpin = new QSpinBox(groupBox7);
    rightBorderSpin->setObjectName(QStringLiteral("rightBorderSpin"));
    rightBorderSpin->setRange(-1000, 1000);
    rightBorderSpin->setValue(0);
    grid->addWidget(rightBorderSpin, 1, 6);
    formLayout->addWidget(groupBox7, 0, 0);

    groupBox5 = new QGroupBox(this);
    groupBox5->setObjectName(QStringLiteral("groupBox5"));
    auto* fileGrid = new QGridLayout(groupBox5);
    fileGrid->setContentsMargins(11, 11, 11, 11);
    fileGrid->setSpacing(6);
    fileEdit = new QLineEdit(groupBox5);
    fileEdit->setObjectName(QStringLiteral("fileEdit"));
    fileGrid->addWidget(fileEdit, 0, 1);
    browseButton = new QPushButton(groupBox5);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    fileGrid->addWidget(browseButton, 0, 2);
    formLayout->addWidget(groupBox5, 1, 0);

    languageChange();
    // The form starts at 391 by 144, or larger if its contents need more.
    resize(QSize(391, 144).expandedTo(minimumSizeHint()));
}

void SeqGenFormBase::languageChange()
{
    const char* context = "SeqGenFormBase";
    setWindowTitle(QCoreApplication::translate(context, "Sequence generation form"));
    groupBox7->setTitle(QCoreApplication::translate(context, "Subsequences generation"));
    textLabel2->setText(QCoreApplication::translate(context, "Sequence bases"));
    textLabel7->setText(QCoreApplication::translate(context, "Max number of sequences"));
    textLabel6->setText(QCoreApplication::translate(context, "Left border"));
    textLabel4->setText(QCoreApplication::translate(context, "Right border"));
    groupBox5->setTitle(QCoreApplication::translate(context, "Output File"));
    browseButton->setText(QCoreApplication::translate(context, "Browse"));
}

SeqGenForm::SeqGenForm(Workspace* workspace, QWidget* parent) : SeqGenFormBase(parent), workspace(workspace)
{
    connect(browseButton, &QPushButton::clicked, this, &SeqGenForm::browseOutputPath);
}

QString SeqGenForm::getSequenceBase() const
{
    const QString current = sequenceBaseBox->currentText();
    // Only the four labels that fillSequenceBases can add pass; an empty box or any other text
    // gives the string NULL.
    for (const char* name : {"3' ORF", "5' ORF", "3' Operon", "5' Operon"})
        if (current == QLatin1String(name))
            return current;
    return QStringLiteral("NULL");
}

int SeqGenForm::getMaxSequences() const
{
    return sequencesMaxSpin->value();
}

int SeqGenForm::getLeftBorder() const
{
    return leftBorderSpin->value();
}

int SeqGenForm::getRightBorder() const
{
    return rightBorderSpin->value();
}

QString SeqGenForm::getOutputPath() const
{
    return fileEdit->text();
}

bool SeqGenForm::prepare()
{
    // Taken before refilling, because clear() drops the current choice; it is selected again only
    // if it is still offered.
    const QString remembered = sequenceBaseBox->currentText();
    if (!fillSequenceBases()) {
        // The box is left empty in this case.
        util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, tr("Error"),
                                                    tr("There are no ORF neither Operon features."));
        return false;
    }
    if (!remembered.isEmpty()) {
        const int index = sequenceBaseBox->findText(remembered);
        if (index >= 0)
            sequenceBaseBox->setCurrentIndex(index);
    }
    // On every prepare, the field is reset to the remembered path, replacing what was typed; it is
    // empty when no path was saved.
    fileEdit->setText(workspace->getSettings()->getString(outputPathKey(), QString()));
    return true;
}

bool SeqGenForm::fillSequenceBases()
{
    sequenceBaseBox->clear();
    bool orfs = false;
    bool operons = false;
    // One pass over every feature, left as soon as both kinds are seen.
    for (const Document* document : workspace->getDocuments()) {
        for (const Feature* feature : document->getFeatures()) {
            const QString& key = feature->getKey();
            // Keys are compared exactly, so only lowercase orf and operon count.
            orfs = orfs || key == QLatin1String("orf");
            operons = operons || key == QLatin1String("operon");
            if (orfs && operons)
                break;
        }
        if (orfs && operons)
            break;
    }
    // ORF choices come before Operon choices in the box.
    if (orfs)
        sequenceBaseBox->addItems({QStringLiteral("3' ORF"), QStringLiteral("5' ORF")});
    if (operons)
        sequenceBaseBox->addItems({QStringLiteral("3' Operon"), QStringLiteral("5' Operon")});
    return orfs || operons;
}

bool SeqGenForm::check()
{
    QString faults;
    // For example, left -5 and right 5 sum to 0 and are refused, while left 0 and right 1 pass.
    if (getLeftBorder() + getRightBorder() <= 0)
        faults += tr("Wrong borders.\n");
    const QString path = fileEdit->text();
    // A valid path is saved even when the borders are wrong, so prepare offers it again next time.
    if (isValidOutputPath(path))
        workspace->getSettings()->setString(outputPathKey(), path);
    else
        faults += tr("Output file path is incorrect.\n");
    // All faults go into one message; the overwrite question is asked only when there are none.
    if (!faults.isEmpty()) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, tr("Error"), faults);
        return false;
    }
    // Asked here rather than in the file dialog, so that a name typed into the line is asked about too.
    return util::mayWriteUserFile(workspace, this, QFileInfo(path).absoluteFilePath(), true);
}

bool SeqGenForm::isValidOutputPath(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QFileInfo info(typed);
    if (info.exists())
        // A folder can never be replaced by the sequences file.
        return !info.isDir();
    // A new file needs an absolute path whose folder exists: /data/out.seq passes when /data
    // exists, while out.seq does not. An existing file passes even when it is given as a relative
    // path.
    return !info.isRelative() && info.dir().exists();
}

QString SeqGenForm::saveDialogStartPath(const QString& typed)
{
    const QFileInfo info(typed);
    // An existing absolute folder gets temp.seq inside it; any other existing path, a relative
    // folder included, is offered as it stands, made absolute.
    if (!typed.isEmpty() && info.exists()) {
        if (info.isDir() && !info.isRelative())
            return QDir(info.absoluteFilePath()).filePath(defaultFileName);
        return info.absoluteFilePath();
    }
    // Otherwise the typed file name is kept in the typed folder when the path is absolute and that
    // folder exists, and goes to the home folder if not. Nothing typed gives temp.seq in the home
    // folder, and a relative out/a.seq gives a.seq there.
    const QString name = info.fileName().isEmpty() ? defaultFileName : info.fileName();
    if (!typed.isEmpty() && !info.isRelative() && info.dir().exists())
        return QDir(info.absolutePath()).filePath(name);
    return QDir(QDir::homePath()).filePath(name);
}

void SeqGenForm::browseOutputPath()
{
    const QString chosen = util::PluginPrompts::instance().getSaveFileName(
        this, tr("Save sequences"), saveDialogStartPath(fileEdit->text()), tr("FASTA file (*.seq);;All files (*.*)"));
    // An empty result, as from Cancel, leaves the typed path alone.
    if (!chosen.isEmpty())
        fileEdit->setText(chosen);
}

} // namespace qlx::spindle
