/*
 * Keeps a document's features in one flat list that the document owns, and reports each change by
 * signal. An accepted feature gets this document as its source, and owns() checks exactly that
 * source pointer. Removal either deletes the feature or clears its source, and detachFeatures
 * clears every source without deleting. Each accepted add or remove calls setDirty(true) and then
 * emits its signal. Removal signals go out before the list changes, so listeners still see the
 * features.
 */
#include "featuresource.h"

#include "diagnostics.h"

#include <QSet>

FeatureSource::FeatureSource(int formatCode) : formatCode(formatCode) {}

FeatureSource::~FeatureSource()
{
    // Only features still in the list are deleted; those detached or removed without deletion are
    // left to whoever holds them.
    qDeleteAll(features);
}

bool FeatureSource::owns(const Feature* f) const
{
    // dynamic_cast makes a Feature of any other implementation simply not owned instead of being
    // misread.
    const auto* impl = dynamic_cast<const FeatureImpl*>(f);
    return impl != nullptr && impl->getSource() == this;
}

void FeatureSource::setDirty(bool b)
{
    // The early return keeps a second edit of an already modified document from emitting
    // si_onDirtyToggle again.
    if (b == modified)
        return;
    modified = b;
    emit si_onDirtyToggle(this, b);
}

void FeatureSource::detachFeatures()
{
    // The static_cast relies on the add methods here appending only FeatureImpl objects.
    for (Feature* f : std::as_const(features))
        static_cast<FeatureImpl*>(f)->setSource(nullptr);
    features.clear();
}

void FeatureSource::featureModified(const FeatureImpl::FeatureModificationInfo& info)
{
    setDirty(true);
    emit si_onFeatureModified(info);
}

void FeatureSource::addFeature(Feature* f, Group*, bool copy)
{
    auto* impl = dynamic_cast<FeatureImpl*>(f);
    // Refuses features of other implementations and ones already here. With copy the clone is
    // taken, so a feature of another document can be copied in; without copy, the check below
    // refuses it.
    if (impl == nullptr || impl->getSource() == this)
        return;
    if (copy)
        impl = static_cast<FeatureImpl*>(impl->clone());
    if (impl->getSource() != nullptr)
        return;
    impl->setSource(this);
    features.append(impl);
    setDirty(true);
    emit si_onFeatureAdded(impl);
}

void FeatureSource::addFeatures(const FeatureVector& list, Group*, bool copy)
{
    if (list.isEmpty())
        return;
    // All or nothing: a refused feature anywhere in the list leaves the document
    // untouched, so no feature is ever added without being announced.
    for (Feature* f : list) {
        const auto* impl = dynamic_cast<const FeatureImpl*>(f);
        // Without copy, a feature with any source, this document included, refuses the whole list.
        if (impl == nullptr || (!copy && impl->getSource() != nullptr))
            return;
    }
    FeatureVector added;
    added.reserve(list.size());
    for (Feature* f : list) {
        auto* impl = static_cast<FeatureImpl*>(f);
        if (copy)
            impl = static_cast<FeatureImpl*>(impl->clone());
        else if (impl->getSource() == this)
            continue; // listed twice
        impl->setSource(this);
        added.append(impl);
    }
    features.append(added);
    setDirty(true);
    emit si_onFeaturesAdded(added);
}

void FeatureSource::removeFeature(Feature* f, bool deleteIt)
{
    if (!owns(f))
        return;
    const qsizetype i = features.indexOf(f);
    if (i < 0)
        return;
    setDirty(true);
    // Emitted before removeAt, so listeners still find f in the list and alive.
    emit si_onFeatureRemoving(f);
    features.removeAt(i);
    auto* impl = static_cast<FeatureImpl*>(f);
    if (deleteIt)
        delete impl;
    else
        impl->setSource(nullptr);
}

void FeatureSource::removeFeatures(const FeatureVector& list, bool deleteThem)
{
    // Work on a de-duplicated copy: the list may be this document's own feature
    // list, and a feature listed twice must be deleted once.
    FeatureVector doomed;
    doomed.reserve(list.size());
    QSet<const Feature*> doomedSet;
    doomedSet.reserve(list.size());
    for (Feature* f : list) {
        // Any feature not owned aborts the call before anything changes.
        if (!owns(f))
            return;
        if (!doomedSet.contains(f)) {
            doomedSet.insert(f);
            doomed.append(f);
        }
    }
    if (doomed.isEmpty())
        return;
    setDirty(true);
    emit si_onFeaturesRemoving(doomed);

    // Each removed place is filled with the last feature still kept, so the
    // whole list is compacted in one pass.
    qsizetype kept = features.size();
    // Order is not kept. Example: [a,b,c,d] removing b: b is replaced by d, giving [a,d,c,d] with
    // kept 3, then resize leaves [a,d,c].
    for (qsizetype i = 0; i < kept;) {
        if (doomedSet.contains(features[i])) {
            --kept;
            features[i] = features[kept];
        } else {
            ++i;
        }
    }
    features.resize(kept);

    // Deletion follows compaction, so the list never holds a deleted pointer.
    for (Feature* f : std::as_const(doomed)) {
        auto* impl = static_cast<FeatureImpl*>(f);
        if (deleteThem)
            delete impl;
        else
            impl->setSource(nullptr);
    }
}

Group* FeatureSource::getRootGroup() const
{
    // A plain feature source has no groups, so any call is reported through vxAssertFailed.
    vxAssertFailed("FALSE", __FILE__, __LINE__);
    return nullptr;
}
