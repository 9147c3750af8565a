// Links vx_openapi alone: every check of a meta-object here proves that the library exports it.
#include "testworkspace.h"

#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/featuresview.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/sequenceview.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Smallest possible location: it only stores start and end, so that the base's contains can be
// tested on them.
class TestLocation : public FeatureLocation {
public:
    TestLocation(int start, int end) : start(start), end(end) {}
    int getStart() const override { return start; }
    void setStart(int s) override { start = s; }
    int getEnd() const override { return end; }
    void setEnd(int e) override { end = e; }

private:
    int start;
    int end;
};

// A position is inside exactly when start <= pos < end, so [4, 9) holds 4 and 8 but not 3 or 9.
TEST(FeatureLocation, ContainsIsHalfOpen)
{
    struct Case {
        int start, end, pos;
        bool inside;
    };
    const Case cases[] = {
        {0, 1, -1, false}, {0, 1, 0, true}, {0, 1, 1, false},
        {4, 9, 3, false},  {4, 9, 4, true}, {4, 9, 8, true}, {4, 9, 9, false},
        // Empty and inverted locations contain nothing.
        {5, 5, 5, false},  {9, 4, 4, false}, {9, 4, 6, false}, {9, 4, 9, false},
    };
    for (const Case& c : cases) {
        const TestLocation location(c.start, c.end);
        EXPECT_EQ(location.contains(c.pos), c.inside) << "[" << c.start << ", " << c.end << ") at " << c.pos;
    }
}

// Only the identity of a group matters to the items; nothing here is called.
class TestGroup : public Group {
    Q_OBJECT
public:
    Document* getDocument() const override { return nullptr; }
    // Name, refs and subgroups are members because these getters return references that must
    // outlive the call. Every other override returns null, zero or false.
    const QString& getName() const override { return name; }
    bool setName(const QString&) override { return false; }
    Group* getParentGroup() const override { return nullptr; }
    const FeatureRefVector& getFeatureRefs() const override { return refs; }
    const GroupVector& getSubgroups() const override { return subgroups; }
    FeatureRef* addFeatureRef(Feature*) override { return nullptr; }
    int addFeatureRefs(const FeatureVector&) override { return 0; }
    void removeFeatureRef(FeatureRef*, bool) override {}
    void removeFeatureRefs(const FeatureRefVector&, bool) override {}
    Group* addSubgroup(const QString&) override { return nullptr; }
    void removeSubgroup(Group*, bool) override {}
    Group* getSubgroup(const QString&) const override { return nullptr; }
    Group* getSubgroupByPath(const QString&, bool) override { return nullptr; }

private:
    QString name;
    FeatureRefVector refs;
    GroupVector subgroups;
};

// Stands in for any feature reference; only its address is compared.
class TestRef : public FeatureRef {
public:
    Feature* getFeature() const override { return nullptr; }
    Group* getGroup() const override { return nullptr; }
};

class TestQualifier : public FeatureQualifier {
public:
    // Name and value both refer to the same empty string.
    const QString& getName() const override { return text; }
    const QString& getValue() const override { return text; }

private:
    QString text;
};

// Forwards the object pointer to Item and answers only the parent link. The cases below expect the
// item's kind to follow T.
template <typename T>
class TestItem : public FeaturesView::Item {
public:
    TestItem(T* object, Item* parent) : Item(object), parent(parent) {}
    Item* getParentItem() const override { return parent; }

private:
    Item* parent;
};

// getGroup is expected to return the nearest group at or above the item. The chain qualifier, ref,
// inner stops at inner, a group item returns its own group, and a reference with no parent gets
// null.
TEST(FeaturesViewItem, KindsAreExclusiveAndGroupsAreFoundAbove)
{
    TestGroup outer;
    TestGroup inner;
    TestRef ref;
    TestQualifier qualifier;
    TestItem<Group> outerItem(&outer, nullptr);
    TestItem<Group> innerItem(&inner, &outerItem);
    TestItem<FeatureRef> refItem(&ref, &innerItem);
    TestItem<FeatureQualifier> qualifierItem(&qualifier, &refItem);
    // The same reference with no parent, to show that getGroup depends on the item chain and not
    // on the referenced object.
    TestItem<FeatureRef> orphanRef(&ref, nullptr);

    struct Case {
        const FeaturesView::Item* item;
        int kind;
        void* data;
        Group* group;
    };
    const Case cases[] = {
        {&outerItem, FeaturesView::Item::GROUP, &outer, &outer},
        {&innerItem, FeaturesView::Item::GROUP, &inner, &inner},
        {&refItem, FeaturesView::Item::FEATURE_REF, &ref, &inner},
        {&qualifierItem, FeaturesView::Item::QUALIFIER, &qualifier, &inner},
        {&orphanRef, FeaturesView::Item::FEATURE_REF, &ref, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.item->itemType, c.kind);
        EXPECT_EQ(c.item->itemData, c.data);
        EXPECT_EQ(c.item->isGroupItem(), c.kind == FeaturesView::Item::GROUP);
        EXPECT_EQ(c.item->isFeatureRefItem(), c.kind == FeaturesView::Item::FEATURE_REF);
        EXPECT_EQ(c.item->isQualifierItem(), c.kind == FeaturesView::Item::QUALIFIER);
        EXPECT_EQ(c.item->getGroup(), c.group);
    }

    // A copy keeps the kind, the data and the parent pointer, so it still finds inner above it.
    const TestItem<FeatureQualifier> copy(qualifierItem);
    EXPECT_TRUE(copy.isQualifierItem());
    EXPECT_EQ(copy.itemData, &qualifier);
    EXPECT_EQ(copy.getGroup(), &inner);
}

// qObject returns the workspace as a QObject. Casting it back must give the workspace pointer, and
// casting it to the unrelated Selection must give null.
TEST(OpenApiMetaObjects, WorkspaceCastsAcrossTheLibrary)
{
    TestWorkspace workspace;
    QObject* object = workspace.qObject();
    EXPECT_EQ(qobject_cast<Workspace*>(object), &workspace);
    EXPECT_EQ(qobject_cast<Selection*>(object), nullptr);
    EXPECT_TRUE(object->inherits("Workspace"));
    EXPECT_STREQ(Workspace::staticMetaObject.className(), "Workspace");
    EXPECT_EQ(TestWorkspace::staticMetaObject.superClass(), &Workspace::staticMetaObject);

    TestGroup group;
    QObject* groupObject = &group;
    // A group is itself a QObject, so no qObject call is needed.
    EXPECT_EQ(qobject_cast<Group*>(groupObject), &group);
    EXPECT_EQ(qobject_cast<Workspace*>(groupObject), nullptr);
}

// Declares Q_OBJECT, so linking it needs the moc output included at the end of the file.
class TestSequenceView : public SequenceView {
    Q_OBJECT
public:
    int getVisibleStart() const override { return 0; }
    int getVisibleEnd() const override { return 0; }
    void showFeature(Feature*, int, bool) override {}
};

TEST(OpenApiMetaObjects, PopupMenuSignalReachesReceivers)
{
    TestSequenceView view;
    int calls = 0;
    // The lambda takes the QMenu* argument; a null menu is emitted because no receiver uses it.
    QObject::connect(&view, &SequenceView::si_onPopupMenuBuild, [&calls](QMenu*) { ++calls; });
    emit view.si_onPopupMenuBuild(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(SequenceView::staticMetaObject.indexOfSignal("si_onPopupMenuBuild(QMenu*)"), 0);
    EXPECT_GE(FeaturesView::staticMetaObject.indexOfSignal("si_onPopupMenuBuild(QMenu*)"), 0);
}

class TestSequence : public Sequence {
public:
    // Owns its bytes, and getData points into them, so the data lives as long as the object.
    explicit TestSequence(std::string bytes) : bytes(std::move(bytes)) {}
    int getLength() const override { return static_cast<int>(bytes.size()); }
    const char* getData() const override { return bytes.data(); }
    Sequence* getSubsequence(int start, int length) const override
    {
        // Returns a new heap object that the caller owns. substr copies at most length bytes and
        // throws if start passes the end.
        return new TestSequence(bytes.substr(start, length));
    }

private:
    std::string bytes;
};

TEST(Sequence, SubsequenceIsOwnedThroughTheInterface)
{
    const std::unique_ptr<Sequence> sequence = std::make_unique<TestSequence>("ACGTACGT");
    // Callers delete through Sequence*; without a virtual destructor AddressSanitizer reports a
    // mismatched delete here.
    const std::unique_ptr<Sequence> part(sequence->getSubsequence(2, 4));
    // Bytes 2 to 5 of ACGTACGT are GTAC.
    EXPECT_EQ(std::string(part->getData(), part->getLength()), "GTAC");
}

} // namespace

#include "interfaces_test.moc"
