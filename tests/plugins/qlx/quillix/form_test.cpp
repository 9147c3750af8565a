// The form's check of the temporary folder, played with the prompts a user would answer, and its run of
// the helper: with the fake engine in the helper's place, and with the real helper.
#include <plugins/qlx/quillix/cfdformquiller.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace qlx::quillix;

TEST(QuillerForm, ChecksTheTemporaryFolder)
{
    QTemporaryDir temporary;
    // A plain file, to be refused as not a directory.
    QFile file(temporary.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = temporary.filePath("new folder");
    struct Case {
        QString text;
        QMessageBox::StandardButton answer;
        bool passes;
        QString caption;
        QString message;
    };
    // The text is trimmed before the check: "   " counts as empty, and the padded temporary path
    // passes with no message. The missing folder is refused with Cancel and passes with Ok.
    const Case cases[] = {
        {"   ", QMessageBox::NoButton, false, "Temp directory is not specified", "Please, select temporary directory"},
        {file.fileName(), QMessageBox::NoButton, false, "Temp directory is not specified",
         file.fileName() + " is not a directory"},
        {missing, QMessageBox::Cancel, false, "Directory does not exist",
         "Directory \"" + missing + "\" does not exist.\nCreate it?"},
        {missing, QMessageBox::Ok, true, "Directory does not exist",
         "Directory \"" + missing + "\" does not exist.\nCreate it?"},
        {" " + temporary.path() + " ", QMessageBox::NoButton, true, QString(), QString()},
    };
    KitWorkspace workspace;
    RecordingPluginPrompts prompts;
    QDir configuration(temporary.path());
    // The start path does not exist; the form shows it in its line at construction. chosen changes
    // only when a case passes.
    QDir chosen(QStringLiteral("/nonexistent/start"));
    for (const Case& c : cases) {
        prompts.shown.clear();
        // Answers are queued only for cases that ask a question; the other cases must show no
        // button dialog.
        if (c.answer != QMessageBox::NoButton)
            prompts.buttonAnswers.enqueue(c.answer);
        const QString before = chosen.absolutePath();
        // A new form is built for each case. After the Ok case passes, chosen points at the
        // missing folder, so the last case's line starts with that path.
        CfdFormQuiller form(&workspace, &chosen, &configuration, temporary.path());
        EXPECT_EQ(form.objectName(), "CfdFormQuiller");
        auto* line = form.findChild<QLineEdit*>("tmpDirLine");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), before);
        line->setText(c.text);
        EXPECT_EQ(form.validate(), c.passes) << qPrintable(c.text);
        if (c.caption.isEmpty()) {
            EXPECT_TRUE(prompts.shown.isEmpty());
        } else {
            ASSERT_EQ(prompts.shown.size(), 1) << qPrintable(c.text);
            EXPECT_EQ(prompts.shown[0].caption, c.caption);
            EXPECT_EQ(prompts.shown[0].text, c.message);
        }
        // On refusal, chosen keeps its value and the whole text in the line is left selected.
        if (!c.passes) {
            EXPECT_EQ(chosen.absolutePath(), before);
            EXPECT_EQ(line->selectedText(), line->text());
        } else {
            // Compared through QDir, so the trimmed text and chosen agree as absolute paths.
            EXPECT_EQ(chosen.absolutePath(), QDir(c.text.trimmed()).absolutePath());
        }
    }
    // Agreeing to create a folder makes nothing yet: the run makes it.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(QuillerForm, FolderThatCannotBeMadeEndsTheRunWithItsMessage)
{
    QTemporaryDir temporary;
    KitWorkspace workspace(QByteArray(100, 'a'));
    RecordingPluginPrompts prompts;
    QDir configuration(temporary.path());
    // The parent of the chosen folder does not exist either. The run ends before any feature is
    // made, with one message naming the absolute path.
    QDir chosen(temporary.filePath("missing parent/new folder"));
    CfdFormQuiller form(&workspace, &chosen, &configuration, temporary.path());
    FeatureVector features;
    EXPECT_FALSE(form.createFeatures(features));
    EXPECT_TRUE(features.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't create directory");
    EXPECT_EQ(prompts.shown[0].text, "Can't create directory \"" + chosen.absolutePath() + "\"");
}

namespace {

// A helper run of the form over a workspace, with the fake engine standing in for the helper.
struct FakeHelperRun : ::testing::Test {
    // This installs the fake engine under the helper's name and builds a genome document of four
    // 90-base CDS named araC, thrL, araC, araC. Gene names are stored with their quotes.
    FakeHelperRun() : workspace(QByteArray(2000, 'a'))
    {
        EXPECT_TRUE(home.installEngine("quiller_run"));
        Document* genome = workspace.createDocument(QStringLiteral("genome"));
        int start = 100;
        for (const char* name : {"araC", "thrL", "araC", "araC"}) {
            Feature* cds = workspace.createFeature(QStringLiteral("CDS"), start, start + 90, false);
            cds->addQualifier(QStringLiteral("gene"), QStringLiteral("\"%1\"").arg(QLatin1String(name)));
            genome->addFeature(cds, nullptr, false);
            // Steps of 300 put CDS n (counting from 1) at 100 + 300(n − 1): 100, 400, 700, 1000.
            start += 300;
        }
    }
    ~FakeHelperRun() override { qDeleteAll(features); }

    bool run()
    {
        // The engine home is passed as the helper location, so the form runs the fake script.
        CfdFormQuiller form(&workspace, &chosen, &configuration, home.path());
        return form.createFeatures(features);
    }

    EngineHome home;
    QTemporaryDir temporary;
    // Members are built in declaration order, so temporary exists before chosen and configuration
    // take its path.
    QDir chosen{temporary.path()};
    QDir configuration{temporary.path()};
    KitWorkspace workspace;
    RecordingPluginPrompts prompts;
    FeatureVector features;
};

// MR.out and genes.out of a run that kept three of the four CDS (the library left CDS 2 out): group
// 1 reads section 1, whose genes name "araC" three times.
const char* const resultScript =
    "write MR.out  3    3      95/16         30/49         -7/50         95/15         95/16      1\\n\n"
    "write genes.out  index= 1\\n     1     3 ind= 0.30000E+00 /gene=\"araC\"\\n"
    "     2     1 ind= 0.10000E+00 /gene=\"araC\"\\n     3     2 ind= 0.20000E+00 /gene=\"araC\"\\n\n";

} // namespace

TEST_F(FakeHelperRun, FailureShowsWhatTheHelperSaid)
{
    // The script prints two lines and then exits with code 6.
    ASSERT_TRUE(home.setScript("quiller_run", "print  sozdali<vse.cds> file\n"
                                              "print  s_033.fil: \"piece\" is not an integer near line 2\nexit 6\n"));
    EXPECT_FALSE(run());
    EXPECT_TRUE(features.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Quiller failed");
    // The cause, the helper's last line, first; then the code's text and the end of the output.
    const QString& text = prompts.shown[0].text;
    EXPECT_TRUE(text.startsWith("s_033.fil: \"piece\" is not an integer near line 2\n\n"
                                "Quiller failed with code 6: computation failed (see console)\n"))
        << qPrintable(text);
    // The earlier output line appears in the text and also in the details.
    EXPECT_TRUE(text.contains("sozdali<vse.cds> file")) << qPrintable(text);
    EXPECT_TRUE(prompts.shown[0].details.contains("sozdali<vse.cds> file"));

    // A helper that says nothing adds nothing to the code's text.
    prompts.shown.clear();
    // With no output, the message is only the text for code 5, which differs from code 6.
    ASSERT_TRUE(home.setScript("quiller_run", "exit 5\n"));
    EXPECT_FALSE(run());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Quiller failed with code 5: no ribosomal genes found!");
}

TEST_F(FakeHelperRun, GenesGoOntoTheCdsOfTheirNumber)
{
    // cdsnumbers.out lists CDS 1, 3 and 4 as the three the library kept.
    ASSERT_TRUE(home.setScript("quiller_run", QString::fromLatin1(resultScript) + "write cdsnumbers.out 1\\n3\\n4\\n\n"));
    ASSERT_TRUE(run());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Success!");
    ASSERT_EQ(features.size(), 4);
    // The expected starts follow the second column of genes.out through the list 1, 3, 4. Row 1
    // names entry 3, which is CDS 4 at 1000; row 2 names entry 1, which is CDS 1 at 100; row 3
    // names entry 2, which is CDS 3 at 700. Each row's ind value goes into the eei qualifier.
    const std::pair<int, const char*> expected[] = {{1000, "0.3"}, {100, "0.1"}, {700, "0.2"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(features[qsizetype(i)]->getKey(), "ORF");
        EXPECT_EQ(features[qsizetype(i)]->getLocations().first()->getStart(), expected[i].first) << i;
        EXPECT_EQ(features[qsizetype(i)]->findQualifier("eei")->getValue(), expected[i].second) << i;
    }
    // After the three ORF comes one summary feature, and the run ends with one success message.
    EXPECT_EQ(features[3]->getKey(), "summary");
}

TEST_F(FakeHelperRun, MissingOrWrongGeneNumbersAddNothing)
{
    struct Case {
        const char* numbersCommand;
        const char* caption;
    };
    // Three cases: no numbers file, which fails to open; two numbers for three genes; and a word
    // where a number belongs. Each case makes no features, and its message names cdsnumbers.out.
    const Case cases[] = {
        {"", "Can't open file"},
        {"write cdsnumbers.out 1\\n3\\n", "Input error!"},
        {"write cdsnumbers.out 1\\nthree\\n4\\n", "Input error!"},
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        ASSERT_TRUE(home.setScript("quiller_run", QString::fromLatin1(resultScript) + c.numbersCommand));
        EXPECT_FALSE(run()) << c.numbersCommand;
        EXPECT_TRUE(features.isEmpty());
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].caption, c.caption) << c.numbersCommand;
        EXPECT_TRUE(prompts.shown[0].text.contains("cdsnumbers.out")) << qPrintable(prompts.shown[0].text);
    }
}

// The real helper with a damaged parameter file: the box says which file and line.
TEST(QuillerHelper, DamagedConfigurationShowsTheLibrarysReason)
{
    QTemporaryDir temporary;
    const QString shipped = QStringLiteral(QUILLIX_HELPER_DIR "/config");
    QDir configuration(temporary.filePath("config"));
    // The shipped parameter files are copied, so only the copy is damaged.
    ASSERT_TRUE(QDir().mkpath(configuration.path()));
    QDirIterator files(shipped, QDir::Files);
    while (files.hasNext()) {
        const QString from = files.next();
        ASSERT_TRUE(QFile::copy(from, configuration.filePath(QFileInfo(from).fileName())));
    }
    QFile damaged(configuration.filePath("s_033.fil"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    QList<QByteArray> lines = damaged.readAll().split('\n');
    ASSERT_GT(lines.size(), 2);
    lines[1] = "piece piece '\"5_end'";
    damaged.resize(0);
    damaged.write(lines.join('\n'));
    damaged.close();

    KitWorkspace workspace;
    QString error;
    ASSERT_TRUE(workspace.openFile(VX_TEST_DATA_DIR "/NC_000913_ribosomal_operons.gbk", &error)) << qPrintable(error);
    RecordingPluginPrompts prompts;
    QDir chosen(temporary.path());
    // The configuration points at the damaged copy, while the helper itself is the shipped one.
    CfdFormQuiller form(&workspace, &chosen, &configuration, QStringLiteral(QUILLIX_HELPER_DIR));
    FeatureVector features;
    EXPECT_FALSE(form.createFeatures(features));
    EXPECT_TRUE(features.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("s_033.fil: \"piece\" is not an integer near line 2\n\n"
                                                 "Quiller failed with code 6: computation failed (see console)"))
        << qPrintable(prompts.shown[0].text);
}
