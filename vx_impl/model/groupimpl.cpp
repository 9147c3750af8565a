/*
 * Nodes of a document's group tree. A group owns its references and subgroups and deletes whatever
 * remains of them with itself; reference edits and subgroup removal are forwarded to the
 * DocumentImpl, which calls back the take helpers to unlink without deleting. Subgroups are found
 * through a name index that is rebuilt lazily after a rename or removal marks it stale.
 */
#include "groupimpl.h"

#include "documentimpl.h"

#include <util_dna/diagnostics.h>
#include <util_dna/featureimpl.h>

#include <openapi/ownedtext.h>

// Group names come from plug-ins too, and the groups outlive a plug-in's library.
GroupImpl::GroupImpl(GroupImpl* parent, const QString& name) : parent(parent), name(ownedText(name))
{
    setObjectName(QStringLiteral("GroupImpl"));
}

GroupImpl::~GroupImpl()
{
    for (FeatureRef* r : std::as_const(references))
        delete r;
    for (Group* g : std::as_const(subgroups))
        delete g;
}

// Each group asks its parent, up to the root group, which holds the document.
Document* GroupImpl::getDocument() const
{
    return parent->getDocument();
}

DocumentImpl* GroupImpl::getDocumentImpl() const
{
    return parent->getDocumentImpl();
}

bool GroupImpl::setName(const QString& newName)
{
    DocumentImpl* doc = getDocumentImpl();
    const bool readOnly = doc->isReadOnly();
    VX_ASSERT(!readOnly);
    doc->setDirty(true);
    // Listeners still see the old name while the signal runs.
    emit doc->si_onGroupNameChanged(this);
    // No check for a sibling of the same name; lookups then find the first in list order.
    name = ownedText(newName);
    if (parent != nullptr)
        parent->subgroupIndexStale = true;
    return true;
}

FeatureRef* GroupImpl::addFeatureRef(Feature* f)
{
    return getDocumentImpl()->addFeatureRef(this, f);
}

int GroupImpl::addFeatureRefs(const FeatureVector& list)
{
    return getDocumentImpl()->addFeatureRefs(this, list);
}

void GroupImpl::removeFeatureRef(FeatureRef* ref, bool removeOrphanFeature)
{
    getDocumentImpl()->removeFeatureRef(this, ref, removeOrphanFeature, true);
}

void GroupImpl::removeFeatureRefs(const FeatureRefVector& list, bool removeOrphanFeatures)
{
    getDocumentImpl()->removeFeatureRefs(this, list, removeOrphanFeatures, true);
}

Group* GroupImpl::addSubgroup(const QString& subName)
{
    // An existing name returns that group, with nothing marked or announced.
    if (Group* existing = getSubgroup(subName))
        return existing;
    auto* sub = new GroupImpl(this, subName);
    subgroups.append(sub);
    // A stale index is left alone; its next rebuild picks the new group up.
    if (!subgroupIndexStale)
        subgroupByName.insert(sub->getName(), sub);
    DocumentImpl* doc = getDocumentImpl();
    const bool readOnly = doc->isReadOnly();
    VX_ASSERT(!readOnly);
    doc->setDirty(true);
    emit doc->si_onGroupAdded(sub);
    return sub;
}

void GroupImpl::removeSubgroup(Group* sub, bool removeOrphanFeatures)
{
    if (sub == nullptr || sub->getParentGroup() != this)
        return;
    getDocumentImpl()->removeGroup(sub, removeOrphanFeatures, true);
}

Group* GroupImpl::getSubgroup(const QString& subName) const
{
    if (subgroupIndexStale) {
        subgroupByName.clear();
        for (Group* g : subgroups) {
            // The first group of a name in list order wins.
            if (!subgroupByName.contains(g->getName()))
                subgroupByName.insert(g->getName(), static_cast<GroupImpl*>(g));
        }
        subgroupIndexStale = false;
    }
    return subgroupByName.value(subName, nullptr);
}

Group* GroupImpl::getSubgroupByPath(const QString& path, bool create)
{
    Group* group = this;
    // Empty parts are skipped, so "genes//cds/" walks genes then cds and an empty path returns
    // this group. Without create the first missing part returns null; with it each missing level
    // is added and announced.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        Group* next = group->getSubgroup(part);
        if (next == nullptr) {
            if (!create)
                return nullptr;
            next = group->addSubgroup(part);
        }
        group = next;
    }
    return group;
}

QString GroupImpl::getPath() const
{
    if (parent == nullptr)
        return QString();
    QString path = name;
    // The root's name is never included: cds in genes below the root gives "genes/cds".
    for (const GroupImpl* g = parent; g->parent != nullptr; g = g->parent)
        path = g->name + QLatin1Char('/') + path;
    return path;
}

bool GroupImpl::takeRef(FeatureRef* ref)
{
    const qsizetype i = references.indexOf(ref);
    if (i < 0)
        return false;
    // Moves the last reference into the gap, so order is not kept: [a,b,c,d] without b becomes
    // [a,d,c].
    references[i] = references.last();
    references.removeLast();
    return true;
}

void GroupImpl::takeRefs(const QSet<FeatureRef*>& refs)
{
    // Equal sizes mean all go, which relies on the set holding only references of this group, as
    // removeFeatureRefs checks.
    if (refs.size() == references.size()) {
        references.clear();
        return;
    }
    qsizetype kept = 0;
    for (qsizetype i = 0; i < references.size(); ++i) {
        if (!refs.contains(references[i]))
            references[kept++] = references[i];
    }
    references.resize(kept);
}

void GroupImpl::takeSubgroup(GroupImpl* sub)
{
    const qsizetype i = subgroups.indexOf(sub);
    if (i < 0)
        return;
    // Same swap removal; the subgroup is unlinked, not deleted.
    subgroups[i] = subgroups.last();
    subgroups.removeLast();
    subgroupIndexStale = true;
}

RootGroupImpl::RootGroupImpl(DocumentImpl* document)
    : GroupImpl(nullptr, document->getName()), document(document)
{
}

Document* RootGroupImpl::getDocument() const
{
    return document;
}
