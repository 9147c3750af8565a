// The motif-profile plug-in: the engine's parameter file, the grouping of hits read from a profile,
// and whole runs through the create-features dialog with the fake engine and with the real one.
#include <plugins/qlx/tensel_viewer/motifprofilescan.h>
#include <plugins/qlx/tensel_viewer/tenselviewerplugin.h>

#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/errortable.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/dnatable.h>
#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/sequence.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace qlx::tensel_viewer;

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing fixture shows
// up as a failed comparison and not as a crash.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses Cancel on the progress dialog as soon as it shows, as a user would.
class CancelPresser {
public:
    // Polls the top-level widgets every 20 ms. The timer only fires while an event loop runs, here
    // the one the plug-in spins during its run, so the press lands while the engine is still
    // working.
    explicit CancelPresser(const QString& objectName)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, objectName] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                // Checking visibility keeps the press from landing on a dialog that exists but is
                // not yet shown, which a user could not press.
                if (dialog != nullptr && dialog->objectName() == objectName && dialog->isVisible()) {
                    pressed = true;
                    dialog->cancel();
                    // Stopping after the first press means a later dialog with the same name in
                    // the same test is left alone.
                    timer.stop();
                }
            }
        });
        timer.start(20);
    }
    // Read after the run, it proves the dialog really appeared and was cancelled, and not that the
    // engine simply ended.
    bool pressed = false;

private:
    // Owned by the presser, so polling ends when the presser goes out of scope at the end of the
    // test.
    QTimer timer;
};

TEST(ViewerParamsText, WritesTheNineLinesTheEngineReads)
{
    // A site with every option but "step"; the fixture was written from the comments' CP1251 bytes.
    const SiteOptions options{{"seq_start", "1"},         {"complement", "1"},     {"win_start", "0"},
                              {"win_size", "100"},        {"real_freq", "0"},      {"random_seq_limit", "0"},
                              {"limit_seq_file", "limit.seq"}, {"confidence_limit", "0.05"}, {"unused", "x"}};
    const QByteArray text = viewerParamsText(options);
    EXPECT_EQ(text, readAll(QStringLiteral(TENSEL_VIEWER_FIXTURES "/site_without_step.ini")));
    const QList<QByteArray> lines = text.split('\n');
    // Nine lines, each ending in '\n', split into ten pieces, the last one empty.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[7].startsWith("limit.seq\t // "));
    EXPECT_TRUE(lines[5].startsWith("\t // "));
    // Only LF line endings are written.
    EXPECT_FALSE(text.contains('\r'));
}

// The groups a scan hands on, as "+[first,next)@best=score" with "-" for the complementary strand.
struct Scanned {
    // Groups joined by spaces in the order the scan handed them on. It is empty when no group was
    // found.
    QString groups;
    ProfileScan::Outcome outcome;
};

// Wraps the profile bytes in a QBuffer and scans them. The sink always returns true, so the scan
// reads to the end unless the profile itself ends it.
Scanned scan(const QByteArray& profile, qint64 length, float threshold, int seqStart = 1, int step = 1)
{
    QBuffer buffer;
    buffer.setData(profile);
    buffer.open(QIODevice::ReadOnly);
    QStringList groups;
    // The second argument bundles length, seq_start and step in that order. Positions in a group
    // are 0-based, and next is one past the last hit.
    const ProfileScan result = scanProfile(buffer, {length, seqStart, step}, threshold, [&](const HitGroup& group) {
        groups.append(QStringLiteral("%1[%2,%3)@%4=%5")
                          .arg(group.complementary ? '-' : '+')
                          .arg(group.first)
                          .arg(group.next)
                          .arg(group.bestPosition)
                          .arg(group.bestScore));
        return true;
    });
    return {groups.join(' '), result.outcome};
}

// First case worked: the forward values 0.2 0.9 0.95 0.3 0.9 with threshold 0.9 are hits at 1, 2
// and 4. The gap at 3 splits them into [1,3), best at 2 with 0.95, and [4,5), best at 4. The
// all-zero reverse block adds nothing.
TEST(ProfileScan, JoinsRunsOfHitsOnEachStrand)
{
    using O = ProfileScan::Outcome;
    const struct {
        const char* profile;
        qint64 length;
        float threshold;
        int seqStart;
        int step;
        const char* groups;
        O outcome;
    } cases[] = {
        // Runs split by a gap; a score equal to the threshold is a hit.
        {"Forward\n0.2\n0.9\n0.95\n0.3\n0.9\nReverse\n0\n0\n0\n0\n0\n", 5, 0.9f, 1, 1, "+[1,3)@2=0.95 +[4,5)@4=0.9", O::Done},
        // Two equal best scores: the first one is named.
        {"Forward 0.9 1 1 0.5 Reverse 0 0 0 0", 4, 0.9f, 1, 1, "+[0,3)@1=1", O::Done},
        {"Forward 0 0 0 Reverse 0 2 1.5", 3, 1, 1, 1, "-[1,3)@1=2", O::Done},
        // A second header other than "Reverse" is a direct-strand block.
        {"Forward 0 0 0 Second 1 0 0", 3, 1, 1, 1, "+[0,1)@0=1", O::Done},
        // A run over the whole block gives one group.
        {"Forward 3 3 3 3 Reverse 3 3 3 3", 4, 1, 1, 1, "+[0,4)@0=3 -[0,4)@0=3", O::Done},
        // seq_start 3: the reverse block puts position k on value k + 2, its padding stands for nothing.
        {"Forward 0 0 5 0 0 Reverse 0 0 5 0 0", 5, 1, 3, 1, "+[2,3)@2=5 -[0,1)@0=5", O::Done},
        // A step of 2 repeats the last anchor's score once past the end.
        {"Forward 0 0 0 0 0 0 Reverse 0 0 0 0 0 4", 5, 1, 1, 2, "", O::Done},
        // Profiles made for another sequence, or cut short.
        {"Forward 0 0 0 0 0 0 Reverse 0 0 0 0 0 0", 5, 1, 1, 1, "", O::Mismatch},
        {"Forward 2 0 Reverse 0 0 0", 3, 1, 1, 1, "+[0,1)@0=2", O::Mismatch},
        {"Forward 0 0 2", 3, 1, 1, 1, "+[2,3)@2=2", O::Mismatch},
        {"", 3, 1, 1, 1, "", O::Mismatch},
        // A number run into letters is no number: it ends the block.
        {"Forward 0 0 2x Reverse 0 0 0", 3, 1, 1, 1, "", O::Mismatch},
    };
    // The profile text is streamed with each failure, so the failing case can be told apart.
    for (const auto& c : cases) {
        const Scanned result = scan(c.profile, c.length, c.threshold, c.seqStart, c.step);
        EXPECT_EQ(result.groups, QString::fromLatin1(c.groups)) << c.profile;
        EXPECT_EQ(result.outcome, c.outcome) << c.profile;
    }
}

// 400000 values on both strands, with hits at the very first and last forward positions. These
// show that a run touching either end of the block is still closed and handed on.
TEST(ProfileScan, ReadsAWholeGenomeSizedProfileThroughItsBuffer)
{
    // 9-byte lines do not divide the reader's buffer, so words cross its refills.
    constexpr int length = 400000;
    QByteArray profile = "Forward\n";
    // Roughly ten bytes per value on two strands plus the headers, so appending does not
    // reallocate over and over.
    profile.reserve(2 * length * 10 + 20);
    for (int i = 0; i < length; ++i)
        profile += (i == 0 || i == 116508 || i == 116509 || i == length - 1) ? "12.50000\n" : "0.000000\n";
    profile += "Reverse\n";
    for (int i = 0; i < length; ++i)
        profile += i == 233017 ? "7.000000\n" : "0.000000\n";
    // Threshold 7 against the reverse value 7.000000 shows that a score equal to the threshold
    // counts as a hit on a large input too.
    const Scanned result = scan(profile, length, 7);
    EXPECT_EQ(result.outcome, ProfileScan::Outcome::Done);
    EXPECT_EQ(result.groups, "+[0,1)@0=12.5 +[116508,116510)@116508=12.5 +[399999,400000)@399999=12.5 "
                             "-[233017,233018)@233017=7");
}

// The forward block alone holds three separate hits, at 0, 2 and 4.
TEST(ProfileScan, StopsWhenTheSinkRefuses)
{
    QBuffer buffer;
    buffer.setData("Forward 1 0 1 0 1 Reverse 1 1 1 1 1");
    buffer.open(QIODevice::ReadOnly);
    int taken = 0;
    // The sink returns true for the first group (1 < 2) and false for the second (2 < 2). The scan
    // must then end with Stopped and never offer the third group, so taken stays 2.
    const ProfileScan result = scanProfile(buffer, {5, 1, 1}, 1, [&](const HitGroup&) { return ++taken < 2; });
    EXPECT_EQ(result.outcome, ProfileScan::Outcome::Stopped);
    EXPECT_EQ(taken, 2);
}

// A plug-in home with the fake engine as tensel_viewer, one site and its error table, over a workspace
// of 16 bases; the user's home is a private folder, where the form's default profile name lands.
struct ViewerRun : ::testing::Test {
    // HOME is pointed at the private temporary folder so the default profile lands there and not
    // in the real home. The old value is kept for TearDown.
    void SetUp() override
    {
        useSequence("AAAACCCCGGGGTTTT");
        oldHome = qgetenv("HOME");
        qputenv("HOME", userHome.path().toLocal8Bit());
        ASSERT_TRUE(home.installEngine("tensel_viewer"));
        ASSERT_TRUE(home.writeFile("tensel_viewer.conf", "[CRP]\nseq_start=1\ncomplement=1\nwin_start=1\n"
                                                         "win_size=60\nreal_freq=1\nstep=1\nrandom_seq_limit=0\n"
                                                         "limit_seq_file=none\nconfidence_limit=0\n"));
        // Three rows with FN rates 0.05, 0.4 and 0.8. The form picks the largest FN rate not above
        // one half, which is 0.4, so the runs below expect threshold 5.
        ASSERT_TRUE(home.writeFile("CRP.ert", "threshold\tFN\tFP\n1\t0.05\t0.02\n5\t0.4\t0.001\n9\t0.8\tless\n"));
    }
    // The plug-in is built with a raw pointer to the workspace. It is dropped first so it never
    // outlives the workspace being replaced, and is then rebuilt on the new one.
    void useSequence(const QByteArray& sequence)
    {
        plugin.reset();
        workspace = std::make_unique<KitWorkspace>(sequence);
        plugin = std::make_unique<TenselViewerPlugin>(qlx::util::PluginContext{workspace.get(), home.path()});
    }
    // The plug-in is dropped first, then HOME is put back, so later tests see the original
    // environment.
    void TearDown() override
    {
        plugin.reset();
        qputenv("HOME", oldHome);
    }

    QString profilePath() const { return userHome.filePath("kit_sample_TenselViewer_CRP.prf"); }
    // Features land in the document named "annotation". Before any feature exists that document
    // may be absent, so an empty list stands for it.
    QList<Feature*> made() const
    {
        Document* doc = workspace->getDocument("annotation");
        return doc != nullptr ? doc->getFeatures() : QList<Feature*>();
    }
    static QString qualifier(const Feature* feature, const char* name)
    {
        const FeatureQualifier* q = feature->findQualifier(QLatin1String(name));
        return q != nullptr ? q->getValue() : QStringLiteral("<none>");
    }

    QByteArray oldHome;
    QTemporaryDir userHome;
    EngineHome home;
    RecordingPluginPrompts prompts;
    std::unique_ptr<KitWorkspace> workspace;
    // Declared after workspace, so it is destroyed before it. The plug-in also holds a pointer
    // into the workspace.
    std::unique_ptr<TenselViewerPlugin> plugin;
};

TEST_F(ViewerRun, RunsTheEngineInAWorkFolderAndTurnsRunsOfHitsIntoFeatures)
{
    // The fake engine writes its arguments to args.txt and a profile to $3. From the argument list
    // checked below, $1 is the sequence file and $3 is the work folder's profile.prf.
    ASSERT_TRUE(home.setScript("tensel_viewer",
                               "args " + home.filePath("args.txt") + "\n"
                               "write $3 Forward\\n0\\n0\\n6\\n7\\n6\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n5\\n"
                               "Reverse\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n8\\n8\\n0\\n0\\n0\\n0\\n"));
    // Worked numbers: forward values 6, 7, 6 at 0-based 2..4 reach threshold 5, giving 3..5 with
    // best 7 at 4 (1-based) over bases "AAC". The 5 at position 15 equals the threshold and gives
    // 16..16. Reverse 8, 8 at 10..11 gives complement(11..12); its bases "GG",
    // reverse-complemented, read "CC", with the first equal best at 11.
    plugin->run();

    EXPECT_EQ(workspace->lastGroupName, "TenselViewer");
    EXPECT_EQ(workspace->lastDefaultKey, "TenselViewer profiling");
    EXPECT_EQ(plugin->parameters().getThreshold().threshold, 5.0f);
    const QStringList args = QString::fromLatin1(readAll(home.filePath("args.txt"))).split('\n', Qt::SkipEmptyParts);
    // The run's own work folder, gone after the run, holds the sequence, the parameters and the
    // profile until it is kept; the site's files are read from the home.
    ASSERT_FALSE(args.isEmpty());
    const QString work = args[0];
    // The work folder is removed once the run ends.
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(args, (QStringList{work, work + "/CRP.seq", work + "/CRP.ini", work + "/profile.prf",
                                 home.filePath("CRP.db"), home.filePath("CRP.mot"), "0"}));
    // Nothing the run made is left behind in the plug-in home.
    EXPECT_EQ(QDir(home.path()).entryList({"CRP.seq", "CRP.ini", "*.prf"}), QStringList());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished");
    // The finished run keeps its profile under the default name in the user's home.
    EXPECT_EQ(prompts.shown[0].text, "Profiling finished. Profile saved to:\n" + profilePath());

    const QList<Feature*> features = made();
    ASSERT_EQ(features.size(), 3);
    const Feature* run = features[0];
    EXPECT_EQ(run->getKey(), "TL_CRP_5");
    EXPECT_FALSE(run->isComplement());
    EXPECT_EQ(run->getLocationText(), "3..5");
    EXPECT_EQ(qualifier(run, "max_score"), "7");
    EXPECT_EQ(qualifier(run, "max_score_position"), "4");
    EXPECT_EQ(qualifier(run, "sequence"), "AAC");
    EXPECT_EQ(features[1]->getLocationText(), "16..16");
    const Feature* reverse = features[2];
    EXPECT_TRUE(reverse->isComplement());
    EXPECT_EQ(reverse->getLocationText(), "complement(11..12)");
    EXPECT_EQ(qualifier(reverse, "max_score"), "8");
    EXPECT_EQ(qualifier(reverse, "max_score_position"), "11");
    EXPECT_EQ(qualifier(reverse, "sequence"), "CC");
    // Qualifiers are added in a fixed order: score, its position, then the bases.
    const QStringList order{features[0]->getQualifiers()[0]->getName(), features[0]->getQualifiers()[1]->getName(),
                            features[0]->getQualifiers()[2]->getName()};
    EXPECT_EQ(order, (QStringList{"max_score", "max_score_position", "sequence"}));

    // The profile now exists: a second run reads it without the engine.
    ASSERT_TRUE(home.setScript("tensel_viewer", "crash\n"));
    // The engine script would crash if it ran. Three more features and no new prompt show the kept
    // profile was read directly, and that reusing one brings no "finished" message.
    plugin->run();
    EXPECT_EQ(made().size(), 6);
    EXPECT_EQ(prompts.shown.size(), 1);
}

TEST_F(ViewerRun, AMissingLimitSetIsNamedAndTheEngineNeverRuns)
{
    // With random_seq_limit=1 the run copies limit.seq from the home into its work folder, but the
    // home has no such file.
    ASSERT_TRUE(home.writeFile("tensel_viewer.conf", "[CRP]\nseq_start=1\ncomplement=1\nwin_start=1\n"
                                                     "win_size=60\nreal_freq=1\nstep=1\nrandom_seq_limit=1\n"
                                                     "limit_seq_file=limit.seq\nconfidence_limit=0\n"));
    useSequence("AAAACCCCGGGGTTTT");
    ASSERT_TRUE(home.setScript("tensel_viewer", "args " + home.filePath("args.txt") + "\n"));
    plugin->run();
    // No args.txt means the fake engine was never started.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("args.txt")));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.contains("Can't copy " + home.filePath("limit.seq")))
        << qPrintable(prompts.shown[0].text);
    EXPECT_TRUE(made().isEmpty());
}

// A value that the engine would read otherwise than written (it takes the digits a value begins
// with) or that the plug-in cannot use is named with its file, line and value, and no engine runs;
// the mended file counts at the next run.
TEST_F(ViewerRun, BadConfigurationValuesAreNamedBeforeTheEngineRuns)
{
    // The good files are kept so each case below can start from them and break only one value.
    const QByteArray goodSites = home.readFile("tensel_viewer.conf");
    const QByteArray goodTable = home.readFile("CRP.ert");
    const QString conf = home.filePath("tensel_viewer.conf");
    ASSERT_TRUE(home.setScript("tensel_viewer", "args " + home.filePath("args.txt") + "\nwrite $3 Forward\\n" +
                                                    QString("0\\n").repeated(16) + "Reverse\\n" +
                                                    QString("0\\n").repeated(16) + "\n"));
    const struct {
        const char* file;
        QByteArray from;
        QByteArray to;
        QString message;
    } cases[] = {
        {"tensel_viewer.conf", "step=1", "step=2x", conf + ", line 7: step = \"2x\" in [CRP]: not a whole number from 1 to 2147483647."},
        {"tensel_viewer.conf", "win_start=1\n", "", conf + ": the section [CRP] gives no win_start."},
        {"tensel_viewer.conf", "confidence_limit=0", "confidence_limit=high",
         conf + ", line 10: confidence_limit = \"high\" in [CRP]: not a number."},
        {"CRP.ert", "5\t0.4", "5.x\t0.4", home.filePath("CRP.ert") + ", line 3: the threshold \"5.x\" is not a number."},
    };
    for (const auto& c : cases) {
        // Both files are restored before each case, so an earlier case's change never affects a
        // later one.
        home.writeFile("tensel_viewer.conf", goodSites);
        home.writeFile("CRP.ert", goodTable);
        QByteArray changed = home.readFile(c.file);
        ASSERT_TRUE(changed.contains(c.from)) << c.file;
        home.writeFile(c.file, changed.replace(c.from, c.to));
        prompts.shown.clear();
        plugin->run();
        // args.txt is never created by a refused run. Its absence shows the engine did not start.
        EXPECT_FALSE(QFileInfo::exists(home.filePath("args.txt"))) << qPrintable(c.message);
        ASSERT_FALSE(prompts.shown.isEmpty()) << qPrintable(c.message);
        EXPECT_EQ(prompts.shown[0].caption, "TenselViewer error");
        EXPECT_EQ(prompts.shown[0].text, c.message);
        EXPECT_TRUE(made().isEmpty());
    }

    home.writeFile("tensel_viewer.conf", goodSites);
    home.writeFile("CRP.ert", goodTable);
    prompts.shown.clear();
    plugin->run();
    // The last run with the good files starts the engine, so no refusal is remembered from the
    // failed runs.
    EXPECT_TRUE(QFileInfo::exists(home.filePath("args.txt")));
    EXPECT_EQ(plugin->parameters().getThreshold().threshold, 5.0f);
}

TEST_F(ViewerRun, AFailedOrCancelledEngineLeavesNoFileAndNoFeature)
{
    // Exits normally with a status other than 0, after writing part of a profile.
    ASSERT_TRUE(home.setScript("tensel_viewer", "write $3 Forward\\n9\\n\nprint CRP.mot: no such file\nexit 3\n"));
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.shown[0].text,
              "CRP.mot: no such file\n\nProfiler exit status is 3.\nProfiler output:\nCRP.mot: no such file\n");
    // The partial profile is not kept under the user's name.
    EXPECT_FALSE(QFile::exists(profilePath()));
    EXPECT_TRUE(made().isEmpty());

    prompts.shown.clear();
    ASSERT_TRUE(home.setScript("tensel_viewer", "write $3 Forward\\n9\\n\nsleep 20000\n"));
    // The engine sleeps 20 s, so the progress dialog is certainly shown before the presser finds
    // it.
    CancelPresser user("tensel_viewer_progress");
    plugin->run();
    EXPECT_TRUE(user.pressed);
    // A cancelled run shows no message at all.
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(profilePath()));
    EXPECT_FALSE(QFile::exists(home.filePath("CRP.seq")));
    EXPECT_FALSE(QFile::exists(home.filePath("CRP.ini")));
    EXPECT_TRUE(made().isEmpty());

    // A crash also reports an exit status. Only the prefix is checked, since the status reported
    // for a crash is not fixed here.
    ASSERT_TRUE(home.setScript("tensel_viewer", "crash\n"));
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Profiler exit status is "));
    EXPECT_FALSE(QFile::exists(profilePath()));
}

// A profile under the name the form proposes that was not made from this sequence and these site
// files is made afresh; a profile the engine left short is refused and not kept.
TEST_F(ViewerRun, OnlyAProfileMadeFromThisSequenceAndSiteIsReused)
{
    // A stale profile with three values per strand sits under the name the form proposes, while
    // the sequence has 16 bases.
    QFile profile(profilePath());
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("Forward\n9\n9\n9\nReverse\n9\n9\n9\n");
    profile.close();
    // Sixteen zeros forward, and on reverse fifteen zeros then a 6 at position 15. Only the 6
    // reaches threshold 5, so exactly one feature is made.
    const QString sixteen = "Forward" + QString("\\n0").repeated(16) + "\\nReverse" + QString("\\n0").repeated(15) +
                            "\\n6\\n";
    ASSERT_TRUE(home.setScript("tensel_viewer", "write $3 " + sixteen + "\n"));
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished");
    EXPECT_EQ(made().size(), 1);
    // The stale file was overwritten by the engine's profile.
    EXPECT_TRUE(readAll(profilePath()).startsWith("Forward\n0\n"));

    // Reused as it is while nothing changed; made afresh once the site's motifs changed.
    ASSERT_TRUE(home.setScript("tensel_viewer", "crash\n"));
    plugin->run();
    EXPECT_EQ(made().size(), 2);
    // Changing the site's motif file makes the kept profile out of date. The engine runs again
    // and, set to crash, reports its exit status.
    ASSERT_TRUE(home.writeFile("CRP.mot", "mended\n"));
    prompts.shown.clear();
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Profiler exit status is ")) << qPrintable(prompts.shown[0].text);

    // The engine ends well but leaves a profile of another sequence: refused, and nothing is kept.
    QFile::remove(profilePath());
    prompts.shown.clear();
    // The engine succeeds but writes three values per strand for a 16-base sequence. The scan
    // reports a mismatch, so the profile is refused.
    ASSERT_TRUE(home.setScript("tensel_viewer", "write $3 Forward\\n9\\n9\\n9\\nReverse\\n9\\n9\\n9\\n\n"));
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "TenselViewer error");
    EXPECT_TRUE(prompts.shown[0].text.contains("sequence of 16 bases")) << qPrintable(prompts.shown[0].text);
    // The count stays at the two features from the earlier runs.
    EXPECT_EQ(made().size(), 2);
    EXPECT_FALSE(QFile::exists(profilePath()));
}

// Two windows on two sequences opened from files of the same name run the plug-in at the same moment
// (the second while the first one's engine runs): each engine reads its own window's sequence and
// each window gets what a run of its own gives.
TEST_F(ViewerRun, TwoWindowsAtTheSameMomentEachGetTheirOwnProfile)
{
    // Builds a profile of the given length with a single forward 9 at position hit, and all zeros
    // on the reverse strand.
    const auto profileOf = [](int length, int hit) {
        QString text = "Forward";
        for (int k = 0; k < length; ++k)
            text += k == hit ? "\\n9" : "\\n0";
        text += "\\nReverse" + QString("\\n0").repeated(length) + "\\n";
        return text;
    };
    // Each window's script sleeps, copies the sequence it was given ($1) to a ".seen" file, then
    // writes its profile. The first sleeps 600 ms so the second run starts while the first engine
    // is still running.
    const auto script = [&](const char* window, int length, int hit, int sleep) {
        const QString name = QString::fromLatin1(window);
        home.writeFile(name + ".script", QStringLiteral("sleep %1\ncopy $1 %2\nwrite $3 %3\n")
                                             .arg(sleep)
                                             .arg(home.filePath(name + ".seen"), profileOf(length, hit))
                                             .toLatin1());
        return home.filePath(name + ".script").toLocal8Bit();
    };
    const QByteArray firstScript = script("first", 16, 2, 600);
    const QByteArray secondScript = script("second", 24, 20, 0);
    KitWorkspace other("TTTTGGGGCCCCAAAATTTTGGGG");
    TenselViewerPlugin inOther(qlx::util::PluginContext{&other, home.path()});

    // Fires only once the first run spins its event loop, which is after the first engine has
    // started with the first script. Only then is the variable switched for the second window.
    QTimer::singleShot(0, [&] {
        qputenv("FAKE_ENGINE_SCRIPT", secondScript);
        inOther.run();
    });
    qputenv("FAKE_ENGINE_SCRIPT", firstScript);
    plugin->run();
    // Cleared so later tests go back to the default fake-engine script.
    qunsetenv("FAKE_ENGINE_SCRIPT");

    // Drops the FASTA header line and joins the remaining lines into a single string of bases.
    const auto seen = [this](const char* window) {
        const QByteArray fasta = home.readFile(QString::fromLatin1(window) + ".seen");
        return fasta.mid(fasta.indexOf('\n') + 1).replace('\n', "");
    };
    EXPECT_EQ(seen("first"), "AAAACCCCGGGGTTTT");
    EXPECT_EQ(seen("second"), "TTTTGGGGCCCCAAAATTTTGGGG");
    ASSERT_EQ(made().size(), 1);
    // The hit at 0-based 2 becomes 3..3. The other window's hit at 20 becomes 21..21.
    EXPECT_EQ(made()[0]->getLocationText(), "3..3");
    Document* otherDocument = other.getDocument("annotation");
    ASSERT_NE(otherDocument, nullptr);
    ASSERT_EQ(otherDocument->getFeatures().size(), 1);
    EXPECT_EQ(otherDocument->getFeatures()[0]->getLocationText(), "21..21");
    ASSERT_EQ(prompts.shown.size(), 2);
    for (const auto& shown : prompts.shown)
        EXPECT_EQ(shown.caption, "Profiler finished") << qPrintable(shown.text);
}

TEST_F(ViewerRun, ManyMoreFeaturesThanTheErrorTableExpectsAreMadeOnlyWhenTheUserAgrees)
{
    // 3000 bases and the FP rate 0.001 of the chosen row expect 3 features: the limit is 1000.
    useSequence(QByteArray(3000, 'A'));
    QByteArray profile = "Forward\n";
    for (int i = 0; i < 3000; ++i)
        profile += (i % 2 == 0 && i < 2002) ? "9\n" : "0\n";
    profile += "Reverse\n";
    for (int i = 0; i < 3000; ++i)
        profile += "0\n";
    ASSERT_TRUE(home.writeFile("many.prf", profile));
    ASSERT_TRUE(home.setScript("tensel_viewer", "copy " + home.filePath("many.prf") + " $3\n"));

    // Answers are taken from the queue in order, one per question shown.
    prompts.buttonAnswers.enqueue(QMessageBox::No);
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompts.shown[0].text, "Too many annotations: 1000.\nProceed anyway?");
    EXPECT_EQ(prompts.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // Declining the question leaves no features at all, not the ones found before the limit.
    EXPECT_TRUE(made().isEmpty());

    // A profile whose reading was stopped was not read whole: it is not kept, and made again.
    EXPECT_FALSE(QFile::exists(profilePath()));
    prompts.buttonAnswers.enqueue(QMessageBox::Yes);
    // The profile was not kept, so the engine copies it again. The second question is answered
    // Yes. Its prompt is the second one shown, followed by "Profiler finished".
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[2].caption, "Profiler finished");
    EXPECT_EQ(made().size(), 1001);
}

TEST_F(ViewerRun, SitesAreListedInByteOrderAndTheFirstOneIsSelected)
{
    ASSERT_TRUE(home.writeFile("tensel_viewer.conf", "[alpha]\nseq_start=1\nwin_start=1\nstep=1\n"
                                                     "[Zeta]\nseq_start=1\nwin_start=1\nstep=1\n"));
    useSequence("ACGT");
    // The form is rejected after being shown, so no engine runs. The only prompt is the missing
    // error table of the selected site.
    workspace->dialogPlay.accept = false;
    QStringList listed;
    // Reads the site list from the combo box while the form is on screen.
    workspace->dialogPlay.onShow = [&listed](QWidget* form) {
        auto* box = form->findChild<QComboBox*>("siteBox_");
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->count(); ++i)
            listed.append(box->itemText(i));
    };
    plugin->run();
    EXPECT_EQ(listed, (QStringList{"Zeta", "alpha"}));
    EXPECT_EQ(plugin->parameters().getSite(), "Zeta");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't open error table!");
    EXPECT_EQ(prompts.shown[0].text, "Can't open errot table file at:\n" + home.filePath("Zeta.ert"));
}

TEST_F(ViewerRun, ValidationRefusesAMissingProfileNameADirectoryAndAnUnchosenThreshold)
{
    const struct {
        QString profile;
        bool chooseRow;
        const char* message;
    } cases[] = {
        {QString(), true, "Profile filename should be specified."},
        {userHome.path(), true, "File name, but not a directory should be specified."},
        {QStringLiteral("scan.prf"), false, "Choose a threshold in the site's error table."},
        {QStringLiteral("scan.prf"), true, nullptr},
    };
    for (const auto& c : cases) {
        prompts.shown.clear();
        // A fresh plug-in per case keeps a profile name or threshold row from an earlier case from
        // carrying over.
        plugin = std::make_unique<TenselViewerPlugin>(qlx::util::PluginContext{workspace.get(), home.path()});
        plugin->changeProfile(c.profile);
        if (c.chooseRow)
            plugin->setThreshold({5, 0.4f, 0.001f});
        // Only the last case passes validation. The others must show exactly one prompt with the
        // expected text.
        EXPECT_EQ(plugin->validate(), c.message == nullptr) << qPrintable(c.profile);
        if (c.message != nullptr) {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_EQ(prompts.shown[0].text, QString::fromLatin1(c.message));
        }
    }

    // A profile name that leads to the workspace's own file, here through a link, is never written.
    const QString genome = userHome.filePath("genome.fa");
    {
        QFile file(genome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(">g\nAAAACCCCGGGGTTTT\n");
    }
    ASSERT_TRUE(workspace->openFile(genome, nullptr));
    // The profile name is a link to the file the workspace has open, so the check must follow
    // links to the target.
    ASSERT_TRUE(QFile::link(genome, userHome.filePath("genome.prf")));
    prompts.shown.clear();
    plugin->changeProfile(QStringLiteral("genome.prf"));
    plugin->setThreshold({5, 0.4f, 0.001f});
    EXPECT_FALSE(plugin->validate());
    ASSERT_EQ(prompts.shown.size(), 1);
    // The relative name is reported as resolved against the user's home.
    EXPECT_TRUE(prompts.shown[0].text.startsWith(userHome.filePath("genome.prf") + " is open in the workspace"))
        << qPrintable(prompts.shown[0].text);
}

TEST_F(ViewerRun, AWorkspaceWithoutSequenceGetsAMessageAndNoEngineRun)
{
    ASSERT_TRUE(home.setScript("tensel_viewer", "args args.txt\n"));
    // An empty sequence is refused before any engine run.
    useSequence(QByteArray());
    plugin->run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "TenselViewer error");
    EXPECT_EQ(prompts.shown[0].text, "The workspace holds no sequence to scan.");
    EXPECT_FALSE(QFile::exists(home.filePath("args.txt")));
    EXPECT_TRUE(made().isEmpty());
}

TEST(ShippedViewerData, EverySiteHasItsFilesAndAnErrorTableThatTradesMissesForFalseHits)
{
    // Checks the files shipped beside the real engine, not the test home.
    const QDir folder(QStringLiteral(TENSEL_VIEWER_PLUGIN_DIR));
    QFile conf(folder.filePath("tensel_viewer.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly | QIODevice::Text));
    qlx::util::ConfigFile config;
    qlx::util::readConfig(conf, config);
    ASSERT_TRUE(config.sections.contains("CRP"));
    for (auto it = config.sections.cbegin(); it != config.sections.cend(); ++it) {
        const QString site = QString::fromLatin1(it.key());
        // Each shipped site uses step 1.
        EXPECT_EQ(it.value().value("step"), "1") << qPrintable(site);
        for (const char* ending : {".db", ".mot"})
            EXPECT_TRUE(QFileInfo(folder.filePath(site + ending)).size() > 0) << qPrintable(site + ending);
        QFile ert(folder.filePath(site + ".ert"));
        ASSERT_TRUE(ert.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(site);
        const qlx::util::ThresholdTable table = qlx::util::readErrorTable(ert);
        // Thresholds rise strictly, while FN rates never fall and FP rates never rise. This trades
        // misses for false hits row by row.
        ASSERT_GE(table.size(), 5) << qPrintable(site);
        for (qsizetype i = 1; i < table.size(); ++i) {
            EXPECT_GT(table[i].threshold.toFloat(), table[i - 1].threshold.toFloat());
            EXPECT_GE(table[i].fnRate.toFloat(), table[i - 1].fnRate.toFloat());
            EXPECT_LE(table[i].fpRate.toFloat(), table[i - 1].fpRate.toFloat());
        }
        // The form picks the row with the largest FN rate not above one half: there is one.
        EXPECT_LE(table.first().fnRate.toFloat(), 0.5f);
    }
}

// One extra line at the top of the shipped CRP.mot: the real engine refuses the file and says why,
// the run keeps nothing, and once the file is mended the next run scans as usual.
TEST(ShippedViewer, ABrokenMotifFileIsAFailureThatSaysWhyAndIsNotKept)
{
    QTemporaryDir userHome;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", userHome.path().toLocal8Bit());
    EngineHome home;
    const QDir shipped(QStringLiteral(TENSEL_VIEWER_PLUGIN_DIR));
    // The shipped files are copied into the test home so the motif file can be broken without
    // touching the shipped one.
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), home.filePath(name))) << name.toStdString();
    // The copied engine is given owner read, write and execute rights so it can be started from
    // the test home.
    QFile::setPermissions(home.filePath("tensel_viewer"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray motifs = readAll(home.filePath("CRP.mot"));
    ASSERT_TRUE(home.writeFile("CRP.mot", "an extra first line\n" + motifs));

    KitWorkspace workspace;
    ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    RecordingPluginPrompts prompts;
    TenselViewerPlugin plugin(qlx::util::PluginContext{&workspace, home.path()});
    plugin.run();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Warning");
    EXPECT_TRUE(prompts.shown[0].text.startsWith("tensel_viewer: " + home.filePath("CRP.mot") +
                                                 ": the third line must give the number of motifs"))
        << qPrintable(prompts.shown[0].text);
    Document* doc = workspace.getDocument("annotation");
    EXPECT_TRUE(doc == nullptr || doc->getFeatures().isEmpty());
    // The user's home stays empty, so no profile was kept from the failed run.
    EXPECT_TRUE(QDir(userHome.path()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(home.writeFile("CRP.mot", motifs));
    prompts.shown.clear();
    plugin.run();
    // HOME is put back right after the last run, before the assertions that could end the test
    // early.
    qputenv("HOME", oldHome);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished") << qPrintable(prompts.shown[0].text);
    ASSERT_NE(workspace.getDocument("annotation"), nullptr);
    EXPECT_FALSE(workspace.getDocument("annotation")->getFeatures().isEmpty());
}

TEST(ShippedViewer, ScansARealPlasmidWithTheRealEngineAndTheShippedCrpSite)
{
    QTemporaryDir userHome;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", userHome.path().toLocal8Bit());
    KitWorkspace workspace;
    QString error;
    ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb"), &error)) << qPrintable(error);
    RecordingPluginPrompts prompts;
    const QDir folder(QStringLiteral(TENSEL_VIEWER_PLUGIN_DIR));
    // The plug-in home is the shipped folder itself, so the checks below show that no work files
    // are left in it.
    TenselViewerPlugin plugin(qlx::util::PluginContext{&workspace, folder.absolutePath()});
    plugin.run();
    qputenv("HOME", oldHome);

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished") << qPrintable(prompts.shown[0].text);
    EXPECT_FALSE(folder.exists("CRP.seq"));
    EXPECT_FALSE(folder.exists("CRP.ini"));
    Document* doc = workspace.getDocument("annotation");
    ASSERT_NE(doc, nullptr);
    const QList<Feature*> features = doc->getFeatures();
    ASSERT_FALSE(features.isEmpty());
    // The plasmid's bases, used to check each feature's "sequence" qualifier.
    const char* bases = workspace.getSequence()->getData();
    for (const Feature* feature : features) {
        EXPECT_TRUE(feature->getKey().startsWith("TL_CRP_"));
        ASSERT_EQ(feature->getLocations().size(), 1);
        const FeatureLocation* location = feature->getLocations().first();
        // The location start is used as a 0-based offset and end minus start as the length. The
        // bases are reverse-complemented for the complementary strand.
        QByteArray expected(bases + location->getStart(), location->getEnd() - location->getStart());
        if (feature->isComplement())
            DNATable::reverseComplement(expected.data(), unsigned(expected.size()));
        EXPECT_EQ(feature->findQualifier("sequence")->getValue(), QString::fromLatin1(expected));
        const int best = feature->findQualifier("max_score_position")->getValue().toInt();
        // The best position is 1-based, so it lies after the 0-based start and at most at the end.
        EXPECT_GT(best, location->getStart());
        EXPECT_LE(best, location->getEnd());
    }
}

} // namespace
