#pragma once

#include "util_dna_global.h"

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/ownedtext.h>

#include <QList>
#include <QPair>
#include <QString>

class FeatureImpl;
class FeatureSource;

class UTIL_DNA_EXPORT FeatureLocationImpl : public FeatureLocation {
public:
    // x1 is the first base (0-based), x2 one past the last; a location with
    // x1 >= x2 is kept but reported as an assertion line.
    FeatureLocationImpl(int x1, int x2, FeatureImpl* owner);

    int getStart() const override { return start; }
    void setStart(int v) override;
    int getEnd() const override { return end; }
    void setEnd(int v) override;

    FeatureImpl* getOwner() const { return owner; }

private:
    int start;
    int end;
    FeatureImpl* owner;
};

// Feature keys and qualifier names repeat across a whole genome's features;
// sharing one copy of each text keeps 10^5 features small. Safe on any thread.
UTIL_DNA_EXPORT QString sharedName(const QString& name);

class UTIL_DNA_EXPORT FeatureQualifierImpl : public FeatureQualifier {
public:
    FeatureQualifierImpl(const QString& name, const QString& value) : name(sharedName(name)), value(ownedText(value)) {}
    // `name` is already the shared text.
    struct SharedName {};
    FeatureQualifierImpl(SharedName, const QString& name, const QString& value) : name(name), value(ownedText(value)) {}
    FeatureQualifierImpl(SharedName, QString&& name, QString&& value) : name(std::move(name)), value(std::move(value))
    {
    }

    const QString& getName() const override { return name; }
    const QString& getValue() const override { return value; }

private:
    const QString name;
    const QString value;
};

// Created and deleted only by the document's group operations.
class UTIL_DNA_EXPORT FeatureRefImpl : public FeatureRef {
public:
    FeatureRefImpl(Feature* feature, Group* group) : feature(feature), group(group) {}

    Feature* getFeature() const override { return feature; }
    Group* getGroup() const override { return group; }

private:
    Feature* const feature;
    Group* const group;
};

class UTIL_DNA_EXPORT FeatureImpl : public Feature {
public:
    // What changed in a feature; the argument of FeatureSource::si_onFeatureModified.
    struct FeatureModificationInfo {
        enum Type {
            KeyChanged = 0,
            QualifierAdded = 1,
            // Sent while the qualifier is still alive, just before it is deleted.
            QualifierRemoving = 2,
            LocationChanged = 4,
        };
        int type = KeyChanged;
        Feature* feature = nullptr;
        // Meaningful for QualifierAdded and QualifierRemoving only.
        FeatureQualifier* qualifier = nullptr;
    };

    FeatureImpl() = default;
    // Deletes the locations and qualifiers; detaching from a document and from
    // groups is the document's job before it deletes a feature.
    ~FeatureImpl() override;

    Document* getDocument() const override;
    void setKey(const QString& key) override;
    const QString& getKey() const override { return key; }
    const FeatureRefVector& getFeatureRefs() const override { return references; }
    bool isComplement() const override { return complement; }
    void setComplement(bool b) override;
    const FeatureLocationVector& getLocations() const override { return locations; }
    FeatureLocation* addLocation(int start, int end) override;
    // Adds many [start, end) ranges in one step, with what addLocation gives
    // one by one (locations ordered by start, exact repeats dropped) but
    // without its scan per location, and one change notification.
    void addLocations(QList<QPair<int, int>> ranges);
    void removeLocation(FeatureLocation* loc) override;
    FeatureLocation* findLocation(int pos) const override;
    void copyLocationFrom(const Feature* src) override;
    const FeatureQualifierVector& getQualifiers() const override { return qualifiers; }
    FeatureQualifier* addQualifier(const QString& name, const QString& value) override;
    // The same for a key or name that is already the shared text (sharedName's result): a reader that
    // keeps its own table of names looks each one up once, not once more per feature.
    void setSharedKey(const QString& sharedKey);
    FeatureQualifier* addSharedQualifier(const QString& name, const QString& value);
    // Appends many qualifiers in one step, each (shared name, value) as addSharedQualifier would, with
    // their objects in one block of the feature's own rather than one allocation each. The texts are
    // moved out of `read`.
    void addSharedQualifiers(QList<QPair<QString, QString>>& read);
    void removeQualifier(FeatureQualifier* q) override;
    void removeQualifiers(const FeatureQualifierVector& list) override;
    FeatureQualifier* findQualifier(const QString& name) const override;
    FeatureQualifier* findQualifierWithValue(const QString& name, const QString& value) const override;
    void findQualifiers(const QString& name, FeatureQualifierVector& out) const override;
    void copyQualifiersFrom(const Feature* src) override;
    Feature* clone() const override;
    const QString& getLocationText() const override;

    FeatureSource* getSource() const { return document; }
    // Kept by FeatureSource when it takes or lets go of the feature.
    void setSource(FeatureSource* source) { document = source; }

    // Sets the cached text form, so a feature read from a file shows the file's
    // own form until its locations change.
    void setLocationText(const QString& text) { locationText = text; }

    // Reference bookkeeping of the document's group operations; removal moves
    // the last reference into the freed place.
    void attachRef(FeatureRef* ref) { references.append(ref); }
    void detachRef(FeatureRef* ref);

    // Called by a location of this feature after its start or end changed.
    void locationChanged();

private:
    void notify(int type, FeatureQualifier* qualifier = nullptr);
    void takeQualifierAt(qsizetype index);
    // Deletes a qualifier of this feature, which may lie in the block.
    void destroyQualifier(FeatureQualifier* q);

    FeatureSource* document = nullptr;
    FeatureQualifierVector qualifiers;
    FeatureLocationVector locations;
    QString key;
    bool complement = false;
    // Rebuilt on the next read after every location or strand change.
    mutable QString locationText;
    FeatureRefVector references;
    // Raw storage of the qualifiers added by addSharedQualifiers; a slot is destroyed in place when its
    // qualifier goes, and the block is freed with the feature.
    FeatureQualifierImpl* qualifierBlock = nullptr;
    qsizetype qualifierBlockSize = 0;
};
