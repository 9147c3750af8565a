/*
 * Checks how DocumentImpl builds a workspace document from a loaded FeaturedDocument, and how
 * features, groups and feature references move within it. SourceDocument supplies a fixed
 * GenBank-style header and features that carry vx_group qualifiers. Fixture owns an empty document
 * built over such a source. Recorder turns every signal into a text line, so a test can compare
 * the exact order of announcements. groupPaths shows where a feature sits by listing the path of
 * each reference's group. Most tests build their state first and attach the Recorder afterwards,
 * so the log holds only the step under test.
 */
#include "../../util_dna/messagecapture.h"

#include <util_dna/formats/featureddocument.h>
#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/groupimpl.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// A loaded format document: the source a workspace builds its documents from.
class SourceDocument : public FeaturedDocument {
public:
    // The file info, name and four-base sequence are fixed, so every source reports the path
    // /data/src.gb and the name src; only the format code and the read-only flag vary from test to
    // test.
    SourceDocument(int formatCode, bool readOnly)
        : FeaturedDocument(formatCode, QFileInfo(QStringLiteral("/data/src.gb")), QStringLiteral("src"),
                           QByteArray("ACGT"), 0, false)
    {
        // The read-only flag decides whether the copied header keeps its references and extra
        // keys, and how features are grouped, as the tests below check.
        setReadOnly(readOnly);
    }
    bool readHeader() override
    {
        // Builds the header once and reuses it afterwards, so getLocus can call readHeader on
        // every call without building a second header.
        if (header == nullptr) {
            header = new GenBankHeader(this);
            header->definition = QStringLiteral("Escherichia coli");
            // One extra key and one reference let the tests see whether createEmptyDocument copies
            // them or drops them.
            header->extraKeys.append({QStringLiteral("PROJECT"), QStringLiteral("p")});
            header->references.append(GenBankReference());
            // The locus is a member and not part of the header, and getLocus returns its address,
            // so it lives as long as this source.
            locus.name = QStringLiteral("ECOLI");
            locus.length = 4;
        }
        return true;
    }
    GenBankLocus* getLocus() override
    {
        readHeader();
        return &locus;
    }
    // Loading and saving are not exercised: load only reports whether the document is already
    // loaded, and saveAs always returns false.
    bool load() override { return isLoaded(); }
    bool saveAs(const QFileInfo&, bool) override { return false; }

    // Builds a feature with a note qualifier first, then one vx_group qualifier per entry of
    // groups in the order given, then a gene qualifier last, and one location (0, 3). The tests
    // later check that grouping strips only the vx_group entries and keeps note before gene.
    FeatureImpl* add(const QString& key, const QStringList& groups = {})
    {
        auto* f = new FeatureImpl;
        f->setKey(key);
        f->addQualifier(QStringLiteral("note"), QStringLiteral("first"));
        for (const QString& g : groups)
            f->addQualifier(QStringLiteral("vx_group"), g);
        f->addQualifier(QStringLiteral("gene"), QStringLiteral("last"));
        f->addLocation(0, 3);
        addFeature(f, nullptr, false);
        return f;
    }

    // Public so a test could reach it directly; getLocus hands out its address.
    GenBankLocus locus;

protected:
    // Header parsing goes through readHeader, so the same fixed header appears whichever path
    // reads it.
    bool parseHeader(LineReader&) override { return readHeader(); }
    void findSequenceStart(LineReader&) override { sequenceStart = -2; }
};

// Records every signal of a document in the order it comes.
struct Recorder {
    // Connects one lambda per signal. Each lambda captures this, so the Recorder must outlive any
    // signal that the watched document emits while it is connected.
    explicit Recorder(DocumentImpl* d)
    {
        // The flag is printed as a number, so a document turning dirty logs "dirty 1".
        QObject::connect(d, &FeatureSource::si_onDirtyToggle, [this](Document*, bool b) { log << QStringLiteral("dirty %1").arg(b); });
        QObject::connect(d, &FeatureSource::si_onFeatureAdded, [this](Feature*) { log << QStringLiteral("featureAdded"); });
        QObject::connect(d, &FeatureSource::si_onFeaturesAdded, [this](const FeatureVector& v) { log << QStringLiteral("featuresAdded %1").arg(v.size()); });
        QObject::connect(d, &FeatureSource::si_onFeatureRemoving, [this](Feature*) { log << QStringLiteral("featureRemoving"); });
        QObject::connect(d, &FeatureSource::si_onFeaturesRemoving, [this](const FeatureVector& v) { log << QStringLiteral("featuresRemoving %1").arg(v.size()); });
        QObject::connect(d, &DocumentImpl::si_onGroupNameChanged, [this](Group* g) { log << QStringLiteral("groupNameChanged ") + g->getName(); });
        QObject::connect(d, &DocumentImpl::si_onGroupAdded, [this](Group* g) { log << QStringLiteral("groupAdded ") + g->getName(); });
        QObject::connect(d, &DocumentImpl::si_onGroupRemoving, [this](Group* g) { log << QStringLiteral("groupRemoving ") + g->getName(); });
        // Reference signals log the name of the reference's group, so a line shows which group
        // gained or lost the reference.
        QObject::connect(d, &DocumentImpl::si_onFeatureRefAdded, [this](FeatureRef* r) { log << QStringLiteral("refAdded ") + r->getGroup()->getName(); });
        // Bulk signals log the group name and the number of references, for example "refsAdded
        // misc_feature 2".
        QObject::connect(d, &DocumentImpl::si_onFeatureRefsAdded, [this](Group* g, const FeatureRefVector& v) {
            log << QStringLiteral("refsAdded %1 %2").arg(g->getName()).arg(v.size());
        });
        QObject::connect(d, &DocumentImpl::si_onFeatureRefRemoving, [this](FeatureRef* r) { log << QStringLiteral("refRemoving ") + r->getGroup()->getName(); });
        QObject::connect(d, &DocumentImpl::si_onFeatureRefsRemoving, [this](Group* g, const FeatureRefVector& v) {
            log << QStringLiteral("refsRemoving %1 %2").arg(g->getName()).arg(v.size());
        });
    }
    QStringList log;
};

struct Fixture {
    // The source uses format code 5 and is writable. The empty document is named annotation, and
    // the root group takes the same name.
    Fixture() : source(5, false), doc(DocumentImpl::createEmptyDocument(QStringLiteral("annotation"), &source)) {}
    // The fixture owns doc. source is declared first, so it is destroyed only after this body has
    // deleted doc.
    ~Fixture() { delete doc; }

    // Makes a detached feature with one location. It belongs to no document until a test adds it,
    // and a test that never adds it has to delete it.
    FeatureImpl* feature(const QString& key)
    {
        auto* f = new FeatureImpl;
        f->setKey(key);
        f->addLocation(0, 10);
        return f;
    }
    Group* root() const { return doc->getRootGroup(); }

    SourceDocument source;
    DocumentImpl* doc;
};

// Returns one path per reference of f, in the feature's own reference order. The root group's path
// is empty, so a reference held by the root gives an empty string.
QStringList groupPaths(const Feature* f)
{
    QStringList paths;
    for (const FeatureRef* r : f->getFeatureRefs())
        paths << static_cast<GroupImpl*>(r->getGroup())->getPath();
    return paths;
}

// An empty document takes the given name for itself and its root, has no file path, reports format
// 1002, and picks its meta info kind from the source's code: Other for 5, GenBank for 2, EMBL for
// 1.
TEST(DocumentImplCreate, EmptyDocument)
{
    Fixture fx;
    EXPECT_EQ(fx.doc->getName(), QStringLiteral("annotation"));
    EXPECT_EQ(fx.root()->getName(), QStringLiteral("annotation"));
    EXPECT_EQ(fx.root()->getDocument(), fx.doc);
    EXPECT_EQ(fx.root()->getParentGroup(), nullptr);
    EXPECT_FALSE(fx.doc->isReadOnly());
    EXPECT_FALSE(fx.doc->isDirty());
    EXPECT_TRUE(fx.doc->getFeatures().isEmpty());
    EXPECT_EQ(fx.doc->getFileInfo().filePath(), QString());
    EXPECT_EQ(fx.doc->getFormatCode(), 1002);
    EXPECT_EQ(fx.doc->getMetaInfo()->getKind(), DocumentImpl::MetaInfo::Other);

    // The GenBank meta info copies the locus name and the definition from the source header.
    SourceDocument genbank(2, true);
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createEmptyDocument(QStringLiteral("g"), &genbank));
    ASSERT_EQ(doc->getMetaInfo()->getKind(), DocumentImpl::MetaInfo::GenBank);
    const auto* info = static_cast<const GenbankInfo*>(doc->getMetaInfo());
    EXPECT_EQ(info->locus.name, QStringLiteral("ECOLI"));
    EXPECT_EQ(info->header.definition, QStringLiteral("Escherichia coli"));
    // A read-only source keeps its references and extra keys out of the copy.
    EXPECT_TRUE(info->header.extraKeys.isEmpty());
    EXPECT_TRUE(info->header.references.isEmpty());

    // With a writable source the single PROJECT extra key is copied.
    SourceDocument writable(2, false);
    doc.reset(DocumentImpl::createEmptyDocument(QStringLiteral("w"), &writable));
    EXPECT_EQ(static_cast<const GenbankInfo*>(doc->getMetaInfo())->header.extraKeys.size(), 1);

    // Code 1 gives EMBL meta info built from the same header; here its extra keys stay empty even
    // though the source is writable.
    SourceDocument embl(1, false);
    doc.reset(DocumentImpl::createEmptyDocument(QStringLiteral("e"), &embl));
    ASSERT_EQ(doc->getMetaInfo()->getKind(), DocumentImpl::MetaInfo::EMBL);
    const auto* emblInfo = static_cast<const EMBLInfo*>(doc->getMetaInfo());
    EXPECT_EQ(emblInfo->header.definition, QStringLiteral("Escherichia coli"));
    EXPECT_TRUE(emblInfo->header.extraKeys.isEmpty());
}

// createDocument moves the source's features into the new document in their order. Each vx_group
// qualifier becomes a reference in the group with that path, and a feature without one goes to the
// group named after its key.
TEST(DocumentImplCreate, WritableSourceRebuildsGroupsFromQualifiers)
{
    SourceDocument source(2, false);
    FeatureImpl* plain = source.add(QStringLiteral("CDS"));
    FeatureImpl* nested = source.add(QStringLiteral("gene"), {QStringLiteral("genes/operon1")});
    FeatureImpl* twice = source.add(QStringLiteral("gene"), {QStringLiteral("b"), QStringLiteral("a")});
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createDocument(&source));

    // After the move the source holds no features.
    EXPECT_TRUE(source.getFeatures().isEmpty());
    EXPECT_EQ(doc->getFeatures(), (FeatureVector{plain, nested, twice}));
    EXPECT_EQ(doc->getName(), QStringLiteral("src"));
    EXPECT_EQ(doc->getRootGroup()->getName(), QStringLiteral("src"));
    EXPECT_FALSE(doc->isReadOnly());
    EXPECT_FALSE(doc->isDirty());
    EXPECT_EQ(doc->getFileInfo().filePath(), QStringLiteral("/data/src.gb"));

    // plain has no vx_group qualifier, so its only group is its key, CDS.
    EXPECT_EQ(groupPaths(plain), QStringList{QStringLiteral("CDS")});
    EXPECT_EQ(groupPaths(nested), QStringList{QStringLiteral("genes/operon1")});
    // In file order, so a save writes them back in the same order.
    EXPECT_EQ(groupPaths(twice), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    // Only the vx_group qualifiers are consumed; note and gene stay, in their original order.
    for (const Feature* f : doc->getFeatures()) {
        EXPECT_EQ(f->findQualifier(QStringLiteral("vx_group")), nullptr);
        ASSERT_EQ(f->getQualifiers().size(), 2);
        EXPECT_EQ(f->getQualifiers()[0]->getName(), QStringLiteral("note"));
        EXPECT_EQ(f->getQualifiers()[1]->getName(), QStringLiteral("gene"));
    }
}

// For each case the test checks the resulting read-only flag. When the result is read-only,
// features are grouped by key and keep their vx_group qualifier; otherwise the qualifier's path
// decides the group.
TEST(DocumentImplCreate, ReadOnlySourcesGroupByKey)
{
    struct Case {
        int formatCode;
        bool sourceReadOnly;
        bool readOnly;
    };
    // GenBank and the joined-records document keep their flag; others are read-only.
    const Case cases[] = {{2, true, true}, {2, false, false}, {1, false, true}, {1001, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        // Adds the format code to any failure message, so the failing case can be told apart.
        SCOPED_TRACE(c.formatCode);
        SourceDocument source(c.formatCode, c.sourceReadOnly);
        FeatureImpl* f = source.add(QStringLiteral("gene"), {QStringLiteral("genes/operon1")});
        std::unique_ptr<DocumentImpl> doc(DocumentImpl::createDocument(&source));
        EXPECT_EQ(doc->isReadOnly(), c.readOnly);
        if (c.readOnly) {
            EXPECT_EQ(groupPaths(f), QStringList{QStringLiteral("gene")});
            EXPECT_NE(f->findQualifier(QStringLiteral("vx_group")), nullptr);
        } else {
            EXPECT_EQ(groupPaths(f), QStringList{QStringLiteral("genes/operon1")});
        }
    }
}

// A feature added with no group gets a reference in the subgroup named after its key, created on
// demand. The log order is dirty, then group creation, then the feature, then its reference.
TEST(DocumentImplAdd, SingleAddGoesToTheKeyGroup)
{
    Fixture fx;
    Recorder rec(fx.doc);
    FeatureImpl* f = fx.feature(QStringLiteral("gene"));
    fx.doc->addFeature(f, nullptr, false);
    Group* gene = fx.root()->getSubgroup(QStringLiteral("gene"));
    ASSERT_NE(gene, nullptr);
    EXPECT_EQ(gene->getFeatureRefs().size(), 1);
    EXPECT_EQ(gene->getFeatureRefs()[0]->getFeature(), f);
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "groupAdded gene", "featureAdded", "refAdded gene"}));

    // Adding a feature that is already in the document, with a target group, only adds a
    // reference: the feature list keeps one entry, and the feature now sits in gene and in other.
    Group* other = fx.root()->addSubgroup(QStringLiteral("other"));
    fx.doc->addFeature(f, other, false);
    EXPECT_EQ(fx.doc->getFeatures().size(), 1);
    EXPECT_EQ(groupPaths(f), (QStringList{QStringLiteral("gene"), QStringLiteral("other")}));

    // With copy a clone goes in; a key with "/" gives nested groups.
    FeatureImpl* free = fx.feature(QStringLiteral("repeat/direct"));
    // Only the clone joins the document, so free keeps no document. The clone is the second
    // feature, and its nested key gives the path repeat/direct.
    fx.doc->addFeature(free, nullptr, true);
    ASSERT_EQ(fx.doc->getFeatures().size(), 2);
    EXPECT_EQ(free->getDocument(), nullptr);
    EXPECT_EQ(groupPaths(fx.doc->getFeatures()[1]), QStringList{QStringLiteral("repeat/direct")});
    // free never joined the document, so the test owns it.
    delete free;
}

// Adding a feature owned by another document, singly or in a list, is refused, and so is adding
// into a group of another document. No signal fires, no group is created, and theirs stays with
// other.
TEST(DocumentImplAdd, ForeignFeaturesAndGroupsAreRefused)
{
    Fixture fx;
    Fixture other;
    FeatureImpl* theirs = other.feature(QStringLiteral("gene"));
    other.doc->addFeature(theirs, nullptr, false);
    Recorder rec(fx.doc);
    fx.doc->addFeature(theirs, nullptr, false);
    fx.doc->addFeatures({theirs}, nullptr, false);
    FeatureImpl* mine = fx.feature(QStringLiteral("gene"));
    fx.doc->addFeature(mine, other.root(), false);
    EXPECT_TRUE(rec.log.isEmpty());
    EXPECT_TRUE(fx.root()->getSubgroups().isEmpty());
    EXPECT_EQ(theirs->getDocument(), other.doc);
    // mine was refused, so it still belongs to no document and the test deletes it.
    delete mine;
}

// An empty list creates nothing, not even the misc_feature group. With no group given, a bulk add
// puts both features in misc_feature. The repeated a is added once, and the add is announced as
// one feature batch of 2 and one reference batch of 2.
TEST(DocumentImplAdd, BulkAddAnnouncesOnce)
{
    Fixture fx;
    Recorder rec(fx.doc);
    fx.doc->addFeatures({}, nullptr, false);
    EXPECT_EQ(fx.root()->getSubgroup(QStringLiteral("misc_feature")), nullptr);

    FeatureImpl* a = fx.feature(QStringLiteral("a"));
    FeatureImpl* b = fx.feature(QStringLiteral("b"));
    fx.doc->addFeatures({a, b, a}, nullptr, false);
    EXPECT_EQ(fx.doc->getFeatures(), (FeatureVector{a, b}));
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "groupAdded misc_feature", "featuresAdded 2", "refsAdded misc_feature 2"}));

    // One feature already in the document stops the whole call.
    FeatureImpl* c = fx.feature(QStringLiteral("c"));
    rec.log.clear();
    // c is new but a is already in the document, so nothing is added, c included, and no signal
    // fires.
    fx.doc->addFeatures({c, a}, fx.root(), false);
    EXPECT_TRUE(rec.log.isEmpty());
    EXPECT_EQ(c->getDocument(), nullptr);
    delete c;
}

// Removing a feature first announces each of its references in the order they were added, then the
// feature itself. Afterwards the feature is detached, and its key group remains but is empty.
TEST(DocumentImplRemove, SingleRemovalDropsEveryReference)
{
    Fixture fx;
    FeatureImpl* f = fx.feature(QStringLiteral("gene"));
    fx.doc->addFeature(f, nullptr, false);
    fx.doc->addFeature(f, fx.root()->addSubgroup(QStringLiteral("x")), false);
    Recorder rec(fx.doc);
    fx.doc->removeFeature(f, false);
    EXPECT_EQ(rec.log, (QStringList{"refRemoving gene", "refRemoving x", "featureRemoving"}));
    EXPECT_EQ(f->getDocument(), nullptr);
    EXPECT_TRUE(f->getFeatureRefs().isEmpty());
    EXPECT_TRUE(fx.doc->getFeatures().isEmpty());
    EXPECT_TRUE(fx.root()->getSubgroup(QStringLiteral("gene"))->getFeatureRefs().isEmpty());
    // After removal the test owns f.
    delete f;
}

// Six features go into all, and fs[0] and fs[2] also go into some. Removing fs[0], fs[2], fs[4],
// with fs[2] listed twice, gives one batch per group, 3 from all and then 2 from some, followed by
// one batch of 3 features.
TEST(DocumentImplRemove, BulkRemovalWorksGroupByGroup)
{
    Fixture fx;
    FeatureVector fs;
    for (int i = 0; i < 6; ++i)
        fs.append(fx.feature(QStringLiteral("f")));
    Group* all = fx.root()->addSubgroup(QStringLiteral("all"));
    fx.doc->addFeatures(fs, all, false);
    Group* some = fx.root()->addSubgroup(QStringLiteral("some"));
    some->addFeatureRefs({fs[0], fs[2]});
    Recorder rec(fx.doc);

    fx.doc->removeFeatures({fs[0], fs[2], fs[4], fs[2]}, true);
    EXPECT_EQ(rec.log, (QStringList{"refsRemoving all 3", "refsRemoving some 2", "featuresRemoving 3"}));
    // The remaining references keep their order.
    QList<Feature*> left;
    for (const FeatureRef* r : all->getFeatureRefs())
        left.append(r->getFeature());
    EXPECT_EQ(left, (QList<Feature*>{fs[1], fs[3], fs[5]}));
    EXPECT_TRUE(some->getFeatureRefs().isEmpty());
    // The expected order matches each removal moving the last entry into the freed slot: 0..5
    // without fs[0] gives 5,1,2,3,4; without fs[2] gives 5,1,4,3; without fs[4] gives 5,1,3.
    EXPECT_EQ(fx.doc->getFeatures(), (FeatureVector{fs[5], fs[1], fs[3]}));
}

// A feature of another document makes removeFeature do nothing. Mixed into a bulk list it stops
// the whole call, so mine also keeps its reference and stays in fx.doc.
TEST(DocumentImplRemove, RemovalOfAnotherDocumentsFeatureTouchesNothing)
{
    Fixture fx;
    Fixture other;
    FeatureImpl* mine = fx.feature(QStringLiteral("gene"));
    fx.doc->addFeature(mine, nullptr, false);
    FeatureImpl* theirs = other.feature(QStringLiteral("gene"));
    other.doc->addFeature(theirs, nullptr, false);

    fx.doc->removeFeature(theirs, true);
    fx.doc->removeFeatures({mine, theirs}, true);
    EXPECT_EQ(theirs->getFeatureRefs().size(), 1);
    EXPECT_EQ(mine->getFeatureRefs().size(), 1);
    EXPECT_EQ(fx.doc->getFeatures().size(), 1);
    EXPECT_EQ(other.doc->getFeatures().size(), 1);
}

// Path lookups skip empty segments, so "a//b/" creates a and then b, and "a/b" later finds the
// same group without new signals. An empty path, or one made only of slashes, gives the group
// itself.
TEST(Groups, PathsAndLookups)
{
    Fixture fx;
    Recorder rec(fx.doc);
    Group* b = fx.root()->getSubgroupByPath(QStringLiteral("a//b/"), true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), QStringLiteral("b"));
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "groupAdded a", "groupAdded b"}));
    EXPECT_EQ(fx.root()->getSubgroupByPath(QStringLiteral("a/b"), true), b);
    // Still three lines: the second lookup created nothing.
    EXPECT_EQ(rec.log.size(), 3);

    EXPECT_EQ(fx.root()->getSubgroupByPath(QStringLiteral("a/c"), false), nullptr);
    EXPECT_EQ(fx.root()->getSubgroupByPath(QString(), false), fx.root());
    EXPECT_EQ(fx.root()->getSubgroupByPath(QStringLiteral("//"), false), fx.root());
    EXPECT_EQ(b->getSubgroupByPath(QString(), true), b);

    // The root's path is empty; a nested group's path joins its ancestors' names with "/".
    EXPECT_EQ(static_cast<GroupImpl*>(fx.root())->getPath(), QString());
    Group* operon = fx.root()->getSubgroupByPath(QStringLiteral("genes/operon1"), true);
    EXPECT_EQ(static_cast<GroupImpl*>(operon->getParentGroup())->getPath(), QStringLiteral("genes"));
    EXPECT_EQ(static_cast<GroupImpl*>(operon)->getPath(), QStringLiteral("genes/operon1"));
    EXPECT_EQ(operon->getDocument(), fx.doc);

    // An existing name gives the existing group back.
    EXPECT_EQ(fx.root()->addSubgroup(QStringLiteral("a")), b->getParentGroup());
    EXPECT_EQ(fx.root()->getSubgroups().size(), 2);
}

// Name lookup follows a rename at once and forgets a removed group, while a sibling is still
// found.
TEST(Groups, LookupsFollowRenamesAndRemovals)
{
    Fixture fx;
    Group* x = fx.root()->addSubgroup(QStringLiteral("x"));
    Group* y = fx.root()->addSubgroup(QStringLiteral("y"));
    x->setName(QStringLiteral("z"));
    EXPECT_EQ(fx.root()->getSubgroup(QStringLiteral("x")), nullptr);
    EXPECT_EQ(fx.root()->getSubgroup(QStringLiteral("z")), x);
    fx.root()->removeSubgroup(x, false);
    EXPECT_EQ(fx.root()->getSubgroup(QStringLiteral("z")), nullptr);
    EXPECT_EQ(fx.root()->getSubgroup(QStringLiteral("y")), y);
}

// Plug-ins name documents and groups with literals whose characters lie in their library, which is
// unloaded long before the documents go. The buffers overwritten below stand for that library.
TEST(Groups, NamesKeepNoTextOfTheCaller)
{
    // Each name below is built over one of these caller-owned buffers with fromRawData, so it
    // shares their characters instead of holding a copy.
    char16_t documentName[] = u"kitplugin_doc";
    char16_t groupName[] = u"kitplugin_group";
    char16_t renamed[] = u"kitplugin_renamed";
    const auto foreign = [](const char16_t* text) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(text), std::char_traits<char16_t>::length(text));
    };
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createEmptyDocument(foreign(documentName), nullptr));
    Group* added = doc->getRootGroup()->addSubgroup(foreign(groupName));
    Group* byPath = doc->getRootGroup()->getSubgroupByPath(foreign(renamed), true);
    Group* toRename = doc->getRootGroup()->addSubgroup(QStringLiteral("plain"));
    // Renaming twice ensures that the final name came from setName and not from the group's
    // creation.
    toRename->setName(foreign(renamed) + QStringLiteral("2"));
    toRename->setName(foreign(renamed));
    // Overwrites each buffer up to its terminator. Every name checked afterwards still has to read
    // as it did, and the lookup by the original group name still has to find the group.
    for (char16_t* text : {documentName, groupName, renamed})
        std::fill(text, text + std::char_traits<char16_t>::length(text), u'x');

    EXPECT_EQ(doc->getName(), "kitplugin_doc");
    EXPECT_EQ(added->getName(), "kitplugin_group");
    EXPECT_EQ(byPath->getName(), "kitplugin_renamed");
    EXPECT_EQ(toRename->getName(), "kitplugin_renamed");
    EXPECT_EQ(doc->getRootGroup()->getSubgroup(QStringLiteral("kitplugin_group")), added);
}

// A read-only document still accepts a rename: setName returns true, the group takes the new name,
// and the document turns dirty. The change is announced while the old name is still in place, as
// the log line "groupNameChanged gene" shows.
TEST(Groups, RenameAnnouncesBeforeTheNameChanges)
{
    SourceDocument source(2, true);
    source.add(QStringLiteral("gene"));
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createDocument(&source));
    ASSERT_TRUE(doc->isReadOnly());
    Group* gene = doc->getRootGroup()->getSubgroup(QStringLiteral("gene"));
    Recorder rec(doc.get());
    MessageCapture log;

    EXPECT_TRUE(gene->setName(QStringLiteral("genes")));
    EXPECT_EQ(gene->getName(), QStringLiteral("genes"));
    // The first edit after loading is announced, as every other edit.
    EXPECT_TRUE(doc->isDirty());
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "groupNameChanged gene"}));
    // Exactly one captured message is expected, the assertion on readOnly.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("ASSERT: \"!readOnly\" in ")));
}

// With false, removing a reference leaves the feature in the document with no references. With
// true, a feature that has lost its last reference is removed too, announced after its reference.
TEST(Groups, OrphanHandlingOnReferenceRemoval)
{
    Fixture fx;
    FeatureImpl* kept = fx.feature(QStringLiteral("gene"));
    FeatureImpl* dropped = fx.feature(QStringLiteral("gene"));
    fx.doc->addFeatures({kept, dropped}, fx.root(), false);
    Recorder rec(fx.doc);

    fx.root()->removeFeatureRef(kept->getFeatureRefs()[0], false);
    EXPECT_EQ(kept->getDocument(), fx.doc);
    EXPECT_TRUE(kept->getFeatureRefs().isEmpty());

    fx.root()->removeFeatureRef(dropped->getFeatureRefs()[0], true);
    EXPECT_EQ(fx.doc->getFeatures(), FeatureVector{kept});
    EXPECT_EQ(rec.log, (QStringList{"refRemoving annotation", "refRemoving annotation", "featureRemoving"}));

    // A reference of another group is not this group's to remove.
    Group* g = fx.root()->addSubgroup(QStringLiteral("g"));
    FeatureRef* ref = g->addFeatureRef(kept);
    fx.root()->removeFeatureRef(ref, true);
    fx.root()->removeFeatureRefs({ref}, true);
    EXPECT_EQ(g->getFeatureRefs().size(), 1);
}

// g's own reference list is passed straight in, and both references still go. Only a, which had no
// other reference, leaves the document; the removal is announced as one reference batch and then
// one feature batch.
TEST(Groups, BulkReferenceRemovalOfTheGroupsOwnList)
{
    Fixture fx;
    FeatureImpl* a = fx.feature(QStringLiteral("a"));
    FeatureImpl* b = fx.feature(QStringLiteral("b"));
    Group* g = fx.root()->addSubgroup(QStringLiteral("g"));
    fx.doc->addFeatures({a, b}, g, false);
    fx.root()->addFeatureRef(b);
    Recorder rec(fx.doc);

    g->removeFeatureRefs(g->getFeatureRefs(), true);
    EXPECT_TRUE(g->getFeatureRefs().isEmpty());
    // b still sits in the root group; only a became an orphan.
    EXPECT_EQ(fx.doc->getFeatures(), FeatureVector{b});
    EXPECT_EQ(rec.log, (QStringList{"refsRemoving g 2", "featuresRemoving 1"}));
}

// Removing top takes its whole subtree. inLeft, held only under top/left, leaves the document,
// while inBoth also sits in the root and stays. Among groups only top is announced, not left, deep
// or right. The dirty flag comes first, then the features, then the group.
TEST(Groups, RemoveSubgroupAnnouncesOnlyTheNamedGroup)
{
    Fixture fx;
    Group* top = fx.root()->getSubgroupByPath(QStringLiteral("top"), true);
    Group* left = top->getSubgroupByPath(QStringLiteral("left/deep"), true)->getParentGroup();
    Group* right = top->addSubgroup(QStringLiteral("right"));
    FeatureImpl* inLeft = fx.feature(QStringLiteral("l"));
    FeatureImpl* inBoth = fx.feature(QStringLiteral("b"));
    fx.doc->addFeature(inLeft, left, false);
    fx.doc->addFeature(inBoth, right, false);
    fx.doc->addFeature(inBoth, fx.root(), false);
    Group* empty = fx.root()->addSubgroup(QStringLiteral("empty"));
    // Cleared so the log shows whether this removal marks the document dirty.
    fx.doc->setDirty(false);
    Recorder rec(fx.doc);

    fx.root()->removeSubgroup(top, true);
    EXPECT_EQ(rec.log, (QStringList{"dirty 1", "featuresRemoving 1", "groupRemoving top"}));
    EXPECT_EQ(fx.doc->getFeatures(), FeatureVector{inBoth});
    EXPECT_EQ(fx.root()->getSubgroups(), GroupVector{empty});

    // An empty group is not saved, so removing it is no change to save.
    fx.doc->setDirty(false);
    rec.log.clear();
    fx.root()->removeSubgroup(empty, true);
    EXPECT_EQ(rec.log, QStringList{"groupRemoving empty"});
    EXPECT_FALSE(fx.doc->isDirty());

    // The root stays.
    fx.doc->removeGroup(fx.root(), true, true);
    EXPECT_EQ(fx.doc->getRootGroup(), fx.root());
}

} // namespace
