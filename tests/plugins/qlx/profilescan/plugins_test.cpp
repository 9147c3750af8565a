// The consensus, matrix and morvik plug-ins as the host meets them: loaded with QLibrary, started
// from their Tools-menu action, playing the create-features dialog with the profiling form on top.
// The engine is the fake engine installed under each plug-in's engine name, or the real engine with
// the shipped sites.
#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/velmoraplugin.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeWidget>

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

struct Build {
    const char* name;
    const char* library;
    const char* engine;
    const char* config;
    const char* errorCaption;
    const char* progress;
    const char* group;
    const char* caption;
    const char* prefix;
};

const Build consensus{"Consensus", QLX_CONSENSUS_PATH, "vx_cons", "consensus.conf", "Consensus error",
                      "consensus_progress", "CONSENSUS", "Consensus profiling", "CN"};
const Build matrix{"Matrix", QLX_MATRIX_PATH, "vxm_cons", "matrix.conf", "Matrix error", "matrix_progress", "MATRIX",
                   "Matrix profiling", "MX"};
const Build morvik{"Morvik", QLX_MORVIK_PATH, "zarup1", "morvik.conf", "Morvik error", "morvik_progress", "Morvik",
                   "Morvik properties", "MV"};

// A loaded plug-in library and the plug-in object made for one workspace; the object goes before
// the library, as the host does it.
class LoadedPlugin {
public:
    LoadedPlugin(const Build& build, Workspace* workspace) : library(QString::fromLatin1(build.library))
    {
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        auto instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library.resolve("vxplugin_instantiate"));
        if (instantiate != nullptr)
            plugin.reset(instantiate(workspace));
        EXPECT_NE(plugin, nullptr);
    }
    ~LoadedPlugin()
    {
        plugin.reset();
        if (unloadAtEnd)
            library.unload();
    }
    QObject* object() const { return dynamic_cast<QObject*>(plugin.get()); }

    QLibrary library;
    std::unique_ptr<VelmoraPlugin> plugin;
    // Qt unloads a library at the first unload of any of its handles: a second handle of the same
    // library, gone first, leaves it loaded.
    bool unloadAtEnd = true;
};

// Presses Cancel on a progress dialog as soon as it shows, as a user would.
class CancelPresser {
public:
    explicit CancelPresser(const QString& objectName)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, objectName] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog != nullptr && dialog->objectName() == objectName && dialog->isVisible()) {
                    label = dialog->labelText();
                    dialog->cancel();
                    timer.stop();
                }
            }
        });
        timer.start(20);
    }
    QString label;

private:
    QTimer timer;
};

QByteArray sequenceOf(int length)
{
    QByteArray bases(length, 'A');
    for (int p = 0; p < length; ++p)
        bases[p] = "ACGT"[(p * 7 + p / 5) % 4];
    return bases;
}

// A profile for 100 bases and a window of 20 (81 positions a strand) as one fake-engine script
// text: hits of 1.5 at direct position 4 and complementary position 30.
QString scriptProfile(int values = 162)
{
    QString text;
    for (int k = 0; k < values; ++k)
        text += (k == 4 || k == 81 + 30) ? QStringLiteral(" 1.500\\n") : QStringLiteral(" 0.000\\n");
    return text;
}

// A profile for a sequence of `length` bases and a window of 20 as one fake-engine script text: hits
// of 1.5 at direct position 4 and complementary position 30.
QString profileFor(int length)
{
    const int positions = length - 19;
    QString text;
    for (int k = 0; k < 2 * positions; ++k)
        text += (k == 4 || k == positions + 30) ? QStringLiteral(" 1.500\\n") : QStringLiteral(" 0.000\\n");
    return text;
}

QStringList annotation(KitWorkspace& workspace)
{
    QStringList lines;
    if (Document* doc = workspace.getDocument(QStringLiteral("annotation")))
        for (const Feature* feature : doc->getFeatures())
            lines << describeFeature(feature);
    return lines;
}

// Copies the plug-in's shipped folder, so that a run writes nothing into the build tree.
void copyShippedHome(const Build& build, EngineHome& home)
{
    const QDir shipped = QFileInfo(QString::fromLatin1(build.library)).dir();
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), home.filePath(name))) << name.toStdString();
    QFile::setPermissions(home.filePath(build.engine), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs `later` the first time the event loop turns, which is while the engine of the run started
// next waits under its progress dialog.
void whileTheNextEngineRuns(std::function<void()> later)
{
    QTimer::singleShot(0, std::move(later));
}

// The fake engine's script for the engines started from now on.
class ScriptForNextRuns {
public:
    explicit ScriptForNextRuns(const QString& path) { qputenv("FAKE_ENGINE_SCRIPT", path.toLocal8Bit()); }
    ~ScriptForNextRuns() { qunsetenv("FAKE_ENGINE_SCRIPT"); }
};

struct PluginFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        workspace.settings.setString(QStringLiteral("plugin/%1/home_dir").arg(QLatin1String(build().name)), home.path());
        ASSERT_TRUE(home.installEngine(QString::fromLatin1(build().engine)));
        writeSites();
        profile = home.filePath(QStringLiteral("run.prf"));
        workspace.dialogPlay.onShow = [this](QWidget* form) {
            siteCount = form->findChild<QComboBox*>(QStringLiteral("siteBox_"))->count();
            if (!siteChoice.isEmpty()) {
                auto* box = form->findChild<QComboBox*>(QStringLiteral("siteBox_"));
                box->setCurrentText(siteChoice);
                emit box->textActivated(siteChoice);
            }
            form->findChild<QLineEdit*>(QStringLiteral("profileEdit_"))->setText(profile);
        };
        loaded = std::make_unique<LoadedPlugin>(build(), &workspace);
    }
    void TearDown() override { loaded.reset(); }

    virtual const Build& build() const { return consensus; }

    virtual void writeSites()
    {
        home.writeFile(QStringLiteral("consensus.conf"), "[CRP]\nwin=20\ncenter=10\nerror_table=CRP.ert\n"
                                                         "seq_name=seq.fa\nnumber=2\n"
                                                         "[Fis]\nwin=20\ncenter=10\nseq_name=seq.fa\nnumber=7\n");
        home.writeFile(QStringLiteral("CRP.ert"), "threshold FN FP\n0.5 0.1 1e-3\n1.2 0.4 1e-4\n1.8 0.7 less\n");
    }

    void setEngineScript(const QString& script) { home.setScript(QString::fromLatin1(build().engine), script); }

    void runFromMenu()
    {
        QAction* action = nullptr;
        for (QAction* a : workspace.toolsActions())
            if (a->text() == QLatin1String(build().name))
                action = a;
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    FeatureVector madeFeatures()
    {
        Document* doc = workspace.getDocument(QStringLiteral("annotation"));
        return doc != nullptr ? doc->getFeatures() : FeatureVector();
    }

    // The engine runs in a work folder of its own that goes with the run; what it saw is kept in the
    // home by the script ("args" and "copy" to absolute paths).
    QStringList engineArguments() const
    {
        return QString::fromLatin1(home.readFile(QStringLiteral("args.txt"))).split('\n', Qt::SkipEmptyParts);
    }
    QString argsCommand() const { return QStringLiteral("args ") + home.filePath(QStringLiteral("args.txt")) + '\n'; }

    QString lastMessage() const { return prompts.shown.isEmpty() ? QString() : prompts.shown.last().text; }

    KitWorkspace workspace{sequenceOf(100), QStringLiteral("/data/kit sample.fasta")};
    RecordingPluginPrompts prompts;
    EngineHome home;
    QString profile;
    QString siteChoice;
    int siteCount = 0;
    std::unique_ptr<LoadedPlugin> loaded;
};

TEST_F(PluginFixture, EngineMakesTheProfileAndItsHitsBecomeFeatures)
{
    setEngineScript(argsCommand() + "copy $1 " + home.filePath("seen.fa") + "\nprint read 100 letters\nwrite $3 " +
                    scriptProfile() + "\n");
    runFromMenu();

    EXPECT_EQ(workspace.dialogRuns, 1);
    EXPECT_EQ(workspace.lastGroupName, "CONSENSUS");
    EXPECT_EQ(workspace.lastDefaultKey, "Consensus profiling");
    EXPECT_EQ(siteCount, 2);
    // A private work folder (gone after the run), the sequence file and the profile in it, the site's
    // number; nothing is left in the home but the kept profile and its stamp.
    const QStringList arguments = engineArguments();
    ASSERT_EQ(arguments.size(), 4);
    const QString work = arguments[0];
    EXPECT_NE(work, home.path());
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(arguments[1], work + "/seq.fa");
    EXPECT_EQ(arguments[2], "2");
    EXPECT_EQ(arguments[3], work + "/profile.prf");
    EXPECT_TRUE(home.readFile(QStringLiteral("seen.fa")).startsWith('>'));
    EXPECT_FALSE(QFile::exists(home.filePath("seq.fa")));
    EXPECT_TRUE(QFile::exists(profile));
    EXPECT_TRUE(QFile::exists(profile + ".sum"));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished");
    EXPECT_EQ(prompts.shown[0].text, "Profiling finished. Profile saved to:\n" + profile);

    // The row chosen at first is the last with FN at most 0.5: threshold 1.2.
    const FeatureVector features = madeFeatures();
    ASSERT_EQ(features.size(), 2);
    EXPECT_EQ(features[0]->getKey(), "CN_CRP_1.2");
    EXPECT_FALSE(features[0]->isComplement());
    EXPECT_EQ(features[0]->getLocations()[0]->getStart(), 4);
    EXPECT_TRUE(features[1]->isComplement());
    EXPECT_EQ(features[1]->getLocations()[0]->getStart(), 30);
    EXPECT_EQ(features[1]->findQualifier("score_position")->getValue(), "40"); // 30 + 10 - 1 (even window), 1-based
}

// A profile is reused only when it was made from the same sequence, engine and site; a file of the
// same name made otherwise (or by hand) is made afresh.
TEST_F(PluginFixture, AProfileIsReusedOnlyForWhatItWasMadeFrom)
{
    const QString profileText = scriptProfile().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    const QString engineRan = home.filePath("ran.txt");
    setEngineScript("write " + engineRan + " x\nwrite $3 " + scriptProfile() + "\n");
    const auto run = [&] {
        QFile::remove(engineRan);
        prompts.shown.clear();
        runFromMenu();
        return QFile::exists(engineRan);
    };

    // A profile without a stamp: its scores are not trusted.
    home.writeFile(QStringLiteral("run.prf"), profileText.toLatin1());
    EXPECT_TRUE(run());
    EXPECT_EQ(madeFeatures().size(), 2);
    // Made by the last run: read without the engine, without a message.
    EXPECT_FALSE(run());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(madeFeatures().size(), 4);

    // Another sequence of the same length under the same file name, another site number, another
    // engine program: each is made afresh.
    KitWorkspace other{sequenceOf(100).replace('A', 'G'), workspace.getFile().absoluteFilePath()};
    other.settings.setString(QStringLiteral("plugin/Consensus/home_dir"), home.path());
    other.dialogPlay.onShow = workspace.dialogPlay.onShow;
    {
        LoadedPlugin second(build(), &other);
        second.unloadAtEnd = false;
        QFile::remove(engineRan);
        other.toolsActions().value(0)->trigger();
        EXPECT_TRUE(QFile::exists(engineRan));
    }
    EXPECT_TRUE(run()); // the other sequence's profile is not this one's
    EXPECT_FALSE(run());
    home.writeFile(QStringLiteral("consensus.conf"), "[CRP]\nwin=20\ncenter=10\nerror_table=CRP.ert\n"
                                                     "seq_name=seq.fa\nnumber=3\n");
    loaded.reset();
    loaded = std::make_unique<LoadedPlugin>(build(), &workspace);
    EXPECT_TRUE(run());
    home.setScript(QStringLiteral("vx_cons"), "write " + engineRan + " y\nwrite $3 " + scriptProfile() + "\n");
    QFile engine(home.filePath(QStringLiteral("vx_cons")));
    ASSERT_TRUE(engine.open(QIODevice::Append));
    engine.write("another build");
    engine.close();
    EXPECT_TRUE(run());
}

TEST_F(PluginFixture, FailedEngineRunsShowWhyAndLeaveNoProfile)
{
    const struct {
        const char* what;
        const char* script;
        const char* caption;
        QString text;
    } cases[] = {
        {"exit status 3", "print line one\nerror line two\nwrite $3  1.000\\n\nexit 3\n", "Warning",
         "line two\n\nProfiler exit status is 3.\nProfiler output:\nline one\nline two\n"},
        {"an exit status whose cause is known", "print len_line=70\nexit 31\n", "Warning",
         "The site's \"number\" in the configuration file is not a site type the profiler knows (1 to 8).\n\n"
         "Profiler exit status is 31.\nProfiler output:\nlen_line=70\n"},
        {"crash", "write $3  1.000\\n\ncrash\n", "Error", "Profiler terminated abnormally."},
        {"ends well but leaves a profile of another length", "write $3  1.000\\n 2.000\\n\n", "Consensus error",
         "The profile at:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.shown.clear();
        setEngineScript(QString::fromLatin1(c.script));
        runFromMenu();
        ASSERT_FALSE(prompts.shown.isEmpty());
        EXPECT_EQ(prompts.shown.last().caption, c.caption);
        EXPECT_TRUE(lastMessage().startsWith(c.text)) << lastMessage().toStdString();
        EXPECT_TRUE(madeFeatures().isEmpty());
        // A failed run keeps no profile, so the next run makes it anew.
        EXPECT_FALSE(QFile::exists(profile));
    }
}

// vx_cons writes a line for every line of the sequence file: the box shows the cause and the last
// lines, and keeps the whole output in its details.
TEST_F(PluginFixture, ALongEngineOutputFitsTheFailureBox)
{
    QString script;
    for (int line = 0; line < 333; ++line)
        script += QStringLiteral("print len_line=%1\n").arg(line);
    setEngineScript(script + "exit 31\n");
    runFromMenu();
    ASSERT_EQ(prompts.shown.size(), 1);
    const QStringList lines = prompts.shown[0].text.split('\n');
    EXPECT_TRUE(lines[0].startsWith("The site's \"number\"")) << lines[0].toStdString();
    EXPECT_LE(lines.size(), 30);
    EXPECT_TRUE(lines.contains("len_line=332"));
    EXPECT_FALSE(lines.contains("len_line=300"));
    EXPECT_EQ(prompts.shown[0].details.count("len_line="), 333);
}

TEST_F(PluginFixture, CancelStopsTheEngineAndRemovesItsProfile)
{
    setEngineScript("write $3  1.000\\n\nsleep 20000\nwrite " + home.filePath("late.txt") + " x\n");
    CancelPresser user(QStringLiteral("consensus_progress"));
    runFromMenu();
    EXPECT_EQ(user.label, "Running Consensus...");
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(madeFeatures().isEmpty());
    EXPECT_FALSE(QFile::exists(profile));
    EXPECT_FALSE(QFile::exists(home.filePath("late.txt")));
}

TEST_F(PluginFixture, ChoicesTheRunCannotUseAreRefused)
{
    // A site without an error table: its message, and no row is chosen, so the dialog stays open.
    siteChoice = QStringLiteral("Fis");
    workspace.dialogPlay.accept = true;
    runFromMenu();
    ASSERT_GE(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].caption, "Can't open error table!");
    EXPECT_EQ(prompts.shown[0].text, "Can't open errot table file at:\n" + home.path() + "/");
    EXPECT_EQ(prompts.shown[1].caption, "Warning");
    EXPECT_TRUE(prompts.shown[1].text.startsWith("Choose an error level"));
    EXPECT_EQ(workspace.refusedValidations, 1);

    const struct {
        QString profile;
        const char* text;
    } cases[] = {
        {QString(), "Profile filename should be specified."},
        {home.path(), "File name, but not a directory should be specified."},
    };
    siteChoice.clear();
    for (const auto& c : cases) {
        prompts.shown.clear();
        profile = c.profile;
        runFromMenu();
        EXPECT_EQ(lastMessage(), c.text);
    }
    EXPECT_EQ(workspace.refusedValidations, 3);

    // No engine in the home (and no way to ask for another: the home is found again first).
    profile = home.filePath(QStringLiteral("run.prf"));
    prompts.shown.clear();
    QFile::remove(home.filePath(QStringLiteral("vx_cons")));
    home.writeFile(QStringLiteral("vx_cons"), QByteArray());
    QFile::setPermissions(home.filePath(QStringLiteral("vx_cons")), QFile::ReadOwner | QFile::WriteOwner);
    runFromMenu();
    EXPECT_TRUE(madeFeatures().isEmpty());
}

// A value of the configuration or of an error table that cannot be used is named with its file, line
// and value before the engine runs (read as 0 it would make features with a threshold of 0, or have
// the scan blame a good profile); the file repaired counts at the next run of the same plug-in.
TEST_F(PluginFixture, BadConfigurationValuesAreNamedBeforeTheEngineRuns)
{
    const QByteArray goodSites = home.readFile(QStringLiteral("consensus.conf"));
    const QByteArray goodTable = home.readFile(QStringLiteral("CRP.ert"));
    const QString conf = home.filePath(QStringLiteral("consensus.conf"));
    const QString ert = home.filePath(QStringLiteral("CRP.ert"));
    const QString engineRan = home.filePath("ran.txt");
    setEngineScript("write " + engineRan + " x\nwrite $3 " + scriptProfile() + "\n");
    const struct {
        const char* change;
        const char* file;
        QByteArray from;
        QByteArray to;
        QString message;
        bool dialog; // whether the sites are offered at all
    } cases[] = {
        {"window no number", "consensus.conf", "win=20\ncenter=10\nerror_table", "win=abc\ncenter=10\nerror_table",
         conf + ", line 2: win = \"abc\" in [CRP]: not a whole number from 1 to 2147483647.", false},
        {"centre outside the window", "consensus.conf", "center=10\nerror_table", "center=20\nerror_table",
         conf + ", line 3: center = \"20\" in [CRP]: not a whole number from 0 to 19.", false},
        {"site number missing", "consensus.conf", "number=7\n", "",
         conf + ": the section [Fis] gives no number.", false},
        {"threshold no number", "CRP.ert", "1.2 0.4", "abc 0.4", ert + ", line 3: the threshold \"abc\" is not a number.",
         true},
        {"rate missing", "CRP.ert", "0.5 0.1 1e-3", "0.5 0.1", ert + ", line 2: the FP rate \"\" is not a number of 0 or more.",
         true},
    };
    for (const auto& c : cases) {
        home.writeFile(QStringLiteral("consensus.conf"), goodSites);
        home.writeFile(QStringLiteral("CRP.ert"), goodTable);
        QByteArray changed = home.readFile(QString::fromLatin1(c.file));
        ASSERT_TRUE(changed.contains(c.from)) << c.change;
        home.writeFile(QString::fromLatin1(c.file), changed.replace(c.from, c.to));
        prompts.shown.clear();
        workspace.dialogRuns = 0;
        runFromMenu();
        EXPECT_FALSE(QFile::exists(engineRan)) << c.change;
        EXPECT_EQ(workspace.dialogRuns, c.dialog ? 1 : 0) << c.change;
        ASSERT_FALSE(prompts.shown.isEmpty()) << c.change;
        EXPECT_EQ(prompts.shown[0].caption, "Consensus error") << c.change;
        EXPECT_EQ(prompts.shown[0].text, c.message) << c.change;
        EXPECT_TRUE(madeFeatures().isEmpty()) << c.change;
    }

    // Mended, without a new plug-in object: the next run reads it again and uses it.
    home.writeFile(QStringLiteral("consensus.conf"), goodSites);
    home.writeFile(QStringLiteral("CRP.ert"), goodTable);
    prompts.shown.clear();
    runFromMenu();
    EXPECT_TRUE(QFile::exists(engineRan));
    EXPECT_EQ(madeFeatures().size(), 2);
    EXPECT_EQ(madeFeatures()[0]->getKey(), "CN_CRP_1.2");
}

// The program keeps one copy of every qualifier name; the names a plug-in gave must stay readable
// after the plug-in's library is unloaded.
TEST_F(PluginFixture, QualifierNamesOutliveThePluginLibrary)
{
    setEngineScript("write $3 " + scriptProfile() + "\n");
    runFromMenu();
    ASSERT_EQ(madeFeatures().size(), 2);
    loaded.reset();
    std::unique_ptr<Feature> later(workspace.createFeature(QStringLiteral("misc_feature"), 0, 5, false));
    later->addQualifier(QString::fromLatin1("score_position"), QStringLiteral("1"));
    later->addQualifier(QString::fromLatin1("score"), QStringLiteral("2"));
    EXPECT_EQ(later->getQualifiers()[1]->getName(), "score");
    EXPECT_EQ(madeFeatures()[0]->getQualifiers()[0]->getName(), "score");
}

struct MorvikFixture : PluginFixture {
    const Build& build() const override { return morvik; }
    void writeSites() override
    {
        home.writeFile(QStringLiteral("morvik.conf"), "[Crp]\nid=Crp\nwin=20\ncenter=10\nerror_table=Crp.ert\n");
        home.writeFile(QStringLiteral("Crp.ert"), "threshold FN FP\n0.990000 0.2 1e-3\n0.998000 0.6 1e-4\n");
    }
};

TEST_F(MorvikFixture, WorkFilesGoHoweverTheRunEnds)
{
    const struct {
        const char* what;
        QString script;
        bool cancel;
        int features;
        const char* message;
    } cases[] = {
        {"success", argsCommand() + "write strings.txt x\nwrite temp.txt y\nwrite $4 " + scriptProfile() + "\n", false,
         2, "Profiling finished. Profile saved to:\n"},
        {"non-zero status is a failure", "write strings.txt x\nwrite $4 " + scriptProfile() + "\nexit 249\n", false, 0,
         "The site's \"id\" in the configuration file is not a site the profiler knows.\n\n"
         "Profiler exit status is 249.\nProfiler output:\n"},
        {"cancel", "write strings.txt x\nwrite $4  1.000\\n\nsleep 20000\n", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.shown.clear();
        setEngineScript(c.script);
        const qsizetype before = madeFeatures().size();
        std::unique_ptr<CancelPresser> user(c.cancel ? new CancelPresser(QStringLiteral("morvik_progress")) : nullptr);
        runFromMenu();
        EXPECT_EQ(QDir(home.path()).entryList({"temp.*", "strings.txt"}, QDir::Files), QStringList());
        EXPECT_EQ(QFile::exists(profile), c.features > 0);
        EXPECT_EQ(madeFeatures().size() - before, c.features);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompts.shown.isEmpty());
        } else {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_TRUE(prompts.shown[0].text.startsWith(c.message)) << prompts.shown[0].text.toStdString();
        }
        QFile::remove(profile);
    }
    const QStringList arguments = engineArguments();
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_NE(arguments[0], home.path());
    EXPECT_FALSE(QFileInfo::exists(arguments[0]));
    EXPECT_EQ(arguments.mid(1),
              QStringList({arguments[0] + "/temp.seq", "Crp", "2", arguments[0] + "/profile.prf", "temp.txt"}));
    EXPECT_EQ(workspace.lastGroupName, "Morvik");
    EXPECT_EQ(workspace.lastDefaultKey, "Morvik properties");
    EXPECT_EQ(madeFeatures().value(0)->getKey(), "MV_Crp_0.99");
}

// Two windows on two genomes opened from files of the same name run the same plug-in at the same
// moment (the second starts while the first one's engine runs) with the same profile name: each
// engine reads its own window's sequence, and each window gets what a run of its own gives.
TEST(ProfileScanPlugins, TwoWindowsRunTheSamePluginAtTheSameMoment)
{
    for (const Build* build : {&consensus, &matrix, &morvik}) {
        SCOPED_TRACE(build->name);
        RecordingPluginPrompts prompts;
        EngineHome home;
        ASSERT_TRUE(home.installEngine(QString::fromLatin1(build->engine)));
        home.writeFile(QString::fromLatin1(build->config),
                       "[Crp]\nid=Crp\nwin=20\ncenter=10\nerror_table=Crp.ert\nseq_name=seq.fa\nnumber=2\n");
        home.writeFile(QStringLiteral("Crp.ert"), "threshold FN FP\n1.2 0.4 1e-4\n");
        const bool morvikArguments = build == &morvik;
        const QString profileArgument = morvikArguments ? QStringLiteral("$4") : QStringLiteral("$3");
        const auto script = [&](const QString& window, int length, int sleep) {
            const QString name = window + QStringLiteral(".script");
            home.writeFile(name, QStringLiteral("sleep %1\ncopy $1 %2\nwrite %3 %4\n")
                                     .arg(sleep)
                                     .arg(home.filePath(window + QStringLiteral(".seen")), profileArgument,
                                          profileFor(length))
                                     .toLatin1());
            return home.filePath(name);
        };

        const QString profile = home.filePath(QStringLiteral("genome.prf"));
        QByteArray otherBases = sequenceOf(120);
        std::reverse(otherBases.begin(), otherBases.end());
        KitWorkspace first(sequenceOf(100), QStringLiteral("/data/first/genome.fasta"));
        KitWorkspace second(otherBases, QStringLiteral("/data/second/genome.fasta"));
        for (KitWorkspace* workspace : {&first, &second}) {
            workspace->settings.setString(QStringLiteral("plugin/%1/home_dir").arg(QLatin1String(build->name)),
                                          home.path());
            workspace->dialogPlay.onShow = [profile](QWidget* form) {
                form->findChild<QLineEdit*>(QStringLiteral("profileEdit_"))->setText(profile);
            };
        }
        LoadedPlugin inFirst(*build, &first);
        LoadedPlugin inSecond(*build, &second);
        inSecond.unloadAtEnd = false;

        std::optional<ScriptForNextRuns> secondScript;
        whileTheNextEngineRuns([&] {
            secondScript.emplace(script(QStringLiteral("second"), 120, 0));
            second.toolsActions().value(0)->trigger();
        });
        {
            const ScriptForNextRuns firstScript(script(QStringLiteral("first"), 100, 700));
            first.toolsActions().value(0)->trigger();
        }
        secondScript.reset();

        const auto seen = [&home](const char* window) {
            const QByteArray fasta = home.readFile(QString::fromLatin1(window) + QStringLiteral(".seen"));
            return fasta.mid(fasta.indexOf('\n') + 1).replace('\n', "");
        };
        EXPECT_EQ(seen("first"), sequenceOf(100));
        EXPECT_EQ(seen("second"), otherBases);
        const QString key = QStringLiteral("%1_Crp_1.2").arg(QLatin1String(build->prefix));
        for (KitWorkspace* workspace : {&first, &second}) {
            const QStringList lines = annotation(*workspace);
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].startsWith(key + " 4..")) << lines[0].toStdString();
            EXPECT_TRUE(lines[1].startsWith(key + " 30..")) << lines[1].toStdString();
        }
        int finished = 0;
        for (const auto& shown : prompts.shown)
            finished += shown.caption == "Profiler finished" ? 1 : 0;
        EXPECT_EQ(finished, 2);
        EXPECT_EQ(prompts.shown.size(), 2) << prompts.shown.value(0).text.toStdString();
    }
}

// The same with the real engines and the shipped sites: two genomes scanned at the same moment give
// exactly the features each gives when scanned alone.
TEST(ProfileScanPlugins, RealEnginesInTwoWindowsGiveWhatSingleRunsGive)
{
    RecordingPluginPrompts prompts;
    QFile fasta(QStringLiteral(VX_TEST_DATA_DIR "/sites/ecoli_lac_promoter.fa"));
    ASSERT_TRUE(fasta.open(QIODevice::ReadOnly));
    const QByteArray lacRegion = fasta.readAll().split('\n').mid(1).join();
    for (const Build* build : {&consensus, &morvik}) {
        SCOPED_TRACE(build->name);
        EngineHome home;
        copyShippedHome(*build, home);
        QTemporaryDir profiles;
        const auto open = [&](KitWorkspace& workspace, const QString& profile) {
            workspace.settings.setString(QStringLiteral("plugin/%1/home_dir").arg(QLatin1String(build->name)),
                                         home.path());
            workspace.dialogPlay.onShow = [profile](QWidget* form) {
                form->findChild<QLineEdit*>(QStringLiteral("profileEdit_"))->setText(profile);
                auto* rows = form->findChild<QTreeWidget*>(QStringLiteral("thresholdListView_"));
                // A threshold that gives some hits in a few kilobases.
                for (int r = 0; r < rows->topLevelItemCount(); ++r)
                    if (rows->topLevelItem(r)->text(2).toDouble() <= 1.0e-2) {
                        rows->setCurrentItem(rows->topLevelItem(r));
                        break;
                    }
            };
        };
        const auto alone = [&](auto makeWorkspace, const QString& profile) {
            std::unique_ptr<KitWorkspace> workspace = makeWorkspace();
            open(*workspace, profile);
            LoadedPlugin plugin(*build, workspace.get());
            workspace->toolsActions().value(0)->trigger();
            return annotation(*workspace);
        };
        const auto plasmid = [] {
            auto workspace = std::make_unique<KitWorkspace>(QByteArray(), QStringLiteral("/data/a/genome.gb"));
            EXPECT_TRUE(workspace->openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
            return workspace;
        };
        const auto lac = [&] { return std::make_unique<KitWorkspace>(lacRegion, QStringLiteral("/data/b/genome.gb")); };
        const QStringList plasmidAlone = alone(plasmid, profiles.filePath("plasmid.prf"));
        const QStringList lacAlone = alone(lac, profiles.filePath("lac.prf"));
        ASSERT_FALSE(plasmidAlone.isEmpty());
        ASSERT_FALSE(lacAlone.isEmpty());

        prompts.shown.clear();
        const std::unique_ptr<KitWorkspace> first = plasmid();
        const std::unique_ptr<KitWorkspace> second = lac();
        open(*first, profiles.filePath("together.prf"));
        open(*second, profiles.filePath("together.prf"));
        LoadedPlugin inFirst(*build, first.get());
        LoadedPlugin inSecond(*build, second.get());
        inSecond.unloadAtEnd = false;
        whileTheNextEngineRuns([&] { second->toolsActions().value(0)->trigger(); });
        first->toolsActions().value(0)->trigger();
        EXPECT_EQ(annotation(*first), plasmidAlone);
        EXPECT_EQ(annotation(*second), lacAlone);
        for (const auto& shown : prompts.shown)
            EXPECT_EQ(shown.caption, "Profiler finished") << shown.text.toStdString();
    }
}

TEST(ProfileScanPlugins, TheThreeLoadSideBySideWithTheirShippedSites)
{
    RecordingPluginPrompts prompts;
    KitWorkspace workspace(sequenceOf(100));
    std::vector<std::unique_ptr<LoadedPlugin>> plugins;
    for (const Build* build : {&consensus, &matrix, &morvik})
        plugins.push_back(std::make_unique<LoadedPlugin>(*build, &workspace));

    const QList<QAction*> actions = workspace.toolsActions();
    ASSERT_EQ(actions.size(), 3);
    const struct {
        const Build* build;
        int sites;
    } expected[] = {{&consensus, 8}, {&matrix, 8}, {&morvik, 17}};
    for (int i = 0; i < 3; ++i) {
        const Build& build = *expected[i].build;
        SCOPED_TRACE(build.name);
        EXPECT_EQ(plugins[i]->plugin->getName(), build.name);
        EXPECT_EQ(plugins[i]->plugin->getVersion(), "1.0");
        EXPECT_EQ(plugins[i]->plugin->getDescription(),
                  QStringLiteral("Runs program \"%1\" and creates features from program's output").arg(build.name));
        EXPECT_EQ(actions[i]->text(), build.name);
        EXPECT_EQ(workspace.toolBarActions()[i], actions[i]);
        const QString prefix = QStringLiteral("plugin/%1/").arg(QLatin1String(build.name));
        EXPECT_EQ(workspace.settings.getString(prefix + "exec", QString()), build.engine);
        EXPECT_EQ(workspace.settings.getString(prefix + "config", QString()), build.config);

        // The shipped home is the plug-in's own folder, with the engine, the sites and a row chosen
        // in every site's error table.
        QStringList sitesWithoutRow;
        int sites = 0;
        workspace.dialogPlay.accept = false;
        workspace.dialogPlay.onShow = [&](QWidget* form) {
            auto* box = form->findChild<QComboBox*>(QStringLiteral("siteBox_"));
            auto* rows = form->findChild<QTreeWidget*>(QStringLiteral("thresholdListView_"));
            sites = box->count();
            for (int s = 0; s < box->count(); ++s) {
                box->setCurrentIndex(s);
                emit box->textActivated(box->itemText(s));
                if (rows->currentItem() == nullptr || rows->topLevelItemCount() < 3)
                    sitesWithoutRow.append(box->itemText(s));
            }
        };
        actions[i]->trigger();
        EXPECT_EQ(workspace.lastGroupName, build.group);
        EXPECT_EQ(workspace.lastDefaultKey, build.caption);
        EXPECT_EQ(sites, expected[i].sites);
        EXPECT_TRUE(sitesWithoutRow.isEmpty()) << sitesWithoutRow.join(' ').toStdString();
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.value(0).text.toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(QString::fromLatin1(build.library)).dir(), build.engine).isExecutable());
    }
    plugins.clear();
    EXPECT_TRUE(workspace.toolsActions().isEmpty());
}

// The real vx_cons with the shipped CRP site on 2 kb of E. coli around the lac promoter: the scan
// at the threshold of one false site per 10 kb marks the CRP site of the lac promoter.
TEST(ProfileScanPlugins, RealEngineMarksTheLacPromoterCrpSite)
{
    RecordingPluginPrompts prompts;
    QFile fasta(QStringLiteral(VX_TEST_DATA_DIR "/sites/ecoli_lac_promoter.fa"));
    ASSERT_TRUE(fasta.open(QIODevice::ReadOnly));
    const QByteArray region = fasta.readAll().split('\n').mid(1).join();
    // The region starts at genome position 364621 (0-based); the lac CRP site (TGTGAGTTAGCTCACT) lies
    // at 365620 to 365636 (its core GTGAGCTAACTCAC, as read on the direct strand, at 365621 to 365635).
    const int regionStart = 364621;
    KitWorkspace workspace(region, QStringLiteral("/data/lac promoter.fasta"));

    // The shipped home, copied so that the run writes nothing into the build tree.
    EngineHome home;
    const QDir shipped = QFileInfo(QString::fromLatin1(consensus.library)).dir();
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), home.filePath(name))) << name.toStdString();
    QFile::setPermissions(home.filePath("vx_cons"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    workspace.settings.setString(QStringLiteral("plugin/Consensus/home_dir"), home.path());
    LoadedPlugin plugin(consensus, &workspace);

    const QString profile = home.filePath(QStringLiteral("lac.prf"));
    workspace.dialogPlay.onShow = [&](QWidget* form) {
        auto* box = form->findChild<QComboBox*>(QStringLiteral("siteBox_"));
        box->setCurrentText(QStringLiteral("CRP"));
        emit box->textActivated(QStringLiteral("CRP"));
        form->findChild<QLineEdit*>(QStringLiteral("profileEdit_"))->setText(profile);
        auto* rows = form->findChild<QTreeWidget*>(QStringLiteral("thresholdListView_"));
        // The row of one false site per 10 kb: CRP sites are palindromes that hit on both strands,
        // and the table counts hits of either strand, so that is the row of 2e-4 hits per base.
        for (int r = 0; r < rows->topLevelItemCount(); ++r)
            if (rows->topLevelItem(r)->text(2).toDouble() <= 2.0e-4) {
                rows->setCurrentItem(rows->topLevelItem(r));
                break;
            }
    };
    QAction* action = workspace.toolsActions().value(0);
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown[0].caption, "Profiler finished") << prompts.shown[0].text.toStdString();

    Document* doc = workspace.getDocument(QStringLiteral("annotation"));
    ASSERT_NE(doc, nullptr);
    bool lacSite = false;
    for (const Feature* f : doc->getFeatures()) {
        const int start = regionStart + f->getLocations()[0]->getStart();
        const int end = regionStart + f->getLocations()[0]->getEnd();
        lacSite = lacSite || (start <= 365621 && end >= 365635);
    }
    EXPECT_TRUE(lacSite);
    EXPECT_LE(doc->getFeatures().size(), 6); // about 0.8 false hits expected in 4 kb of both strands
}

} // namespace
