/*
 * Tests the feature dialog's text helpers and the dialog itself. LocationTextCheck classifies
 * location text as Valid, OutOfRange or Invalid against a sequence length. QualifierText reads
 * qualifier lines into a feature and composes them back into text. The dialog tests run
 * CreateFeatureDialog on the EditingWorkspaceTest workspace: playUser gives the dialog a callback
 * with the user's edits before execute runs it. The recorded prompts show which messages, colours
 * and files were asked for, and the created or edited feature is read back from the workspace,
 * once after a GenBank save and reload.
 */
#include "editingworkspace.h"

#include <vx_impl/featureedit/createfeaturedialog.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/featureedit/locationtextcheck.h>
#include <vx_impl/featureedit/qualifiertext.h>
#include <vx_impl/model/selectionimpl.h>

#include <openapi/group.h>
#include <openapi/sequence.h>
#include <util_dna/featureimpl.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

namespace {

using Texts = QList<QPair<QString, QString>>;
using Ranges = QList<QPair<int, int>>;

QString tr(const char* id)
{
    // Translates in the dialog's context, so the expected texts match what the dialog shows in any
    // language.
    return QCoreApplication::translate("CreateFeatureDialog", id);
}

// ------------------------------------------------------------------ location and qualifier text

TEST(LocationTextCheck, AcceptsWhatTheParserReadsToItsEndWithinTheSequence)
{
    struct Case {
        const char* text;
        qint64 length;
        LocationTextCheck::Result expected;
    };
    // Locations are 1-based and inclusive: for length 100, 1..100 fits, while 1..101 or a 0 start
    // is out of range, also inside a join. Reversed ends are Invalid, and an Invalid part outranks
    // an out-of-range one in the same join, as the row with 1..500 shows. complement is read only
    // around the whole location, not inside a join, and order() is refused.
    const Case cases[] = {
        {"10..20", 100, LocationTextCheck::Valid},
        {" 5 .. 10 ", 100, LocationTextCheck::Valid},
        {"5..5", 100, LocationTextCheck::Valid},
        {"5", 100, LocationTextCheck::Valid},
        {"5^6", 100, LocationTextCheck::Valid},
        {"<1..>100", 100, LocationTextCheck::Valid},
        {"join(1..5,8..10)", 100, LocationTextCheck::Valid},
        {"complement(join(1..5,8..10))", 100, LocationTextCheck::Valid},
        {"complement(10..20)", 100, LocationTextCheck::Valid},
        {"1..100", 100, LocationTextCheck::Valid},
        {"1..101", 100, LocationTextCheck::OutOfRange},
        {"0..5", 100, LocationTextCheck::OutOfRange},
        {"join(1..5,0..3)", 100, LocationTextCheck::OutOfRange},
        {"1..99999999999999", 100, LocationTextCheck::OutOfRange},
        {"5..4", 100, LocationTextCheck::Invalid},
        {"join(8..10,5..4,1..500)", 100, LocationTextCheck::Invalid},
        // A location that is only partly read is refused rather than shortened.
        {"1..5 8..10", 100, LocationTextCheck::Invalid},
        {"1..5;8..10", 100, LocationTextCheck::Invalid},
        {"join(1..5,8..10", 100, LocationTextCheck::Invalid},
        {"join(1..5,complement(8..10))", 100, LocationTextCheck::Invalid},
        {"order(1..5,8..10)", 100, LocationTextCheck::Invalid},
        {"1..", 100, LocationTextCheck::Invalid},
        {"", 100, LocationTextCheck::Invalid},
        {"   ", 100, LocationTextCheck::Invalid},
        {"1..5\xc3\xa9", 100, LocationTextCheck::Invalid},
        // Without a sequence only the order of the ends and the first base are checked.
        {"1..99999999", -1, LocationTextCheck::Valid},
        {"0..5", -1, LocationTextCheck::OutOfRange},
    };
    // The -1 rows are the no-sequence case. Texts go in through UTF-8, so the escaped bytes after
    // 1..5 form one non-ASCII character.
    for (const Case& c : cases)
        EXPECT_EQ(LocationTextCheck::check(QString::fromUtf8(c.text), c.length), c.expected) << c.text;
}

TEST(QualifierText, ReadsOneQualifierPerLineAndKeepsSlashesInValues)
{
    struct Case {
        const char* text;
        Texts expected;
    };
    // A line not starting with a slash continues the previous value. The quoted product joins its
    // lines with one blank and drops leading blanks, while the translation joins with none. Blank
    // lines are skipped, a name without = gets a null value, and /score= gets an empty one.
    const Case cases[] = {
        {"/gene=\"thrL\"\n/note=see http://example.org/a and/or b\n",
         {{"gene", "\"thrL\""}, {"note", "see http://example.org/a and/or b"}}},
        // Quotes, blanks and "=" inside a value are kept as typed; a blank at a line end is not.
        {"/note=\"a \"quoted\" word = x\"  \n", {{"note", "\"a \"quoted\" word = x\""}}},
        {"/product=\"a long name\n   typed over\nthree lines\"", {{"product", "\"a long name typed over three lines\""}}},
        {"/translation=MKRIST\nTIITT", {{"translation", "MKRISTTIITT"}}},
        {"\n  /pseudo\n\n/score=\n", {{"pseudo", QString()}, {"score", ""}}},
        {"/group=x\n/vx_group=a/b", {{"group", "x"}, {"vx_group", "a/b"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        FeatureImpl target;
        ASSERT_TRUE(QualifierText::read(QString::fromUtf8(c.text), &target)) << c.text;
        EXPECT_EQ(qualifiersOf(&target), c.expected) << c.text;
    }
    FeatureImpl flag;
    QualifierText::read(QStringLiteral("/pseudo"), &flag);
    // The flag's value must be null, not just empty, which the QString comparisons above cannot
    // tell apart.
    EXPECT_TRUE(flag.getQualifiers().first()->getValue().isNull());
}

TEST(QualifierText, RefusesLinesItCannotReadAndAddsNothing)
{
    // Each text breaks one rule: no leading slash, an empty name, a bare slash, a blank or quote
    // in the name, or a continuation line after a flag without =. A refusal adds no qualifiers at
    // all, not even those on lines read before the bad one.
    for (const char* text : {"gene=x\n/note=y", "/=x", "/\n", "/my note=x", "/\"gene\"=x", "/pseudo\nmore text"}) {
        FeatureImpl target;
        EXPECT_FALSE(QualifierText::read(QString::fromUtf8(text), &target)) << text;
        EXPECT_TRUE(target.getQualifiers().isEmpty()) << text;
    }
}

TEST(QualifierText, ComposedTextReadsBackToTheSameQualifiers)
{
    FeatureImpl source;
    source.addQualifier(QStringLiteral("gene"), QStringLiteral("\"abc\""));
    source.addQualifier(QStringLiteral("group"), QStringLiteral("kept"));
    source.addQualifier(QStringLiteral("note"), QStringLiteral("\"a/b\""));
    source.addQualifier(QStringLiteral("pseudo"), QString());
    // compose writes one /name=value line per qualifier in order, writing the null pseudo value as
    // /pseudo=. That line reads back as an empty value, which QString compares equal to the null
    // one.
    const QString text = QualifierText::compose(source.getQualifiers());
    EXPECT_EQ(text, QStringLiteral("/gene=\"abc\"\n/group=kept\n/note=\"a/b\"\n/pseudo=\n"));
    FeatureImpl back;
    ASSERT_TRUE(QualifierText::read(text, &back));
    EXPECT_EQ(qualifiersOf(&back), qualifiersOf(&source));
}

// ------------------------------------------------------------------ the dialog on a real workspace

class CreateFeatureDialogTest : public EditingWorkspaceTest {
protected:
    // Runs a create-mode dialog in which the user does what user says and presses Create.
    void create(const std::function<void(CreateFeatureDialog&)>& user)
    {
        CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), nullptr);
        // The user's steps run first, and the Create click always follows them, whatever the steps
        // did.
        playUser<CreateFeatureDialog>(dialog, [user](CreateFeatureDialog& d) {
            user(d);
            d.pbCreate->click();
        });
        dialog.execute();
    }

    Document* notes()
    {
        return workspace->getDocument(QStringLiteral("Notes"));
    }
};

TEST_F(CreateFeatureDialogTest, CreateModeProposesTheSelectedRegionAndCreatesTheFeatureThere)
{
    // setRegion takes a 0-based start, so the selection 9 to 20 is proposed as the 1-based 10..20,
    // wrapped in complement() on the other strand. The location comes back as {9, 20}.
    for (const bool complement : {false, true}) {
        workspace->getSelection()->setRegion(9, 20, complement, true);
        QString proposed;
        create([&proposed](CreateFeatureDialog& d) {
            proposed = d.leLocation->text();
            // The blanks around Notes must be trimmed, so the second pass adds to the document
            // created by the first.
            d.cbDocument->setEditText(QStringLiteral("  Notes "));
        });
        EXPECT_EQ(proposed, complement ? QStringLiteral("complement(10..20)") : QStringLiteral("10..20"));
        ASSERT_NE(notes(), nullptr);
        const Feature* f = notes()->getFeatures().last();
        EXPECT_EQ(f->getKey(), QStringLiteral("misc_feature"));
        EXPECT_EQ(locationsOf(f), (Ranges{{9, 20}}));
        EXPECT_EQ(f->isComplement(), complement);
        ASSERT_EQ(f->getFeatureRefs().size(), 1);
        // With the group left untouched, the feature goes into a group named after its key.
        EXPECT_EQ(CreateFeatureDialog::groupPath(f->getFeatureRefs().first()->getGroup()), QStringLiteral("misc_feature"));
        // The new feature becomes the selection, and the region selection is dropped.
        EXPECT_EQ(workspace->getSelection()->getFeature(), f);
        EXPECT_FALSE(workspace->getSelection()->hasRegion());
    }
    EXPECT_EQ(notes()->getFeatures().size(), 2) << "the second run found the document by its trimmed name";
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CreateFeatureDialogTest, WithoutAWritableDocumentThePromptMustBeReplacedByAName)
{
    // The only document is read-only, so the combo holds just the prompt text, and with no
    // selection the location field holds its placeholder. Pressing Create with the prompt still as
    // the document name is refused and creates no document.
    readOnlyDocument(QStringLiteral("File"));
    QStringList listed;
    QString location;
    create([&](CreateFeatureDialog& d) {
        for (int i = 0; i < d.cbDocument->count(); ++i)
            listed.append(d.cbDocument->itemText(i));
        location = d.leLocation->text();
        d.leLocation->setText(QStringLiteral("1..10"));
    });
    EXPECT_EQ(listed, QStringList{tr("type_new_document_name_here_text")});
    EXPECT_EQ(location, tr("proposed_location_text"));
    EXPECT_EQ(messageTexts(), QStringList{tr("document_field_has_default_text")});
    EXPECT_EQ(workspace->getDocuments().size(), 1);
}

TEST_F(CreateFeatureDialogTest, AJoinOnTheComplementWithQuotedAndWrappedQualifiersSurvivesASaveAndReload)
{
    create([](CreateFeatureDialog& d) {
        d.cbDocument->setEditText(QStringLiteral("Notes"));
        d.cbGroup->setEditText(QStringLiteral("genes/mine"));
        d.cbKey->setEditText(QStringLiteral("gene"));
        d.leLocation->setText(QStringLiteral("complement(join(100..250, 300..420))"));
        d.teQualifiers->setPlainText(QStringLiteral("/gene=\"abcD\"\n"
                                                    "/note=\"a \"quoted\" word, see http://example.org/x and/or y\"\n"
                                                    "/product=\"a long product name that the user typed\n"
                                                    "over two lines\"\n"
                                                    "/pseudo\n"));
    });
    ASSERT_NE(notes(), nullptr) << qPrintable(messageTexts().join(QLatin1Char('|')));
    const Feature* made = notes()->getFeatures().last();
    const Texts expected = {
        {"gene", "\"abcD\""},
        {"note", "\"a \"quoted\" word, see http://example.org/x and/or y\""},
        {"product", "\"a long product name that the user typed over two lines\""},
        {"pseudo", QString()},
    };
    EXPECT_EQ(qualifiersOf(made), expected);
    // 100..250 and 300..420 are stored with 0-based starts as {99, 250} and {299, 420}, under one
    // complement flag for the whole join.
    EXPECT_EQ(locationsOf(made), (Ranges{{99, 250}, {299, 420}}));
    EXPECT_TRUE(made->isComplement());
    EXPECT_EQ(CreateFeatureDialog::groupPath(made->getFeatureRefs().first()->getGroup()), QStringLiteral("genes/mine"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.gb"));
    // The workspace is written to a temporary GenBank file and read back. Key, location, strand
    // and qualifiers must all survive, the wrapped product as a single line.
    ASSERT_TRUE(workspace->writeTemporaryGenBank(QFileInfo(path), true));
    const auto reread = readGenBank(path);
    ASSERT_NE(reread, nullptr);
    const auto* featured = dynamic_cast<FeaturedDocument*>(reread.get());
    ASSERT_NE(featured, nullptr);
    ASSERT_EQ(featured->getFeatures().size(), 1);
    const Feature* back = featured->getFeatures().first();
    EXPECT_EQ(back->getKey(), QStringLiteral("gene"));
    EXPECT_EQ(locationsOf(back), locationsOf(made));
    EXPECT_TRUE(back->isComplement());
    EXPECT_EQ(qualifiersOf(back), expected);
}

TEST_F(CreateFeatureDialogTest, RefusedInputShowsItsMessageAndChangesNothing)
{
    readOnlyDocument(QStringLiteral("File"));
    // A read-only File and a writable Notes exist, so every refusal is checked against a document
    // count of 2 and an empty Notes.
    workspace->createDocument(QStringLiteral("Notes"));
    struct Case {
        const char* document;
        const char* group;
        const char* key;
        const char* location;
        const char* qualifiers;
        const char* message;
    };
    // Each row has exactly one fault and expects only its message. A 16-letter key is too long,
    // while the next test accepts 15 letters. A key with blanks, or made only of blanks, is
    // refused. The last row refuses the qualifiers before the new document New is created.
    const Case cases[] = {
        {"", "g", "gene", "1..10", "", "document_field_is_empty_text"},
        {"   ", "g", "gene", "1..10", "", "document_field_is_empty_text"},
        {"File", "g", "gene", "1..10", "", "selected_document_is_read_only_text"},
        {"Notes", "", "gene", "1..10", "", "group_field_is_empty_text"},
        {"Notes", "g", "", "1..10", "", "feature_key_field_is_empty_text"},
        {"Notes", "g", "abcdefghijklmnop", "1..10", "", "feature_key_is_too_long_text"},
        // No file could keep such a key: every save of the document would be refused.
        {"Notes", "g", "misc feature", "1..10", "", "feature_key_has_blanks_text"},
        {"Notes", "g", "   ", "1..10", "", "feature_key_has_blanks_text"},
        {"Notes", "g", "gene", "0..5", "", "location_out_of_range"},
        {"Notes", "g", "gene", "1..9610", "", "location_out_of_range"},
        {"Notes", "g", "gene", "5..4", "", "invalid_location_message_text"},
        {"Notes", "g", "gene", "1..5 8..10", "", "invalid_location_message_text"},
        {"Notes", "g", "gene", "1..10", "gene=abc", "invalid_qualifiers_message_text"},
        {"Notes", "g", "gene", "1..10", "/my note=abc", "invalid_qualifiers_message_text"},
        {"New", "g", "gene", "1..10", "/=abc", "invalid_qualifiers_message_text"},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        create([&c](CreateFeatureDialog& d) {
            d.cbDocument->setEditText(QLatin1String(c.document));
            d.cbGroup->setEditText(QLatin1String(c.group));
            d.cbKey->setEditText(QLatin1String(c.key));
            d.leLocation->setText(QLatin1String(c.location));
            d.teQualifiers->setPlainText(QLatin1String(c.qualifiers));
            // Every row also changes the colour, and that colour must not be stored when the
            // dialog refuses.
            d.setSampleColor(QColor(1, 2, 3));
        });
        EXPECT_EQ(messageTexts(), QStringList{tr(c.message)}) << c.message;
        EXPECT_EQ(workspace->getDocuments().size(), 2) << c.message;
        EXPECT_TRUE(notes()->getFeatures().isEmpty()) << c.message;
        EXPECT_NE(workspace->getFeatureProperties()->getColor(QLatin1String(c.key)), QColor(1, 2, 3)) << c.message;
    }
}

TEST_F(CreateFeatureDialogTest, GroupPathsAndPresetsPlaceTheFeature)
{
    struct Case {
        const char* typedPath;
        const char* key;
        const char* expectedPath;
    };
    // Typed paths lose empty segments, so a//b/ becomes a/b and a lone slash the root with the
    // empty path. An untouched group is named after the key, also for a 15-letter key.
    const Case cases[] = {
        {"a//b/", "gene", "a/b"},
        {"/", "gene", ""},
        {nullptr, "gene", "gene"},
        {nullptr, "abcdefghijklmno", "abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        create([&c](CreateFeatureDialog& d) {
            d.cbDocument->setEditText(QStringLiteral("Notes"));
            if (c.typedPath != nullptr)
                d.cbGroup->setEditText(QLatin1String(c.typedPath));
            d.cbKey->setEditText(QLatin1String(c.key));
            d.leLocation->setText(QStringLiteral("5..9"));
        });
        ASSERT_NE(notes(), nullptr);
        const Feature* f = notes()->getFeatures().last();
        EXPECT_EQ(f->getKey(), QLatin1String(c.key));
        EXPECT_EQ(CreateFeatureDialog::groupPath(f->getFeatureRefs().first()->getGroup()), QLatin1String(c.expectedPath));
    }

    // With Alpha also present, the dialog must still show the preset document and group path, and
    // the key keeps its default misc_feature.
    workspace->createDocument(QStringLiteral("Alpha"));
    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), nullptr);
    dialog.initialGroupPath = QStringLiteral("x/y");
    dialog.initialDocumentName = QStringLiteral("Notes");
    QString document, group, key;
    playUser<CreateFeatureDialog>(dialog, [&](CreateFeatureDialog& d) {
        document = d.cbDocument->currentText();
        group = d.cbGroup->currentText();
        key = d.cbKey->currentText();
    });
    dialog.execute();
    EXPECT_EQ(document, QStringLiteral("Notes"));
    EXPECT_EQ(group, QStringLiteral("x/y"));
    EXPECT_EQ(key, QStringLiteral("misc_feature"));
}

TEST_F(CreateFeatureDialogTest, EditModeAppliesOnlyWhatChangedAndHidesNoQualifier)
{
    Document* doc = workspace->createDocument(QStringLiteral("Notes"));
    Feature* f = workspace->createFeature(QStringLiteral("gene"), 9, 20, false);
    f->addQualifier(QStringLiteral("gene"), QStringLiteral("abc"));
    f->addQualifier(QStringLiteral("group"), QStringLiteral("kept"));
    f->addQualifier(QStringLiteral("note"), QStringLiteral("\"see a/b\""));
    // The feature lies in group x/y and, through a second reference, also in z, and one of its
    // quoted values holds a slash.
    doc->addFeature(f, doc->getRootGroup()->getSubgroupByPath(QStringLiteral("x/y"), true), false);
    doc->getRootGroup()->getSubgroupByPath(QStringLiteral("z"), true)->addFeatureRef(f);
    // The copied list keeps the qualifier objects themselves, so the later comparisons check
    // identity, not only text.
    const FeatureQualifierVector before = f->getQualifiers();
    FeatureLocation* location = f->getLocations().first();

    {
        CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), f);
        QStringList groups;
        QString text;
        playUser<CreateFeatureDialog>(dialog, [&](CreateFeatureDialog& d) {
            // In edit mode the document is fixed, the group combo only lists the groups holding
            // the feature, and the qualifier text is composed from its qualifiers.
            EXPECT_FALSE(d.cbDocument->isEnabled());
            EXPECT_FALSE(d.cbGroup->isEditable());
            EXPECT_EQ(d.pbCreate->text(), tr("edit_feature_ok_button"));
            EXPECT_EQ(d.windowTitle(), tr("feature_properties_caption"));
            EXPECT_EQ(d.cbDocument->currentText(), QStringLiteral("Notes"));
            EXPECT_EQ(d.leLocation->text(), QStringLiteral("10..20"));
            for (int i = 0; i < d.cbGroup->count(); ++i)
                groups.append(d.cbGroup->itemText(i));
            text = d.teQualifiers->toPlainText();
            d.pbCreate->click();
        });
        dialog.execute();
        EXPECT_EQ(groups, (QStringList{QStringLiteral("x/y"), QStringLiteral("z")}));
        EXPECT_EQ(text, QStringLiteral("/gene=abc\n/group=kept\n/note=\"see a/b\"\n"));
    }
    // Pressing OK with nothing changed must keep the very same qualifier and location objects, and
    // select the feature.
    EXPECT_EQ(f->getQualifiers(), before) << "unchanged text leaves the very same qualifiers";
    EXPECT_EQ(f->getLocations().first(), location);
    EXPECT_EQ(workspace->getSelection()->getFeature(), f);

    {
        CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), f);
        playUser<CreateFeatureDialog>(dialog, [](CreateFeatureDialog& d) {
            // Second pass: a new key, a complement join and one appended qualifier. The existing
            // qualifiers must keep their objects, and both group references remain.
            d.cbKey->setEditText(QStringLiteral("CDS"));
            d.leLocation->setText(QStringLiteral("complement(join(10..20,30..40))"));
            d.teQualifiers->setPlainText(d.teQualifiers->toPlainText() + QStringLiteral("/product=\"x\"\n"));
            d.pbCreate->click();
        });
        dialog.execute();
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(messageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(f->getKey(), QStringLiteral("CDS"));
    EXPECT_EQ(locationsOf(f), (Ranges{{9, 20}, {29, 40}}));
    EXPECT_TRUE(f->isComplement());
    EXPECT_EQ(qualifiersOf(f), (Texts{{"gene", "abc"}, {"group", "kept"}, {"note", "\"see a/b\""}, {"product", "\"x\""}}));
    EXPECT_EQ(f->getQualifiers().first(), before.first()) << "matched qualifiers stay in place";
    EXPECT_EQ(f->getFeatureRefs().size(), 2) << "editing never moves a feature between groups";
}

TEST_F(CreateFeatureDialogTest, EditModeAcceptsWhatItDoesNotApply)
{
    // A feature only in the root group, with a key longer than new keys may be and a location form that
    // the dialog does not write, still gets its colour changed.
    Document* doc = workspace->createDocument(QStringLiteral("Notes"));
    // The 17-letter key exceeds the limit for new keys, and order() is a form the location check
    // refuses, yet neither blocks OK while left unchanged.
    Feature* f = workspace->createFeature(QStringLiteral("a_renamed_feature"), 0, 5, false);
    dynamic_cast<FeatureImpl*>(f)->setLocationText(QStringLiteral("order(1..5)"));
    doc->addFeature(f, doc->getRootGroup(), false);
    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), f);
    playUser<CreateFeatureDialog>(dialog, [](CreateFeatureDialog& d) {
        d.setSampleColor(QColor(10, 20, 30));
        d.pbCreate->click();
    });
    dialog.execute();
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(messageTexts().join(QLatin1Char('|')));
    EXPECT_EQ(workspace->getFeatureProperties()->getColor(QStringLiteral("a_renamed_feature")), QColor(10, 20, 30));
    EXPECT_EQ(f->getLocationText(), QStringLiteral("order(1..5)"));
}

TEST_F(CreateFeatureDialogTest, AReadOnlyFeatureKeepsEverythingButItsKeysColourAndPlacement)
{
    Document* doc = workspace->createDocument(QStringLiteral("File"));
    Feature* f = workspace->createFeature(QStringLiteral("gene"), 9, 20, false);
    f->addQualifier(QStringLiteral("gene"), QStringLiteral("abc"));
    doc->addFeature(f, nullptr, false);
    // Marking the document read-only after adding the feature makes the dialog lock key, document,
    // location and qualifiers. Colour and highlighting stay editable and are stored for the key.
    dynamic_cast<FeatureSource*>(doc)->setReadOnly(true);
    FeatureProperties* properties = workspace->getFeatureProperties();
    properties->setColor(QStringLiteral("gene"), QColor(200, 10, 10));

    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), f);
    playUser<CreateFeatureDialog>(dialog, [](CreateFeatureDialog& d) {
        EXPECT_FALSE(d.cbKey->isEnabled());
        EXPECT_FALSE(d.cbDocument->isEnabled());
        EXPECT_TRUE(d.leLocation->isReadOnly());
        EXPECT_TRUE(d.teQualifiers->isReadOnly());
        EXPECT_TRUE(d.cbQualifiers->isHidden());
        EXPECT_TRUE(d.tbAddQualifier->isHidden());
        EXPECT_EQ(d.cbDocument->currentText(), QStringLiteral("File"));
        EXPECT_EQ(d.cbKey->currentText(), QStringLiteral("gene"));
        EXPECT_EQ(d.getSampleColor(), QColor(200, 10, 10));
        d.setSampleColor(QColor(0, 200, 0));
        // Highlighting index 1 is what sets the key's on-translation flag, checked below.
        d.cbHighlighting->setCurrentIndex(1);
        d.pbCreate->click();
    });
    dialog.execute();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(properties->getColor(QStringLiteral("gene")), QColor(0, 200, 0));
    EXPECT_TRUE(properties->isOnTranslation(QStringLiteral("gene")));
    EXPECT_EQ(f->getKey(), QStringLiteral("gene"));
    EXPECT_EQ(qualifiersOf(f), (Texts{{"gene", "abc"}}));
    EXPECT_EQ(locationsOf(f), (Ranges{{9, 20}}));
}

TEST_F(CreateFeatureDialogTest, AddQualifierAppendsTheTemplateAndPlacesTheCursor)
{
    // 51 templates are offered. Each is appended on its own line, with the cursor between the
    // quotes of a quoted value, after the = of an unquoted one, or at the end of a flag: columns
    // 7, 7 and 8.
    EXPECT_EQ(CreateFeatureDialog::qualifierTemplates().size(), 51);
    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), nullptr);
    playUser<CreateFeatureDialog>(dialog, [](CreateFeatureDialog& d) {
        struct Case {
            const char* name;
            const char* line;
            int column;
        };
        const Case cases[] = {{"gene", "/gene=\"\"", 7}, {"score", "/score=", 7}, {"partial", "/partial", 8}};
        for (const Case& c : cases) {
            d.cbQualifiers->setCurrentIndex(d.cbQualifiers->findText(QLatin1String(c.name)));
            d.addQualifier();
            const QTextCursor cursor = d.teQualifiers->textCursor();
            EXPECT_EQ(cursor.block().text(), QLatin1String(c.line));
            EXPECT_EQ(cursor.positionInBlock(), c.column) << c.name;
        }
        EXPECT_EQ(d.teQualifiers->toPlainText(), QStringLiteral("/gene=\"\"\n/score=\n/partial"));
        // When the text already ends in a newline, the template goes on that empty last line
        // instead of adding another.
        d.teQualifiers->setPlainText(QStringLiteral("/note=x\n"));
        d.cbQualifiers->setCurrentIndex(d.cbQualifiers->findText(QStringLiteral("pseudo")));
        d.addQualifier();
        EXPECT_EQ(d.teQualifiers->toPlainText(), QStringLiteral("/note=x\n/pseudo")) << "an empty last line takes it";
    });
    dialog.execute();
}

TEST_F(CreateFeatureDialogTest, TheColourFollowsTheKeyAndCancelStoresNothing)
{
    FeatureProperties* properties = workspace->getFeatureProperties();
    // Gives gene a stored colour and the on-translation flag, and chosenColors answers the colour
    // dialog once.
    properties->setColor(QStringLiteral("gene"), QColor(1, 1, 1));
    properties->setOnTranslation(QStringLiteral("gene"), true);
    prompts.chosenColors = {QColor(9, 9, 9)};
    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), nullptr);
    playUser<CreateFeatureDialog>(dialog, [&](CreateFeatureDialog& d) {
        EXPECT_EQ(d.cbKey->currentText(), QStringLiteral("misc_feature"));
        d.tbBgColor->click();
        EXPECT_EQ(d.getSampleColor(), QColor(9, 9, 9));
        EXPECT_EQ(prompts.colorAsked.size(), 1);
        // Changing the key replaces the picked colour with the key's stored one and sets
        // highlighting to index 1 from its on-translation flag.
        d.cbKey->setEditText(QStringLiteral("gene"));
        EXPECT_EQ(d.getSampleColor(), QColor(1, 1, 1)) << "a new key replaces the chosen colour";
        EXPECT_EQ(d.cbHighlighting->currentIndex(), 1);
        d.tbBgColor->click();
        // Cancel stores neither colour and creates no document.
        d.pbCancel->click();
    });
    dialog.execute();
    EXPECT_EQ(properties->getColor(QStringLiteral("gene")), QColor(1, 1, 1));
    EXPECT_TRUE(workspace->getDocuments().isEmpty());
}

TEST_F(CreateFeatureDialogTest, TheCommandPresetsTheGroupAndDocumentOfTheTablesSelectedRow)
{
    // A writable Notes with subgroup a/b, and a read-only File with group c.
    Document* notes = workspace->createDocument(QStringLiteral("Notes"));
    Group* sub = notes->getRootGroup()->getSubgroupByPath(QStringLiteral("a/b"), true);
    Document* file = workspace->createDocument(QStringLiteral("File"));
    Group* fileGroup = file->getRootGroup()->getSubgroupByPath(QStringLiteral("c"), true);
    dynamic_cast<FeatureSource*>(file)->setReadOnly(true);
    struct Case {
        Group* row;
        const char* document;
        const char* group;
    };
    const Case cases[] = {
        {sub, "Notes", "a/b"},
        {notes->getRootGroup(), "Notes", nullptr},
        {fileGroup, nullptr, "c"},
    };
    // Selecting a table row and triggering the command presets that row's document and group path.
    // The root group gives the automatic group name. A read-only document's row still presets its
    // group, but the document falls back to Notes.
    for (const Case& c : cases) {
        FeatureTableView* table = workspace->getFeatureTable();
        table->setCurrentItem(table->findGroupItem(c.row));
        QString document, group;
        prompts.dialogAction = [&](QDialog& d) {
            auto& dialog = static_cast<CreateFeatureDialog&>(d);
            document = dialog.cbDocument->currentText();
            group = dialog.cbGroup->currentText();
        };
        mainWindow->findChild<QAction*>(QStringLiteral("workspace.createNewFeature"))->trigger();
        EXPECT_EQ(document, c.document != nullptr ? QLatin1String(c.document) : QStringLiteral("Notes"));
        EXPECT_EQ(group, c.group != nullptr ? QLatin1String(c.group) : tr("<auto_group_name>"));
    }
    // Each of the three triggers ran the dialog once.
    EXPECT_EQ(prompts.dialogsRun, 3);
}

TEST_F(CreateFeatureDialogTest, HelpOpensTheDialogsOwnPage)
{
    CreateFeatureDialog dialog(workspace.get(), mainWindow.get(), nullptr);
    playUser<CreateFeatureDialog>(dialog, [](CreateFeatureDialog& d) { d.pbHelp->click(); });
    dialog.execute();
    // Help may open the page or report it in a message. Either way exactly one thing is shown, and
    // it names the dialog's own page.
    const QStringList shown = prompts.openedFiles + messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("/doc/rus/topics/createfeaturedialog.html"))) << qPrintable(shown.first());
}

} // namespace
