#pragma once

#include "featurevector.h"
#include "vx_openapi_global.h"

#include <QObject>
#include <QString>

// An annotation or sequence document of a workspace. It owns its features and its root group;
// the workspace owns the document. Features it is given become its own; a removed feature
// becomes free (owned by the caller) unless the call deletes it.
class VX_OPENAPI_EXPORT Document : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Document)
public:
    explicit Document(QObject* parent = nullptr) : QObject(parent) {}

    virtual const QString& getName() const = 0;
    // When true the group tree and the features must not be edited.
    virtual bool isReadOnly() const = 0;
    // Changes not yet saved.
    virtual bool isDirty() const = 0;
    // Insertion order, changed by removals.
    virtual const FeatureVector& getFeatures() const = 0;
    // Takes f (or, with copy, a clone of it). A document with groups also puts it into group,
    // or into a group named after the feature's key when group is null.
    virtual void addFeature(Feature* f, Group* group, bool copy) = 0;
    // The same for many features, with one notification.
    virtual void addFeatures(const FeatureVector& features, Group* group, bool copy) = 0;
    // Takes f out of the document and of every group; deletes it when deleteIt.
    virtual void removeFeature(Feature* f, bool deleteIt) = 0;
    virtual void removeFeatures(const FeatureVector& features, bool deleteThem) = 0;
    // Null for documents without groups.
    virtual Group* getRootGroup() const = 0;
};
