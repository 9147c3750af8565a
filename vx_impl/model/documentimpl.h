#pragma once

#include <util_dna/featuresource.h>
#include <util_dna/genbankrecords.h>

#include <QFileInfo>

class DNADocument;
class Sequence;
class FeaturedDocument;
class GroupImpl;
class RootGroupImpl;

// The editable annotation document of a workspace: a feature source with a
// file, the header information kept for saving, and a tree of groups in which
// every feature sits through at least one reference.
class DocumentImpl : public FeatureSource {
    Q_OBJECT
public:
    // The format-specific header information kept for saving.
    class MetaInfo {
    public:
        enum Kind { GenBank = 0, EMBL = 1, Other = 2 };
        MetaInfo() = default;
        virtual ~MetaInfo() = default;
        int getKind() const { return kind; }

    protected:
        explicit MetaInfo(int kind) : kind(kind) {}

    private:
        int kind = Other;
    };

    // The document with the format code of editable annotation documents.
    static constexpr int FormatCode = 1002;

    ~DocumentImpl() override;

    // A new writable, unmodified, empty document with a root group and no
    // file; its header information is taken from source by source's format.
    static DocumentImpl* createEmptyDocument(const QString& name, DNADocument* source);
    // Takes over the features of a loaded format document, rebuilding the
    // group tree from their "vx_group" qualifiers when the result is writable.
    // source keeps no feature afterwards.
    static DocumentImpl* createDocument(FeatureSource* source);

    Group* getRootGroup() const override;
    QFileInfo getFileInfo() const override { return file; }
    // A null group means the group named after the feature's key.
    void addFeature(Feature* f, Group* group, bool copy) override;
    // A null group means the group "misc_feature".
    void addFeatures(const FeatureVector& list, Group* group, bool copy) override;
    void removeFeature(Feature* f, bool deleteIt) override;
    // Refused as a whole when any listed feature is not this document's. The
    // references are removed group by group, one announcement per group.
    void removeFeatures(const FeatureVector& list, bool deleteThem) override;

    const MetaInfo* getMetaInfo() const { return metaInfo; }

    // The file the document is saved to. ownFile says that this program wrote the file for this
    // document (its save dialog chose it, or it is a file the program wrote that holds this document
    // alone, unshifted and without a sequence); only such a file is written again without asking.
    void setFile(const QFileInfo& target, bool ownFile);
    bool hasOwnFile() const { return ownFile; }

    // Writes the document to its file as GenBank without a sequence section;
    // the groups go into "vx_group" qualifiers. A failed save leaves the old
    // file whole and the document modified.
    bool save(const Sequence* sequence);

    // The group edits, on behalf of the groups. A reference is made only for a
    // feature of this document; removals take only references of the group.
    FeatureRef* addFeatureRef(GroupImpl* group, Feature* f);
    int addFeatureRefs(GroupImpl* group, const FeatureVector& list);
    void removeFeatureRef(GroupImpl* group, FeatureRef* ref, bool removeOrphanFeature, bool notify);
    void removeFeatureRefs(GroupImpl* group, const FeatureRefVector& refs, bool removeOrphanFeatures,
                           bool notify);
    // Removes the group with everything below it; listeners hear only of the
    // group named here. The root group cannot be removed.
    void removeGroup(Group* group, bool removeOrphanFeatures, bool notify);

signals:
    void si_onGroupNameChanged(Group* group);
    void si_onGroupAdded(Group* group);
    void si_onGroupRemoving(Group* group);
    void si_onFeatureRefAdded(FeatureRef* ref);
    void si_onFeatureRefsAdded(Group* group, const FeatureRefVector& refs);
    void si_onFeatureRefRemoving(FeatureRef* ref);
    void si_onFeatureRefsRemoving(Group* group, const FeatureRefVector& refs);

private:
    explicit DocumentImpl(const QString& name);
    static MetaInfo* makeMetaInfo(int formatCode, FeaturedDocument* source);
    // The group as this document's own, or null.
    GroupImpl* ownGroup(Group* group) const;

    QFileInfo file;
    bool ownFile = false;
    MetaInfo* metaInfo = nullptr;
    RootGroupImpl* rootGroup = nullptr;
};

// Header information of a GenBank entry: its LOCUS record and header.
class GenbankInfo : public DocumentImpl::MetaInfo {
public:
    explicit GenbankInfo(FeaturedDocument* source);

    GenBankLocus locus;
    GenBankHeader header;
};

// Header information of an EMBL entry, without its references and extra keys.
class EMBLInfo : public DocumentImpl::MetaInfo {
public:
    explicit EMBLInfo(FeaturedDocument* source);

    GenBankHeader header;
};
