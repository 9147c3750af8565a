/*
 * Implements feature storage: locations ordered by start, qualifiers with pooled names, a cached
 * location text and the references that groups hold. Each change a document should hear about goes
 * through notify, which forwards a FeatureModificationInfo to the owning FeatureSource and does
 * nothing when the feature has none. Location and strand edits go through locationChanged, which
 * also drops the cached text so that getLocationText rebuilds it. The feature owns its locations
 * and qualifiers and deletes them. Keys and qualifier names pass through sharedName, a per-thread
 * pool of at most 4096 texts.
 */
#include "featureimpl.h"

#include "diagnostics.h"
#include "featuresource.h"
#include "locationtext.h"

#include <algorithm>

#include <QHash>
#include <QPair>
#include <QSet>
#include <QtGlobal>

QString sharedName(const QString& name)
{
    // One pool per thread needs no lock; the texts themselves are shared
    // between threads safely. The cap keeps odd inputs from growing it forever.
    constexpr qsizetype kMaxPooled = 4096;
    // thread_local: each thread fills its own pool from its first call on.
    thread_local QHash<QString, QString> pool;
    const auto it = pool.constFind(name);
    if (it != pool.constEnd())
        return it.value();
    // Once the pool is full, new names come back unpooled; names already pooled are still shared.
    if (pool.size() >= kMaxPooled)
        return name;
    // The pool keeps its own copy: a name may be a literal in a plug-in's library, whose bytes
    // go when the plug-in is unloaded while the pool lives on.
    const QString owned(name.constData(), name.size());
    pool.insert(owned, owned);
    return owned;
}

FeatureLocationImpl::FeatureLocationImpl(int x1, int x2, FeatureImpl* owner)
    : start(x1), end(x2), owner(owner)
{
    VX_ASSERT(x1 < x2);
}

void FeatureLocationImpl::setStart(int v)
{
    start = v;
    // owner must be set, since every start or end change reports through it.
    owner->locationChanged();
}

void FeatureLocationImpl::setEnd(int v)
{
    end = v;
    owner->locationChanged();
}

FeatureImpl::~FeatureImpl()
{
    for (FeatureLocation* l : std::as_const(locations))
        delete static_cast<FeatureLocationImpl*>(l);
    for (FeatureQualifier* q : std::as_const(qualifiers))
        delete static_cast<FeatureQualifierImpl*>(q);
}

Document* FeatureImpl::getDocument() const
{
    return document;
}

void FeatureImpl::notify(int type, FeatureQualifier* qualifier)
{
    // A feature that is not in a document changes without any notification.
    if (document == nullptr)
        return;
    FeatureModificationInfo info;
    info.type = type;
    info.feature = this;
    info.qualifier = qualifier;
    document->featureModified(info);
}

void FeatureImpl::locationChanged()
{
    locationText.clear();
    notify(FeatureModificationInfo::LocationChanged);
}

void FeatureImpl::setKey(const QString& newKey)
{
    // An unchanged key sends no notification and is not looked up in the pool.
    if (newKey == key)
        return;
    key = sharedName(newKey);
    notify(FeatureModificationInfo::KeyChanged);
}

void FeatureImpl::setComplement(bool b)
{
    if (b == complement)
        return;
    complement = b;
    locationChanged();
}

FeatureLocation* FeatureImpl::addLocation(int start, int end)
{
    // Inserts before the first location whose start is at least start, which keeps the list
    // ordered by start: with starts 10 and 30, a new location at 20 goes to index 1. Overlaps and
    // equal starts only log warnings. An exact duplicate returns the existing location and adds
    // nothing.
    qsizetype insertAt = locations.size();
    for (qsizetype i = 0; i < locations.size(); ++i) {
        FeatureLocation* l = locations[i];
        const int s = l->getStart();
        const int e = l->getEnd();
        // Warns when the new start lies strictly inside an existing location, or when an existing
        // location lies strictly inside the new range.
        if ((s < start && start < e) || (start < s && e < end))
            qWarning("Locations overlap!!");
        if (s >= start) {
            if (s == start) {
                qWarning("Locations has equal start!");
                if (e == end) {
                    qWarning("Locations are equal!");
                    return l;
                }
            }
            insertAt = i;
            break;
        }
    }
    auto* loc = new FeatureLocationImpl(start, end, this);
    locations.insert(insertAt, loc);
    locationChanged();
    return loc;
}

void FeatureImpl::addLocations(QList<QPair<int, int>> ranges)
{
    if (ranges.isEmpty())
        return;
    // Pairs sort by start, then by end, so unique drops exact repeats: (5,9),(1,3),(5,9) becomes
    // (1,3),(5,9).
    std::sort(ranges.begin(), ranges.end());
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    // Ranges that already exist as locations are skipped, as addLocation returns early for an
    // equal range.
    QSet<QPair<int, int>> present;
    for (const FeatureLocation* l : std::as_const(locations))
        present.insert(qMakePair(l->getStart(), l->getEnd()));
    locations.reserve(locations.size() + ranges.size());
    for (const auto& [start, end] : std::as_const(ranges)) {
        if (!present.contains(qMakePair(start, end)))
            locations.append(new FeatureLocationImpl(start, end, this));
    }
    // Unlike addLocation, equal starts are also ordered by end.
    std::stable_sort(locations.begin(), locations.end(), [](const FeatureLocation* a, const FeatureLocation* b) {
        return a->getStart() != b->getStart() ? a->getStart() < b->getStart() : a->getEnd() < b->getEnd();
    });
    // One notification for the whole batch, sent even when every range was already present.
    locationChanged();
}

void FeatureImpl::removeLocation(FeatureLocation* loc)
{
    const qsizetype i = locations.indexOf(loc);
    // A location that is not in this feature is neither removed nor deleted.
    if (i < 0)
        return;
    locations.removeAt(i);
    delete static_cast<FeatureLocationImpl*>(loc);
    locationChanged();
}

FeatureLocation* FeatureImpl::findLocation(int pos) const
{
    // Searches from the end, so where locations overlap, the one later in the list wins.
    for (qsizetype i = locations.size() - 1; i >= 0; --i) {
        if (locations[i]->contains(pos))
            return locations[i];
    }
    return nullptr;
}

void FeatureImpl::copyLocationFrom(const Feature* src)
{
    // Copying from itself would delete the very locations it is about to copy.
    if (src == this || src == nullptr)
        return;
    for (FeatureLocation* l : std::as_const(locations))
        delete static_cast<FeatureLocationImpl*>(l);
    locations.clear();
    const FeatureLocationVector& from = src->getLocations();
    locations.reserve(from.size());
    for (const FeatureLocation* l : from)
        locations.append(new FeatureLocationImpl(l->getStart(), l->getEnd(), this));
    // The key and the qualifiers are left as they were; only the locations and the strand come
    // from src.
    complement = src->isComplement();
    locationChanged();
}

FeatureQualifier* FeatureImpl::addQualifier(const QString& name, const QString& value)
{
    // Pools the name, then takes the same path as a caller whose name is already shared.
    return addSharedQualifier(sharedName(name), value);
}

void FeatureImpl::setSharedKey(const QString& sharedKey)
{
    if (sharedKey == key)
        return;
    key = sharedKey;
    notify(FeatureModificationInfo::KeyChanged);
}

FeatureQualifier* FeatureImpl::addSharedQualifier(const QString& name, const QString& value)
{
    // The SharedName tag skips a second pool lookup; the value still passes through ownedText.
    auto* q = new FeatureQualifierImpl(FeatureQualifierImpl::SharedName{}, name, value);
    qualifiers.append(q);
    notify(FeatureModificationInfo::QualifierAdded, q);
    return q;
}

void FeatureImpl::takeQualifierAt(qsizetype index)
{
    FeatureQualifier* q = qualifiers[index];
    // Notifies while q is still alive, as QualifierRemoving requires, then removes it in order and
    // deletes it.
    notify(FeatureModificationInfo::QualifierRemoving, q);
    qualifiers.removeAt(index);
    delete static_cast<FeatureQualifierImpl*>(q);
}

void FeatureImpl::removeQualifier(FeatureQualifier* q)
{
    const qsizetype i = qualifiers.indexOf(q);
    if (i >= 0)
        takeQualifierAt(i);
}

void FeatureImpl::removeQualifiers(const FeatureQualifierVector& list)
{
    // A copy without repeats: the list may be this feature's own qualifier list,
    // which the loop changes, and a qualifier listed twice is deleted once.
    FeatureQualifierVector doomed;
    QSet<FeatureQualifier*> seen;
    for (FeatureQualifier* q : list) {
        if (!seen.contains(q)) {
            seen.insert(q);
            doomed.append(q);
        }
    }
    for (FeatureQualifier* q : std::as_const(doomed)) {
        const qsizetype i = qualifiers.indexOf(q);
        if (i < 0)
            continue;
        notify(FeatureModificationInfo::QualifierRemoving, q);
        delete static_cast<FeatureQualifierImpl*>(q);
        // Moves the last qualifier into the freed slot instead of shifting the rest, so this
        // removal does not keep qualifier order.
        qualifiers[i] = qualifiers.last();
        qualifiers.removeLast();
    }
}

FeatureQualifier* FeatureImpl::findQualifier(const QString& name) const
{
    // The search runs backwards, so with repeated names the qualifier added last is found.
    for (qsizetype i = qualifiers.size() - 1; i >= 0; --i) {
        if (qualifiers[i]->getName() == name)
            return qualifiers[i];
    }
    return nullptr;
}

FeatureQualifier* FeatureImpl::findQualifierWithValue(const QString& name, const QString& value) const
{
    for (qsizetype i = qualifiers.size() - 1; i >= 0; --i) {
        if (qualifiers[i]->getName() == name && qualifiers[i]->getValue() == value)
            return qualifiers[i];
    }
    return nullptr;
}

void FeatureImpl::findQualifiers(const QString& name, FeatureQualifierVector& out) const
{
    // Matches are appended newest first, and out is not cleared beforehand.
    for (qsizetype i = qualifiers.size() - 1; i >= 0; --i) {
        if (qualifiers[i]->getName() == name)
            out.append(qualifiers[i]);
    }
}

void FeatureImpl::copyQualifiersFrom(const Feature* src)
{
    if (src == this || src == nullptr)
        return;
    // Qualifiers are matched as a multiset of (name, value) pairs, so repeated
    // names such as several /db_xref or /note lines survive an edit intact.
    using Pair = QPair<QString, QString>;
    QHash<Pair, int> wanted;
    const FeatureQualifierVector& from = src->getQualifiers();
    for (const FeatureQualifier* sq : from)
        ++wanted[Pair(sq->getName(), sq->getValue())];

    // Walks the qualifiers in place. One that matches a remaining count keeps its place and uses
    // up that count; any other is removed, so i advances only when one is kept. With note=a,
    // note=a, gene=x here and note=a, gene=y in src, the first note=a stays, the other two go, and
    // gene=y is left to add.
    for (qsizetype i = 0; i < qualifiers.size();) {
        auto it = wanted.find(Pair(qualifiers[i]->getName(), qualifiers[i]->getValue()));
        if (it != wanted.end() && it.value() > 0) {
            --it.value();
            ++i;
        } else {
            takeQualifierAt(i);
        }
    }
    // What is left in wanted is missing here; add it in src's order.
    for (const FeatureQualifier* sq : from) {
        auto it = wanted.find(Pair(sq->getName(), sq->getValue()));
        // Every pair of src was counted above, so the lookup always finds its entry; a count
        // already used up by a kept qualifier is skipped.
        if (it.value() > 0) {
            --it.value();
            addQualifier(sq->getName(), sq->getValue());
        }
    }
}

Feature* FeatureImpl::clone() const
{
    // The copy has no document, so its addLocation and addQualifier calls notify no one;
    // references are not copied.
    auto* copy = new FeatureImpl;
    copy->key = key;
    copy->complement = complement;
    for (const FeatureLocation* l : locations)
        copy->addLocation(l->getStart(), l->getEnd());
    for (const FeatureQualifier* q : qualifiers)
        copy->addQualifier(q->getName(), q->getValue());
    // Set after the loop because each addLocation cleared the copy's cached text.
    copy->locationText = locationText;
    return copy;
}

const QString& FeatureImpl::getLocationText() const
{
    // An empty cache is taken as stale and rebuilt from the strand and the current locations.
    if (locationText.isEmpty())
        locationText = formatLocationText(complement, locations);
    return locationText;
}

void FeatureImpl::detachRef(FeatureRef* ref)
{
    const qsizetype i = references.indexOf(ref);
    if (i < 0)
        return;
    // Removal moves the last reference into the freed slot, so reference order is not kept.
    references[i] = references.last();
    references.removeLast();
}
