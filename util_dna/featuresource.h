#pragma once

#include "errprone.h"
#include "featureimpl.h"
#include "util_dna_global.h"

#include <openapi/document.h>
#include <openapi/ownedtext.h>

#include <QFileInfo>
#include <QObject>

// The feature-holding document of the library: a flat list of owned features,
// the read-only and modified flags, and a signal for every change. The file
// formats build their feature documents on it; it has no groups.
class UTIL_DNA_EXPORT FeatureSource : public Document, public virtual ErrProne {
    Q_OBJECT
public:
    explicit FeatureSource(int formatCode);
    // Deletes every feature in the list.
    ~FeatureSource() override;

    const QString& getName() const override { return name; }
    bool isReadOnly() const override { return readOnly; }
    bool isDirty() const override { return modified; }
    const FeatureVector& getFeatures() const override { return features; }
    // The group argument is ignored: a plain feature source has no groups.
    void addFeature(Feature* f, Group* group, bool copy) override;
    void addFeatures(const FeatureVector& list, Group* group, bool copy) override;
    void removeFeature(Feature* f, bool deleteIt) override;
    void removeFeatures(const FeatureVector& list, bool deleteThem) override;
    Group* getRootGroup() const override;

    virtual QFileInfo getFileInfo() const = 0;

    int getFormatCode() const { return formatCode; }
    // A plug-in names the documents it creates, maybe with a literal of its own library.
    void setName(const QString& newName) { name = ownedText(newName); }
    // Advisory: edits of a read-only document go through.
    void setReadOnly(bool b) { readOnly = b; }
    // Emits si_onDirtyToggle only when the flag really changes.
    void setDirty(bool b);
    // Lets go of every feature without deleting it (the features become free);
    // used when an editable document takes the features over.
    void detachFeatures();

    // Entry point of a feature's change notification: marks the document
    // modified, then announces the change.
    void featureModified(const FeatureImpl::FeatureModificationInfo& info);

    // True when f is a feature of this document.
    bool owns(const Feature* f) const;

signals:
    void si_onFeatureModified(const FeatureImpl::FeatureModificationInfo& info);
    void si_onFeatureAdded(Feature* f);
    void si_onFeaturesAdded(const FeatureVector& features);
    void si_onFeatureRemoving(Feature* f);
    void si_onFeaturesRemoving(const FeatureVector& features);
    void si_onDirtyToggle(Document* document, bool dirty);

protected:
    FeatureVector features;

private:
    const int formatCode;
    bool readOnly = false;
    bool modified = false;
    QString name;
};
