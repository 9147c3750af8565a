/*
 * Checks collectFeatureKeys, HighlightFeaturesDialog and SelectFeatureKeysDialog against a small
 * workspace that serves one in-memory document. KeysWorkspace fills a PlainSource with one bare
 * FeatureImpl per given key and returns it as its only document. HighlightDialogTest removes the
 * stored feature properties before each test, so visibility, placement and colours start from
 * their defaults. Its run() lets the recorded prompt show the dialog, read the key column and
 * click cells during execute(). The tests then compare FeatureProperties signals, the final
 * property values and the recorded colour requests.
 */
#include "../qtapplication.h"
#include "../../openapi/testworkspace.h"
#include "recordingprompts.h"

#include <vx_impl/featuretable/highlightfeaturesdialog.h>
#include <vx_impl/featuretable/selectfeaturekeysdialog.h>
#include <vx_impl/model/featurekeys.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/shell/settingsimpl.h>

#include <util_dna/featureimpl.h>
#include <util_dna/featuresource.h>

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

class PlainSource : public FeatureSource {
public:
    PlainSource() : FeatureSource(0) {}
    QFileInfo getFileInfo() const override { return {}; }
};

// A workspace whose only content is one document with features of the given keys.
class KeysWorkspace : public TestWorkspace {
public:
    explicit KeysWorkspace(const QStringList& keys)
    {
        for (const QString& key : keys) {
            auto* feature = new FeatureImpl;
            feature->setKey(key);
            source.addFeature(feature, nullptr, false);
        }
        // getDocuments returns a reference, so the list has to live as a member instead of being
        // built on each call.
        held.append(&source);
    }
    const QList<Document*>& getDocuments() override { return held; }

private:
    PlainSource source;
    QList<Document*> held;
};

class RecordingHelp : public HelpInterface {
public:
    // Records each requested topic instead of opening help, so the test can compare them.
    void showHelp(const QString& topic) override { topics.append(topic); }
    QStringList topics;
};

class HighlightDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored entry is removed before FeatureProperties is built on these settings, so
        // earlier runs leave no visibility, placement or colour behind.
        settings.removeEntry(QStringLiteral("/feature_props"));
        properties = std::make_unique<FeatureProperties>(&settings);
    }

    // Runs the dialog over the workspace and clicks, inside it, the cells given as (row, column).
    QStringList run(Workspace& workspace, const QList<std::pair<int, int>>& clicks)
    {
        QStringList keys;
        // Captured by reference: the callback runs inside dialog.execute(), before run returns
        // keys.
        prompts.dialogAction = [&](QDialog& dialog) {
            auto& highlight = dynamic_cast<HighlightFeaturesDialog&>(dialog);
            // The dialog is sized and shown so that every clicked cell has a valid on-screen
            // rectangle.
            highlight.resize(800, 400);
            highlight.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&highlight));
            QTreeWidget* list = highlight.listView;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                keys.append(list->topLevelItem(i)->text(HighlightFeaturesDialog::NameColumn));
            for (const auto& [row, column] : clicks) {
                const QRect cell = list->visualRect(list->model()->index(row, column));
                // An ASSERT inside this void lambda returns only from the callback, not from the
                // test.
                ASSERT_TRUE(cell.isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            }
        };
        HighlightFeaturesDialog dialog(&workspace, properties.get(), nullptr);
        dialog.execute();
        return keys;
    }

    RecordingPrompts prompts;
    SettingsImpl settings{QStringLiteral("velmora-featurekeydialogs-test")};
    std::unique_ptr<FeatureProperties> properties;
};

} // namespace

TEST(FeatureKeys, DistinctAndInCharacterCodeOrder)
{
    // Duplicates collapse, and sorting is by character code: '-' comes before 'C', and uppercase
    // 'CDS' comes before lowercase 'gene'.
    KeysWorkspace workspace({"gene", "CDS", "misc_feature", "gene", "-10_signal", "CDS"});
    EXPECT_EQ(collectFeatureKeys(&workspace), (QStringList{"-10_signal", "CDS", "gene", "misc_feature"}));
    KeysWorkspace empty({});
    EXPECT_TRUE(collectFeatureKeys(&empty).isEmpty());
}

TEST_F(HighlightDialogTest, EachClickChangesTheFeaturePropertiesAtOnce)
{
    KeysWorkspace workspace({"gene", "CDS", "gene"});
    QSignalSpy visibility(properties.get(), &FeatureProperties::si_onVisibilityChanged);
    QSignalSpy placement(properties.get(), &FeatureProperties::si_onPlacementChanged);
    QSignalSpy colour(properties.get(), &FeatureProperties::si_onColorChanged);
    // The first colour request is answered with blue. The second is answered with an invalid
    // colour, which acts as a cancelled chooser.
    prompts.chosenColors = {QColor(Qt::blue), QColor()};
    const QColor geneBefore = properties->getColor(QStringLiteral("gene"));

    // Rows are sorted, so row 0 is CDS and row 1 is gene. Gene's visibility toggles twice, CDS's
    // placement toggles once, CDS's chooser gets blue, gene's chooser is cancelled, and the name
    // click emits nothing.
    const QStringList keys =
        run(workspace, {{1, HighlightFeaturesDialog::VisibleColumn}, {1, HighlightFeaturesDialog::VisibleColumn},
                        {0, HighlightFeaturesDialog::TranslationColumn}, {0, HighlightFeaturesDialog::ColorColumn},
                        {1, HighlightFeaturesDialog::ColorColumn}, {1, HighlightFeaturesDialog::NameColumn}});

    EXPECT_EQ(keys, (QStringList{"CDS", "gene"}));
    ASSERT_EQ(visibility.size(), 2) << "two clicks on the shown cell: hidden, then shown again";
    // Argument 1 of the visibility signal carries the new state.
    EXPECT_FALSE(visibility[0][1].toBool());
    EXPECT_TRUE(visibility[1][1].toBool());
    EXPECT_TRUE(properties->isVisible(QStringLiteral("gene")));
    ASSERT_EQ(placement.size(), 1);
    EXPECT_EQ(placement[0][0].toString(), QStringLiteral("CDS"));
    EXPECT_EQ(properties->isOnTranslation(QStringLiteral("CDS")), placement[0][1].toBool());
    ASSERT_EQ(prompts.colorAsked.size(), 2);
    // Request 1 is gene's, made by the click on row 1's colour cell.
    EXPECT_EQ(prompts.colorAsked[1], geneBefore) << "the chooser starts from the key's colour";
    ASSERT_EQ(colour.size(), 1) << "a cancelled chooser changes nothing";
    EXPECT_EQ(properties->getColor(QStringLiteral("CDS")), QColor(Qt::blue));
    EXPECT_EQ(properties->getColor(QStringLiteral("gene")), geneBefore);
}

TEST(SelectFeatureKeysDialog, OkWaitsForASelectionAndReturnOrDoubleClickAccepts)
{
    RecordingHelp help;
    SelectFeatureKeysDialog dialog(&help, nullptr);
    dialog.lbKeys->addItems({"CDS", "gene", "tRNA"});
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Nothing is selected yet, so OK starts disabled.
    EXPECT_FALSE(dialog.pbOK->isEnabled());

    dialog.tbSelectAll->click();
    EXPECT_EQ(dialog.selectedKeys(), (QStringList{"CDS", "gene", "tRNA"}));
    EXPECT_TRUE(dialog.pbOK->isEnabled());
    dialog.tbInvertSelection->click();
    EXPECT_TRUE(dialog.selectedKeys().isEmpty());
    EXPECT_FALSE(dialog.pbOK->isEnabled());
    // Selecting only gene and inverting leaves the other two keys selected.
    dialog.lbKeys->item(1)->setSelected(true);
    dialog.tbInvertSelection->click();
    EXPECT_EQ(dialog.selectedKeys(), (QStringList{"CDS", "tRNA"}));
    EXPECT_TRUE(dialog.pbOK->isEnabled());

    EXPECT_EQ(dialog.tbSelectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(dialog.tbInvertSelection->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

    dialog.pbHelp->click();
    EXPECT_EQ(help.topics, QStringList{"SelectFeatureKeysDialog"});

    dialog.lbKeys->clearSelection();
    // OK is disabled with no selection, yet Return still accepts.
    QTest::keyClick(dialog.lbKeys, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Return accepts whatever is selected";

    // The result is reset so that the double-click accept below is seen on its own. The dialog is
    // shown again because accepting hid it.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect row = dialog.lbKeys->visualItemRect(dialog.lbKeys->item(2));
    // The first press of a double click is an ordinary press.
    QTest::mouseClick(dialog.lbKeys->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(dialog.lbKeys->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
