/*
 * Turns loaded format documents into editable annotation documents and keeps features and groups
 * linked. createDocument takes over the source's features and, for a writable result, rebuilds
 * groups from their vx_group qualifiers; makeMetaInfo keeps the header by format code. Every
 * reference edit passes through this class, with GroupImpl forwarding its own, so the group's
 * list, the feature's list, the dirty flag and the signals change together. Features lose their
 * references group by group before FeatureSource removes them.
 */
#include "documentimpl.h"

#include "groupimpl.h"

#include <util_dna/dnadocument.h>
#include <util_dna/formats/featureddocument.h>

#include <QHash>
#include <QSet>

namespace {

// Format codes of the sources whose header information is kept.
constexpr int kEmblFormat = 1;
constexpr int kGenBankFormat = 2;
// Records of a multi-record file joined into one sequence.
constexpr int kJoinedFormat = 0;

// One qualifier per group a feature belongs to, each holding a group path; save writes the same
// name.
const QString kGroupQualifier = QStringLiteral("vx_group");

} // namespace

GenbankInfo::GenbankInfo(FeaturedDocument* source) : MetaInfo(GenBank)
{
    if (source == nullptr)
        return;
    if (const GenBankLocus* sourceLocus = source->getLocus())
        locus = *sourceLocus;
    if (const GenBankHeader* sourceHeader = source->getHeader()) {
        header.copyFrom(sourceHeader);
        // From a read-only source only the locus and the basic header are kept, without extra keys
        // and references.
        if (source->isReadOnly()) {
            header.extraKeys.clear();
            header.references.clear();
        }
    }
}

EMBLInfo::EMBLInfo(FeaturedDocument* source) : MetaInfo(EMBL)
{
    if (source == nullptr)
        return;
    if (const GenBankHeader* sourceHeader = source->getHeader()) {
        header.copyFrom(sourceHeader);
        header.extraKeys.clear();
        header.references.clear();
    }
}

DocumentImpl::DocumentImpl(const QString& name) : FeatureSource(FormatCode)
{
    setName(name);
    // The root group copies the document's name when it is made, so setName has to run first.
    rootGroup = new RootGroupImpl(this);
}

DocumentImpl::~DocumentImpl()
{
    delete metaInfo;
    // The groups go first: they delete the references, which point at features.
    delete rootGroup;
}

// Any other code, including -1 for no source, gives a plain MetaInfo of kind Other, which save
// writes as an empty header. A null source keeps nothing.
DocumentImpl::MetaInfo* DocumentImpl::makeMetaInfo(int formatCode, FeaturedDocument* source)
{
    if (formatCode == kGenBankFormat)
        return new GenbankInfo(source);
    if (formatCode == kEmblFormat)
        return new EMBLInfo(source);
    return new MetaInfo;
}

DocumentImpl* DocumentImpl::createEmptyDocument(const QString& name, DNADocument* source)
{
    auto* doc = new DocumentImpl(name);
    const int code = source != nullptr ? source->getFormatCode() : -1;
    doc->metaInfo = makeMetaInfo(code, dynamic_cast<FeaturedDocument*>(source));
    return doc;
}

DocumentImpl* DocumentImpl::createDocument(FeatureSource* source)
{
    auto* doc = new DocumentImpl(source->getName());
    const int code = source->getFormatCode();
    doc->metaInfo = makeMetaInfo(code, dynamic_cast<FeaturedDocument*>(source));

    // GenBank files written by this program, and the joined-records document
    // made by the open road, keep their own flag; everything else is read-only.
    const bool readOnly = (code == kGenBankFormat || code == kJoinedFormat) ? source->isReadOnly() : true;

    const FeatureVector taken = source->getFeatures();
    source->detachFeatures();

    for (Feature* f : taken) {
        FeatureQualifierVector groupQualifiers;
        // A read-only result skips the qualifiers, so each feature keeps its vx_group qualifiers
        // and lands in the group named after its key.
        if (!readOnly)
            f->findQualifiers(kGroupQualifier, groupQualifiers);
        if (groupQualifiers.isEmpty()) {
            doc->addFeature(f, nullptr, false);
            continue;
        }
        // findQualifiers lists them last first; the groups are made in file
        // order so that saving writes them back in the same order.
        QList<Group*> groups;
        // Example: listed as "a/x", "b", "a/x", the loop yields a/x, then b, and drops the repeat
        // because getSubgroupByPath returns the same group; missing groups are created on the way.
        for (qsizetype i = groupQualifiers.size() - 1; i >= 0; --i) {
            Group* g = doc->rootGroup->getSubgroupByPath(groupQualifiers[i]->getValue(), true);
            if (!groups.contains(g))
                groups.append(g);
        }
        // One at a time, so the other qualifiers keep their order.
        for (FeatureQualifier* q : std::as_const(groupQualifiers))
            f->removeQualifier(q);
        // The first group goes through addFeature, which adds the feature with a reference there;
        // the others only get a reference.
        doc->addFeature(f, groups.first(), false);
        for (qsizetype i = 1; i < groups.size(); ++i)
            groups[i]->addFeatureRef(f);
    }

    doc->setReadOnly(readOnly);
    // Nobody listens yet, so clearing the flag announces nothing.
    doc->setDirty(false);
    doc->file = source->getFileInfo();
    return doc;
}

Group* DocumentImpl::getRootGroup() const
{
    return rootGroup;
}

GroupImpl* DocumentImpl::ownGroup(Group* group) const
{
    auto* g = dynamic_cast<GroupImpl*>(group);
    return g != nullptr && g->getDocumentImpl() == this ? g : nullptr;
}

// Only two cases pass: copying a feature not of this document, or taking over one with no source.
// A null group creates the key's group if needed; a key such as "a/b" nests as group b inside a.
void DocumentImpl::addFeature(Feature* f, Group* group, bool copy)
{
    auto* impl = dynamic_cast<FeatureImpl*>(f);
    if (impl == nullptr)
        return;
    const bool ours = impl->getSource() == this;
    if ((copy && ours) || (!copy && !ours && impl->getSource() != nullptr))
        return;
    GroupImpl* target = group != nullptr ? ownGroup(group)
                                         : ownGroup(rootGroup->getSubgroupByPath(impl->getKey(), true));
    if (target == nullptr)
        return;
    if (copy)
        impl = static_cast<FeatureImpl*>(impl->clone());
    // The base source gets no group, so the one reference is made here.
    FeatureSource::addFeature(impl, nullptr, false);
    addFeatureRef(target, impl);
}

// Unlike addFeature, one unfit entry refuses the whole list, and a move also refuses features of
// this document. Moving keeps a repeated feature once; copying clones every repeat.
void DocumentImpl::addFeatures(const FeatureVector& list, Group* group, bool copy)
{
    if (list.isEmpty())
        return;
    FeatureVector work;
    work.reserve(list.size());
    QSet<Feature*> seen;
    for (Feature* f : list) {
        auto* impl = dynamic_cast<FeatureImpl*>(f);
        if (impl == nullptr || (!copy && impl->getSource() != nullptr))
            return;
        if (!copy && seen.contains(f))
            continue;
        seen.insert(f);
        work.append(f);
    }
    GroupImpl* target = group != nullptr
        ? ownGroup(group)
        : ownGroup(rootGroup->getSubgroupByPath(QStringLiteral("misc_feature"), true));
    if (target == nullptr)
        return;
    if (copy) {
        for (Feature*& f : work)
            f = f->clone();
    }
    FeatureSource::addFeatures(work, nullptr, false);
    addFeatureRefs(target, work);
}

void DocumentImpl::removeFeature(Feature* f, bool deleteIt)
{
    if (!owns(f))
        return;
    // A copy of the list, as each removal detaches a reference from the feature; no orphan
    // removal, since the feature goes next anyway.
    const FeatureRefVector refs = f->getFeatureRefs();
    for (FeatureRef* ref : refs)
        removeFeatureRef(static_cast<GroupImpl*>(ref->getGroup()), ref, false, true);
    FeatureSource::removeFeature(f, deleteIt);
}

void DocumentImpl::removeFeatures(const FeatureVector& list, bool deleteThem)
{
    // Every feature is checked before anything changes, so a refused call
    // leaves no feature without its references.
    for (Feature* f : list) {
        if (!owns(f))
            return;
    }
    QList<GroupImpl*> groupOrder;
    QHash<GroupImpl*, FeatureRefVector> refsByGroup;
    QSet<Feature*> seen;
    for (Feature* f : list) {
        if (seen.contains(f))
            continue;
        seen.insert(f);
        // Groups keep the order in which they are first met, so the announcements come in a stable
        // order.
        for (FeatureRef* ref : f->getFeatureRefs()) {
            auto* g = static_cast<GroupImpl*>(ref->getGroup());
            auto it = refsByGroup.find(g);
            if (it == refsByGroup.end()) {
                groupOrder.append(g);
                it = refsByGroup.insert(g, FeatureRefVector());
            }
            it->append(ref);
        }
    }
    for (GroupImpl* g : std::as_const(groupOrder))
        removeFeatureRefs(g, refsByGroup.value(g), false, true);
    FeatureSource::removeFeatures(list, deleteThem);
}

FeatureRef* DocumentImpl::addFeatureRef(GroupImpl* group, Feature* f)
{
    if (group == nullptr || !owns(f))
        return nullptr;
    // Group list, feature list, dirty flag, then signal: listeners see a complete reference.
    auto* ref = new FeatureRefImpl(f, group);
    group->appendRef(ref);
    static_cast<FeatureImpl*>(f)->attachRef(ref);
    setDirty(true);
    emit si_onFeatureRefAdded(ref);
    return ref;
}

int DocumentImpl::addFeatureRefs(GroupImpl* group, const FeatureVector& list)
{
    if (group == nullptr || list.isEmpty())
        return 0;
    FeatureRefVector made;
    made.reserve(list.size());
    for (Feature* f : list) {
        // Features not of this document are skipped instead of refusing the list; with none made,
        // nothing is marked or announced and 0 is returned.
        if (!owns(f))
            continue;
        auto* ref = new FeatureRefImpl(f, group);
        group->appendRef(ref);
        static_cast<FeatureImpl*>(f)->attachRef(ref);
        made.append(ref);
    }
    if (made.isEmpty())
        return 0;
    setDirty(true);
    emit si_onFeatureRefsAdded(group, made);
    return int(made.size());
}

void DocumentImpl::removeFeatureRef(GroupImpl* group, FeatureRef* ref, bool removeOrphanFeature, bool notify)
{
    if (group == nullptr || ref == nullptr || ref->getGroup() != group)
        return;
    // Announced before anything changes, so listeners still find the reference in its group.
    if (notify)
        emit si_onFeatureRefRemoving(ref);
    setDirty(true);
    if (!group->takeRef(ref))
        return;
    auto* feature = static_cast<FeatureImpl*>(ref->getFeature());
    feature->detachRef(ref);
    delete ref;
    // Removing the last reference with removeOrphanFeature deletes the feature, which
    // removeFeature then finds without references.
    if (removeOrphanFeature && feature->getFeatureRefs().isEmpty())
        removeFeature(feature, true);
}

void DocumentImpl::removeFeatureRefs(GroupImpl* group, const FeatureRefVector& refs, bool removeOrphanFeatures,
                                     bool notify)
{
    if (group == nullptr)
        return;
    // A copy without repeats: refs may be the group's own list.
    FeatureRefVector doomed;
    doomed.reserve(refs.size());
    QSet<FeatureRef*> doomedSet;
    doomedSet.reserve(refs.size());
    for (FeatureRef* ref : refs) {
        // One null or foreign reference refuses the whole call before any change.
        if (ref == nullptr || ref->getGroup() != group)
            return;
        if (!doomedSet.contains(ref)) {
            doomedSet.insert(ref);
            doomed.append(ref);
        }
    }
    if (doomed.isEmpty())
        return;
    if (notify)
        emit si_onFeatureRefsRemoving(group, doomed);
    setDirty(true);

    group->takeRefs(doomedSet);
    FeatureVector orphans;
    QSet<Feature*> orphanSet;
    for (FeatureRef* ref : std::as_const(doomed)) {
        auto* feature = static_cast<FeatureImpl*>(ref->getFeature());
        feature->detachRef(ref);
        delete ref;
        // A feature listed twice loses its last reference only once.
        if (removeOrphanFeatures && feature->getFeatureRefs().isEmpty() && !orphanSet.contains(feature)) {
            orphanSet.insert(feature);
            orphans.append(feature);
        }
    }
    // The orphans have no references left, so removeFeatures has nothing to announce and only
    // passes them to the base source for deletion.
    removeFeatures(orphans, true);
}

void DocumentImpl::removeGroup(Group* group, bool removeOrphanFeatures, bool notify)
{
    GroupImpl* g = ownGroup(group);
    if (g == nullptr || g == rootGroup)
        return;
    // Depth first and unannounced; first() each time because each removal takes the subgroup out
    // of the list.
    while (!g->getSubgroups().isEmpty())
        removeGroup(g->getSubgroups().first(), removeOrphanFeatures, false);
    if (!g->getFeatureRefs().isEmpty())
        removeFeatureRefs(g, g->getFeatureRefs(), removeOrphanFeatures, false);
    // The named group is announced only after everything below it is gone, while it still hangs in
    // its parent.
    if (notify)
        emit si_onGroupRemoving(g);
    static_cast<GroupImpl*>(g->getParentGroup())->takeSubgroup(g);
    delete g;
}
