#pragma once

#include "featurevector.h"
#include "vx_openapi_global.h"

#include <QObject>
#include <QString>

// An annotated stretch of the sequence: a key, a strand, locations in ascending order of start,
// and qualifiers. A feature in a document is owned by it; a free feature (null document, made by
// clone or by Workspace::createFeature) is owned by whoever made it until a document takes it.
class VX_OPENAPI_EXPORT Feature : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Feature)
public:
    explicit Feature(QObject* parent = nullptr) : QObject(parent) {}

    // Null while the feature is free.
    virtual Document* getDocument() const = 0;
    virtual void setKey(const QString& key) = 0;
    virtual const QString& getKey() const = 0;
    // The references (in groups) that point at this feature.
    virtual const FeatureRefVector& getFeatureRefs() const = 0;
    virtual bool isComplement() const = 0;
    virtual void setComplement(bool complement) = 0;

    virtual const FeatureLocationVector& getLocations() const = 0;
    // Inserts [start, end) in order; an equal existing location is returned instead of a new one.
    virtual FeatureLocation* addLocation(int start, int end) = 0;
    virtual void removeLocation(FeatureLocation* location) = 0;
    // A location that contains pos, or null.
    virtual FeatureLocation* findLocation(int pos) const = 0;
    // Replaces all locations and the strand by copies of src's.
    virtual void copyLocationFrom(const Feature* src) = 0;

    virtual const FeatureQualifierVector& getQualifiers() const = 0;
    virtual FeatureQualifier* addQualifier(const QString& name, const QString& value) = 0;
    virtual void removeQualifier(FeatureQualifier* qualifier) = 0;
    virtual void removeQualifiers(const FeatureQualifierVector& qualifiers) = 0;
    // The last qualifier with that name, or null.
    virtual FeatureQualifier* findQualifier(const QString& name) const = 0;
    virtual FeatureQualifier* findQualifierWithValue(const QString& name, const QString& value) const = 0;
    // Appends every qualifier with that name to out, the last one first.
    virtual void findQualifiers(const QString& name, FeatureQualifierVector& out) const = 0;
    virtual void copyQualifiersFrom(const Feature* src) = 0;

    // A new free feature with the same key, strand, locations and qualifiers.
    virtual Feature* clone() const = 0;
    // For example complement(join(1..10,21..30)).
    virtual const QString& getLocationText() const = 0;
};
