/*
 * Holds one workspace's selection, a sequence region and a selected feature, and turns it into
 * clipboard text. Every setter goes through changed(), which first sets which copy commands are
 * enabled and then emits si_onSelectionChanged. Each copy slot passes fixed flags to
 * copyToClipboard. That asks copiedBytes for the bytes, which reads bases through appendStretch
 * or, for a feature's protein, through appendFeatureTranslation. Stretches are zero-based and
 * half-open: s..e covers the bases from s up to e - 1.
 */
#include "selectionimpl.h"

#include <vx_impl/widgets/softassert.h>

#include <openapi/dnatable.h>
#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/proteintable.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>
#include <util_dna/featuresource.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Builds one copy command owned by the main window, with a standard style icon. It starts
// disabled; updateActions enables it once there is something to copy.
QAction* createCopyAction(QMainWindow* mainWindow, QStyle::StandardPixmap icon, const QString& text,
                          const QString& statusTip, const QKeySequence& shortcut, const char* name)
{
    auto* action = new QAction(mainWindow->style()->standardIcon(icon), text, mainWindow);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(statusTip);
    action->setShortcut(shortcut);
    action->setEnabled(false);
    return action;
}

// The bases that come before the first whole codon in reading order. /codon_start 2 or 3 marks a gene
// whose first codon begins before the annotated start, as at the ends of a draft genome's contigs. A
// value that is not 1, 2 or 3 says nothing about the frame, so the feature reads as one without it:
// from its first base.
int codonStartOffset(const Feature& f)
{
    const FeatureQualifier* qualifier = f.findQualifier(QStringLiteral("codon_start"));
    if (qualifier == nullptr)
        return 0;
    QStringView value = QStringView(qualifier->getValue()).trimmed();
    // Values are kept as the file wrote them, quotes and all.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2).trimmed();
    bool ok = false;
    const int codonStart = value.toInt(&ok);
    // Maps 1, 2 and 3 to 0, 1 and 2 bases to skip. So "2" gives 1, while "4", "0" or "x" give 0.
    return ok && codonStart >= 1 && codonStart <= 3 ? codonStart - 1 : 0;
}

} // namespace

SelectionImpl::SelectionImpl(Workspace* workspace)
    : workspace(workspace)
{
    setObjectName(QStringLiteral("SelectionImpl"));
    QMainWindow* mw = workspace->getMainWindow();
    copyNuclsAction = createCopyAction(mw, QStyle::SP_FileIcon, tr("copy_nucls_action"), tr("copy_nucls_status_tip"),
                                       QKeySequence(Qt::CTRL | Qt::Key_C), "selection.copyNucls");
    copyNuclsReverseAction = createCopyAction(mw, QStyle::SP_FileIcon, tr("copy_rev_compl_nucls_acton"),
                                              tr("copy_rev_compl_nucls_status_tip"), QKeySequence(),
                                              "selection.copyRevComplNucls");
    copyTranslationAction = createCopyAction(mw, QStyle::SP_FileDialogContentsView, tr("copy_translation"),
                                             tr("copy_translation_status_tip"),
                                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "selection.copyTranslation");
    copyTranslationReverseAction = createCopyAction(mw, QStyle::SP_ArrowBack, tr("copy_rev_compl_translation"),
                                                    tr("copy_rev_compl_translation_status_tip"), QKeySequence(),
                                                    "selection.copyTranslationReverse");
    copyFeatureNuclsAction = createCopyAction(mw, QStyle::SP_FileLinkIcon, tr("copy_feature_nucls_action"),
                                              tr("copy_feature_nucls_status_tip"),
                                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), "selection.copyFeatureNucls");
    copyFeatureTranslationAction = createCopyAction(mw, QStyle::SP_FileDialogContentsView,
                                                    tr("copy_feature_translation_action"),
                                                    tr("copy_feature_translation_status_tip"),
                                                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C),
                                                    "selection.copyFeatureTranslation");
    // The six slots differ only in the flags they pass to copyToClipboard.
    connect(copyNuclsAction, &QAction::triggered, this, &SelectionImpl::sl_copyNucls);
    connect(copyNuclsReverseAction, &QAction::triggered, this, &SelectionImpl::sl_copyNuclsReverse);
    connect(copyTranslationAction, &QAction::triggered, this, &SelectionImpl::sl_copyTranslation);
    connect(copyTranslationReverseAction, &QAction::triggered, this, &SelectionImpl::sl_copyTranslationReverse);
    connect(copyFeatureNuclsAction, &QAction::triggered, this, &SelectionImpl::sl_copyFeatureNucls);
    connect(copyFeatureTranslationAction, &QAction::triggered, this, &SelectionImpl::sl_copyFeatureTranslation);
}

SelectionImpl::~SelectionImpl()
{
    // Deleting an action also takes it out of every menu and tool bar it was added to, before the
    // main window would delete it as its child.
    delete copyNuclsAction;
    delete copyNuclsReverseAction;
    delete copyTranslationAction;
    delete copyTranslationReverseAction;
    delete copyFeatureNuclsAction;
    delete copyFeatureTranslationAction;
}

bool SelectionImpl::hasRegion() const
{
    // Start and end both 0 mean there is no region; clearRegion and a clearing selectFeature write
    // exactly that.
    return !(start == 0 && end == 0);
}

int SelectionImpl::getStart() const
{
    // Without a region the start reads 1 and the end reads 0, so copying the empty selection gives
    // s past e and appendStretch writes nothing, even after the translation adjustment.
    return hasRegion() ? start : 1;
}

int SelectionImpl::getEnd() const
{
    return end;
}

void SelectionImpl::setRegion(int a, int b, bool newComplement, bool dropFeature)
{
    // The ends are put in order, so setRegion(9, 3, ...) stores start 3 and end 9.
    const int s = std::min(a, b);
    const int e = std::max(a, b);
    // Nothing is emitted when the region and strand are the same and there is no feature to drop.
    if (s == start && e == end && newComplement == complement && (!dropFeature || feature == nullptr))
        return;
    start = s;
    end = e;
    complement = newComplement;
    if (dropFeature)
        feature = nullptr;
    changed();
}

void SelectionImpl::setStart(int newStart)
{
    // Unlike setRegion, this does not reorder the ends; the caller must keep start at or below
    // end.
    if (newStart == start)
        return;
    start = newStart;
    changed();
}

void SelectionImpl::setEnd(int newEnd)
{
    if (newEnd == end)
        return;
    end = newEnd;
    changed();
}

bool SelectionImpl::isComplement() const
{
    return complement;
}

void SelectionImpl::clearRegion()
{
    // Emits nothing when there is no region, and the selected feature stays either way.
    if (!hasRegion())
        return;
    start = 0;
    end = 0;
    changed();
}

bool SelectionImpl::hasFeature() const
{
    return feature != nullptr;
}

Feature* SelectionImpl::getFeature() const
{
    return feature;
}

void SelectionImpl::setFeature(Feature* f, bool clear)
{
    selectFeature(f, clear, 0);
}

void SelectionImpl::selectFeature(Feature* f, bool clear, int part)
{
    // Returns early only when nothing would change: same feature, same part, and either no
    // clearing asked or no region to clear. Selecting the already selected feature with clear set
    // still wipes an existing region and emits.
    if ((!clear || !hasRegion()) && f == feature && part == locationPart)
        return;
    feature = f;
    locationPart = part;
    if (clear) {
        start = 0;
        end = 0;
    }
    changed();
}

void SelectionImpl::setLocationPart(int part)
{
    // Emits even when the part equals the current one.
    locationPart = part;
    changed();
}

int SelectionImpl::getRegionLength() const
{
    // The absolute difference means ends left out of order by setStart or setEnd still give a
    // positive length.
    return std::abs(end - start);
}

void SelectionImpl::changed()
{
    // The actions are updated before the signal, so listeners already see the commands enabled to
    // match the new state.
    updateActions();
    emit si_onSelectionChanged();
}

void SelectionImpl::updateActions()
{
    const bool region = hasRegion();
    // The four region commands follow hasRegion and the two feature commands follow the selected
    // feature; each kind is enabled independently of the other.
    copyNuclsAction->setEnabled(region);
    copyNuclsReverseAction->setEnabled(region);
    copyTranslationAction->setEnabled(region);
    copyTranslationReverseAction->setEnabled(region);
    copyFeatureNuclsAction->setEnabled(feature != nullptr);
    copyFeatureTranslationAction->setEnabled(feature != nullptr);
}

void SelectionImpl::addCopyActions(QMenu* menu, bool separator)
{
    // A menu gets four commands, none of them reverse ones; those appear only on tool bars.
    menu->addAction(copyNuclsAction);
    menu->addAction(copyTranslationAction);
    if (separator)
        menu->addSeparator();
    menu->addAction(copyFeatureNuclsAction);
    menu->addAction(copyFeatureTranslationAction);
}

void SelectionImpl::addCopyActionsToToolBar(QToolBar* toolBar, bool separator)
{
    toolBar->addAction(copyNuclsAction);
    toolBar->addAction(copyNuclsReverseAction);
    toolBar->addAction(copyTranslationAction);
    toolBar->addAction(copyTranslationReverseAction);
    if (separator)
        toolBar->addSeparator();
    toolBar->addAction(copyFeatureNuclsAction);
    toolBar->addAction(copyFeatureTranslationAction);
}

void SelectionImpl::appendStretch(QByteArray& out, int s, int e, bool onComplement, bool reverse, bool translate)
{
    Sequence* sequence = workspace->getSequence();
    // A stretch that is empty, reversed or not wholly inside the sequence adds nothing at all,
    // rather than a clipped part.
    if (sequence == nullptr || s >= e || s < 0 || e > sequence->getLength())
        return;
    const char* bases = sequence->getData() + s;
    const int length = e - s;
    if (translate) {
        // The views translate with the workspace's active genetic code; a copy must read the same.
        ProteinTable* table = workspace->getProteinTable();
        VX_SOFT_ASSERT(table != nullptr, "SelectionImpl");
        if (table == nullptr)
            return;
        const qsizetype at = out.size();
        // Makes room for one residue per whole codon: 10 bases make room for 3.
        out.resize(at + length / 3);
        if (onComplement)
            table->translateComplement(bases, length, out.data() + at, 0);
        else
            table->translate(bases, length, out.data() + at, 0);
        // Reverses only the residues added here, not what out held before.
        if (reverse)
            std::reverse(out.begin() + at, out.end());
        return;
    }
    const qsizetype at = out.size();
    out.append(bases, length);
    char* part = out.data() + at;
    // With bases ACG and the usual base pairing, the four cases give ACG (direct), GCA (direct,
    // reverse), CGT (complement) and TGC (complement, reverse). Reverse flips the order relative
    // to the strand's own reading direction.
    if (onComplement)
        DNATable::complement(part, static_cast<unsigned>(length));
    if (onComplement != reverse)
        std::reverse(part, part + length);
}

QByteArray SelectionImpl::copiedBytes(bool featureMode, bool translate, bool reverse)
{
    QByteArray out;
    Sequence* sequence = workspace->getSequence();
    // No sequence means length 0, and appendStretch then adds nothing.
    const int length = sequence != nullptr ? sequence->getLength() : 0;
    // A translation covers whole codons: a remainder of two completes the last partial codon on the
    // reading strand, a remainder of one leaves the codon count as it is.
    auto adjust = [&](int& s, int& e, bool onComplement) {
        if (!translate)
            return;
        // Example on the direct strand: s 10 and e 18 give r 2, so e becomes 20 and the 10 bases
        // yield 3 codons instead of 2. On the complement strand s moves down to 8 instead. Both
        // ends are clamped to the sequence.
        const long long r = (static_cast<long long>(e) - s) % 3;
        if (onComplement)
            s = static_cast<int>(std::max(s - r, 0LL));
        else
            e = static_cast<int>(std::min(e + r, static_cast<long long>(length)));
    };
    if (!featureMode) {
        int s = getStart();
        int e = getEnd();
        // The region's own strand decides both the reading direction and which end grows.
        adjust(s, e, complement);
        appendStretch(out, s, e, complement, reverse, translate);
        return out;
    }
    if (feature == nullptr)
        return out;
    if (translate) {
        appendFeatureTranslation(out, *feature);
        return out;
    }
    // Every location is read on the feature's strand, each in its own reading direction, but the
    // lines follow the order in which the locations are stored.
    const bool onComplement = feature->isComplement();
    const auto& locations = feature->getLocations();
    for (std::size_t i = 0; i < static_cast<std::size_t>(locations.size()); ++i) {
        appendStretch(out, locations[i]->getStart(), locations[i]->getEnd(), onComplement, false, false);
        // A newline goes only between locations, never after the last one.
        if (i + 1 < static_cast<std::size_t>(locations.size()))
            out.append('\n');
    }
    return out;
}

void SelectionImpl::appendFeatureTranslation(QByteArray& out, const Feature& f)
{
    Sequence* sequence = workspace->getSequence();
    ProteinTable* table = workspace->getProteinTable();
    VX_SOFT_ASSERT(table != nullptr, "SelectionImpl");
    if (sequence == nullptr || table == nullptr)
        return;
    const int length = sequence->getLength();
    const bool onComplement = f.isComplement();
    std::vector<std::pair<int, int>> parts;
    for (const FeatureLocation* location : f.getLocations()) {
        const int s = location->getStart();
        const int e = location->getEnd();
        // Empty or reversed locations are skipped, not read.
        if (s >= e)
            continue;
        // A protein made of the pieces that happen to lie inside the sequence would be a wrong one.
        if (s < 0 || e > length)
            return;
        parts.emplace_back(s, e);
    }
    if (parts.empty())
        return;
    // Codons run across the joins, so the locations are read as one stretch. On the direct strand the
    // stored order is the reading order, which keeps a join over the origin whole; on the complement
    // strand the protein begins at the highest location, whichever way round the file listed them.
    if (onComplement)
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The total counts only the kept locations, before any extension.
    qsizetype total = 0;
    for (const auto& [s, e] : parts)
        total += e - s;
    // A /codon_start offset larger than the whole feature skips every base, so nothing is
    // translated.
    const qsizetype skipped = std::min<qsizetype>(codonStartOffset(f), total);
    // The same completion of a last partial codon as a region's translation, at the protein's 3' end.
    const int r = static_cast<int>((total - skipped) % 3);
    // parts.back() is the 3' end in reading order, so on the complement strand its start moves
    // down. Example: a total of 14 with no /codon_start gives r 2; the last part grows by 2,
    // reading holds 16 bases and gives 5 residues instead of 4. The extension is clamped at the
    // sequence edge.
    if (onComplement)
        parts.back().first = std::max(parts.back().first - r, 0);
    else
        parts.back().second = std::min(parts.back().second + r, length);
    QByteArray reading;
    reading.reserve(total + r);
    // Each piece is complemented and reversed on its own. With the pieces in descending order, for
    // example 300..400 before 100..200, the joined result reads the complement strand 5' to 3'
    // straight across the join.
    for (const auto& [s, e] : parts) {
        const qsizetype at = reading.size();
        reading.append(sequence->getData() + s, e - s);
        if (onComplement) {
            DNATable::complement(reading.data() + at, static_cast<unsigned>(e - s));
            std::reverse(reading.begin() + at, reading.end());
        }
    }
    // The skipped bases are left off the front of the reading, so the first codon begins where
    // /codon_start puts it.
    const qsizetype coding = reading.size() - skipped;
    const qsizetype at = out.size();
    // Makes room for one residue per whole codon of the coding bases.
    out.resize(at + coding / 3);
    table->translate(reading.constData() + skipped, static_cast<int>(coding), out.data() + at, 0);
}

void SelectionImpl::copyToClipboard(bool featureMode, bool translate, bool reverse)
{
    // A feature command with no feature leaves the clipboard as it was. A region command always
    // sets the clipboard, possibly to empty text.
    if (featureMode && feature == nullptr)
        return;
    const QByteArray bytes = copiedBytes(featureMode, translate, reverse);
    // The text ends at the first NUL byte, if there is one, and each remaining byte becomes one
    // Latin-1 character.
    const qsizetype zero = bytes.indexOf('\0');
    QGuiApplication::clipboard()->setText(QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)));
}

void SelectionImpl::sl_onDocumentAdded(Document* document)
{
    // Every document of a workspace is a feature source; its removal signals keep the selection valid.
    auto* source = qobject_cast<FeatureSource*>(document);
    VX_SOFT_ASSERT(source != nullptr, "SelectionImpl");
    // A document that is not a feature source gets no removal tracking.
    if (source == nullptr)
        return;
    connect(source, &FeatureSource::si_onFeatureRemoving, this, &SelectionImpl::sl_onFeatureRemoving);
    connect(source, &FeatureSource::si_onFeaturesRemoving, this, &SelectionImpl::sl_onFeaturesRemoving);
}

void SelectionImpl::sl_onDocumentRemoving(Document* document)
{
    // All of the document's features are treated as removed first. Then every connection from the
    // document to the selection is cut, so no later signal from it arrives.
    sl_onFeaturesRemoving(document->getFeatures());
    disconnect(document, nullptr, this, nullptr);
}

void SelectionImpl::sl_onFeatureRemoving(Feature* removed)
{
    // Clears only the feature: the region stays and the location part goes back to 0.
    if (removed == feature)
        setFeature(nullptr, false);
}

void SelectionImpl::sl_onFeaturesRemoving(const FeatureVector& features)
{
    // A batch is taken to come from one document. When its first feature belongs to a different
    // document than the selected one, the list is not searched. An empty list changes nothing.
    if (feature == nullptr || features.empty() || features.front()->getDocument() != feature->getDocument())
        return;
    if (std::find(features.begin(), features.end(), feature) != features.end())
        setFeature(nullptr, false);
}

void SelectionImpl::sl_copyNucls()
{
    // Only the two feature commands pass true for the first flag, and neither of them reverses.
    copyToClipboard(false, false, false);
}

void SelectionImpl::sl_copyNuclsReverse()
{
    copyToClipboard(false, false, true);
}

void SelectionImpl::sl_copyTranslation()
{
    copyToClipboard(false, true, false);
}

void SelectionImpl::sl_copyTranslationReverse()
{
    copyToClipboard(false, true, true);
}

void SelectionImpl::sl_copyFeatureNucls()
{
    copyToClipboard(true, false, false);
}

void SelectionImpl::sl_copyFeatureTranslation()
{
    copyToClipboard(true, true, false);
}
