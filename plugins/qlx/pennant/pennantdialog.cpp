/*
 * Drives the ORF-marking dialog. The constructor fills the base dialog's widgets from stored
 * settings, setRegion may replace the saved region, and run narrows the spin boxes to the
 * workspace sequence. On acceptance the dialog checks the choices, finds or makes the target
 * document and group, asks PennantPlugin::markOrfs for one feature per ORF and hands them to the
 * document. In accept the settings are written back only after every check has passed. Each method
 * that needs the sequence length reads it again from the workspace.
 */
#include "pennantdialog.h"

#include "pennantplugin.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurekey.h>
#include <openapi/group.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace qlx::pennant {

namespace {

// The settings, each read with its default in loadSettings.
const QString minOrfLenKey = QStringLiteral("/min_orf_len");
const QString startCodonKey = QStringLiteral("/startSearchFromStartCodon");
const QString wholeSeqKey = QStringLiteral("/wholeSeq");
const QString fromKey = QStringLiteral("/fromBox");
const QString toKey = QStringLiteral("/toBox");
// Holds one of PennantPlugin's strand constants, written by saveSettings from whichever strand
// button is checked.
const QString strandKey = QStringLiteral("/strand");

} // namespace

// Settings are loaded here, before run, so setRegion can replace the saved region and run's
// setRange calls can clamp the saved from/to values to the current sequence.
PennantDialog::PennantDialog(Workspace* workspace, PennantPlugin* plugin)
    : PennantDialogBase(workspace->getMainWindow()), workspace(workspace), plugin(plugin)
{
    setModal(true);
    setWindowIcon(plugin->getAction()->icon());
    loadSettings();
    connect(regionButtons, &QButtonGroup::idClicked, this, &PennantDialog::sl_onRegionButtonClicked);
}

// Returns 0 when the workspace has no sequence instead of dereferencing a null pointer.
int PennantDialog::sequenceLength() const
{
    const Sequence* sequence = workspace->getSequence();
    return sequence != nullptr ? sequence->getLength() : 0;
}

// A positive from selects Custom region with the given bounds; from <= 0 selects Whole sequence
// and fills the boxes with 1 and the sequence length. The explicit slot call is needed because
// setChecked does not emit QButtonGroup::idClicked, so the boxes' enabled state would not follow
// otherwise.
void PennantDialog::setRegion(int from, int to)
{
    if (from > 0) {
        customRegionButton->setChecked(true);
        fromBox->setValue(from);
        toBox->setValue(to);
    } else {
        wholeSeqButton->setChecked(true);
        fromBox->setValue(1);
        toBox->setValue(sequenceLength());
    }
    sl_onRegionButtonClicked(regionButtons->checkedId());
}

// Each key has its default: 100 for the minimal length, start codons on, whole sequence, a region
// from 1 to the sequence length, strand 0. The booleans are stored as integers; only 1 checks the
// start-codon box, while any non-zero value selects the whole sequence.
void PennantDialog::loadSettings()
{
    const Settings* settings = workspace->getSettings();
    const QString prefix = settingsPrefix();
    orfLenBox->setValue(settings->getInt(prefix + minOrfLenKey, 100));
    startFromStartCodonCheckBox->setChecked(settings->getInt(prefix + startCodonKey, 1) == 1);
    if (settings->getInt(prefix + wholeSeqKey, 1) != 0)
        wholeSeqButton->setChecked(true);
    else
        customRegionButton->setChecked(true);
    // Called before the from/to values are set, so the boxes' enabled state follows the region
    // button just restored.
    sl_onRegionButtonClicked(regionButtons->checkedId());
    fromBox->setValue(settings->getInt(prefix + fromKey, 1));
    // The saved values may lie outside the current sequence; run's setRange clamps them later, so
    // a saved to of 5000 becomes 3000 on a 3000-base sequence.
    toBox->setValue(settings->getInt(prefix + toKey, sequenceLength()));
    // A stored value that matches none of the three constants leaves checked the Both strands
    // button that the base dialog checked.
    switch (settings->getInt(prefix + strandKey, 0)) {
    case PennantPlugin::reverseComplementStrand:
        revComplButton->setChecked(true);
        break;
    case PennantPlugin::directStrand:
        directButton->setChecked(true);
        break;
    case PennantPlugin::bothStrands:
        bothButton->setChecked(true);
        break;
    default:
        break;
    }
}

// Mirrors loadSettings key for key, writing 1 or 0 for the two check states, then flushes.
void PennantDialog::saveSettings()
{
    Settings* settings = workspace->getSettings();
    const QString prefix = settingsPrefix();
    settings->setInt(prefix + minOrfLenKey, orfLenBox->value());
    settings->setInt(prefix + startCodonKey, startFromStartCodonCheckBox->isChecked() ? 1 : 0);
    settings->setInt(prefix + wholeSeqKey, wholeSeqButton->isChecked() ? 1 : 0);
    settings->setInt(prefix + fromKey, fromBox->value());
    settings->setInt(prefix + toKey, toBox->value());
    // The strand buttons carry no ids in their QButtonGroup, so the checked one is found by
    // testing each in turn; when neither Direct nor Rev. complement is checked, the value is
    // bothStrands.
    const int strands = directButton->isChecked() ? PennantPlugin::directStrand
        : revComplButton->isChecked()             ? PennantPlugin::reverseComplementStrand
                                                  : PennantPlugin::bothStrands;
    settings->setInt(prefix + strandKey, strands);
    settings->flush();
}

// Rebuilds the document and feature-key lists on each call, sets the group to the automatic name
// and the key to orf, and narrows the spin boxes to the sequence before showing the dialog through
// PluginPrompts.
int PennantDialog::run()
{
    QStringList names = workspace->getDocumentNames(true);
    names.sort();
    documentNameBox->clear();
    documentNameBox->addItems(names);
    groupBox->setEditText(autoGroupName());
    featureKeyBox->clear();
    featureKeyBox->addItems(workspace->standardFeatureKeys());
    featureKeyBox->setEditText(QStringLiteral("orf"));
    const int length = sequenceLength();
    // Setting the range clamps any value that came from settings or setRegion. to starts at 2, so
    // the boxes allow a two-base region, though accept demands at least nine bases.
    fromBox->setRange(1, length);
    toBox->setRange(2, length);
    sl_onRegionButtonClicked(regionButtons->checkedId());
    return util::PluginPrompts::instance().execDialog(*this);
}

// Only the custom region makes the from/to boxes editable; for the whole sequence accept ignores
// their values.
void PennantDialog::sl_onRegionButtonClicked(int id)
{
    const bool custom = id == customRegionId;
    fromBox->setEnabled(custom);
    toBox->setEnabled(custom);
}

// Shows a critical message, moves the focus to the field at fault and returns false. The callers
// in accept return on their own after calling it, so QDialog::accept is never reached and the
// dialog stays open.
bool PennantDialog::fail(const QString& text, QWidget* focus)
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Error"), text);
    focus->setFocus();
    return false;
}

// Resolves the group the ORFs go into under the document's root group. A null root gives null,
// which accept handles by adding the features without a group.
Group* PennantDialog::chooseGroup(Document* document, const QString& name)
{
    Group* root = document->getRootGroup();
    if (root == nullptr)
        return nullptr;
    QString path = name;
    if (name == autoGroupName()) {
        // The first "ORFs" group that does not exist yet or is still empty.
        const QString base = QStringLiteral("ORFs");
        // Tries ORFs, ORFs 1, ORFs 2 and so on, and stops at the first one that is absent or
        // empty. With ORFs holding features and ORFs 1 absent, the result is ORFs 1. Any other
        // name is used as a path exactly as typed.
        for (int i = 0;; ++i) {
            path = i == 0 ? base : base + QLatin1Char(' ') + QString::number(i);
            const Group* existing = root->getSubgroupByPath(path, false);
            if (existing == nullptr || (existing->getFeatureRefs().isEmpty() && existing->getSubgroups().isEmpty()))
                break;
        }
    }
    // Unlike the probing call above, this call passes true, so the group is found or made along
    // the path.
    return root->getSubgroupByPath(path, true);
}

// Checks the choices in this order: region, minimal length, key, document, group name. The first
// failure shows its message and returns with the dialog still open. Only after all of them pass
// are the settings saved and the search run.
void PennantDialog::accept()
{
    int start = 0;
    int end = sequenceLength();
    if (customRegionButton->isChecked()) {
        // The boxes count from 1 with an inclusive end, so from 5 to 10 becomes the zero-based
        // half-open span 4..10, which is six bases.
        start = fromBox->value() - 1;
        end = toBox->value();
    }
    // The region must hold at least three whole codons: 8 bases give 8 / 3 = 2 and fail, while 9
    // bases give 3 and pass.
    if ((end - start) / 3 < 3) {
        fail(tr("Illegal range!"), fromBox);
        return;
    }
    const unsigned minLength = unsigned(orfLenBox->value());
    // A minimal length longer than the region could never be met, so a 100-base region with a
    // minimum of 120 is refused. The comparison is made on the int value, before the unsigned copy
    // is used.
    if (orfLenBox->value() > end - start) {
        fail(tr("Illegal minimal ORF length!"), orfLenBox);
        return;
    }
    // The same check as the program's feature dialogs: a key the writers refuse would make every save
    // of the document fail until each ORF is renamed by hand.
    const QString key = featureKeyBox->currentText();
    switch (checkFeatureKey(key, kMaxKeyLength)) {
    case KeyFault::None:
        break;
    case KeyFault::Empty:
        fail(tr("Feature key is empty!"), featureKeyBox);
        return;
    case KeyFault::TooLong:
        fail(tr("Feature key is too long!"), featureKeyBox);
        return;
    case KeyFault::HasBlank:
        fail(tr("Feature key must be one word, without blanks!"), featureKeyBox);
        return;
    }
    const QString documentName = documentNameBox->currentText();
    if (documentName.isEmpty()) {
        fail(tr("Document name is not chosen!"), documentNameBox);
        return;
    }
    // An unknown name makes a new document. A null result from either call is reported the same
    // way as a read-only document.
    Document* document = workspace->getDocument(documentName);
    if (document == nullptr)
        document = workspace->createDocument(documentName);
    if (document == nullptr || document->isReadOnly()) {
        fail(tr("Document is read-only!"), documentNameBox);
        return;
    }
    const QString groupName = groupBox->currentText();
    if (groupName.isEmpty()) {
        fail(tr("Group name is empty!"), groupBox);
        return;
    }
    Group* group = chooseGroup(document, groupName);
    const int strands = directButton->isChecked() ? PennantPlugin::directStrand
        : revComplButton->isChecked()             ? PennantPlugin::reverseComplementStrand
                                                  : PennantPlugin::bothStrands;
    // Saved here, after every check has passed and before the search, so the next dialog starts
    // from these choices.
    saveSettings();

    // A whole genome searched without the start-codon switch can give a million ORFs: their features take
    // a moment to make and to add, and the dialog shows only when they do.
    QProgressDialog progress(tr("Marking ORFs..."), QString(), 0, 100, this);
    progress.setObjectName(QStringLiteral("pennant_progress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Shown only if the work takes longer than 500 ms. With no cancel button and both auto-close
    // and auto-reset off, it stays at its last value until accept returns and destroys it.
    progress.setMinimumDuration(500);
    auto* bar = new QProgressBar(&progress);
    bar->setTextVisible(false);
    progress.setBar(bar);

    FeatureVector features;
    // markOrfs reports 0 to 80 through the lambda while it finds ORFs and makes features. A false
    // result means it has already shown its error, and the dialog stays open.
    if (!plugin->markOrfs(features, start, end, minLength, startFromStartCodonCheckBox->isChecked(), strands,
                          [&progress](int percent) { progress.setValue(percent); }))
        return;
    // With a group, the plugin sets the key and adds all the features to that group in one call.
    // Without one, the same is done here against the document with a null group, and an empty list
    // adds nothing.
    if (group != nullptr) {
        plugin->addFeaturesToGroup(features, group, key);
    } else if (!features.isEmpty()) {
        for (Feature* feature : features)
            feature->setKey(key);
        document->addFeatures(features, nullptr, false);
    }
    // Adding the features is the last step of the 0-100 scale; the base accept then closes the
    // dialog with the accepted result.
    progress.setValue(100);
    QDialog::accept();
}

} // namespace qlx::pennant
