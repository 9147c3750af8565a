// The subsequence generator in the stand-in workspace: its command and task, the sequence bases its
// form offers, the form's checks and remembered output path, where Browse starts, the dialog that
// closes only through the check, and whole generations from the command and from the task.
#include <plugins/qlx/spindle/seqgenform.h>
#include <plugins/qlx/spindle/spindleplugin.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/settings.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

using qlx::spindle::SeqGenForm;
using qlx::spindle::SpindlePlugin;

namespace {

// Builds a repeatable base string from the index alone: i = 0, 1, 2, 3 give (0, 7, 14, 22) % 4 =
// 0, 3, 2, 2, so it starts A, T, G, G. Windows cut from it can then be compared against the same
// bytes read back from a file.
QByteArray sequenceOf(int length)
{
    QByteArray bases;
    for (int i = 0; i < length; ++i)
        bases.append("ACGT"[(i * 7 + i / 3) % 4]);
    return bases;
}

// Collects the combo box texts in their listed order, so a test can compare both the offered bases
// and their order.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The values a user sets in the form.
void fill(QWidget* form, const QString& base, int max, int left, int right, const QString& path)
{
    // An empty or unknown base makes findText return -1, and setCurrentIndex(-1) leaves the box
    // with no choice; the check tests pass an empty base this way.
    auto* bases = form->findChild<QComboBox*>("sequenceBaseBox");
    bases->setCurrentIndex(bases->findText(base));
    form->findChild<QSpinBox*>("sequencesMaxSpin")->setValue(max);
    form->findChild<QSpinBox*>("leftBorderSpin")->setValue(left);
    form->findChild<QSpinBox*>("rightBorderSpin")->setValue(right);
    form->findChild<QLineEdit*>("fileEdit")->setText(path);
}

// Members are built in declaration order and destroyed in reverse. The bases exist before the
// workspace is built from them, and the folder exists before SetUp passes its path. At teardown
// the plug-in goes first, while the workspace whose registry it leaves is still alive.
class Spindle : public ::testing::Test {
protected:
    // Each test gets a fresh plug-in bound to the fixture's workspace, with the temporary folder
    // as the context's folder.
    void SetUp() override { plugin = std::make_unique<SpindlePlugin>(qlx::util::PluginContext{&workspace, folder.path()}); }

    // Features all go into one document named annotation, created on first use, each as a single
    // forward-strand span.
    void add(const QString& key, int start, int end)
    {
        Document* doc = workspace.getDocument("annotation");
        if (doc == nullptr)
            doc = workspace.createDocument("annotation");
        doc->addFeatures({workspace.createFeature(key, start, end, false)}, doc->getRootGroup(), false);
    }
    // A file that cannot be opened reads as an empty array, so tests can compare a missing file's
    // content without a separate existence check.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray bases = sequenceOf(600);
    KitWorkspace workspace{bases};
    RecordingPluginPrompts prompts;
    QTemporaryDir folder;
    std::unique_ptr<SpindlePlugin> plugin;
};

TEST_F(Spindle, CommandAndTaskComeAndGoWithThePlugin)
{
    EXPECT_EQ(plugin->getName(), "Spindle");
    EXPECT_EQ(plugin->getVersion(), "1.0");
    EXPECT_EQ(plugin->getDescription(), "Generates subsequences using parts of 3', 5' ORFs or Operons");
    EXPECT_TRUE(workspace.toolsActions().contains(plugin->getAction()));
    EXPECT_TRUE(workspace.toolBarActions().contains(plugin->getAction()));
    EXPECT_EQ(plugin->getAction()->text(), "Spindle");
    EXPECT_TRUE(plugin->getAction()->shortcut().isEmpty());

    // The host registers through the plug-in frame's loading step.
    ASSERT_TRUE(plugin->finishLoading());
    // After loading, the registry holds exactly one task, and it is the plug-in object itself;
    // destroying the plug-in must take it out again.
    ASSERT_EQ(workspace.taskRegistry.getTasks().size(), 1);
    EmbeddedTask* task = workspace.taskRegistry.getTasks().first();
    EXPECT_EQ(task, static_cast<EmbeddedTask*>(plugin.get()));
    EXPECT_EQ(task->getName(), "Spindle");
    plugin.reset();
    EXPECT_TRUE(workspace.taskRegistry.getTasks().isEmpty());
}

TEST_F(Spindle, TheFormOffersTheBasesOfTheFeaturesThere)
{
    SeqGenForm form(&workspace);
    auto* bases = form.findChild<QComboBox*>("sequenceBaseBox");
    // With no features at all, preparing fails and shows one warning.
    EXPECT_FALSE(form.prepare());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.shown[0].caption, "Error");
    EXPECT_EQ(prompts.shown[0].text, "There are no ORF neither Operon features.");

    // Keys are exact: "ORF" and "Operon" do not count.
    add("ORF", 10, 20);
    add("Operon", 10, 20);
    EXPECT_FALSE(form.fillSequenceBases());
    // A lowercase operon alone offers the two Operon bases, 3' before 5'.
    add("operon", 100, 200);
    ASSERT_TRUE(form.fillSequenceBases());
    EXPECT_EQ(items(bases), (QStringList{"3' Operon", "5' Operon"}));
    // Preparing again rebuilds the list with the ORF bases first, yet the chosen text stays: 5'
    // Operon moves from index 1 to index 3 and is still current. Preparing also loads the
    // remembered output path from the plug-in's settings key into the field.
    add("orf", 100, 200);
    workspace.settings.setString("plugin/Spindle/outputFilePath", "/kept/out.seq");
    bases->setCurrentIndex(1);
    ASSERT_TRUE(form.prepare());
    EXPECT_EQ(items(bases), (QStringList{"3' ORF", "5' ORF", "3' Operon", "5' Operon"}));
    EXPECT_EQ(form.getSequenceBase(), "5' Operon") << "the choice made stays";
    EXPECT_EQ(form.findChild<QLineEdit*>("fileEdit")->text(), "/kept/out.seq");

    // Without features the command shows the warning and no dialog.
    KitWorkspace bare{QByteArray("ACGTACGTAC")};
    SpindlePlugin other(qlx::util::PluginContext{&bare, folder.path()});
    prompts.shown.clear();
    other.getAction()->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, "message");
}

TEST_F(Spindle, TheCheckRefusesBordersWithoutBasesAndPathsThatNameNoFile)
{
    QFile existing(folder.filePath("old.seq"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString fresh = folder.filePath("new.seq");
    const char* wrongBorders = "Wrong borders.\n";
    const char* wrongPath = "Output file path is incorrect.\n";
    struct Case {
        int left, right;
        QString path;
        QString faults;
    } cases[] = {
        {0, 0, fresh, wrongBorders},
        {-5, 5, fresh, wrongBorders},
        {-5, 6, fresh, ""},
        {10, 0, existing.fileName(), ""},
        {0, 0, "", QString(wrongBorders) + wrongPath},
        {10, 10, "out.seq", wrongPath},
        {10, 10, folder.filePath("no/such/out.seq"), wrongPath},
        {10, 10, folder.path(), wrongPath},
    };
    // The cases pin the border rule as left + right above zero: 0 + 0 and -5 + 5 are refused,
    // while -5 + 6 gives one base and 10 + 0 gives ten. A path is refused when it is empty,
    // relative, in a missing folder or names a folder. Both errors go into one message, borders
    // first.
    for (const Case& c : cases) {
        SeqGenForm form(&workspace);
        // A new form for each case, with no base and a maximum of 1, so only the borders and the
        // path decide the check.
        fill(&form, QString(), 1, c.left, c.right, c.path);
        // The remembered path is cleared before each check, so the comparison below sees only what
        // this check stored.
        workspace.settings.removeEntry("plugin/Spindle/outputFilePath");
        prompts.shown.clear();
        // An existing file is replaced once the user says so.
        const bool replacing = c.faults.isEmpty() && c.path == existing.fileName();
        if (replacing)
            prompts.buttonAnswers.enqueue(QMessageBox::Yes);
        EXPECT_EQ(form.check(), c.faults.isEmpty()) << c.left << " " << c.right << " " << qPrintable(c.path);
        if (c.faults.isEmpty()) {
            EXPECT_EQ(prompts.shown.size(), replacing ? 1 : 0);
        } else {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_EQ(prompts.shown[0].caption, "Error");
            EXPECT_EQ(prompts.shown[0].text, c.faults) << qPrintable(c.path);
        }
        // A good path is remembered even when the borders are refused.
        const bool goodPath = !c.faults.contains(wrongPath);
        // The settings fall back to none when nothing was stored, so a refused path must leave the
        // key absent.
        EXPECT_EQ(workspace.settings.getString("plugin/Spindle/outputFilePath", "none"), goodPath ? c.path : "none");
    }
}

// The check is where a name, typed or chosen, is judged before anything is written: the workspace's own
// file is refused whatever name leads to it, and another file is replaced only when the user says so.
TEST_F(Spindle, TheCheckRefusesTheWorkspacesFileAndAsksBeforeReplacingAnother)
{
    // A genome file is made from the fixture bases and opened in the workspace. It is then reached
    // under two more names: a symbolic link, and a hard link made through the POSIX link call,
    // which returns 0 on success.
    const QString genome = folder.filePath("genome.fa");
    {
        QFile file(genome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(">genome\n" + bases + "\n");
    }
    QString error;
    ASSERT_TRUE(workspace.openFile(genome, &error)) << qPrintable(error);
    const QByteArray genomeBytes = read(genome);
    const QString link = folder.filePath("genome_link.seq");
    const QString hardLink = folder.filePath("genome_hard.seq");
    ASSERT_TRUE(QFile::link(genome, link));
    ASSERT_EQ(::link(QFile::encodeName(genome).constData(), QFile::encodeName(hardLink).constData()), 0);

    SeqGenForm form(&workspace);
    // Each name of the open file is refused with a critical message even though a Yes waits in the
    // queue; only one prompt is shown, so the replace question is never asked.
    for (const QString& target : {genome, link, hardLink}) {
        fill(&form, QString(), 1, 10, 10, target);
        prompts.shown.clear();
        prompts.buttonAnswers.clear();
        prompts.buttonAnswers.enqueue(QMessageBox::Yes);
        EXPECT_FALSE(form.check()) << qPrintable(target);
        ASSERT_EQ(prompts.shown.size(), 1) << qPrintable(target);
        EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(target + " is open in the workspace"))
            << qPrintable(prompts.shown[0].text);
    }
    // The refusals write nothing, so the genome keeps its bytes.
    EXPECT_EQ(read(genome), genomeBytes);

    const QString other = folder.filePath("other.seq");
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    fill(&form, QString(), 1, 10, 10, other);
    // For another existing file the answer decides: No refuses and Yes accepts, each after the
    // same question.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        prompts.shown.clear();
        prompts.buttonAnswers.clear();
        prompts.buttonAnswers.enqueue(answer);
        EXPECT_EQ(form.check(), answer == QMessageBox::Yes);
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Question);
        EXPECT_EQ(prompts.shown[0].text, other + " already exists.\nDo you want to replace it?");
    }
    // Even the accepted check leaves the file's content alone; writing belongs to the generation.
    EXPECT_EQ(read(other), "kept");
}

TEST_F(Spindle, BrowseStartsWhereTheTypedPathPoints)
{
    QDir(folder.path()).mkdir("sub");
    QFile existing(folder.filePath("old.seq"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString home = QDir::homePath();
    const QString previous = QDir::currentPath();
    // Relative cases resolve against the test folder while it is current. It is restored
    // afterwards, and the EXPECTs before that line never end the test early.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const struct {
        QString typed;
        QString start;
    } cases[] = {
        {"", home + "/temp.seq"},
        {folder.filePath("new.seq"), folder.filePath("new.seq")},
        {folder.filePath("no/such/new.seq"), home + "/new.seq"},
        {"new.seq", home + "/new.seq"},
        {folder.filePath("old.seq"), folder.filePath("old.seq")},
        {"old.seq", folder.filePath("old.seq")},
        {folder.filePath("sub"), folder.filePath("sub/temp.seq")},
        {"sub", folder.filePath("sub")},
    };
    // An empty field starts at temp.seq in the home folder. An absolute new file in an existing
    // folder, or an existing file typed absolute or relative, starts at that file. A new name in a
    // missing folder, or a relative new name, starts at that name in the home folder. A folder
    // typed absolutely gets temp.seq inside it, while the relative sub gives the folder itself.
    for (const auto& c : cases)
        EXPECT_EQ(SeqGenForm::saveDialogStartPath(c.typed), c.start) << qPrintable(c.typed);
    QDir::setCurrent(previous);

    SeqGenForm form(&workspace);
    // One chosen path is queued. The first click takes it, and since the field is still empty the
    // chooser starts at temp.seq in the home folder.
    prompts.pathAnswers.enqueue(folder.filePath("chosen.seq"));
    form.findChild<QPushButton*>("browseButton")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, "save");
    EXPECT_EQ(prompts.shown[0].caption, "Save sequences");
    EXPECT_EQ(prompts.shown[0].start, home + "/temp.seq");
    EXPECT_EQ(prompts.shown[0].text, "FASTA file (*.seq);;All files (*.*)");
    EXPECT_EQ(form.getOutputPath(), folder.filePath("chosen.seq"));
    // With the queue now empty, the second click gets no path back.
    form.findChild<QPushButton*>("browseButton")->click();
    EXPECT_EQ(form.getOutputPath(), folder.filePath("chosen.seq")) << "a cancelled choice changes nothing";
}

TEST_F(Spindle, TheCommandWritesTheWindowsOnceTheCheckPasses)
{
    add("orf", 100, 200);
    add("orf", 300, 350);
    const QString path = folder.filePath("flanks.seq");
    int checksRefused = 0;
    // Inside the dialog, a first OK with the defaults is refused and the dialog stays open; the
    // count rises because the result is not Accepted. Then the form is filled and OK passes.
    prompts.dialogAnswer = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Sequence generation form");
        auto* ok = dialog.findChild<QPushButton*>("buttonOk");
        EXPECT_EQ(ok->text(), "&OK");
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(dialog.findChild<QPushButton*>("buttonCancel")->text(), "&Cancel");
        auto* form = dialog.findChild<SeqGenForm*>();
        EXPECT_EQ(form->findChild<QSpinBox*>("sequencesMaxSpin")->value(), 1);
        ok->click();
        checksRefused += dialog.result() == QDialog::Accepted ? 0 : 1;
        fill(form, "5' ORF", 150, 5, 10, path);
        ok->click();
        return dialog.result();
    };
    plugin->getAction()->trigger();
    EXPECT_EQ(checksRefused, 1);
    // Three prompts: the dialog, the refusal naming both errors, and the result message.
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[1].text, "Wrong borders.\nOutput file path is incorrect.\n");
    EXPECT_EQ(prompts.shown[2].caption, "Sequence Generator");
    // For 5' ORF with borders 5 and 10, each end anchors a 15-base window that starts 5 before it,
    // so the ends 200 and 350 give bases from 195 and from 345.
    EXPECT_EQ(read(path), ">TMP0\n" + bases.mid(195, 15) + "\n>TMP1\n" + bases.mid(345, 15) + "\n");

    // The next dialog shows the path; Cancel writes nothing and checks nothing.
    QFile::remove(path);
    QString shownPath;
    prompts.shown.clear();
    prompts.dialogAnswer = [&](QDialog& dialog) {
        shownPath = dialog.findChild<QLineEdit*>("fileEdit")->text();
        dialog.findChild<QPushButton*>("buttonCancel")->click();
        return dialog.result();
    };
    plugin->getAction()->trigger();
    // The field shows the path remembered by the earlier successful check.
    EXPECT_EQ(shownPath, path);
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Spindle, TheTaskKeepsItsFormUntilItRuns)
{
    add("operon", 50, 400);
    // Before the form is taken, validating and running both fail without any prompt.
    EXPECT_FALSE(plugin->validate());
    EXPECT_FALSE(plugin->execute());
    EXPECT_TRUE(prompts.shown.isEmpty());

    QWidget* widget = plugin->getWidget();
    ASSERT_NE(widget, nullptr);
    // Repeated calls return the same unparented form, with an empty base list; filling that list
    // is the caller's step.
    EXPECT_EQ(plugin->getWidget(), widget);
    EXPECT_EQ(widget->parent(), nullptr);
    auto* form = qobject_cast<SeqGenForm*>(widget);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QComboBox*>("sequenceBaseBox")->count(), 0) << "the caller fills the bases";

    ASSERT_TRUE(form->fillSequenceBases());
    const QString path = folder.filePath("task.seq");
    // With 3' Operon and borders 20 and 0, the start 50 anchors 20 bases from 30.
    fill(form, "3' Operon", 10, 20, 0, path);
    EXPECT_TRUE(plugin->validate());
    EXPECT_TRUE(plugin->execute());
    EXPECT_EQ(read(path), ">TMP0\n" + bases.mid(30, 20) + "\n");
    // The test deletes the used form itself, and after the run the plug-in returns a new one.
    const std::unique_ptr<QWidget> used(widget);
    EXPECT_NE(plugin->getWidget(), widget) << "a new form after a run";
}

} // namespace
