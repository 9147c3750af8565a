#pragma once

#include <openapi/group.h>

#include <QHash>
#include <QSet>
#include <QString>

class DocumentImpl;

// A named group of an editable document's group tree. A group holds feature
// references rather than features, so one feature can sit in several groups.
// Edits go through the document (DocumentImpl), which keeps the references of
// groups and features in step and announces every change.
class GroupImpl : public Group {
public:
    GroupImpl(GroupImpl* parent, const QString& name);
    // Deletes the group's references and subgroups; the features are not touched.
    ~GroupImpl() override;

    Document* getDocument() const override;
    const QString& getName() const override { return name; }
    bool setName(const QString& name) override;
    Group* getParentGroup() const override { return parent; }
    const FeatureRefVector& getFeatureRefs() const override { return references; }
    const GroupVector& getSubgroups() const override { return subgroups; }
    FeatureRef* addFeatureRef(Feature* f) override;
    int addFeatureRefs(const FeatureVector& list) override;
    void removeFeatureRef(FeatureRef* ref, bool removeOrphanFeature) override;
    void removeFeatureRefs(const FeatureRefVector& list, bool removeOrphanFeatures) override;
    // A subgroup of that name that exists already is returned as it is, so
    // group paths stay unambiguous.
    Group* addSubgroup(const QString& name) override;
    void removeSubgroup(Group* sub, bool removeOrphanFeatures) override;
    Group* getSubgroup(const QString& name) const override;
    // Walks a "/"-separated path below this group (empty parts are skipped),
    // creating missing groups when create is set, else null when one is missing.
    Group* getSubgroupByPath(const QString& path, bool create) override;

    virtual DocumentImpl* getDocumentImpl() const;

    // The names from the root's child down to this group joined by "/"; empty
    // for the root.
    QString getPath() const;

    // Bookkeeping for DocumentImpl's group operations.
    void appendRef(FeatureRef* ref) { references.append(ref); }
    // Removal moves the last reference into the freed place; false when ref is
    // not one of this group's references.
    bool takeRef(FeatureRef* ref);
    // Removes every listed reference in one pass; the others keep their order.
    void takeRefs(const QSet<FeatureRef*>& refs);
    void takeSubgroup(GroupImpl* sub);

private:
    GroupImpl* parent;
    QString name;
    FeatureRefVector references;
    GroupVector subgroups;
    // The first subgroup of each name, rebuilt lazily after removals and
    // renames, so path lookups stay fast with thousands of sibling groups.
    mutable QHash<QString, GroupImpl*> subgroupByName;
    mutable bool subgroupIndexStale = false;
};

class RootGroupImpl : public GroupImpl {
public:
    // Named after the document at the time of construction.
    explicit RootGroupImpl(DocumentImpl* document);

    Document* getDocument() const override;
    DocumentImpl* getDocumentImpl() const override { return document; }

private:
    DocumentImpl* document;
};
