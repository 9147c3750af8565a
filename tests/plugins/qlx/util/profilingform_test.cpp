/*
 * ProfilingForm is a designer-built widget that lists rows of threshold, FN rate and FP rate,
 * picks one, and holds a profile file name for the current site. updateErtTable replaces the rows,
 * chooses the row whose value in a given column lies nearest a target on one side of it, and emits
 * thresholdSelected with that row as numbers; later row changes emit it again. The profile field
 * is derived from the workspace's file name, the form's name and the site until the user edits it,
 * and browseProfile seeds a save chooser from it and vets the answer.
 */
#include <plugins/qlx/util/profilingform.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qlx::util;

namespace {

ThresholdTable table(const QList<ThresholdRow>& rows)
{
    return ThresholdTable(rows.cbegin(), rows.cend());
}

struct FormFixture : ::testing::Test {
    // A file name with blanks: the derived profile name, E_coli_K12_Consensus_CRP.prf, drops the
    // folder and extension and turns blanks into underscores.
    KitWorkspace workspace{QByteArray("ACGT"), QStringLiteral("/data/E coli K12.gbk")};
    ProfilingForm form{&workspace, QStringLiteral("Consensus")};
    // Child widgets are found by their designer object names; each is null if a name changes,
    // which the first test checks.
    QComboBox* sites = form.findChild<QComboBox*>("siteBox_");
    QLineEdit* profile = form.findChild<QLineEdit*>("profileEdit_");
    QTreeWidget* rows = form.findChild<QTreeWidget*>("thresholdListView_");
    // Declared after form, and members are initialised in declaration order, so the spy connects
    // to a fully built form.
    QSignalSpy thresholds{&form, &ProfilingForm::thresholdSelected};

    ThresholdErrors lastThreshold() const
    {
        return thresholds.last().at(0).value<ThresholdErrors>();
    }
    QStringList column(int c) const
    {
        // Texts of one column in the tree's current display order, so a sort shows in the result.
        QStringList texts;
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            texts.append(rows->topLevelItem(i)->text(c));
        return texts;
    }
};

TEST_F(FormFixture, HasTheDesignerWidgets)
{
    EXPECT_EQ(form.objectName(), "ProfilingFormBase");
    ASSERT_NE(sites, nullptr);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(rows, nullptr);
    EXPECT_NE(form.findChild<QPushButton*>("browseButton_"), nullptr);
    EXPECT_EQ(form.findChild<QGroupBox*>("profileGroup_")->title(), "Consensus profile");
    EXPECT_EQ(rows->headerItem()->text(1), "FN rate");
    EXPECT_GE(form.width(), 501);
}

// Each case uses target 0.5, column 1 (FN rate) and false, which picks the nearest row at or below
// the target. First case: 0.4 and 0.1 qualify and 0.4 is nearer, so row 3. When none qualifies the
// last row wins; text that is no number is never picked; ties go to the earlier row; an exact
// match counts.
TEST_F(FormFixture, SelectsTheRowNearestAtOrBelowTheThreshold)
{
    const struct {
        const char* what;
        QList<ThresholdRow> rows;
        const char* chosenThreshold;
    } cases[] = {
        {"largest FN at or below 0.5", {{"1", "0.9", "0"}, {"2", "0.6", "0"}, {"3", "0.4", "0"}, {"4", "0.1", "0"}}, "3"},
        {"all above: the last row", {{"1", "0.9", "0"}, {"2", "0.7", "0"}, {"3", "0.6", "0"}}, "3"},
        {"no number never wins", {{"1", "less", "0"}, {"2", "0.2", "0"}, {"3", "less", "0"}}, "2"},
        {"equal distances: the earliest", {{"7", "0.3", "0"}, {"8", "0.3", "0"}}, "7"},
        {"exactly the threshold", {{"1", "0.5", "0"}, {"2", "0.45", "0"}}, "1"},
    };
    for (const auto& c : cases) {
        thresholds.clear();
        form.updateErtTable(table(c.rows), 0.5f, 1, false);
        ASSERT_EQ(thresholds.count(), 1) << c.what;
        ASSERT_NE(rows->currentItem(), nullptr) << c.what;
        EXPECT_EQ(rows->currentItem()->text(0), c.chosenThreshold) << c.what;
        EXPECT_FLOAT_EQ(lastThreshold().threshold, QByteArray(c.chosenThreshold).toFloat()) << c.what;
    }
}

TEST_F(FormFixture, LowerPicksTheNearestAtOrAbove)
{
    // Here column 2 (FP rate) and true, which looks at or above 0.1 instead.
    form.updateErtTable(table({{"1", "0.9", "0.02"}, {"2", "0.6", "0.2"}, {"3", "0.4", "0"}}), 0.1f, 2, true);
    // FP distances from 0.1: -0.08, 0.1, -0.1; only the second lies at or above.
    ASSERT_EQ(thresholds.count(), 1);
    EXPECT_FLOAT_EQ(lastThreshold().threshold, 2.0f);
    EXPECT_FLOAT_EQ(lastThreshold().fnRate, 0.6f);
    EXPECT_FLOAT_EQ(lastThreshold().fpRate, 0.2f);
}

TEST_F(FormFixture, EmptyTableChoosesNothingAndReplacesTheRows)
{
    form.updateErtTable(table({{"1", "0.4", "0"}}), 0.5f, 1, false);
    thresholds.clear();
    // An empty table empties the tree and emits nothing.
    form.updateErtTable(ThresholdTable(), 0.5f, 1, false);
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    EXPECT_EQ(thresholds.count(), 0);
}

TEST_F(FormFixture, SortsNumericallyAndSendsTheChosenRowAsNumbers)
{
    // Numeric order puts 9.5 before 10, which text order would not. All FN rates lie at or below
    // 0.5 and 0.3 is nearest, so row 2 is chosen; its FP field x reads as 0.
    form.updateErtTable(table({{"10", "0.1", "0.5"}, {"9.5", "0.2", "less"}, {"2", "0.3", "x"}}), 0.5f, 1, false);
    EXPECT_EQ(column(0), (QStringList{"2", "9.5", "10"}));
    // After a descending sort the first item is row 10, selected below.
    rows->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{"10", "9.5", "2"}));

    // The chosen row went out as numbers; a field that is no number reads as 0.
    ASSERT_EQ(thresholds.count(), 1);
    EXPECT_FLOAT_EQ(lastThreshold().threshold, 2.0f);
    EXPECT_FLOAT_EQ(lastThreshold().fnRate, 0.3f);
    EXPECT_FLOAT_EQ(lastThreshold().fpRate, 0.0f);

    // Clicking another row sends its fields.
    rows->setCurrentItem(rows->topLevelItem(0));
    ASSERT_EQ(thresholds.count(), 2);
    EXPECT_FLOAT_EQ(lastThreshold().threshold, 10.0f);
    EXPECT_FLOAT_EQ(lastThreshold().fnRate, 0.1f);
    EXPECT_FLOAT_EQ(lastThreshold().fpRate, 0.5f);
}

TEST_F(FormFixture, ProfileFollowsTheSiteUntilTheUserEditsIt)
{
    QSignalSpy selected(&form, &ProfilingForm::siteSelected);
    form.addSite("CRP");
    form.addSite("FNR");
    // Selecting a site in code emits siteSelected once and fills the profile field.
    form.setCurrentSite(0);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(profile->text(), "E_coli_K12_Consensus_CRP.prf");
    EXPECT_EQ(form.profileText(), "E_coli_K12_Consensus_CRP.prf");

    // The user picks another site in the box.
    sites->setCurrentIndex(1);
    // setCurrentIndex alone does not emit textActivated, so the test emits it as a user's pick
    // would.
    emit sites->textActivated(sites->currentText());
    EXPECT_EQ(profile->text(), "E_coli_K12_Consensus_FNR.prf");

    // Typing marks the field as the user's; site changes after that leave it alone.
    QTest::keyClicks(profile, "_mine");
    form.setCurrentSite(0);
    form.setCurrentSite(1);
    EXPECT_EQ(profile->text(), "E_coli_K12_Consensus_FNR.prf_mine");

    form.clearSites();
    EXPECT_EQ(sites->count(), 0);
}

// No answers are queued, so each chooser returns nothing and the field keeps its text. The start
// path is an existing file as is, an existing folder plus the derived name, a new file in an
// existing folder as is, and otherwise the home folder plus the file's name.
TEST_F(FormFixture, BrowseStartsFromTheProfileAndKeepsTheFieldWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    {
        QFile existing(dir.filePath("old.prf"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    form.addSite("CRP");
    form.setCurrentSite(0);
    RecordingPluginPrompts prompts;

    const struct {
        QString text;
        QString start;
    } cases[] = {
        {dir.filePath("old.prf"), dir.filePath("old.prf")},
        {dir.filePath("sub"), dir.filePath("sub") + "/E_coli_K12_Consensus_CRP.prf"},
        {dir.filePath("new.prf"), dir.filePath("new.prf")},
        {dir.filePath("missing/new.prf"), QDir::homePath() + "/new.prf"},
        {"relative_name.prf", QDir::homePath() + "/relative_name.prf"},
    };
    for (const auto& c : cases) {
        profile->setText(c.text);
        prompts.shown.clear();
        form.browseProfile();
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].kind, "save");
        EXPECT_EQ(prompts.shown[0].start, c.start) << qPrintable(c.text);
        EXPECT_EQ(prompts.shown[0].caption, "Save profile");
        EXPECT_EQ(prompts.shown[0].text, "Profiles (*.prf);;All files (*.*)");
        EXPECT_EQ(profile->text(), c.text);
    }

    // A chosen file goes into the field and counts as the user's edit.
    profile->setText(QString());
    form.setCurrentSite(0);
    // The queued answer fills the field and counts as an edit, so the site change after it keeps
    // the chosen file.
    prompts.pathAnswers.enqueue(dir.filePath("chosen.prf"));
    form.browseProfile();
    EXPECT_EQ(profile->text(), dir.filePath("chosen.prf"));
    form.setCurrentSite(0);
    EXPECT_EQ(profile->text(), dir.filePath("chosen.prf"));
}

// The chooser leaves replacing to the form, which knows the name: the workspace's own file is refused,
// and another existing file is taken only when the user says so.
TEST_F(FormFixture, BrowseRefusesTheWorkspacesFileAndAsksBeforeTakingAnExistingOne)
{
    QTemporaryDir dir;
    const QString genome = dir.filePath("genome.fa");
    const QString old = dir.filePath("old.prf");
    for (const QString& path : {genome, old}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(">g\nACGT\n");
    }
    QString error;
    ASSERT_TRUE(workspace.openFile(genome, &error)) << qPrintable(error);
    const QString link = dir.filePath("genome.prf");
    // A symbolic link named like a profile that points at the workspace's open file.
    ASSERT_TRUE(QFile::link(genome, link));
    form.addSite("CRP");
    form.setCurrentSite(0);
    profile->setText("typed.prf");
    RecordingPluginPrompts prompts;

    prompts.pathAnswers.enqueue(link);
    // The queued Yes does not help: the link leads to the open file, which is refused with a
    // Critical message and leaves the field unchanged.
    prompts.buttonAnswers.enqueue(QMessageBox::Yes);
    form.browseProfile();
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(prompts.shown[1].text.startsWith(link + " is open in the workspace")) << qPrintable(prompts.shown[1].text);
    EXPECT_EQ(profile->text(), "typed.prf");

    // For another existing file the form asks; No keeps typed.prf, Yes takes the chosen file.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        prompts.shown.clear();
        prompts.pathAnswers.enqueue(old);
        prompts.buttonAnswers.enqueue(answer);
        form.browseProfile();
        ASSERT_EQ(prompts.shown.size(), 2);
        EXPECT_EQ(prompts.shown[1].icon, QMessageBox::Question);
        EXPECT_EQ(prompts.shown[1].text, old + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(profile->text(), answer == QMessageBox::Yes ? old : QString("typed.prf"));
    }
}

// With no site the form shows no chooser.
TEST_F(FormFixture, BrowseWithoutSiteDoesNothing)
{
    RecordingPluginPrompts prompts;
    form.browseProfile();
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
