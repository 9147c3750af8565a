/*
 * Implements the Pennant plug-in. It registers the main action and context-menu entries on the
 * sequence views and the features table, opens PennantDialog on a selected or whole region, and
 * turns ORFs found by ORFFinder into features. markOrfs searches the chosen strands of a region,
 * shifts the region-relative ORFs into sequence coordinates and makes one feature for each,
 * carrying an orf_len qualifier. addFeaturesToGroup then gives them their key and adds them in one
 * call. From the features table, markMaxOrfLength instead writes each chosen feature's longest ORF
 * as max_orf_length.
 */
#include "pennantplugin.h"

#include "orffinder.h"
#include "pennantdialog.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featureref.h>
#include <openapi/featuresview.h>
#include <openapi/group.h>
#include <openapi/proteintable.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/sequenceview.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace qlx::pennant {

namespace {

// 16 x 16: a swallow-tailed pennant on its staff.
const char* const pennantIcon[] = {
    "16 16 4 1",
    ". c None",
    "# c #5a3a1a",
    "r c #c8201e",
    "y c #f0c020",
    "..#.............",
    "..#rrrrrrrrrr...",
    "..#rrrrrrrrrrr..",
    "..#ryyyyyyyrr...",
    "..#rrrrrrrrr....",
    "..#rrrrrrrr.....",
    "..#rrrrrrrrr....",
    "..#ryyyyyyyrr...",
    "..#rrrrrrrrrrr..",
    "..#rrrrrrrrrr...",
    "..#.............",
    "..#.............",
    "..#.............",
    "..#.............",
    ".###............",
    "#####...........",
};

// Features are made in slices of this many between two progress reports.
constexpr std::size_t progressSlice = 65536;

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    // The override cursor stays in place until the destructor restores it on any return path of
    // the function holding the object. Copying is deleted so that each set cursor is restored
    // exactly once.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Only views that exist when the plug-in is made are connected; a null pan, detail or features
// view gets no context entry.
PennantPlugin::PennantPlugin(const util::PluginContext& context)
    : PluginFrame(context, tr("Pennant"), QStringLiteral("1.01"), tr("A plugin to find open reading frames in sequence"),
                  pennantIcon)
{
    getAction()->setText(tr("Mark ORFs"));
    Workspace* workspace = getWorkspace();
    for (SequenceView* view : {workspace->getPanView(), workspace->getDetView()})
        if (view != nullptr)
            connect(view, &SequenceView::si_onPopupMenuBuild, this, &PennantPlugin::sl_onSequenceViewPopup);
    if (FeaturesView* table = workspace->getFeaturesView())
        connect(table, &FeaturesView::si_onPopupMenuBuild, this, &PennantPlugin::sl_onFeaturesViewPopup);
    setObjectName(QStringLiteral("pennant"));
    // Both context menus share this action. Each menu build disconnects it from this object and
    // reconnects it to the matching handler.
    popupAction = new QAction(QIcon(QPixmap(pennantIcon)), QString(), this);
    popupAction->setObjectName(QStringLiteral("mark_orfs_action"));
}

void PennantPlugin::run()
{
    sl_runMarkORFsDialog();
}

// A selected region opens the dialog on that region. Otherwise 0, 0 keeps whatever region choice
// the dialog loaded from its settings.
void PennantPlugin::sl_runMarkORFsDialog()
{
    const Selection* selection = getWorkspace()->getSelection();
    if (selection != nullptr && selection->hasRegion())
        openDialog(selection->getStart(), selection->getEnd());
    else
        openDialog(0, 0);
}

void PennantPlugin::sl_onSequenceViewPopup(QMenu* menu)
{
    // Drops the connection left by the previous menu build from either view. Without this, a
    // trigger would also run the other handler, or run this one twice.
    disconnect(popupAction, nullptr, this, nullptr);
    const Selection* selection = getWorkspace()->getSelection();
    // The label names the selection when a region or a feature is selected; the accepted action
    // then opens the dialog on that span.
    const bool selected = selection != nullptr && (selection->hasFeature() || selection->hasRegion());
    popupAction->setText(selected ? tr("Mark ORFs in selection") : tr("Mark ORFs in sequence"));
    popupAction->setEnabled(true);
    connect(popupAction, &QAction::triggered, this, &PennantPlugin::sl_onSequenceViewPopupAccepted);
    menu->addAction(popupAction);
}

void PennantPlugin::sl_onFeaturesViewPopup(QMenu* menu)
{
    const FeaturesView* table = getWorkspace()->getFeaturesView();
    const QList<FeaturesView::Item*> items = table != nullptr ? table->getSelectedItems() : QList<FeaturesView::Item*>();
    // Only a single feature or group row gets the entry; qualifier rows and multiple selections
    // leave the menu unchanged.
    if (items.size() != 1 || items.first()->isQualifierItem())
        return;
    const FeaturesView::Item* item = items.first();
    disconnect(popupAction, nullptr, this, nullptr);
    popupAction->setText(tr("Mark ORFs"));
    const Group* group = item->getGroup();
    // The entry is enabled only when the row's group belongs to a writable document. For a group
    // row, the group must also hold feature references of its own; subgroups are not counted.
    bool enabled = group != nullptr && group->getDocument() != nullptr && !group->getDocument()->isReadOnly();
    if (enabled && item->isGroupItem())
        enabled = !group->getFeatureRefs().isEmpty();
    // Without a sequence there is nothing to search, and this entry shows no messages.
    popupAction->setEnabled(enabled && getWorkspace()->getSequence() != nullptr);
    connect(popupAction, &QAction::triggered, this, &PennantPlugin::sl_onFeaturesViewPopupAccepted);
    menu->addAction(popupAction);
}

void PennantPlugin::sl_onSequenceViewPopupAccepted()
{
    const Selection* selection = getWorkspace()->getSelection();
    if (selection != nullptr && selection->hasRegion()) {
        openDialog(selection->getStart(), selection->getEnd());
        return;
    }
    // A selected region wins over a selected feature. A feature's span runs from its first
    // location's start to its last location's end, so any gaps between its locations are searched
    // too.
    const Feature* feature = selection != nullptr && selection->hasFeature() ? selection->getFeature() : nullptr;
    if (feature != nullptr && !feature->getLocations().isEmpty())
        openDialog(feature->getLocations().first()->getStart(), feature->getLocations().last()->getEnd());
    else
        openDialog(0, 0);
}

void PennantPlugin::sl_onFeaturesViewPopupAccepted()
{
    const FeaturesView* table = getWorkspace()->getFeaturesView();
    const QList<FeaturesView::Item*> items = table != nullptr ? table->getSelectedItems() : QList<FeaturesView::Item*>();
    if (items.size() != 1 || items.first()->isQualifierItem())
        return;
    const FeaturesView::Item* item = items.first();
    FeatureVector features;
    if (item->isFeatureRefItem()) {
        // On a feature row the item's data is cast to a FeatureRef. A group row contributes the
        // features that group references directly, not those of its subgroups.
        features.append(static_cast<FeatureRef*>(item->itemData)->getFeature());
    } else if (const Group* group = item->getGroup()) {
        for (const FeatureRef* ref : group->getFeatureRefs())
            features.append(ref->getFeature());
    }
    // Runs without the dialog and with startCodonOnly false, so ORFs open at each frame's first
    // codon and after every stop, not only at start codons.
    markMaxOrfLength(features, false);
}

bool PennantPlugin::hasSequence()
{
    if (getWorkspace()->getSequence() != nullptr)
        return true;
    util::PluginPrompts::instance().showMessage(QMessageBox::Warning, nullptr, tr("Error"),
                                                tr("The workspace has no sequence to search for ORFs."));
    return false;
}

void PennantPlugin::openDialog(int start, int end)
{
    if (!hasSequence())
        return;
    PennantDialog dialog(getWorkspace(), this);
    // end > start marks a real selection. Its zero-based start becomes the dialog's 1-based from,
    // so a selection 10..20 shows as 11 to 20, and accept turns it back into 10..20.
    if (end > start)
        dialog.setRegion(start + 1, end);
    dialog.run();
}

bool PennantPlugin::markOrfs(FeatureVector& features, int regionStart, int regionEnd, unsigned minLength,
                             bool startCodonOnly, int strands, const Progress& progress)
{
    if (!hasSequence())
        return false;
    Workspace* workspace = getWorkspace();
    const Sequence* sequence = workspace->getSequence();
    // The span is also checked here because it is used directly as an offset into the sequence
    // data.
    if (regionStart < 0 || regionEnd > sequence->getLength() || regionStart > regionEnd) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Error"), tr("Illegal range!"));
        return false;
    }
    const ProteinTable* table = workspace->getProteinTable();
    if (table == nullptr) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Error"),
                                                    tr("The workspace has no genetic code to search with."));
        return false;
    }
    // The wrapper lets callers pass an empty Progress.
    const auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    WaitCursor wait;
    // ORFFinder sees only the region, so its ORFs count from regionStart and are shifted back when
    // the features are made.
    const char* region = sequence->getData() + regionStart;
    const int length = regionEnd - regionStart;
    std::vector<ORFRegion> orfs;
    // Direct-strand ORFs are appended first and reverse-strand ones after them, in the same
    // vector. Progress moves to 15 and then to 30 whether or not each search ran.
    if (strands == directStrand || strands == bothStrands)
        ORFFinder(region, length, orfs, minLength, *table, false, startCodonOnly, nullptr, true, true, true);
    report(15);
    if (strands == reverseComplementStrand || strands == bothStrands)
        ORFFinder(region, length, orfs, minLength, *table, true, startCodonOnly, nullptr, true, true, true);
    report(30);

    features.reserve(features.size() + qsizetype(orfs.size()));
    for (std::size_t i = 0; i < orfs.size(); ++i) {
        const ORFRegion& orf = orfs[i];
        Feature* feature = workspace->createFeature(QString(), -1, -1, false);
        feature->addLocation(regionStart + orf.start, regionStart + orf.end);
        feature->setComplement(orf.complement);
        feature->addQualifier(QStringLiteral("orf_len"), QString::number(orf.end - orf.start));
        features.append(feature);
        // Reports a value between 30 and 80 after every 65536 features. With 200000 ORFs the
        // reports are 46, 62 and 79, then 80 below.
        if ((i + 1) % progressSlice == 0)
            report(30 + int(50 * (i + 1) / orfs.size()));
    }
    report(80);
    return true;
}

void PennantPlugin::markMaxOrfLength(const FeatureVector& features, bool startCodonOnly)
{
    Workspace* workspace = getWorkspace();
    const Sequence* sequence = workspace->getSequence();
    const ProteinTable* table = workspace->getProteinTable();
    if (sequence == nullptr || table == nullptr)
        return;
    WaitCursor wait;
    const int length = sequence->getLength();
    std::vector<ORFRegion> orfs;
    for (Feature* feature : features) {
        const FeatureLocationVector& locations = feature->getLocations();
        // A feature without a location has no span to search; it gets no value rather than a made-up 0.
        if (locations.isEmpty())
            continue;
        // A feature read from another file may reach past this sequence: only its part inside is searched.
        const int start = std::clamp(locations.first()->getStart(), 0, length);
        // The end is clamped to at least start, so a feature lying wholly past the sequence gives
        // an empty search and a value of 0. With length 1000, locations 1200..1500 give both start
        // and end 1000.
        const int end = std::clamp(locations.last()->getEnd(), start, length);
        // The ORFs of both strands go into one vector, cleared for each feature. minLength 0 keeps
        // every ORF closed by a stop, and the longest ORF found, or 0 when there is none, becomes
        // the qualifier.
        orfs.clear();
        ORFFinder(sequence->getData() + start, end - start, orfs, 0, *table, false, startCodonOnly, nullptr, true, true,
                  true);
        ORFFinder(sequence->getData() + start, end - start, orfs, 0, *table, true, startCodonOnly, nullptr, true, true,
                  true);
        int longest = 0;
        for (const ORFRegion& orf : orfs)
            longest = std::max(longest, orf.end - orf.start);
        feature->addQualifier(QStringLiteral("max_orf_length"), QString::number(longest));
    }
}

// Sets the same key on every feature, then adds them all in a single call. An empty list, a null
// group or a group without a document leaves everything unchanged.
void PennantPlugin::addFeaturesToGroup(const FeatureVector& features, Group* group, const QString& key)
{
    if (features.isEmpty() || group == nullptr || group->getDocument() == nullptr)
        return;
    for (Feature* feature : features)
        feature->setKey(key);
    group->getDocument()->addFeatures(features, group, false);
}

} // namespace qlx::pennant
