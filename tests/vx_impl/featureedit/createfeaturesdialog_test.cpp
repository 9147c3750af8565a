/*
 * Tests the dialog that turns provider output into features, driving it through scripted clicks on
 * an editing-workspace fixture. Two fake providers stand in for the caller. The location provider
 * hands over plain regions, and the dialog filters them and gives them the chosen key. The feature
 * provider hands over finished features. The tests check the order of provider calls, which field
 * check stops creation, and which document, group, selection and key properties each run leaves
 * behind.
 */
#include "editingworkspace.h"

#include <vx_impl/featureedit/createfeaturedialog.h>
#include <vx_impl/featureedit/createfeaturesdialog.h>
#include <vx_impl/model/featureproperties.h>

#include <openapi/group.h>
#include <openapi/selection.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Uses the dialog's own translation context, so the expected message and placeholder texts match
// what the dialog shows in any locale.
QString tr(const char* id)
{
    return QCoreApplication::translate("CreateFeaturesDialog", id);
}

// Records what the dialog asks of it; validate answers from a queue (true when empty).
class TestLocationProvider : public CFDLocationProvider {
public:
    bool validate() override
    {
        calls.append(QStringLiteral("validate"));
        return validations.isEmpty() ? true : validations.takeFirst();
    }
    bool getLocations(std::vector<CFDRegion>& out) override
    {
        calls.append(QStringLiteral("getLocations"));
        // Appends rather than replaces, so anything already in out stays ahead of these regions.
        out.insert(out.end(), regions.begin(), regions.end());
        // The return value is independent of the regions added, so a test can hand over regions
        // and still report failure.
        return delivers;
    }
    QStringList calls;
    QList<bool> validations;
    std::vector<CFDRegion> regions;
    bool delivers = true;
};

// Builds three repeat_region features through the workspace on each call. i=0 gives 0..50, i=1
// gives 100..150 on the complement strand, i=2 gives 200..250, and each has a score qualifier
// equal to i. It counts both validations and creations, so tests can prove features are made only
// once and only after the click.
class TestFeatureProvider : public CFDFeatureProvider {
public:
    explicit TestFeatureProvider(Workspace* workspace) : workspace(workspace) {}
    bool validate() override
    {
        ++validations;
        return true;
    }
    bool createFeatures(FeatureVector& out) override
    {
        ++creations;
        for (int i = 0; i < 3; ++i) {
            Feature* f = workspace->createFeature(QStringLiteral("repeat_region"), i * 100, i * 100 + 50, i == 1);
            f->addQualifier(QStringLiteral("score"), QString::number(i));
            out.append(f);
        }
        return delivers;
    }
    Workspace* workspace;
    int validations = 0;
    int creations = 0;
    bool delivers = true;
};

class CreateFeaturesDialogTest : public EditingWorkspaceTest {
protected:
    // Gives one group path per feature, in document order, taken from the group of each feature's
    // first reference.
    QStringList groupPaths(const Document* doc)
    {
        QStringList paths;
        for (const Feature* f : doc->getFeatures())
            paths.append(CreateFeatureDialog::groupPath(f->getFeatureRefs().first()->getGroup()));
        return paths;
    }
};

TEST_F(CreateFeaturesDialogTest, RegionsBecomeFeaturesOfTheChosenKeyInOneNewDocumentAndGroup)
{
    TestLocationProvider provider;
    // Regions are start, end, strand with 1 meaning complement. The expected result keeps {9,20},
    // {30,45} and {9600,9609}. It drops {-1,5}, the empty {50,50} and {9000,9610}.
    provider.regions = {{9, 20, 0}, {30, 45, 1}, {-1, 5, 0}, {50, 50, 0}, {9000, 9610, 0}, {9600, 9609, 1}};
    // The queue makes only the first validate refuse; later calls find it empty and pass.
    provider.validations = {false};
    // The third argument is the initial group text and the fourth the initial key; both are read
    // back below as misc_feature.
    CreateFeaturesDialog dialog(workspace.get(), &provider, QStringLiteral("misc_feature"), QStringLiteral("misc_feature"));
    QStringList seenDocuments;
    QString seenKey, seenGroup;
    playUser<CreateFeaturesDialog>(dialog, [&](CreateFeaturesDialog& d) {
        for (int i = 0; i < d.cbDocument->count(); ++i)
            seenDocuments.append(d.cbDocument->itemText(i));
        seenKey = d.cbKey->currentText();
        seenGroup = d.groupLE->text();
        d.pbCreate->click();
        EXPECT_EQ(d.result(), QDialog::Rejected) << "the provider refused: the dialog stays open";
        // The refusal stops the dialog before any field check or getLocations call.
        EXPECT_EQ(provider.calls, QStringList{QStringLiteral("validate")});
        d.pbCreate->click();
        // This time the provider passes, but the document combo still shows its placeholder text,
        // so the dialog reports that instead.
        EXPECT_EQ(messageTexts(), QStringList{tr("document_field_has_default_text")});
        d.cbDocument->setEditText(QStringLiteral("Hits"));
        d.groupLE->setText(QStringLiteral("search/a"));
        d.cbKey->setEditText(QStringLiteral("repeat_unit"));
        d.setSampleColor(QColor(1, 2, 3));
        // Highlighting index 1 is what makes isOnTranslation true for the key further down.
        d.cbHighlighting->setCurrentIndex(1);
        d.pbCreate->click();
    });
    EXPECT_TRUE(dialog.execute());
    // With no documents in the workspace, the combo offers only the placeholder entry.
    EXPECT_EQ(seenDocuments, QStringList{tr("type_new_document_name_here_text")});
    EXPECT_EQ(seenKey, QStringLiteral("misc_feature"));
    EXPECT_EQ(seenGroup, QStringLiteral("misc_feature"));
    // There is one validate per click, three in all, and getLocations runs only on the click whose
    // field checks pass.
    EXPECT_EQ(provider.calls, (QStringList{"validate", "validate", "validate", "getLocations"}));

    Document* doc = workspace->getDocument(QStringLiteral("Hits"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->getFeatures().size(), 3) << "regions outside the sequence or empty are left out";
    QList<QPair<int, int>> ranges;
    QList<bool> strands;
    for (const Feature* f : doc->getFeatures()) {
        EXPECT_EQ(f->getKey(), QStringLiteral("repeat_unit"));
        ranges.append(locationsOf(f).first());
        strands.append(f->isComplement());
    }
    EXPECT_EQ(ranges, (QList<QPair<int, int>>{{9, 20}, {30, 45}, {9600, 9609}}));
    EXPECT_EQ(strands, (QList<bool>{false, true, true}));
    EXPECT_EQ(groupPaths(doc), QStringList(3, QStringLiteral("search/a")));
    // After a located creation, the first new feature becomes the workspace selection.
    EXPECT_EQ(workspace->getSelection()->getFeature(), doc->getFeatures().first());
    EXPECT_EQ(workspace->getFeatureProperties()->getColor(QStringLiteral("repeat_unit")), QColor(1, 2, 3));
    EXPECT_TRUE(workspace->getFeatureProperties()->isOnTranslation(QStringLiteral("repeat_unit")));
}

TEST_F(CreateFeaturesDialogTest, TheAutomaticGroupIsNamedAfterTheKeyAndNoRegionsStillSetsUpTheTarget)
{
    workspace->createDocument(QStringLiteral("Zed"));
    workspace->createDocument(QStringLiteral("Alpha"));
    readOnlyDocument(QStringLiteral("Aaa"));
    TestLocationProvider provider;
    // An empty group argument makes the field show the automatic marker. With a location provider,
    // the group then created is named after the key, gene.
    CreateFeaturesDialog dialog(workspace.get(), &provider, QString(), QStringLiteral("gene"));
    QStringList seenDocuments;
    playUser<CreateFeaturesDialog>(dialog, [&](CreateFeaturesDialog& d) {
        for (int i = 0; i < d.cbDocument->count(); ++i)
            seenDocuments.append(d.cbDocument->itemText(i));
        EXPECT_EQ(d.groupLE->text(), tr("auto_group_name"));
        d.setSampleColor(QColor(4, 5, 6));
        d.pbCreate->click();
    });
    EXPECT_TRUE(dialog.execute());
    // Aaa is left out for being read-only, and Alpha is preselected as the first sorted entry,
    // since no document is typed.
    EXPECT_EQ(seenDocuments, (QStringList{"Alpha", "Zed"})) << "writable documents only, sorted";
    Document* alpha = workspace->getDocument(QStringLiteral("Alpha"));
    // No regions means no features, yet the target group and the key colour are still set up.
    EXPECT_TRUE(alpha->getFeatures().isEmpty());
    EXPECT_NE(alpha->getRootGroup()->getSubgroup(QStringLiteral("gene")), nullptr);
    EXPECT_EQ(workspace->getFeatureProperties()->getColor(QStringLiteral("gene")), QColor(4, 5, 6));
}

TEST_F(CreateFeaturesDialogTest, ADocumentWithALongNameIsFoundByItsWholeName)
{
    const QString longName = QStringLiteral("Escherichia coli str. K-12 substr. MG1655, complete genome");
    // The name is long enough that a match on a shortened form would miss. Ending with one
    // document shows the existing one was chosen, not a new one created.
    ASSERT_GT(longName.size(), 50);
    Document* doc = workspace->createDocument(longName);
    TestLocationProvider provider;
    provider.regions = {{0, 10, 0}};
    CreateFeaturesDialog dialog(workspace.get(), &provider, QString(), QStringLiteral("gene"));
    playUser<CreateFeaturesDialog>(dialog, [](CreateFeaturesDialog& d) { d.pbCreate->click(); });
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(workspace->getDocuments().size(), 1);
    EXPECT_EQ(doc->getFeatures().size(), 1);
}

TEST_F(CreateFeaturesDialogTest, FieldChecksKeepTheDialogOpenAndAskTheProviderForNothing)
{
    workspace->createDocument(QStringLiteral("Notes"));
    readOnlyDocument(QStringLiteral("File"));
    struct Case {
        const char* document;
        const char* group;
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {"", "g", "gene", "document_field_is_empty_text"},
        {"File", "g", "gene", "selected_document_is_read_only_text"},
        {"Notes", "", "gene", "group_field_is_empty_text"},
        {"Notes", "g", "", "feature_key_field_is_empty_text"},
        {"Notes", "g", "abcdefghijklmnop", "feature_key_is_too_long_text"},
        {"Notes", "g", "gene\t", "feature_key_has_blanks_text"},
    };
    for (const Case& c : cases) {
        // Clearing per case keeps messageTexts to the single message of this case.
        prompts.messages.clear();
        TestLocationProvider provider;
        CreateFeaturesDialog dialog(workspace.get(), &provider, QString(), QStringLiteral("gene"));
        playUser<CreateFeaturesDialog>(dialog, [&c](CreateFeaturesDialog& d) {
            d.cbDocument->setEditText(QLatin1String(c.document));
            d.groupLE->setText(QLatin1String(c.group));
            d.cbKey->setEditText(QLatin1String(c.key));
            d.pbCreate->click();
        });
        EXPECT_FALSE(dialog.execute()) << c.message;
        EXPECT_EQ(messageTexts(), QStringList{tr(c.message)}) << c.message;
        // Each case still validates the provider first; the field check then stops before
        // getLocations.
        EXPECT_EQ(provider.calls, QStringList{QStringLiteral("validate")}) << c.message;
    }
    // Only the two documents made above remain, so no case created a document.
    EXPECT_EQ(workspace->getDocuments().size(), 2);
}

TEST_F(CreateFeaturesDialogTest, AFeatureProviderIsAskedOnceAndItsFeaturesGoToTheTypedGroupPath)
{
    TestFeatureProvider provider(workspace.get());
    // The key argument goes unused, since features come from the provider with their own key.
    CreateFeaturesDialog dialog(workspace.get(), &provider, QString(), QStringLiteral("ignored"));
    playUser<CreateFeaturesDialog>(dialog, [&](CreateFeaturesDialog& d) {
        EXPECT_TRUE(d.featureGB->isHidden());
        EXPECT_FALSE(d.cbKey->isEnabled());
        // Opening the dialog does not yet create features; that waits for the click.
        EXPECT_EQ(provider.creations, 0);
        d.cbDocument->setEditText(QStringLiteral("Repeats"));
        d.pbCreate->click();
    });
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(provider.validations, 1);
    EXPECT_EQ(provider.creations, 1);
    Document* doc = workspace->getDocument(QStringLiteral("Repeats"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->getFeatures().size(), 3);
    EXPECT_EQ(doc->getFeatures().at(1)->getKey(), QStringLiteral("repeat_region"));
    EXPECT_TRUE(doc->getFeatures().at(1)->isComplement());
    // With a feature provider the group field is a path as it stands, marker included.
    EXPECT_EQ(groupPaths(doc), QStringList(3, tr("auto_group_name")));
    // Unlike the located path, a feature provider leaves the selection empty.
    EXPECT_EQ(workspace->getSelection()->getFeature(), nullptr);
}

TEST_F(CreateFeaturesDialogTest, CancelOrARefusingProviderAddsNothing)
{
    TestFeatureProvider refusing(workspace.get());
    refusing.delivers = false;
    {
        CreateFeaturesDialog dialog(workspace.get(), &refusing, QString(), QString());
        playUser<CreateFeaturesDialog>(dialog, [](CreateFeaturesDialog& d) {
            d.cbDocument->setEditText(QStringLiteral("Repeats"));
            d.pbCreate->click();
        });
        EXPECT_FALSE(dialog.execute());
    }
    // The provider did create its features, but because it reported failure the dialog adds none,
    // and the run returns false.
    EXPECT_EQ(refusing.creations, 1);
    TestLocationProvider provider;
    {
        CreateFeaturesDialog dialog(workspace.get(), &provider, QString(), QStringLiteral("gene"));
        playUser<CreateFeaturesDialog>(dialog, [](CreateFeaturesDialog& d) {
            d.cbDocument->setEditText(QStringLiteral("Repeats"));
            d.pbCancel->click();
        });
        EXPECT_FALSE(dialog.execute());
    }
    // Cancel reaches neither validate nor getLocations, and the check just after shows neither
    // dialog left a document.
    EXPECT_TRUE(provider.calls.isEmpty());
    EXPECT_TRUE(workspace->getDocuments().isEmpty());
}

TEST_F(CreateFeaturesDialogTest, TheWorkspaceRunsTheDialogAroundTheCallersForm)
{
    TestLocationProvider provider;
    provider.regions = {{0, 10, 0}};
    auto* label = new QLabel(QStringLiteral("parameters"));
    QPointer<QWidget> form = label;
    QWidget* top = nullptr;
    // The workspace runs the dialog itself, so the script runs from the prompt hook instead of
    // playUser.
    prompts.dialogAction = [&](QDialog& d) {
        auto& dialog = static_cast<CreateFeaturesDialog&>(d);
        top = dialog.layout()->itemAt(0)->widget();
        dialog.cbDocument->setEditText(QStringLiteral("Chart"));
        dialog.pbCreate->click();
    };
    EXPECT_TRUE(workspace->runCreateLocatedFeaturesDialog(form, &provider, QStringLiteral("GC"), QStringLiteral("graph_range")));
    // The caller's form becomes the first item of the dialog's layout. The QPointer shows the
    // dialog deleted it on close.
    EXPECT_EQ(top, label);
    EXPECT_TRUE(form.isNull()) << "the form is deleted with the dialog";
    Document* doc = workspace->getDocument(QStringLiteral("Chart"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->getFeatures().first()->getKey(), QStringLiteral("graph_range"));
    // The group argument GC is used as given for the path, not replaced by the key.
    EXPECT_EQ(groupPaths(doc), QStringList{QStringLiteral("GC")});

    // The find dialog's road: the dialog makes and owns a provider over the regions.
    CreateFeaturesDialog fromRegions(workspace.get(), std::vector<CFDRegion>{{5, 8, 1}}, QStringLiteral("misc_feature"),
                                     QStringLiteral("misc_feature"));
    playUser<CreateFeaturesDialog>(fromRegions, [](CreateFeaturesDialog& d) { d.pbCreate->click(); });
    // Chart is now the only writable document, so it is preselected and the new feature joins its
    // existing one.
    EXPECT_TRUE(fromRegions.execute());
    EXPECT_EQ(doc->getFeatures().size(), 2);
    EXPECT_EQ(locationsOf(doc->getFeatures().last()), (QList<QPair<int, int>>{{5, 8}}));
}

} // namespace
