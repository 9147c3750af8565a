// The ORF plug-in in the stand-in workspace: its commands and context-menu entries, the marking
// dialog's settings, checks and texts, where the ORF features go, and the longest ORF of features.
#include <plugins/qlx/pennant/orffinder.h>
#include <plugins/qlx/pennant/pennantdialog.h>
#include <plugins/qlx/pennant/pennantplugin.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <util_dna/proteintableimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/featureref.h>
#include <openapi/featuresview.h>
#include <openapi/group.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/sequenceview.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QTranslator>

#include <functional>
#include <memory>
#include <utility>

using qlx::pennant::PennantDialog;
using qlx::pennant::PennantPlugin;

namespace {

// Keeps the selection in three plain fields that the tests set directly. Start and end both 0
// count as no region, and then getStart answers 1 and getEnd 0. The complement is always false and
// the boolean arguments of setRegion and setFeature are ignored, so a region and a feature can be
// held at once; the context-menu test clears the region before selecting a feature.
class StubSelection : public Selection {
public:
    bool hasRegion() const override { return !(start == 0 && end == 0); }
    int getStart() const override { return hasRegion() ? start : 1; }
    int getEnd() const override { return end; }
    void setRegion(int a, int b, bool, bool) override { start = a, end = b; }
    void setStart(int a) override { start = a; }
    void setEnd(int b) override { end = b; }
    bool isComplement() const override { return false; }
    void clearRegion() override { start = end = 0; }
    bool hasFeature() const override { return feature != nullptr; }
    Feature* getFeature() const override { return feature; }
    void setFeature(Feature* f, bool) override { feature = f; }

    int start = 0;
    int end = 0;
    Feature* feature = nullptr;
};

// Both sequence views show nothing and report a visible range of 0..0; the tests use them only to
// emit si_onPopupMenuBuild and collect the plug-in's context-menu entries.
class StubView : public SequenceView {
public:
    int getVisibleStart() const override { return 0; }
    int getVisibleEnd() const override { return 0; }
    void showFeature(Feature*, int, bool) override {}
};

// A row of the stand-in feature table.
class StubItem : public FeaturesView::Item {
public:
    // A group row; without a parent it is a top-level row of the table.
    StubItem(Group* group, StubItem* parent = nullptr) : Item(group), parent(parent) {}
    StubItem(FeatureRef* ref, StubItem* parent) : Item(ref), parent(parent) {}
    StubItem(FeatureQualifier* qualifier, StubItem* parent) : Item(qualifier), parent(parent) {}
    // Answers the row given at construction, which is how a feature row is tied to the group row
    // above it.
    Item* getParentItem() const override { return parent; }

private:
    StubItem* parent;
};

// Answers exactly the rows a test stores in selected, in that order, for the plug-in's
// context-menu entry to inspect.
class StubFeaturesView : public FeaturesView {
public:
    QList<Item*> getSelectedItems() const override { return selected; }
    QList<Item*> selected;
};

// The kit's workspace with a selection, the two sequence views, the feature table and the standard
// genetic code.
class PennantWorkspace : public KitWorkspace {
public:
    using KitWorkspace::KitWorkspace;
    // Each view and the selection is a member, so a test drives the very objects the plug-in
    // reaches through these getters.
    Selection* getSelection() override { return &selection; }
    SequenceView* getPanView() override { return &panView; }
    SequenceView* getDetView() override { return &detView; }
    FeaturesView* getFeaturesView() override { return &featuresView; }
    ProteinTable* getProteinTable() override { return &table; }
    QStringList standardFeatureKeys() override { return {"CDS", "gene", "misc_feature"}; }
    // With withoutSequence set this answers null, and the command must report the missing sequence
    // instead of opening its dialog.
    Sequence* getSequence() override { return withoutSequence ? nullptr : KitWorkspace::getSequence(); }

    StubSelection selection;
    StubView panView;
    StubView detView;
    StubFeaturesView featuresView;
    // The same table is handed to the finder in plasmidOrfs, so the expected ORFs and the
    // plug-in's are read with one genetic code.
    ProteinTableImpl table;
    bool withoutSequence = false;
};

// Answers an empty string both for a missing qualifier and for an empty value, so the tests that
// need absence call findQualifier themselves.
QString qualifier(const Feature* feature, const QString& name)
{
    const FeatureQualifier* q = feature->findQualifier(name);
    return q != nullptr ? q->getValue() : QString();
}

// Looks a widget up by object name among the dialog's descendants; a miss is recorded as a
// non-fatal failure naming the widget, and the null pointer is still returned.
template <class Widget>
Widget* child(QDialog& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class PennantTest : public ::testing::Test {
protected:
    // The plasmid record of 9609 bases is opened before the plug-in is made, and it becomes the
    // workspace's only document, a read-only one; ASSERT_TRUE ends SetUp early when the file
    // cannot be read.
    void SetUp() override
    {
        ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
        plugin = std::make_unique<PennantPlugin>(qlx::util::PluginContext{&workspace, QString()});
    }

    // Opens the dialog from the tool command; play sees it before the mark button is pressed, and the
    // button is pressed when play returns true. Answers the dialog's result.
    int runDialog(const std::function<bool(QDialog&)>& play)
    {
        // -1 marks a dialog that was never shown, apart from QDialog::Rejected (0) and Accepted
        // (1).
        int result = -1;
        // The prompts call this in place of running the dialog modally; capturing by reference
        // holds because trigger returns only after the dialog is answered.
        prompts.dialogAnswer = [&](QDialog& dialog) {
            if (play(dialog))
                dialog.accept();
            // When the dialog's own checks refuse accept(), its result stays Rejected, which the
            // check cases read as the dialog staying open.
            result = dialog.result();
            return result;
        };
        plugin->getAction()->trigger();
        return result;
    }

    // Only prompts of kind "message" count, each as "caption: text", so a refusal reads for
    // example "Error: Illegal range!".
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& shown : prompts.shown)
            if (shown.kind == "message")
                texts << shown.caption + ": " + shown.text;
        return texts;
    }

    // Null until a test creates the document named "annotation".
    Document* annotation() { return workspace.getDocument("annotation"); }

    // Members are destroyed in reverse order, so the plug-in goes before the workspace it was made
    // for, and the prompts go last.
    RecordingPluginPrompts prompts;
    PennantWorkspace workspace;
    std::unique_ptr<PennantPlugin> plugin;
};

TEST_F(PennantTest, OffersItsCommandInTheToolsMenuAndOnTheToolBar)
{
    EXPECT_EQ(plugin->getName(), "Pennant");
    EXPECT_EQ(plugin->getVersion(), "1.01");
    EXPECT_EQ(plugin->getDescription(), "A plugin to find open reading frames in sequence");
    EXPECT_EQ(plugin->objectName(), "pennant");
    EXPECT_EQ(plugin->getPopupAction()->objectName(), "mark_orfs_action");
    ASSERT_EQ(workspace.toolsActions().size(), 1);
    EXPECT_EQ(workspace.toolsActions().first()->text(), "Mark ORFs");
    // The toolbar carries the very same single action as the Tools menu.
    EXPECT_EQ(workspace.toolBarActions(), workspace.toolsActions());
    // Destroying the plug-in takes its action out of the Tools menu again.
    plugin.reset();
    EXPECT_TRUE(workspace.toolsActions().isEmpty());
}

TEST_F(PennantTest, StartsFromTheStoredChoicesWhoseMinimumWinsOverTheFormsOwn)
{
    // Made directly rather than from the command, so nothing is accepted and no choice is stored;
    // the To box starts at the plasmid's 9609 bases for the whole sequence.
    PennantDialog dialog(&workspace, plugin.get());
    EXPECT_EQ(dialog.windowTitle(), "Mark ORFs");
    EXPECT_EQ(child<QSpinBox>(dialog, "orfLenBox")->value(), 100);
    EXPECT_TRUE(child<QCheckBox>(dialog, "startFromStartCodonCheckBox")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "wholeSeqButton")->isChecked());
    // From and To stay disabled while the whole sequence is chosen; only the custom region enables
    // them.
    EXPECT_FALSE(child<QSpinBox>(dialog, "fromBox")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(dialog, "fromBox")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dialog, "toBox")->value(), 9609);
    EXPECT_TRUE(child<QRadioButton>(dialog, "bothButton")->isChecked());
    child<QRadioButton>(dialog, "customRegionButton")->click();
    EXPECT_TRUE(child<QSpinBox>(dialog, "fromBox")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>(dialog, "toBox")->isEnabled());
}

TEST_F(PennantTest, KeepsTheChoicesOfAnAcceptedDialogOnly)
{
    workspace.createDocument("annotation");
    // Sets every field to a non-default value so that each must come back from the store;
    // returning true has runDialog press the mark button.
    const auto choose = [](QDialog& dialog, int length) {
        child<QComboBox>(dialog, "documentNameBox")->setEditText("annotation");
        child<QSpinBox>(dialog, "orfLenBox")->setValue(length);
        child<QCheckBox>(dialog, "startFromStartCodonCheckBox")->setChecked(false);
        child<QRadioButton>(dialog, "customRegionButton")->click();
        child<QSpinBox>(dialog, "fromBox")->setValue(101);
        child<QSpinBox>(dialog, "toBox")->setValue(3000);
        child<QRadioButton>(dialog, "revComplButton")->click();
        return true;
    };
    // A refused minimum leaves the store as it was.
    EXPECT_EQ(runDialog([&](QDialog& dialog) { return choose(dialog, 5000); }), QDialog::Rejected);
    // The region 101..3000 holds 2900 bases, so the minimum of 5000 is refused and nothing is
    // flushed to the settings.
    EXPECT_TRUE(workspace.settings.flushed.isEmpty());

    EXPECT_EQ(runDialog([&](QDialog& dialog) { return choose(dialog, 150); }), QDialog::Accepted);
    // Booleans are stored as 0 or 1, so the unchecked start codon and the custom region give 0,
    // and the reverse-complement button is stored as strand 1.
    const QHash<QString, QVariant> expected{{"plugins/pennant/min_orf_len", 150},
                                            {"plugins/pennant/startSearchFromStartCodon", 0},
                                            {"plugins/pennant/wholeSeq", 0},
                                            {"plugins/pennant/fromBox", 101},
                                            {"plugins/pennant/toBox", 3000},
                                            {"plugins/pennant/strand", 1}};
    EXPECT_EQ(workspace.settings.flushed, expected);

    // A second dialog reads these stored values back into every field.
    PennantDialog again(&workspace, plugin.get());
    EXPECT_EQ(child<QSpinBox>(again, "orfLenBox")->value(), 150);
    EXPECT_FALSE(child<QCheckBox>(again, "startFromStartCodonCheckBox")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(again, "customRegionButton")->isChecked());
    EXPECT_EQ(child<QSpinBox>(again, "fromBox")->value(), 101);
    EXPECT_EQ(child<QSpinBox>(again, "toBox")->value(), 3000);
    EXPECT_TRUE(child<QRadioButton>(again, "revComplButton")->isChecked());
}

// One row of the dialog-check table: what names the case in test output, set changes the dialog
// after the valid base values, message is the expected error text, and focus is the object name of
// the widget that must hold focus after a refusal.
struct CheckCase {
    const char* what;
    std::function<void(QDialog&, Workspace&)> set;
    const char* message; // empty: accepted
    const char* focus;
};

// Lets googletest print a case by its what text instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.what;
}

class DialogChecks : public PennantTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DialogChecks, RefuseWithTheirMessageAndFocus)
{
    const CheckCase& c = GetParam();
    workspace.createDocument("annotation");
    QString focused;
    // The base values, document "annotation" and a minimum of 10, are valid, so only the case's
    // own change can cause a refusal.
    const int result = runDialog([&](QDialog& dialog) {
        child<QComboBox>(dialog, "documentNameBox")->setEditText("annotation");
        child<QSpinBox>(dialog, "orfLenBox")->setValue(10);
        c.set(dialog, workspace);
        // Accepting inside play lets the focus be read right after the refusal; answering false
        // keeps runDialog from accepting a second time.
        dialog.accept();
        focused = dialog.focusWidget() != nullptr ? dialog.focusWidget()->objectName() : QString();
        return false;
    });
    if (*c.message == '\0') {
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        return;
    }
    EXPECT_EQ(result, QDialog::Rejected) << "the dialog stays open";
    // Exactly one message is shown, with caption "Error" and the case's text, under a critical
    // icon.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error: ") + c.message});
    EXPECT_EQ(prompts.shown.last().icon, QMessageBox::Critical);
    EXPECT_EQ(focused, c.focus);
    EXPECT_TRUE(workspace.settings.flushed.isEmpty());
    EXPECT_TRUE(annotation()->getFeatures().isEmpty()) << "no ORF is made";
    // Two documents: the file's read-only one and "annotation".
    EXPECT_EQ(workspace.getDocuments().size(), 2) << "no document is made";
}

// The closure picks the custom region before setting From and To, since those boxes are disabled
// while the whole sequence is chosen.
std::function<void(QDialog&, Workspace&)> region(int from, int to)
{
    return [from, to](QDialog& dialog, Workspace&) {
        child<QRadioButton>(dialog, "customRegionButton")->click();
        child<QSpinBox>(dialog, "fromBox")->setValue(from);
        child<QSpinBox>(dialog, "toBox")->setValue(to);
    };
}

// The closure keeps the box name as a pointer to the literal and copies the text, so it may be
// called after this function returns.
std::function<void(QDialog&, Workspace&)> text(const char* box, const QString& value)
{
    return [box, value](QDialog& dialog, Workspace&) { child<QComboBox>(dialog, box)->setEditText(value); };
}

// The key limit is 15 characters: "orf_abcdefghijk" has 4 plus 11 and passes, and the next case,
// one letter longer, is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogChecks,
    ::testing::Values(
        CheckCase{"a region of 8 bases", region(11, 18), "Illegal range!", "fromBox"},
        // Nine bases pass the range check, and no minimum the form allows is that short.
        CheckCase{"a region of 9 bases", region(11, 19), "Illegal minimal ORF length!", "orfLenBox"},
        CheckCase{"From above To", region(30, 20), "Illegal range!", "fromBox"},
        CheckCase{"a minimum longer than the region",
                  [](QDialog& d, Workspace& w) {
                      // The region 11..30 holds 20 bases, one fewer than the minimum set next.
                      region(11, 30)(d, w);
                      child<QSpinBox>(d, "orfLenBox")->setValue(21);
                  },
                  "Illegal minimal ORF length!", "orfLenBox"},
        CheckCase{"a minimum as long as the region",
                  [](QDialog& d, Workspace& w) {
                      // The same 20 bases with a minimum of exactly 20 pass, so an ORF may be as
                      // long as the whole region.
                      region(11, 30)(d, w);
                      child<QSpinBox>(d, "orfLenBox")->setValue(20);
                  },
                  "", ""},
        CheckCase{"an empty key", text("featureKeyBox", ""), "Feature key is empty!", "featureKeyBox"},
        CheckCase{"a key of 15 letters", text("featureKeyBox", "orf_abcdefghijk"), "", ""},
        CheckCase{"a key of 16 letters", text("featureKeyBox", "orf_abcdefghijkl"), "Feature key is too long!",
                  "featureKeyBox"},
        // The writers refuse such a key, so every later save of the document would fail.
        CheckCase{"a key of two words", text("featureKeyBox", "my orf"),
                  "Feature key must be one word, without blanks!", "featureKeyBox"},
        CheckCase{"a key with a trailing blank", text("featureKeyBox", "orf "),
                  "Feature key must be one word, without blanks!", "featureKeyBox"},
        CheckCase{"a key with a tab", text("featureKeyBox", "my\torf"),
                  "Feature key must be one word, without blanks!", "featureKeyBox"},
        CheckCase{"no document", text("documentNameBox", ""), "Document name is not chosen!", "documentNameBox"},
        CheckCase{"the file's read-only document", 
                  [](QDialog& d, Workspace& w) { text("documentNameBox", w.getDocuments().first()->getName())(d, w); },
                  "Document is read-only!",
                  "documentNameBox"},
        CheckCase{"an empty group", text("groupBox", ""), "Group name is empty!", "groupBox"}));

// In the program's catalogue the key refusals read as those of the program's feature dialogs.
TEST_F(PennantTest, KeyRefusalsGiveTheFeatureDialogsReasonsInTheCatalogue)
{
    // Loaded from the program's resources and installed application-wide, so the plug-in's texts
    // go through the Russian catalogue.
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(":/transl/vx_impl_ru.qm")));
    QCoreApplication::installTranslator(&russian);
    workspace.createDocument("annotation");
    // Each key is paired with the source text of the feature dialogs' matching refusal.
    const std::pair<QString, const char*> cases[] = {
        {"", "feature_key_field_is_empty_text"},
        {"orf_abcdefghijkl", "feature_key_is_too_long_text"},
        {"my orf", "feature_key_has_blanks_text"},
    };
    // The prompts are cleared each round so that messages() holds only this key's refusal.
    for (const auto& [key, dialogText] : cases) {
        prompts.shown.clear();
        runDialog([&key](QDialog& dialog) {
            child<QComboBox>(dialog, "documentNameBox")->setEditText("annotation");
            child<QComboBox>(dialog, "featureKeyBox")->setEditText(key);
            return true;
        });
        // Built from the same catalogue under CreateFeaturesDialog, so the test passes only when
        // the plug-in's refusal translates to exactly those words.
        const QString reason = russian.translate("CreateFeaturesDialog", "error") + ": "
            + russian.translate("CreateFeaturesDialog", dialogText);
        EXPECT_EQ(messages().join('\n').toStdString(), reason.toStdString()) << dialogText;
    }
    // Removed before the end so that later tests see the untranslated texts.
    QCoreApplication::removeTranslator(&russian);
    EXPECT_TRUE(annotation()->getFeatures().isEmpty());
}

TEST_F(PennantTest, TheFileDocumentIsReadOnlyAndNotOffered)
{
    ASSERT_EQ(workspace.getDocuments().size(), 1);
    ASSERT_TRUE(workspace.getDocuments().first()->isReadOnly());
    // Made out of alphabetical order to show that the box sorts its entries.
    workspace.createDocument("zeta");
    workspace.createDocument("alpha");
    runDialog([](QDialog& dialog) {
        auto* documents = child<QComboBox>(dialog, "documentNameBox");
        // Two entries: the file's read-only document is left out.
        EXPECT_EQ(documents->count(), 2);
        EXPECT_EQ(documents->itemText(0), "alpha");
        EXPECT_EQ(documents->itemText(1), "zeta");
        EXPECT_EQ(child<QComboBox>(dialog, "groupBox")->currentText(), "<auto>");
        EXPECT_EQ(child<QComboBox>(dialog, "featureKeyBox")->currentText(), "orf");
        EXPECT_EQ(child<QComboBox>(dialog, "featureKeyBox")->count(), 3);
        // Answering false leaves the dialog unaccepted, so nothing is marked.
        return false;
    });
}

// The ORFs the finder gives for the whole plasmid, in this workspace's coordinates.
std::vector<qlx::pennant::ORFRegion> plasmidOrfs(PennantWorkspace& workspace, unsigned minLength, bool direct,
                                                 bool reverse)
{
    // Direct ORFs are appended before complementary ones in one vector, the order in which the
    // tests compare them with the plug-in's features.
    std::vector<qlx::pennant::ORFRegion> orfs;
    const Sequence* sequence = workspace.getSequence();
    for (const bool complement : {false, true})
        if (complement ? reverse : direct)
            qlx::pennant::ORFFinder(sequence->getData(), sequence->getLength(), orfs, minLength, workspace.table,
                                    complement, true, nullptr, true, true, true);
    return orfs;
}

// button is the strand radio button's object name; direct and reverse say which strands the
// expected ORFs come from.
struct StrandCase {
    const char* button;
    bool direct;
    bool reverse;
};

class StrandChoice : public PennantTest, public ::testing::WithParamInterface<StrandCase> {};

TEST_P(StrandChoice, MarksTheOrfsOfTheChosenStrandsInANewDocument)
{
    const StrandCase& c = GetParam();
    // "ORF marks" does not exist yet, so accepting makes the plug-in create that document.
    const int result = runDialog([&](QDialog& dialog) {
        child<QComboBox>(dialog, "documentNameBox")->setEditText("ORF marks");
        child<QSpinBox>(dialog, "orfLenBox")->setValue(90);
        child<QRadioButton>(dialog, c.button)->click();
        return true;
    });
    ASSERT_EQ(result, QDialog::Accepted);
    Document* document = workspace.getDocument("ORF marks");
    ASSERT_NE(document, nullptr);
    // The finder is run again with the same minimum of 90 over the whole plasmid, so the features
    // must match these ORFs one by one, in order.
    const auto orfs = plasmidOrfs(workspace, 90, c.direct, c.reverse);
    const FeatureVector& features = document->getFeatures();
    ASSERT_EQ(features.size(), qsizetype(orfs.size()));
    ASSERT_FALSE(orfs.empty());
    for (qsizetype i = 0; i < features.size(); ++i) {
        const Feature* feature = features[i];
        EXPECT_EQ(feature->getKey(), "orf");
        ASSERT_EQ(feature->getLocations().size(), 1);
        EXPECT_EQ(feature->getLocations().first()->getStart(), orfs[i].start);
        EXPECT_EQ(feature->getLocations().first()->getEnd(), orfs[i].end);
        EXPECT_EQ(feature->isComplement(), orfs[i].complement);
        // The length qualifier is end minus start, so an ORF at 100..400 would carry "300".
        EXPECT_EQ(qualifier(feature, "orf_len"), QString::number(orfs[i].end - orfs[i].start));
        ASSERT_EQ(feature->getFeatureRefs().size(), 1);
        // Every feature sits in the one group "ORFs", the name the default "<auto>" group choice
        // gives in a new document.
        EXPECT_EQ(feature->getFeatureRefs().first()->getGroup()->getName(), "ORFs");
    }
    EXPECT_EQ(features.first()->isComplement(), !c.direct) << "direct ORFs come first";
}

INSTANTIATE_TEST_SUITE_P(Strands, StrandChoice,
                         ::testing::Values(StrandCase{"bothButton", true, true}, StrandCase{"directButton", true, false},
                                           StrandCase{"revComplButton", false, true}));

TEST_F(PennantTest, AutoGroupReusesAnEmptyOrfsGroupAndOtherwiseTakesTheNextNumber)
{
    Document* document = workspace.createDocument("annotation");
    Group* root = document->getRootGroup();
    // An empty "ORFs" group made beforehand, which the first marking must reuse.
    root->getSubgroupByPath("ORFs", true);
    // Each marking uses document "annotation", a minimum of 10 and the given custom region, and
    // answers the dialog's result.
    const auto mark = [&](int from, int to) {
        return runDialog([&](QDialog& dialog) {
            child<QComboBox>(dialog, "documentNameBox")->setEditText("annotation");
            child<QSpinBox>(dialog, "orfLenBox")->setValue(10);
            region(from, to)(dialog, workspace);
            return true;
        });
    };
    // The CDS of pla lies at 6664..7602 on the direct strand.
    ASSERT_EQ(mark(6664, 7602), QDialog::Accepted);
    ASSERT_NE(root->getSubgroup("ORFs"), nullptr);
    EXPECT_FALSE(root->getSubgroup("ORFs")->getFeatureRefs().isEmpty());
    // Reusing the group means no second subgroup is made.
    EXPECT_EQ(root->getSubgroups().size(), 1);

    ASSERT_EQ(mark(6664, 7602), QDialog::Accepted);
    // Now that "ORFs" holds features, the same marking goes into "ORFs 1" and, over the same
    // region, gets as many features.
    ASSERT_NE(root->getSubgroup("ORFs 1"), nullptr);
    EXPECT_EQ(root->getSubgroup("ORFs 1")->getFeatureRefs().size(), root->getSubgroup("ORFs")->getFeatureRefs().size());

    // Twelve bases without an ORF of 10: the group is made all the same and the dialog closes.
    const int before = int(document->getFeatures().size());
    ASSERT_EQ(mark(1, 12), QDialog::Accepted);
    ASSERT_NE(root->getSubgroup("ORFs 2"), nullptr);
    EXPECT_TRUE(root->getSubgroup("ORFs 2")->getFeatureRefs().isEmpty());
    EXPECT_EQ(document->getFeatures().size(), before);
}

TEST_F(PennantTest, SequenceViewEntryNamesWhatItSearchesAndPrefillsTheRegion)
{
    QMenu menu;
    // With neither a region nor a feature selected, the entry says it searches the whole sequence.
    emit workspace.panView.si_onPopupMenuBuild(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first()->text(), "Mark ORFs in sequence");

    // Shown by the host as 11..40.
    workspace.selection.setRegion(10, 40, false, false);
    QMenu selected;
    // The detail view's menu gets the same entry as the overview's.
    emit workspace.detView.si_onPopupMenuBuild(&selected);
    EXPECT_EQ(selected.actions().first()->text(), "Mark ORFs in selection");
    workspace.createDocument("annotation");
    int from = 0, to = 0;
    bool custom = false;
    // The prefilled region and region choice are read before any field is changed.
    prompts.dialogAnswer = [&](QDialog& dialog) {
        custom = child<QRadioButton>(dialog, "customRegionButton")->isChecked();
        from = child<QSpinBox>(dialog, "fromBox")->value();
        to = child<QSpinBox>(dialog, "toBox")->value();
        child<QSpinBox>(dialog, "orfLenBox")->setValue(10);
        child<QCheckBox>(dialog, "startFromStartCodonCheckBox")->setChecked(false);
        dialog.accept();
        return dialog.result();
    };
    selected.actions().first()->trigger();
    EXPECT_TRUE(custom);
    // The stored start of 10 is shown as 11, while the end of 40 stays 40.
    EXPECT_EQ(from, 11);
    EXPECT_EQ(to, 40);
    // Every ORF lies in [10, 40).
    const FeatureVector& features = annotation()->getFeatures();
    ASSERT_FALSE(features.isEmpty());
    for (const Feature* feature : features) {
        EXPECT_GE(feature->getLocations().first()->getStart(), 10);
        EXPECT_LE(feature->getLocations().first()->getEnd(), 40);
    }

    // A selected feature without a region: its span.
    workspace.selection.clearRegion();
    std::unique_ptr<Feature> feature(workspace.createFeature("CDS", 100, 200, false));
    // Created at 100..200 and extended with 300..400, the feature gives the prefill 101..400: its
    // first start plus one, then its last end.
    feature->addLocation(300, 400);
    workspace.selection.setFeature(feature.get(), false);
    QMenu onFeature;
    emit workspace.panView.si_onPopupMenuBuild(&onFeature);
    EXPECT_EQ(onFeature.actions().first()->text(), "Mark ORFs in selection");
    prompts.dialogAnswer = [&](QDialog& dialog) {
        from = child<QSpinBox>(dialog, "fromBox")->value();
        to = child<QSpinBox>(dialog, "toBox")->value();
        // Rejecting closes the dialog without marking; only the prefill is checked.
        return int(QDialog::Rejected);
    };
    onFeature.actions().first()->trigger();
    EXPECT_EQ(from, 101);
    EXPECT_EQ(to, 400);
}

TEST_F(PennantTest, WithoutASequenceSaysSoAndOpensNoDialog)
{
    // getSequence now answers null.
    workspace.withoutSequence = true;
    plugin->getAction()->trigger();
    // Only the message is recorded.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().kind, "message");
    EXPECT_EQ(prompts.shown.first().text, "The workspace has no sequence to search for ORFs.");
}

class FeatureTableEntry : public PennantTest {
protected:
    // genes receives the added features; outer holds nothing but the subgroup inner, the case for
    // which the entry is disabled.
    void SetUp() override
    {
        PennantTest::SetUp();
        document = workspace.createDocument("annotation");
        genes = document->getRootGroup()->getSubgroupByPath("genes", true);
        onlySubgroups = document->getRootGroup()->getSubgroupByPath("outer", true);
        onlySubgroups->getSubgroupByPath("inner", true);
    }

    // Adds a feature with these locations to the group "genes".
    Feature* add(std::initializer_list<std::pair<int, int>> locations)
    {
        // Created with -1, -1 so that the feature holds just the listed locations; an empty list
        // leaves it without any, as the no-location case needs.
        Feature* feature = workspace.createFeature("CDS", -1, -1, false);
        for (const auto& [start, end] : locations)
            feature->addLocation(start, end);
        document->addFeature(feature, genes, false);
        return feature;
    }

    // The entry the feature table's menu gets with these rows selected; null when none.
    QAction* entry(QList<FeaturesView::Item*> rows)
    {
        workspace.featuresView.selected = rows;
        // A fresh menu for each call; the previous one is destroyed with its actions, so a
        // returned action stays valid only until the next call.
        menu = std::make_unique<QMenu>();
        emit workspace.featuresView.si_onPopupMenuBuild(menu.get());
        // Null when the plug-in added no entry for these rows.
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    }

    Document* document = nullptr;
    Group* genes = nullptr;
    Group* onlySubgroups = nullptr;
    std::unique_ptr<QMenu> menu;
};

TEST_F(FeatureTableEntry, IsOfferedForOneGroupOrFeatureOfAWritableDocument)
{
    Feature* feature = add({{6663, 7602}});
    StubItem genesRow(genes);
    StubItem featureRow(feature->getFeatureRefs().first(), &genesRow);
    // The null pointer is cast to pick the qualifier constructor; the row sits under the feature
    // row.
    StubItem qualifierRow(static_cast<FeatureQualifier*>(nullptr), &featureRow);
    StubItem outerRow(onlySubgroups);

    QAction* action = entry({&featureRow});
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Mark ORFs");
    EXPECT_TRUE(action->isEnabled());
    ASSERT_NE(entry({&genesRow}), nullptr);
    EXPECT_TRUE(entry({&genesRow})->isEnabled());
    ASSERT_NE(entry({&outerRow}), nullptr);
    EXPECT_FALSE(entry({&outerRow})->isEnabled()) << "a group with subgroups only";
    // No entry for a qualifier row, for two rows at once, or for no row.
    EXPECT_EQ(entry({&qualifierRow}), nullptr);
    EXPECT_EQ(entry({&featureRow, &genesRow}), nullptr);
    EXPECT_EQ(entry({}), nullptr);

    Document* readOnly = workspace.getDocuments().first();
    ASSERT_TRUE(readOnly->isReadOnly());
    // The read-only document's first subgroup, or its root group when it has none.
    StubItem readOnlyRow(readOnly->getRootGroup()->getSubgroups().value(0, readOnly->getRootGroup()));
    ASSERT_NE(entry({&readOnlyRow}), nullptr);
    EXPECT_FALSE(entry({&readOnlyRow})->isEnabled());
}

TEST_F(FeatureTableEntry, AddsTheLongestOrfOfEachFeatureOfTheGroup)
{
    // The pla CDS (6664..7602 from 1, its stop codon included): no frame of either strand holds more.
    Feature* pla = add({{6663, 7602}});
    // The span runs from the first location's start to the last one's end.
    Feature* split = add({{7580, 7602}, {6000, 6010}});
    Feature* span = add({{6000, 7602}});
    // Only the part inside the 9609 bases is searched; a feature wholly outside has no ORF.
    Feature* pastTheEnd = add({{9500, 12000}});
    Feature* inside = add({{9500, 9609}});
    Feature* outside = add({{9700, 9800}});
    Feature* noLocation = add({});
    StubItem genesRow(genes);
    // Triggered on the group row, the entry gives a value to every feature of "genes" in one go.
    entry({&genesRow})->trigger();

    EXPECT_EQ(qualifier(pla, "max_orf_length"), "936");
    // Both are searched over 6000..7602, so they get the same value, which differs from the pla
    // CDS alone.
    EXPECT_EQ(qualifier(split, "max_orf_length"), qualifier(span, "max_orf_length"));
    EXPECT_NE(qualifier(split, "max_orf_length"), qualifier(pla, "max_orf_length"));
    EXPECT_EQ(qualifier(pastTheEnd, "max_orf_length"), qualifier(inside, "max_orf_length"));
    EXPECT_FALSE(qualifier(inside, "max_orf_length").isEmpty());
    // A feature wholly past the sequence still gets a value, "0", unlike one without any location.
    EXPECT_EQ(qualifier(outside, "max_orf_length"), "0");
    EXPECT_EQ(noLocation->findQualifier("max_orf_length"), nullptr) << "no location, no value";
}

TEST_F(FeatureTableEntry, MarksTheChosenFeatureOnly)
{
    Feature* pla = add({{6663, 7602}});
    Feature* other = add({{100, 200}});
    StubItem genesRow(genes);
    StubItem featureRow(pla->getFeatureRefs().first(), &genesRow);
    entry({&featureRow})->trigger();
    EXPECT_EQ(qualifier(pla, "max_orf_length"), "936");
    // The other feature of the same group stays without the qualifier, since only the pla row was
    // chosen.
    EXPECT_EQ(other->findQualifier("max_orf_length"), nullptr);
}

} // namespace
