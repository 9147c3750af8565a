// The operon plug-in in the stand-in workspace: its form and what the plug-in keeps of it, the folder
// checks, the configuration and the private folder the engine runs in, the engine's exit statuses
// (a fake engine), the located engine remembered and forgotten, and a whole run with the real engine.
#include <plugins/qlx/carrel/plugincarrel.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/group.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <unistd.h>

using qlx::carrel::PluginCarrel;
using Shown = RecordingPluginPrompts::Shown;

namespace {

// Value of the first qualifier with this name, or a null string when the feature has none.
QString qualifier(const Feature* feature, const QString& name)
{
    for (const FeatureQualifier* q : feature->getQualifiers())
        if (q->getName() == name)
            return q->getValue();
    return QString();
}

// Whole file content, or an empty array when the file cannot be opened, so a missing file fails
// the comparison instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CarrelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engines.installEngine(PluginCarrel::engineName()));
        ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
        makePlugin(engines.path());
    }

    // The plug-in as if its library lay in folder.
    void makePlugin(const QString& folder)
    {
        // The old plug-in goes before the new one is built, so only one of them is tied to the
        // workspace at a time.
        plugin.reset();
        plugin = std::make_unique<PluginCarrel>(qlx::util::PluginContext{&workspace, folder});
        // The working folder is a fresh temporary one, which lets tests check that a run empties
        // it.
        plugin->setPath(chosen.path());
    }

    // The engine's script: keeps the configuration, the GenBank input and its arguments in kept,
    // writes a genes file of two genes of one operon, then does what tail says.
    bool scriptEngine(const QString& tail = QString())
    {
        // Two genes of operon 1, 190..255 and 337..2799, which the loader turns into one operon
        // 189..2799 with num_gene 2. tail runs after the write, so an exit status still leaves a
        // genes file behind.
        return engines.setScript(PluginCarrel::engineName(),
                                 QStringLiteral("copy $1 %1/carrel.conf\ncopy temp.gbk %1/temp.gbk\nargs %1/args.txt\n"
                                                "write genes_temp.txt g1 1 r 190..255\\ng2 1 r 337..2799\\n\n")
                                         .arg(kept.path())
                                     + tail);
    }

    // Opens the dialog from the Tools menu and presses its create button; the features the run added.
    FeatureVector run()
    {
        // Only features past the count taken before the run are returned, so features from earlier
        // runs in the same test are not counted again.
        const qsizetype before = annotation().size();
        // Accepting the dialog stands for pressing its create button.
        workspace.dialogPlay.accept = true;
        plugin->getAction()->trigger();
        return annotation().mid(before);
    }
    FeatureVector annotation()
    {
        // The plug-in's features go to a document named annotation; before the first run it may
        // not exist, which counts as no features.
        Document* document = workspace.getDocument(QStringLiteral("annotation"));
        return document != nullptr ? document->getFeatures() : FeatureVector();
    }

    EngineHome engines;
    QTemporaryDir chosen;
    QTemporaryDir kept;
    KitWorkspace workspace;
    // Records every prompt the plug-in shows during the test, and supplies queued answers to
    // buttons and file choosers.
    RecordingPluginPrompts prompts;
    std::unique_ptr<PluginCarrel> plugin;
};

TEST_F(CarrelTest, FormShowsAndKeepsEveryEditEvenWhenCancelled)
{
    EXPECT_EQ(plugin->getName(), "Carrel");
    EXPECT_EQ(plugin->getVersion(), "0.0.1");
    EXPECT_TRUE(plugin->getDescription().isEmpty());
    EXPECT_TRUE(workspace.toolsActions().contains(plugin->getAction()));
    EXPECT_EQ(plugin->getAction()->text(), "Carrel");
    EXPECT_EQ(plugin->getDistance(), 50);

    // The dialog is cancelled; the edits made in it must be kept all the same.
    workspace.dialogPlay.accept = false;
    workspace.dialogPlay.onShow = [](QWidget* form) {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Carrel Properties");
        EXPECT_GE(form->minimumWidth(), 249);
        EXPECT_EQ(form->findChild<QGroupBox*>("PropertiesGroup")->title(), "Carrel properties:");
        auto* distance = form->findChild<QSpinBox*>("distanceSpinBox");
        auto* folder = form->findChild<QLineEdit*>("tempDirEdit");
        ASSERT_NE(distance, nullptr);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(distance->value(), 50);
        EXPECT_EQ(distance->minimum(), 1);
        EXPECT_EQ(distance->maximum(), 100000);
        distance->setValue(120);
        folder->setText("/typed/by hand");
    };
    plugin->getAction()->trigger();
    // The group the features would go in is named after the plug-in, even though nothing is
    // created.
    EXPECT_EQ(workspace.lastGroupName, "Carrel");
    EXPECT_EQ(plugin->getDistance(), 120);
    EXPECT_EQ(plugin->getPath(), "/typed/by hand");

    QString shownFolder;
    int shownDistance = 0;
    // Reopening the dialog shows the values kept from the cancelled one.
    workspace.dialogPlay.onShow = [&](QWidget* form) {
        shownDistance = form->findChild<QSpinBox*>("distanceSpinBox")->value();
        shownFolder = form->findChild<QLineEdit*>("tempDirEdit")->text();
    };
    plugin->getAction()->trigger();
    EXPECT_EQ(shownDistance, 120);
    EXPECT_EQ(shownFolder, "/typed/by hand");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CarrelTest, BrowseStartsAtTheTypedFolderAndACancelKeepsIt)
{
    workspace.dialogPlay.accept = false;
    workspace.dialogPlay.onShow = [this](QWidget* form) {
        auto* folder = form->findChild<QLineEdit*>("tempDirEdit");
        auto* browse = form->findChild<QPushButton*>("selectDirButton");
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(browse->text(), "&Browse");
        // No path answer is queued, so this chooser returns nothing and the typed folder stays.
        browse->click();
        EXPECT_EQ(folder->text(), chosen.path());
        prompts.pathAnswers.enqueue("/picked");
        browse->click();
        EXPECT_EQ(folder->text(), "/picked");
    };
    plugin->getAction()->trigger();
    // Both clicks open a directory chooser, and the first one starts at the folder in the field.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].kind, "directory");
    EXPECT_EQ(prompts.shown[0].start, chosen.path());
    EXPECT_EQ(plugin->getPath(), "/picked");
}

TEST(CarrelDefaults, FolderComesFromTempThenTmp)
{
    const QByteArray temp = qgetenv("TEMP");
    const QByteArray tmp = qgetenv("TMP");
    // Blanks around TEMP and a trailing slash are dropped. With neither variable set, the system
    // temp path is used, and a blank TEMP with no TMP gives the home folder.
    const struct {
        const char* temp; // null: unset
        const char* tmp;
        QString folder;
    } cases[] = {
        {"  /from/temp  ", "/from/tmp", "/from/temp"},
        {nullptr, "/from/tmp/", "/from/tmp"},
        {nullptr, nullptr, QDir::tempPath()},
        {"   ", nullptr, QDir::homePath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // Set for each case; the values saved above are put back after the loop.
        c.temp != nullptr ? qputenv("TEMP", c.temp) : qunsetenv("TEMP");
        c.tmp != nullptr ? qputenv("TMP", c.tmp) : qunsetenv("TMP");
        EXPECT_EQ(PluginCarrel::defaultTempDir(), c.folder);
        KitWorkspace workspace;
        // A plug-in with no library folder starts with the same default path.
        PluginCarrel plugin(qlx::util::PluginContext{&workspace, QString()});
        EXPECT_EQ(plugin.getPath(), c.folder);
    }
    temp.isNull() ? qunsetenv("TEMP") : qputenv("TEMP", temp);
    tmp.isNull() ? qunsetenv("TMP") : qputenv("TMP", tmp);
}

TEST_F(CarrelTest, EmptyFolderKeepsTheDialogOpen)
{
    // With no folder the validation refuses, the dialog stays open and the run adds nothing.
    plugin->setPath(QString());
    EXPECT_TRUE(run().isEmpty());
    EXPECT_EQ(workspace.refusedValidations, 1);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.shown[0].caption, "Temp directory is not specified");
    EXPECT_EQ(prompts.shown[0].text, "Please, select temporary directory");
}

TEST_F(CarrelTest, EngineRunsOnTheWorkspaceInAPrivateFolderAndItsGenesBecomeOperons)
{
    // The spin box's minimum, its default and its maximum.
    for (const int distance : {1, 50, 100000}) {
        SCOPED_TRACE(distance);
        // The script is written afresh before each run.
        ASSERT_TRUE(scriptEngine());
        plugin->setDistance(distance);
        const FeatureVector added = run();
        // The configuration names the input file and the distance, then ends with a line of two
        // stars. For distance 50 it reads temp.gbk 50, a line break, ** and a line break.
        EXPECT_EQ(readAll(kept.filePath("carrel.conf")), QByteArray("temp.gbk ") + QByteArray::number(distance) + "\n**\n");
        EXPECT_TRUE(prompts.shown.isEmpty());
        // Every run adds the same operon; the default-distance run is the one checked in detail.
        if (distance == 50) {
            ASSERT_EQ(added.size(), 1);
            const Feature* operon = added.first();
            EXPECT_EQ(operon->getKey(), "operon");
            ASSERT_EQ(operon->getLocations().size(), 1);
            EXPECT_EQ(operon->getLocations()[0]->getStart(), 189);
            EXPECT_EQ(operon->getLocations()[0]->getEnd(), 2799);
            EXPECT_EQ(qualifier(operon, "num_gene"), "2");
        }
    }

    // The GenBank input holds the workspace's features and sequence.
    const QByteArray genBank = readAll(kept.filePath("temp.gbk"));
    // The input has a CDS line in GenBank's feature-column layout and a sequence section.
    EXPECT_TRUE(genBank.contains("     CDS             "));
    EXPECT_TRUE(genBank.contains("\nORIGIN"));

    // The engine ran with one argument, its configuration, in a folder of its own inside the chosen
    // one, which is gone with the run.
    const QList<QByteArray> args = readAll(kept.filePath("args.txt")).split('\n');
    ASSERT_GE(args.size(), 2);
    const QString workFolder = QString::fromLocal8Bit(args[0]);
    // The work folder sits directly in the chosen folder but is not the chosen folder itself.
    EXPECT_EQ(QFileInfo(workFolder).dir().canonicalPath(), QDir(chosen.path()).canonicalPath());
    EXPECT_NE(QFileInfo(workFolder).canonicalFilePath(), QDir(chosen.path()).canonicalPath());
    // The one argument is the configuration's path inside the work folder.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(args[1])).absolutePath(), QDir(workFolder).filePath("carrel.conf"));
    EXPECT_EQ(args.size(), 3); // the folder, one argument, the last line break
    // After the run, the work folder and anything else in the chosen folder are gone.
    EXPECT_FALSE(QFileInfo::exists(workFolder));
    EXPECT_TRUE(QDir(chosen.path()).isEmpty());
}

TEST_F(CarrelTest, EngineExitStatusesShowTheirTexts)
{
    // Statuses 1 to 7 map to fixed texts: 5 and 6 share one text and 1 gives an empty one. Status
    // 9 shows its number and the engine's printed lines, with %1 shown as written rather than
    // filled in. A crash gives a critical box.
    const struct {
        const char* tail;
        QMessageBox::Icon icon;
        const char* caption;
        const char* text;
    } cases[] = {
        {"exit 1\n", QMessageBox::Warning, "Warning", ""},
        {"exit 2\n", QMessageBox::Warning, "Warning", "Can't open configuration file"},
        {"exit 3\n", QMessageBox::Warning, "Warning", "Can't read configuration file"},
        {"exit 4\n", QMessageBox::Warning, "Warning", "Can't open input file"},
        {"exit 5\n", QMessageBox::Warning, "Warning", "Can't open output file"},
        {"exit 6\n", QMessageBox::Warning, "Warning", "Can't open output file"},
        {"exit 7\n", QMessageBox::Warning, "Warning", "Can't read input file"},
        {"print busy %1\nerror broken\nexit 9\n", QMessageBox::Warning, "Warning",
         "Profiler exit status is 9.\nProfiler output:\nbusy %1\nbroken\n"},
        {"crash\n", QMessageBox::Critical, "Error", "_carrel_05 terminated abnormally."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        ASSERT_TRUE(scriptEngine(QString::fromLatin1(c.tail)));
        // Cleared for each case, so each run must show exactly one box.
        prompts.shown.clear();
        EXPECT_TRUE(run().isEmpty());
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, c.icon);
        EXPECT_EQ(prompts.shown[0].caption, c.caption);
        EXPECT_EQ(prompts.shown[0].text, c.text);
    }
    // Even a failing run leaves no work folder behind.
    EXPECT_TRUE(QDir(chosen.path()).isEmpty());
}

TEST_F(CarrelTest, LocatedEngineIsStoredAndForgottenWhenItCannotStart)
{
    QTemporaryDir bare; // a plug-in folder without the engine beside it
    // With no engine beside the library, the plug-in has to ask where it is.
    makePlugin(bare.path());
    ASSERT_TRUE(scriptEngine());
    const QString key = PluginCarrel::execPathKey();

    // First run: asked, and the chosen file cannot be started: forgotten at once, for good.
    const QString missing = bare.filePath("moved/_carrel_05");
    prompts.buttonAnswers.clear();
    prompts.buttonAnswers.enqueue(QMessageBox::Ok);
    prompts.pathAnswers.clear();
    prompts.pathAnswers.enqueue(missing);
    // Flush count before the run, to show that the settings were written afterwards.
    const int flushes = workspace.settings.flushCount;
    EXPECT_TRUE(run().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompts.shown[0].caption, "Program not found");
    EXPECT_EQ(prompts.shown[0].text, "Couldn't find program Carrel\nWould you like to locate it yourself?");
    EXPECT_EQ(prompts.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(prompts.shown[1].kind, "open");
    // The file chooser starts at the engine's file name.
    EXPECT_EQ(prompts.shown[1].start, "_carrel_05");
    EXPECT_EQ(prompts.shown[2].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.shown[2].caption, "Error");
    EXPECT_EQ(prompts.shown[2].text, "Can't launch Carrel.");
    // The failed path is neither kept nor among the flushed entries, even though the settings were
    // flushed.
    EXPECT_TRUE(workspace.settings.getString(key, QString()).isEmpty());
    EXPECT_GT(workspace.settings.flushCount, flushes);
    EXPECT_FALSE(workspace.settings.flushed.contains(key));

    // Second run: asked again; Cancel ends the run without a chooser or a message.
    prompts.shown.clear();
    prompts.buttonAnswers.clear();
    prompts.buttonAnswers.enqueue(QMessageBox::Cancel);
    EXPECT_TRUE(run().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Program not found");

    // A chooser closed without a file ends it too.
    prompts.shown.clear();
    prompts.buttonAnswers.clear();
    prompts.buttonAnswers.enqueue(QMessageBox::Ok);
    EXPECT_TRUE(run().isEmpty());
    // The question and the chooser, with no error box after them since no path was answered.
    EXPECT_EQ(prompts.shown.size(), 2);

    // Third: the engine's real place is stored, and later runs use it without asking.
    const QString engine = engines.filePath(PluginCarrel::engineName());
    prompts.shown.clear();
    prompts.buttonAnswers.clear();
    prompts.buttonAnswers.enqueue(QMessageBox::Ok);
    prompts.pathAnswers.clear();
    prompts.pathAnswers.enqueue(engine);
    // The fake engine's two genes give one operon.
    EXPECT_EQ(run().size(), 1);
    EXPECT_EQ(workspace.settings.getString(key, QString()), engine);
    prompts.shown.clear();
    // The stored path is used, so nothing is asked.
    EXPECT_EQ(run().size(), 1);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CarrelTest, FolderIsCheckedAndMadeOnRequest)
{
    ASSERT_TRUE(scriptEngine());
    // An ordinary file standing where a folder is expected, for the last case.
    QFile plainFile(chosen.filePath("plain"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    // Each case answers the create question with answer. A folder whose parent is missing cannot
    // be made even after Ok, so a second box follows. A plain file draws one box and no question.
    const struct {
        const char* what;
        QString folder;
        QMessageBox::StandardButton answer;
        QList<std::pair<const char*, QString>> messages; // caption, text
        bool made;
    } cases[] = {
        {"missing, not made", chosen.filePath("new"), QMessageBox::Cancel,
         {{"Directory does not exist", "Directory \"%1\" does not exist.\nCreate it?"}}, false},
        {"missing, made", chosen.filePath("new"), QMessageBox::Ok,
         {{"Directory does not exist", "Directory \"%1\" does not exist.\nCreate it?"}}, true},
        {"parent missing too", chosen.filePath("no/such"), QMessageBox::Ok,
         {{"Directory does not exist", "Directory \"%1\" does not exist.\nCreate it?"},
          {"Can't create directory", "Can't create directory \"%1\""}},
         false},
        {"a file", chosen.filePath("plain"), QMessageBox::Ok,
         {{"Temp directory is not specified", "%1 is not a directory"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.shown.clear();
        prompts.buttonAnswers.clear();
        prompts.buttonAnswers.enqueue(c.answer);
        // A relative folder is taken from the current one, as typed.
        plugin->setPath(QDir::current().relativeFilePath(c.folder));
        // A run only yields features when the folder was made.
        EXPECT_EQ(!run().isEmpty(), c.made);
        EXPECT_EQ(QFileInfo(c.folder).isDir(), c.made);
        ASSERT_EQ(prompts.shown.size(), c.messages.size());
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(prompts.shown[i].caption, c.messages[i].first);
            EXPECT_EQ(prompts.shown[i].text, c.messages[i].second.arg(QDir::cleanPath(c.folder)));
        }
    }
    // Root ignores folder permissions, so the unwritable-folder case is only tried for other
    // users.
    if (geteuid() != 0) {
        const QString locked = chosen.filePath("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        // Read and enter only, so the folder cannot be written.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        prompts.shown.clear();
        plugin->setPath(locked);
        EXPECT_TRUE(run().isEmpty());
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].caption, "Temp directory is not accessable");
        EXPECT_EQ(prompts.shown[0].text, "Can't read from (write to) " + locked);
        // Write permission goes back so the temporary folder can be removed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The writer refuses a feature of the workspace: the box names the file, then the writer's reason,
// which points at the feature to mend; the engine does not run.
TEST_F(CarrelTest, RefusedGenBankInputSaysWhyAndRunsNoEngine)
{
    ASSERT_TRUE(scriptEngine());
    // A key with a blank, which the GenBank writer refuses.
    Document* notes = workspace.createDocument(QStringLiteral("notes"));
    // Stored from 0 to 10, it shows as 1..10 in the message.
    notes->addFeature(workspace.createFeature(QStringLiteral("misc feature"), 0, 10, false), nullptr, false);
    EXPECT_TRUE(run().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't save features");
    const QString& text = prompts.shown[0].text;
    EXPECT_TRUE(text.startsWith("Can't save GenBank features in \"" + QDir(chosen.path()).absolutePath())) << qPrintable(text);
    EXPECT_TRUE(text.endsWith("temp.gbk\"\nCan't save feature misc feature at 1..10: a feature key is one word, "
                              "without blanks."))
        << qPrintable(text);
    // The fake engine writes this file first, so its absence shows that it never started.
    EXPECT_FALSE(QFileInfo::exists(kept.filePath("carrel.conf"))) << "the engine ran";
    EXPECT_TRUE(QDir(chosen.path()).isEmpty());
}

// The shipped plug-in folder, with the real engine beside the plug-in, on a real plasmid: every coding
// sequence lies in exactly one operon of its strand, and each operon spans its genes exactly.
TEST(CarrelWithItsEngine, OperonsCoverEveryCodingSequenceOfAPlasmid)
{
    KitWorkspace workspace;
    ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    RecordingPluginPrompts prompts;
    QTemporaryDir chosen;
    // The real engine is found beside the plug-in in the shipped folder.
    PluginCarrel plugin(qlx::util::PluginContext{&workspace, QStringLiteral(CARREL_PLUGIN_DIR)});
    plugin.setPath(chosen.path());
    workspace.dialogPlay.accept = true;
    plugin.getAction()->trigger();
    EXPECT_TRUE(prompts.shown.isEmpty());
    Document* annotation = workspace.getDocument("annotation");
    ASSERT_NE(annotation, nullptr);
    const FeatureVector operons = annotation->getFeatures();
    ASSERT_FALSE(operons.isEmpty());

    // The CDS features of the first document, the opened record.
    std::vector<const Feature*> genes;
    for (const Feature* feature : workspace.getDocuments().first()->getFeatures())
        if (feature->getKey() == "CDS")
            genes.push_back(feature);
    int counted = 0;
    for (const Feature* operon : operons) {
        ASSERT_EQ(operon->getLocations().size(), 1);
        const int start = operon->getLocations()[0]->getStart();
        const int end = operon->getLocations()[0]->getEnd();
        // The length qualifier is end minus start, in the model's positions.
        EXPECT_EQ(qualifier(operon, "length").toInt(), end - start);
        int inside = 0;
        // first and last start at the opposite ends, so the first gene found inside pulls them to
        // its own bounds.
        int first = end;
        int last = start;
        for (const Feature* gene : genes) {
            const int geneStart = gene->getLocations().first()->getStart();
            const int geneEnd = gene->getLocations().last()->getEnd();
            // A gene counts only if its strand matches and it lies wholly inside the operon.
            if (gene->isComplement() != operon->isComplement() || geneStart < start || geneEnd > end)
                continue;
            ++inside;
            first = std::min(first, geneStart);
            last = std::max(last, geneEnd);
        }
        // Each operon counts exactly the genes it spans, and its bounds are those of its outermost
        // genes.
        EXPECT_EQ(qualifier(operon, "num_gene").toInt(), inside) << start;
        EXPECT_EQ(first, start);
        EXPECT_EQ(last, end);
        counted += inside;
    }
    // The counts add up to the number of coding sequences.
    EXPECT_EQ(counted, static_cast<int>(genes.size()));
    // There are fewer operons than genes, so at least one operon joins several genes.
    EXPECT_LT(operons.size(), static_cast<qsizetype>(genes.size()));
}

} // namespace
