#pragma once

#include "featurevector.h"
#include "vx_openapi_global.h"

#include <QObject>
#include <QString>

// A named node of a document's group tree. It owns its feature references and its subgroups.
class VX_OPENAPI_EXPORT Group : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Group)
public:
    explicit Group(QObject* parent = nullptr) : QObject(parent) {}

    virtual Document* getDocument() const = 0;
    virtual const QString& getName() const = 0;
    virtual bool setName(const QString& name) = 0;
    // Null for the root group.
    virtual Group* getParentGroup() const = 0;
    virtual const FeatureRefVector& getFeatureRefs() const = 0;
    virtual const GroupVector& getSubgroups() const = 0;
    virtual FeatureRef* addFeatureRef(Feature* feature) = 0;
    // One new reference per feature; returns the number of features.
    virtual int addFeatureRefs(const FeatureVector& features) = 0;
    // Deletes the reference; with removeOrphanFeature a feature left without any reference is
    // removed from its document and deleted.
    virtual void removeFeatureRef(FeatureRef* ref, bool removeOrphanFeature) = 0;
    virtual void removeFeatureRefs(const FeatureRefVector& refs, bool removeOrphanFeatures) = 0;
    virtual Group* addSubgroup(const QString& name) = 0;
    // Removes sub with everything below it and deletes it.
    virtual void removeSubgroup(Group* sub, bool removeOrphanFeatures) = 0;
    // The direct subgroup of that name, or null.
    virtual Group* getSubgroup(const QString& name) const = 0;
    // Walks a "/"-separated path below this group; missing groups are created when create,
    // otherwise the result is null.
    virtual Group* getSubgroupByPath(const QString& path, bool create) = 0;
};
