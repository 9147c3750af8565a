// The motif-finder plug-in: the engines' command lines, the parameters dialog's checks, the result
// list, runs with fake engines, and a run of the real engines on the classic CRP promoter set.
#include <plugins/qlx/tensel_motifs/motifsdialog.h>
#include <plugins/qlx/tensel_motifs/tenselmotifsparamsdialog.h>
#include <plugins/qlx/tensel_motifs/tenselmotifsplugin.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHash>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace qlx::tensel_motifs;

namespace {

// Presses Cancel on the progress dialog as soon as it shows, as a user would.
class CancelPresser {
public:
    // Polls every 20 ms for a visible progress dialog and cancels the first one it finds. The
    // timer fires only while an event loop runs, which the run provides while its progress dialog
    // is up. Stopping after one press leaves later progress dialogs alone, and the timer stops
    // with the object at scope end.
    CancelPresser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog != nullptr && dialog->isVisible()) {
                    pressed = true;
                    dialog->cancel();
                    timer.stop();
                }
            }
        });
        timer.start(20);
    }
    bool pressed = false;

private:
    QTimer timer;
};

// Finds a named child widget; a missing one records a failure naming it, and the null pointer is
// still returned.
template <class T>
T* child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The list's rows, each as its four column texts joined by blanks.
QStringList listed(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.append(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(' '));
    }
    return rows;
}

// Feeds the text through a read-only buffer to the plug-in's word-row reader.
qlx::util::WordRows wordRows(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    qlx::util::WordRows rows;
    qlx::util::readWordRows(buffer, rows);
    return rows;
}

TEST(MotifFinderArguments, FollowTheEnginesCommandLines)
{
    // The generator's list places the set path and the signal path among fixed values; a path with
    // a blank stays one argument.
    EXPECT_EQ(TenselMotifsPlugin::generatorArguments(1000, "/data/set one.fa", "/opt/home/sig.txt"),
              (QStringList{"1000", "100", "1", "/data/set one.fa", "neg.seq", "/opt/home/sig.txt", "1"}));

    KitWorkspace workspace(QByteArray(500, 'A'));
    TenselMotifsParamsDialog dialog(&workspace);
    dialog.prepare();
    // The finder gets 22 arguments from the prepared dialog's defaults, with the set and the
    // negative file name at indexes 7 and 8.
    const QStringList defaults = TenselMotifsPlugin::motifFinderArguments(TenselMotifsParamsValues(dialog),
                                                                          "/data/set.fa", "neg.seq");
    EXPECT_EQ(defaults, (QStringList{"8", "4", "30", "0", "40", "40", "2", "/data/set.fa", "neg.seq", "1.oli", "0",
                                     "0", "14", "0", "0", "0", "1", "0", "20", "0", "pos.tmp", "temp.tmp"}));

    child<QSpinBox>(dialog, "motifLengthSpin")->setValue(12);
    child<QSpinBox>(dialog, "allowedMismatchesSpin")->setValue(3);
    child<QSpinBox>(dialog, "motifFractionSpin")->setValue(55);
    child<QSpinBox>(dialog, "minimalProbabilitySpin")->setValue(7);
    child<QSpinBox>(dialog, "windowStartSpin")->setValue(5);
    child<QSpinBox>(dialog, "windowSizeSpin")->setValue(90);
    child<QSpinBox>(dialog, "motifLimitSpin")->setValue(25);
    child<QCheckBox>(dialog, "complementaryCheck")->setChecked(true);
    const TenselMotifsParamsValues values(dialog);
    // The copy stays as it was taken when the dialog changes afterwards.
    child<QSpinBox>(dialog, "motifLengthSpin")->setValue(9);
    const QStringList changed = TenselMotifsPlugin::motifFinderArguments(values, "/data/set.fa", "neg.seq");
    // The first six arguments follow the spins in order: length, mismatches, fraction, minimal
    // probability, window start and window size. The complementary box sets index 14 and the motif
    // limit sets index 17.
    EXPECT_EQ(changed.mid(0, 6), (QStringList{"12", "3", "55", "7", "5", "90"}));
    EXPECT_EQ(changed[14], "1");
    EXPECT_EQ(changed[17], "25");
}

// Each test gets a fresh temporary folder and prompt recorder.
struct ParamsDialog : ::testing::Test {
    QTemporaryDir dir;
    RecordingPluginPrompts prompts;
};

TEST_F(ParamsDialog, ChecksTheFieldsAndStoresTheFileAsAnAbsolutePath)
{
    // An empty set.fa is enough for the file check to pass.
    ASSERT_TRUE(QFile(dir.filePath("set.fa")).open(QIODevice::WriteOnly));
    KitWorkspace workspace(QByteArray(200, 'A'));
    TenselMotifsParamsDialog dialog(&workspace);
    dialog.prepare();
    const QString fileError = "Incorrect sequences input file.\n";
    const QString lengthError = "Number of allowed mismatches mustn't be more than motif length.\n";
    const struct {
        int length;
        int mismatches;
        QString file;
        QString errors;
    } cases[] = {
        {6, 6, dir.filePath("set.fa"), QString()},
        {6, 7, dir.filePath("set.fa"), lengthError},
        {8, 4, dir.path(), fileError},
        {8, 4, dir.filePath("missing.fa"), fileError},
        {8, 4, QString(), fileError},
        {5, 9, dir.filePath("missing.fa"), lengthError + fileError},
    };
    // Mismatches may equal the length but not exceed it. The file must be an existing file, not a
    // folder, a missing name or nothing. Both errors come in one message, length first.
    for (const auto& c : cases) {
        prompts.shown.clear();
        child<QSpinBox>(dialog, "motifLengthSpin")->setValue(c.length);
        child<QSpinBox>(dialog, "allowedMismatchesSpin")->setValue(c.mismatches);
        child<QLineEdit>(dialog, "fileEdit")->setText(c.file);
        EXPECT_EQ(dialog.checkFields(), c.errors.isEmpty()) << qPrintable(c.file);
        if (!c.errors.isEmpty()) {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_EQ(prompts.shown[0].caption, "Error");
            EXPECT_EQ(prompts.shown[0].text, c.errors);
        }
    }

    // A refused OK keeps the dialog open and stores nothing.
    dialog.show();
    // The dialog is shown so that isVisible can tell a refused OK from one that closed it; the
    // last case left length 5, mismatches 9 and a missing file.
    QTest::mouseClick(child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(workspace.settings.hasEntry("plugin/TenselMotifs/sequencesFilePath"));

    // A relative path is stored as the absolute path of that file.
    const QString current = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Mismatches 2 against length 5, and a file named relative to the folder made current; the old
    // current folder is restored before the checks.
    child<QSpinBox>(dialog, "allowedMismatchesSpin")->setValue(2);
    child<QLineEdit>(dialog, "fileEdit")->setText("set.fa");
    QTest::mouseClick(child<QPushButton>(dialog, "buttonOk"), Qt::LeftButton);
    QDir::setCurrent(current);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(workspace.settings.getString("plugin/TenselMotifs/sequencesFilePath", QString()),
              QFileInfo(dir.filePath("set.fa")).absoluteFilePath());

    // The next showing starts from the stored file, whatever was typed since.
    child<QLineEdit>(dialog, "fileEdit")->setText("typed but cancelled");
    // Preparing reloads the field from the stored absolute path and drops the typed text.
    dialog.prepare();
    EXPECT_EQ(dialog.getSequencesFilePath(), QFileInfo(dir.filePath("set.fa")).absoluteFilePath());
}

TEST_F(ParamsDialog, LimitsTheWindowToTheSequenceAndBrowsesFromTheTypedFolder)
{
    KitWorkspace shortSequence(QByteArray(30, 'A'));
    TenselMotifsParamsDialog dialog(&shortSequence);
    // On a 30-base sequence both window spins top out at 30, so the default values of 40 are held
    // at 30.
    dialog.prepare();
    EXPECT_EQ(child<QSpinBox>(dialog, "windowStartSpin")->maximum(), 30);
    EXPECT_EQ(child<QSpinBox>(dialog, "windowSizeSpin")->maximum(), 30);
    EXPECT_EQ(dialog.getWindowStart(), 30);
    EXPECT_EQ(dialog.getWindowSize(), 30);

    QDir(dir.path()).mkdir("sets");
    const struct {
        QString typed;
        QString start;
    } cases[] = {
        {dir.filePath("sets"), dir.filePath("sets")},
        {dir.filePath("sets/none.fa"), dir.filePath("sets")},
        {dir.filePath("gone/none.fa"), QDir::homePath()},
        {QStringLiteral("relative.fa"), QDir::homePath()},
    };
    // Browsing starts in the typed folder, or in the folder of a typed file whose folder exists. A
    // missing folder or a relative name starts in the home folder. Each round queues a chosen
    // path, which then fills the field.
    for (const auto& c : cases) {
        prompts.shown.clear();
        child<QLineEdit>(dialog, "fileEdit")->setText(c.typed);
        prompts.pathAnswers.enqueue(dir.filePath("chosen.seq"));
        dialog.browseSequencesPath();
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].start, c.start) << qPrintable(c.typed);
        EXPECT_EQ(prompts.shown[0].caption, "Load sequences");
        EXPECT_EQ(prompts.shown[0].text, "FASTA file (*.seq);;All files (*.*)");
        EXPECT_EQ(dialog.getSequencesFilePath(), dir.filePath("chosen.seq"));
    }
    // A cancelled chooser leaves the field alone.
    dialog.browseSequencesPath();
    EXPECT_EQ(dialog.getSequencesFilePath(), dir.filePath("chosen.seq"));
}

TEST(MotifsDialog, ListsRowsOfFourWordsAndSortsEachColumnByItsValues)
{
    // The second row has three words and is dropped; the fifth word of the third row is ignored.
    MotifsDialog dialog(wordRows("RKTGTGAN 0.444444 0.000000 -9.114439\n"
                                 "short 0.1 0.2\n"
                                 "NKTNACAC 0.444444 0.000000 -25.815335 extra\n"
                                 "GCNNNGNG 0.5 0.000000 -3.745232\n"));
    dialog.fillList();
    auto* list = child<QTreeWidget>(dialog, "motifsListView");
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(3), "log10 random probabiliy");
    EXPECT_GE(list->minimumWidth(), list->header()->length());
    // The rows start in ascending order of their motif text.
    EXPECT_EQ(listed(list), (QStringList{"GCNNNGNG 0.5 0.000000 -3.745232", "NKTNACAC 0.444444 0.000000 -25.815335",
                                         "RKTGTGAN 0.444444 0.000000 -9.114439"}));
    // Column 3 sorts by value, not by text: -25.8, -9.1, -3.7, where text order would put -3.7
    // before -9.1. The minus signs stay in the shown texts.
    list->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(listed(list).join(',').count("-"), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "NKTNACAC");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "RKTGTGAN");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "GCNNNGNG");
    // Descending by the second column puts 0.5 above the two 0.444444 rows.
    list->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "GCNNNGNG");

    // Empty input lists no rows.
    MotifsDialog empty(wordRows(""));
    empty.fillList();
    EXPECT_EQ(child<QTreeWidget>(empty, "motifsListView")->topLevelItemCount(), 0);
}

// Both engines in a home, played by the fake engine; the user's set is a file of the test's own.
struct MotifsRun : ::testing::Test {
    void SetUp() override
    {
        // Both engines are installed in the home as fake programs. The set is written there, and
        // its path is stored under the settings key the parameters dialog starts from.
        ASSERT_TRUE(home.installEngine("Test"));
        ASSERT_TRUE(home.installEngine("tensel_motifs"));
        ASSERT_TRUE(home.writeFile("set.fa", ">a\nACGTACGT\n"));
        workspace.settings.setString("plugin/TenselMotifs/sequencesFilePath", home.filePath("set.fa"));
        plugin = std::make_unique<TenselMotifsPlugin>(qlx::util::PluginContext{&workspace, home.path()});
        // The parameters dialog is counted and answered with OK. The motifs dialog only has its
        // rows recorded and is accepted.
        prompts.dialogAnswer = [this](QDialog& dialog) {
            if (auto* motifs = qobject_cast<MotifsDialog*>(&dialog)) {
                shownMotifs = listed(motifs->findChild<QTreeWidget*>("motifsListView"));
                return int(QDialog::Accepted);
            }
            ++paramsShown;
            QTest::mouseClick(dialog.findChild<QPushButton*>("buttonOk"), Qt::LeftButton);
            return dialog.result();
        };
    }
    // Keeps only message prompts, as caption and text, so dialogs and choosers never count as
    // errors.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& shown : prompts.shown)
            if (shown.kind == "message")
                texts.append(shown.caption + ": " + shown.text);
        return texts;
    }

    EngineHome home;
    KitWorkspace workspace{QByteArray(500, 'A')};
    RecordingPluginPrompts prompts;
    std::unique_ptr<TenselMotifsPlugin> plugin;
    QStringList shownMotifs;
    int paramsShown = 0;
};

TEST_F(MotifsRun, RunsTheGeneratorThenTheFinderAndListsTheMotifs)
{
    // Each script records its engine's arguments in a file, one per line, and writes the result
    // the next step needs. The finder's result holds one full row and a two-word line that is not
    // listed.
    ASSERT_TRUE(home.setScript("Test", "args " + home.filePath("test_args.txt") + "\nwrite neg.seq IN\n"));
    ASSERT_TRUE(home.setScript("tensel_motifs", "args " + home.filePath("finder_args.txt") + "\nwrite temp.tmp "
                                                "RKTGTGAN 0.444444 0.000000 -9.114439\\nAC 1\\n"));
    // One run drives the whole chain: the parameters dialog, the generator, the finder and the
    // motifs dialog.
    plugin->run();
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_EQ(shownMotifs, (QStringList{"RKTGTGAN 0.444444 0.000000 -9.114439"}));
    const QStringList testArgs = QString::fromLatin1(home.readFile("test_args.txt")).split('\n', Qt::SkipEmptyParts);
    // Both engines run in the run's own work folder, gone after the run; the signal comes from the home.
    ASSERT_FALSE(testArgs.isEmpty());
    // The first recorded argument is the engine's work folder, not the home, and it no longer
    // exists after the run.
    EXPECT_NE(testArgs[0], QDir(home.path()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(testArgs[0]));
    EXPECT_EQ(testArgs, (QStringList{testArgs[0], "1000", "100", "1", home.filePath("set.fa"), "neg.seq",
                                     home.filePath("sig.txt"), "1"}));
    const QStringList finderArgs =
        QString::fromLatin1(home.readFile("finder_args.txt")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(finderArgs.size(), 23);
    EXPECT_EQ(finderArgs[0], testArgs[0]);
    // None of the run's files are left in the home.
    EXPECT_EQ(QDir(home.path()).entryList({"neg.seq", "*.tmp", "*.oli"}), QStringList());
    EXPECT_EQ(finderArgs[8], home.filePath("set.fa"));

    // The dialog is kept: a second run shows the same one again.
    plugin->run();
    // A second run shows the parameters dialog again, bringing the count to two.
    EXPECT_EQ(paramsShown, 2);
}

TEST_F(MotifsRun, EachFailureShowsItsMessageAndEndsTheRun)
{
    const struct {
        const char* test;
        const char* finder;
        QString message;
    } cases[] = {
        {"print Some problems, sorry (1)\nexit 1\n", "",
         "Error: Some problems, sorry (1)\n\nRandom sequence generator exit status is 1.\n"
         "Random sequence generator output:\nSome problems, sorry (1)\n"},
        {"crash\n", "", "Error: Random sequence generator terminated abnormally."},
        {"print fine\n", "", "Error: Can't find random sequences generator result file: "},
        {"write neg.seq IN\n", "error No motifs were found\nexit 1\n",
         "Error: No motifs were found\n\nTenselMotifs exit status is 1.\nTenselMotifs output:\nNo motifs were found\n"},
        {"write neg.seq IN\n", "print done\n", "Error: Can't find TenselMotifs result file: "},
    };
    // Each case starts without earlier result files and checks only the start of the message,
    // because file names follow it; the motifs list must stay unshown after a failure.
    for (const auto& c : cases) {
        QFile::remove(home.filePath("neg.seq"));
        QFile::remove(home.filePath("temp.tmp"));
        prompts.shown.clear();
        shownMotifs = {"not shown"};
        ASSERT_TRUE(home.setScript("Test", c.test));
        ASSERT_TRUE(home.setScript("tensel_motifs", c.finder));
        plugin->run();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(c.message)) << qPrintable(messages()[0]);
        EXPECT_EQ(shownMotifs, QStringList{"not shown"});
    }

    // With the generator program removed, launching fails before anything runs.
    QFile::remove(home.filePath("Test"));
    prompts.shown.clear();
    plugin->run();
    EXPECT_EQ(messages(), QStringList{"Error: Can't launch Random sequence generator."});
}

TEST_F(MotifsRun, CancelEndsTheRunSilentlyAndAnEmptyResultListsNothing)
{
    // The generator sleeps long enough that only the cancel ends it. The presser lives in its own
    // scope, so its timer stops before the next run.
    ASSERT_TRUE(home.setScript("Test", "sleep 20000\n"));
    {
        CancelPresser user;
        plugin->run();
        EXPECT_TRUE(user.pressed);
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(shownMotifs.isEmpty());

    ASSERT_TRUE(home.setScript("Test", "write neg.seq IN\n"));
    // An empty finder result still opens the motifs dialog, with no rows.
    ASSERT_TRUE(home.setScript("tensel_motifs", "write temp.tmp \n"));
    plugin->run();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(prompts.shown.last().caption, "Motifs");
    EXPECT_TRUE(shownMotifs.isEmpty());

    // Cancelling the parameters dialog runs nothing.
    prompts.dialogAnswer = [](QDialog&) { return int(QDialog::Rejected); };
    // Rejecting the parameters dialog leaves no generator output.
    QFile::remove(home.filePath("neg.seq"));
    plugin->run();
    EXPECT_FALSE(QFile::exists(home.filePath("neg.seq")));
}

// Two windows run the motif finder at the same moment on sets of their own: the second starts while
// the first one's finder runs, after it wrote its result. Each lists its own set's result.
TEST(MotifsRuns, TwoWindowsAtTheSameMomentEachListTheirOwnMotifs)
{
    RecordingPluginPrompts prompts;
    EngineHome home;
    ASSERT_TRUE(home.installEngine("Test"));
    ASSERT_TRUE(home.installEngine("tensel_motifs"));
    // The finder copies the positive set (its 8th argument) as its result, then takes its time.
    ASSERT_TRUE(home.setScript("Test", "write neg.seq IN\n"));
    ASSERT_TRUE(home.setScript("tensel_motifs", "copy $8 temp.tmp\nsleep 700\n"));
    KitWorkspace first{QByteArray(500, 'A')};
    KitWorkspace second{QByteArray(500, 'C')};
    ASSERT_TRUE(home.writeFile("first.fa", "FIRST 1 2 3\n"));
    ASSERT_TRUE(home.writeFile("second.fa", "SECOND 1 2 3\n"));
    first.settings.setString("plugin/TenselMotifs/sequencesFilePath", home.filePath("first.fa"));
    second.settings.setString("plugin/TenselMotifs/sequencesFilePath", home.filePath("second.fa"));
    TenselMotifsPlugin inFirst(qlx::util::PluginContext{&first, home.path()});
    TenselMotifsPlugin inSecond(qlx::util::PluginContext{&second, home.path()});
    QStringList listed;
    prompts.dialogAnswer = [&listed](QDialog& dialog) {
        if (auto* motifs = qobject_cast<MotifsDialog*>(&dialog)) {
            listed.append(motifs->findChild<QTreeWidget*>("motifsListView")->topLevelItem(0)->text(0));
            return int(QDialog::Accepted);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("buttonOk"), Qt::LeftButton);
        return dialog.result();
    };
    // The watch starts the second run from inside the first one's event loop, once, when its
    // progress dialog shows the finder label. The first run's finder sleeps 700 ms, so the second
    // run finishes within that time.
    bool started = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!started && dialog != nullptr && dialog->isVisible()
                && dialog->labelText() == "Running tensel_motifs ...") {
                started = true;
                inSecond.run();
            }
        }
    });
    watch.start(20);
    // The first run blocks until its finder ends; by then the second run has listed its rows.
    inFirst.run();
    watch.stop();
    EXPECT_TRUE(started);
    // The second window's run ended first, inside the first one's.
    EXPECT_EQ(listed, (QStringList{"SECOND", "FIRST"}));
}

TEST(ShippedMotifFinder, FindsTheCrpHalfSiteInTheClassicPromoterSet)
{
    // The real Test and tensel_motifs with the shipped signal file, on the 18 E. coli CRP promoters.
    KitWorkspace workspace(QByteArray(500, 'A'));
    RecordingPluginPrompts prompts;
    workspace.settings.setString("plugin/TenselMotifs/sequencesFilePath", VX_TEST_DATA_DIR "/motifs/crp0.s");
    TenselMotifsPlugin plugin(qlx::util::PluginContext{&workspace, TENSEL_MOTIFS_PLUGIN_DIR});
    // The seed variable is set to a fixed value for this run and then restored, or unset when it
    // was absent before.
    const QByteArray oldSeed = qgetenv("VELMORA_TEST_SEED");
    qputenv("VELMORA_TEST_SEED", "21");
    QStringList motifs;
    prompts.dialogAnswer = [&motifs](QDialog& dialog) {
        if (auto* shown = qobject_cast<MotifsDialog*>(&dialog)) {
            motifs = listed(shown->findChild<QTreeWidget*>("motifsListView"));
            return int(QDialog::Accepted);
        }
        dialog.findChild<QCheckBox*>("complementaryCheck")->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>("buttonOk"), Qt::LeftButton);
        return dialog.result();
    };
    plugin.run();
    if (oldSeed.isNull())
        qunsetenv("VELMORA_TEST_SEED");
    else
        qputenv("VELMORA_TEST_SEED", oldSeed);
    ASSERT_FALSE(motifs.isEmpty()) << qPrintable(prompts.shown.isEmpty() ? QString() : prompts.shown.last().text);
    // Test draws its random set from the clock unless given a seed; with most seeds a CRP half-site,
    // TGTGA or TCACA (degenerate letters allowed, at most one N), is among the motifs, as with this one.
    const auto halfSite = [](const QString& motif) {
        // IUPAC nucleotide codes: each letter maps to the bases it stands for.
        static const QHash<QChar, QString> bases{{'A', "A"},   {'C', "C"},   {'G', "G"},   {'T', "T"},
                                                 {'R', "AG"},  {'Y', "CT"},  {'M', "AC"},  {'K', "GT"},
                                                 {'W', "AT"},  {'S', "CG"},  {'B', "CGT"}, {'V', "ACG"},
                                                 {'H', "ACT"}, {'D', "AGT"}, {'N', "ACGT"}};
        // A motif fits when some five-letter window covers TGTGA or TCACA letter by letter with at
        // most one N; RKTGTGAN fits at position 2, where TGTGA matches exactly.
        for (const QString& half : {QStringLiteral("TGTGA"), QStringLiteral("TCACA")}) {
            for (qsizetype i = 0; i + half.size() <= motif.size(); ++i) {
                const QString window = motif.mid(i, half.size());
                bool fits = window.count('N') <= 1;
                for (qsizetype k = 0; fits && k < half.size(); ++k)
                    fits = bases.value(window[k]).contains(half[k]);
                if (fits)
                    return true;
            }
        }
        return false;
    };
    const bool found = std::any_of(motifs.begin(), motifs.end(),
                                   [&](const QString& row) { return halfSite(row.section(' ', 0, 0)); });
    EXPECT_TRUE(found) << qPrintable(motifs.join('\n'));
}

} // namespace
