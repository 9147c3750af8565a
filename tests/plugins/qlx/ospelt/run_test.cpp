// The repeat-search chart around its engine: the parameters dialog, the engine run with the fake engine
// (every failure leaves no graph), the step the engine reports, and the features made from its tables.
#include <plugins/qlx/ospelt/ospeltgraph.h>
#include <plugins/qlx/ospelt/ospeltpropertiesdialog.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace qlx::ospelt;

namespace {

// The settings key under which the chosen engine home is stored.
const QString homeKey = QStringLiteral("plugin/ospelt/home_dir");

// A line of the fake engine's script that writes a file; "\n" in the text stands for a line end.
QString writeCommand(const QString& file, const QString& text)
{
    // Line ends are escaped so that a multi-line table fits on one script line, and the fake
    // engine turns each "\n" back into a line end.
    return QStringLiteral("write ") + file + QLatin1Char(' ') + QString(text).replace(QLatin1Char('\n'), "\\n") +
           QLatin1Char('\n');
}

QString densityRows(int length, int step, int firstStart = 0)
{
    QString text;
    // Both count fields are start / step; for length 1005 and step 10 that gives 101 rows, the
    // last being "1000\t100\t100\t0".
    for (int start = firstStart; start < length; start += step)
        text += QStringLiteral("%1\t%2\t%2\t0\n").arg(start).arg(start / step);
    return text;
}

// A fixed-seed linear congruential generator, so every call with the same length gives the same
// letters and tests can compare against a second call.
QByteArray genome(int length)
{
    QByteArray letters;
    quint32 state = 7;
    for (int i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 and 17 of the state pick one of the four letters.
        letters += "acgt"[(state >> 16) & 3];
    }
    return letters;
}

class OspeltRun : public ::testing::Test {
protected:
    // Each test starts with the fake engine installed as ospelt2 in a stored home and with the
    // parameters dialog accepted as it comes.
    OspeltRun() : workspace(genome(1005))
    {
        EXPECT_TRUE(home.installEngine(QStringLiteral("ospelt2")));
        workspace.settings.setString(homeKey, home.path());
        workspace.settings.flush();
        acceptDefaults();
    }

    void acceptDefaults(std::function<void(OspeltPropertiesDialog&)> change = {})
    {
        // Only the parameters dialog is accepted, after `change` edits it; any other dialog is
        // rejected.
        prompts.dialogAnswer = [change](QDialog& dialog) {
            auto* properties = dynamic_cast<OspeltPropertiesDialog*>(&dialog);
            if (properties == nullptr)
                return int(QDialog::Rejected);
            if (change)
                change(*properties);
            return int(QDialog::Accepted);
        };
    }

    void script(const QString& text) { ASSERT_TRUE(home.setScript(QStringLiteral("ospelt2"), text)); }

    // Both tables written as the engine writes them, with the given density rows.
    void succeedWith(const QString& density, const QString& repeats)
    {
        script(writeCommand("repeat_density.txt", density) + writeCommand("repeat_table.txt", repeats) + "args " +
               home.filePath("args.txt") + "\ncopy $1 " + home.filePath("input_seen.seq") + '\n');
    }

    // The factory runs the whole dialog and engine sequence and returns null on any failure.
    std::unique_ptr<GraphAlgorithm> create()
    {
        return std::unique_ptr<GraphAlgorithm>(factory.createGraphAlgorithm(&workspace, nullptr));
    }

    QString lastMessage() const
    {
        // Searches newest first and skips prompts of other kinds, so a question or path prompt
        // that follows never hides the error.
        for (auto it = prompts.shown.crbegin(); it != prompts.shown.crend(); ++it) {
            if (it->kind == "message")
                return it->caption + " | " + it->text;
        }
        return QString();
    }

    QStringList annotationLines()
    {
        QStringList lines;
        if (Document* document = workspace.getDocument(QStringLiteral("annotation"))) {
            for (const Feature* feature : document->getFeatures())
                lines << describeFeature(feature);
        }
        return lines;
    }

    RecordingPluginPrompts prompts;
    EngineHome home;
    KitWorkspace workspace;
    // Points to a folder that does not exist, so the engine can be found only through the stored
    // home.
    OspeltGraphAlgorithmFactory factory{QStringLiteral("/nonexistent/plugin/folder")};
};

template <class T>
T* child(QWidget& parent, const char* name)
{
    // A missing widget fails the test with its name and returns null.
    T* widget = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST(OspeltProperties, DefaultsLimitsAndTheOkButton)
{
    KitWorkspace workspace(QByteArray(12, 'a'));
    OspeltPropertiesDialog dialog(&workspace);
    EXPECT_EQ(dialog.windowTitle(), "Ospelt Properties");
    QSpinBox* length = child<QSpinBox>(dialog, "repeatLengthSpin");
    QSpinBox* window = child<QSpinBox>(dialog, "windowSizeSpin");
    QSpinBox* mismatches = child<QSpinBox>(dialog, "mismatchesSpin");
    QPushButton* ok = child<QPushButton>(dialog, "okButton");
    // A 12-base sequence: neither a repeat nor a window can be longer.
    EXPECT_EQ(length->maximum(), 12);
    EXPECT_EQ(dialog.getMinRepeatLength(), 12);
    EXPECT_EQ(window->maximum(), 12);
    EXPECT_EQ(dialog.getWindowSize(), 10);
    EXPECT_EQ(mismatches->maximum(), 3);
    EXPECT_EQ(dialog.getMismatches(), 0);

    EXPECT_TRUE(ok->isEnabled());
    const char* boxes[] = {"directCheck", "symmetricCheck", "invertCheck", "complementaryCheck"};
    for (const char* name : boxes)
        child<QCheckBox>(dialog, name)->setChecked(false);
    // With every kind unchecked the search has nothing to look for, so OK is disabled until one
    // kind is checked again.
    EXPECT_FALSE(ok->isEnabled());
    child<QCheckBox>(dialog, "invertCheck")->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.isInverted());
    EXPECT_FALSE(dialog.isDirect() || dialog.isSymmetric() || dialog.isComplementary());

    KitWorkspace genomeSized(QByteArray(5000, 'c'));
    OspeltPropertiesDialog large(&genomeSized);
    // On 5000 bases the limit is 1000 and the default of 20 is kept.
    EXPECT_EQ(child<QSpinBox>(large, "repeatLengthSpin")->maximum(), 1000);
    EXPECT_EQ(large.getMinRepeatLength(), 20);
}

TEST_F(OspeltRun, EngineRunsInAWorkFolderOfTheGraphWithTheDialogValues)
{
    // Density rows every 500 bases, at 0, 500 and 1000, matching the window size the dialog sets.
    succeedWith(densityRows(1005, 500), "100\t500\t20\t3\t1\t\n");
    acceptDefaults([](OspeltPropertiesDialog& dialog) {
        child<QSpinBox>(dialog, "repeatLengthSpin")->setValue(30);
        child<QSpinBox>(dialog, "windowSizeSpin")->setValue(500);
        child<QSpinBox>(dialog, "mismatchesSpin")->setValue(2);
        for (const char* name : {"symmetricCheck", "invertCheck", "complementaryCheck"})
            child<QCheckBox>(dialog, name)->setChecked(false);
    });
    const std::unique_ptr<GraphAlgorithm> graph = create();
    ASSERT_NE(graph, nullptr) << qPrintable(lastMessage());
    EXPECT_EQ(graph->getName(), "Repeats Density");
    EXPECT_EQ(graph->getLineWidth(), 2u);
    EXPECT_FALSE(graph->needSliderBar());
    EXPECT_FALSE(graph->allowManualWindowMode());

    // The graph's own work folder, not the home, holds the input and the tables while the graph lives.
    const QString work = static_cast<OspeltGraph*>(graph.get())->workDirectory();
    // The work folder is the graph's own, separate from the home where the engine lives.
    EXPECT_NE(work, QDir(home.path()).absolutePath());
    EXPECT_TRUE(QFile::exists(work + "/repeat_table.txt"));
    const QStringList recorded = QString::fromLatin1(home.readFile("args.txt")).split('\n', Qt::SkipEmptyParts);
    // The first recorded line is the engine's working folder, which shows it ran in the work
    // folder; the input lies there too.
    EXPECT_EQ(recorded, (QStringList{work, work + "/input_temp.seq", "-x30", "-y2", "-w500", "-m1", "-d"}));
    // The home keeps neither the input nor the tables.
    EXPECT_EQ(QDir(home.path()).entryList({"input_temp.seq", "repeat_*.txt"}), QStringList());
    const QByteArray fasta = home.readFile("input_seen.seq");
    EXPECT_TRUE(fasta.startsWith('>'));
    // The input is FASTA: a header line, then the sequence, whose last 20 letters match.
    EXPECT_EQ(QByteArray(fasta).replace('\n', "").right(20).toLower(), genome(1005).right(20));

    int window = 0;
    int step = 0;
    EXPECT_TRUE(graph->updateWindowParams(window, step));
    EXPECT_EQ(window, 500);
    // Without a correction note, window and step are both the dialog's 500.
    EXPECT_EQ(step, 500);
}

TEST_F(OspeltRun, EveryFailureLeavesNoGraph)
{
    struct Case {
        const char* what;
        QString script;
        bool acceptDialog;
        QString message;
    };
    const Case cases[] = {
        {"the dialog cancelled", "args " + home.filePath("args.txt") + "\n", false, QString()},
        {"the engine failed", "print no memory for the index\nexit 3\n", true,
         "Error | no memory for the index\n\nOspelt exit status is 3.\nOspelt output:\nno memory for the index\n"},
        {"the engine crashed", "crash\n", true, "Error | Ospelt terminated abnormally."},
        {"no repeat table", writeCommand("repeat_density.txt", "0\t1\t1\t0\n"), true,
         "Error | Can't find Ospelt result files: /*/repeat_table.txt"},
        {"no table at all", QString(), true,
         "Error | Can't find Ospelt result files: /*/repeat_density.txt\n/*/repeat_table.txt"},
    };
    for (const Case& c : cases) {
        QFile::remove(home.filePath("args.txt"));
        prompts.shown.clear();
        script(c.script);
        if (c.acceptDialog)
            acceptDefaults();
        else
            prompts.dialogAnswer = {};
        EXPECT_EQ(create(), nullptr) << c.what;
        // The tables are looked for in the run's work folder.
        QStringList pieces = c.message.split(QStringLiteral("/*/"));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression message(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral("/.+/"))));
        EXPECT_TRUE(message.match(lastMessage()).hasMatch()) << c.what << ": " << qPrintable(lastMessage());
        if (!c.acceptDialog) {
            // No args file means the engine never ran.
            EXPECT_FALSE(QFile::exists(home.filePath("args.txt"))) << c.what;
        }
    }
}

TEST_F(OspeltRun, EngineThatMayNotRunIsNamedWithItsFolderAndReason)
{
    QFile engine(home.filePath("ospelt2"));
    // Owner read and write only, so the engine exists but may not be executed.
    ASSERT_TRUE(engine.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    prompts.buttonAnswers.enqueue(QMessageBox::Cancel);
    EXPECT_EQ(create(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 2);
    // The second prompt is the question that names the folder and the reason, and it offers a
    // search.
    EXPECT_EQ(prompts.shown[1].text, "The engine program ospelt2 in the folder " + QDir(home.path()).absolutePath()
                                         + " is not executable.\n\nSearch Ospelt home directory (with file ospelt2)");
}

TEST_F(OspeltRun, MissingEngineAsksForItsHomeAndStoresTheChoice)
{
    QTemporaryDir empty;
    workspace.settings.setString(homeKey, empty.path());
    succeedWith(densityRows(1005, 10), QString());

    // The user gives up at the question: no graph, nothing stored.
    prompts.buttonAnswers.enqueue(QMessageBox::Cancel);
    EXPECT_EQ(create(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].caption, "Can't locate Ospelt home directory");
    EXPECT_EQ(prompts.shown[1].text, "The engine program ospelt2 is not in the folder " + QDir(empty.path()).absolutePath()
                                         + ".\n\nSearch Ospelt home directory (with file ospelt2)");
    EXPECT_EQ(workspace.settings.getString(homeKey, QString()), empty.path());

    // A cancelled choice asks again; the folder then chosen holds the engine and is stored.
    prompts.shown.clear();
    // Two rounds of questions: the first path answer is empty and counts as a cancelled choice, so
    // the plug-in asks again and gets the real home.
    prompts.buttonAnswers << QMessageBox::Ok << QMessageBox::Ok;
    prompts.pathAnswers << QString() << home.path();
    const std::unique_ptr<GraphAlgorithm> graph = create();
    ASSERT_NE(graph, nullptr) << qPrintable(lastMessage());
    // The chosen folder is stored as an absolute path and flushed.
    EXPECT_EQ(workspace.settings.flushed.value(homeKey).toString(), QDir(home.path()).absolutePath());
    // The script writes input_seen.seq at an absolute path, so its presence only proves the engine
    // ran from the chosen home.
    EXPECT_TRUE(QFile::exists(home.filePath("input_seen.seq")));
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
    auto* ospelt = static_cast<OspeltGraph*>(graph.get());
    EXPECT_EQ(ospelt->homeDirectory(), QDir(home.path()).absolutePath());
}

TEST_F(OspeltRun, WithoutAStoredHomeTheEngineRunsInThePluginFolder)
{
    workspace.settings.removeEntry(homeKey);
    succeedWith(densityRows(1005, 10), QString());
    // This factory's plug-in folder is the engine's folder, so no home needs to be stored.
    OspeltGraphAlgorithmFactory beside(home.path());
    const std::unique_ptr<GraphAlgorithm> graph(beside.createGraphAlgorithm(&workspace, nullptr));
    ASSERT_NE(graph, nullptr) << qPrintable(lastMessage());
    EXPECT_TRUE(QFile::exists(home.filePath("input_seen.seq")));
    // Found where it was expected: nothing needs storing.
    EXPECT_FALSE(workspace.settings.hasEntry(homeKey));
}

TEST_F(OspeltRun, CorrectedStepDrawsAndAnnotatesAtTheEnginesWindows)
{
    // The engine found the step of 10 too small and counted windows of 100 instead.
    succeedWith("Seq.length=1005 Corrected histogram step (param) from 10 to 100\n" + densityRows(1005, 100),
                "10\t300\t20\t1\t0\t\n");
    const std::unique_ptr<GraphAlgorithm> graph = create();
    ASSERT_NE(graph, nullptr) << qPrintable(lastMessage());
    int window = 0;
    int step = 0;
    ASSERT_TRUE(graph->updateWindowParams(window, step));
    EXPECT_EQ(window, 100);
    EXPECT_EQ(step, 100);

    std::vector<GraphData*> series;
    // Starting at 200 with a step of 100, the three windows take the rows at 200, 300 and 400,
    // whose counts are 2, 3 and 4.
    graph->calculate(WindowParams{200, 100, 100, 3}, series);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0]->values, (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(series[0]->name, "Repeats density");
    EXPECT_EQ(series[0]->color, QColor(Qt::blue));
    EXPECT_EQ(series[0]->drawStyle, 1);
    qDeleteAll(series);

    static_cast<OspeltGraph*>(graph.get())->annotate();
    const QStringList lines = annotationLines();
    // There are 11 density features for 0..1000 plus one repeat; the note line makes no feature.
    ASSERT_EQ(lines.size(), 12);
    // No feature for the note; the windows are the engine's, the last cut at the sequence end.
    EXPECT_EQ(lines.first(), "den_DSICL20_0 0..100 + density=0");
    EXPECT_EQ(lines[10], "den_DSICL20_0 1000..1005 + density=10");
}

TEST_F(OspeltRun, AnnotateMakesDensityThenRepeatFeatures)
{
    // The fields are start, prototype position, length, type code and mismatch count. Codes 3 and
    // 4 go on the minus strand, and code 9 is UNKNOWN. A location runs from start to start +
    // length, clipped to the sequence's 1005 bases.
    const QString repeats = "100\t500\t20\t3\t1\t\n"
                            "200\t40\t25\t4\t0\t\n"
                            "300\t900\t30\t2\t2\t\n"
                            "400\t10\t21\t1\t0\t\n"
                            "50\t60\t22\t9\t0\t\n"
                            "990\t5\t40\t1\t0\t\n"   // runs past the end: cut there
                            "1005\t5\t20\t1\t0\t\n"  // starts past the end: left out
                            "-3\t5\t20\t1\t0\t\n"    // before the start: left out
                            "600\t5\t20\n";          // too few fields: left out
    succeedWith(densityRows(1005, 10), repeats);
    const std::unique_ptr<GraphAlgorithm> graph = create();
    ASSERT_NE(graph, nullptr) << qPrintable(lastMessage());

    QMenu menu;
    graph->onPopupMenuBuild(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* annotate = menu.actions().first();
    EXPECT_EQ(annotate->text(), "Annotate...");
    EXPECT_EQ(annotate->parent(), &menu);
    annotate->trigger();
    EXPECT_EQ(workspace.lastGroupName, "OSPELT");
    EXPECT_EQ(workspace.lastDefaultKey, "Ospelt annotating");

    const QStringList lines = annotationLines();
    // 101 density windows for 1005 bases at step 10, plus 6 kept repeats.
    ASSERT_EQ(lines.size(), 101 + 6);
    EXPECT_EQ(lines[0], "den_DSICL20_0 0..10 + density=0");
    // The last density window is clipped to the sequence end.
    EXPECT_EQ(lines[100], "den_DSICL20_0 1000..1005 + density=100");
    const QStringList repeatLines = lines.mid(101);
    const QStringList expected = {
        "rep_DSICL20_0 100..120 - prototype_position=500 repeat_type=COMPLEMENTARY mismatch_count=1",
        "rep_DSICL20_0 200..225 - prototype_position=40 repeat_type=INVERTED mismatch_count=0",
        "rep_DSICL20_0 300..330 + prototype_position=900 repeat_type=SYMMETRIC mismatch_count=2",
        "rep_DSICL20_0 400..421 + prototype_position=10 repeat_type=DIRECT mismatch_count=0",
        "rep_DSICL20_0 50..72 + prototype_position=60 repeat_type=UNKNOWN mismatch_count=0",
        "rep_DSICL20_0 990..1005 + prototype_position=5 repeat_type=DIRECT mismatch_count=0",
    };
    EXPECT_EQ(repeatLines, expected);

    // A second annotation gives the same features: the tables are not read again.
    QFile table(static_cast<OspeltGraph*>(graph.get())->workDirectory() + "/repeat_table.txt");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The table on disk is replaced, yet the second annotation must show the first table's
    // repeats.
    table.write("1\t2\t30\t1\t0\t\n");
    table.close();
    // The kit workspace's annotation dialog now answers with the document name "second".
    workspace.dialogPlay.document = QStringLiteral("second");
    annotate->trigger();
    QStringList second;
    for (const Feature* feature : workspace.getDocument(QStringLiteral("second"))->getFeatures())
        second << describeFeature(feature);
    EXPECT_EQ(second, lines);
}

// Two windows on two genomes switch the chart on at the same moment (the second while the first
// one's engine runs), then both annotate: each window gets the repeats of its own run.
TEST(OspeltWindows, TwoWindowsAtTheSameMomentEachAnnotateTheirOwnRepeats)
{
    RecordingPluginPrompts prompts;
    prompts.dialogAnswer = [](QDialog& dialog) {
        return int(dynamic_cast<OspeltPropertiesDialog*>(&dialog) != nullptr ? QDialog::Accepted : QDialog::Rejected);
    };
    EngineHome home;
    ASSERT_TRUE(home.installEngine(QStringLiteral("ospelt2")));
    // Each window has its own script file. The sleep keeps the first engine running long enough
    // for the second to start, and the path returned is what FAKE_ENGINE_SCRIPT is set to.
    const auto scriptFor = [&](const QString& window, int length, const QString& repeat) {
        home.writeFile(window, (writeCommand("repeat_density.txt", densityRows(length, 10)) +
                                writeCommand("repeat_table.txt", repeat) + "sleep 300\n")
                                   .toLatin1());
        return home.filePath(window).toLocal8Bit();
    };
    const QByteArray firstScript = scriptFor("first", 1005, "100\t500\t20\t3\t1\t\n");
    const QByteArray secondScript = scriptFor("second", 2000, "1500\t40\t25\t4\t0\t\n");
    KitWorkspace first(genome(1005));
    KitWorkspace second(genome(2000));
    for (KitWorkspace* workspace : {&first, &second})
        workspace->settings.setString(homeKey, home.path());

    OspeltGraphAlgorithmFactory factory;
    std::unique_ptr<GraphAlgorithm> secondGraph;
    // The timer fires only once an event loop runs, which here happens while the first creation
    // waits for its engine. By then the first engine has already started with its own script.
    QTimer::singleShot(0, [&] {
        qputenv("FAKE_ENGINE_SCRIPT", secondScript);
        secondGraph.reset(factory.createGraphAlgorithm(&second, nullptr));
    });
    qputenv("FAKE_ENGINE_SCRIPT", firstScript);
    const std::unique_ptr<GraphAlgorithm> firstGraph(factory.createGraphAlgorithm(&first, nullptr));
    qunsetenv("FAKE_ENGINE_SCRIPT");
    ASSERT_NE(firstGraph, nullptr);
    ASSERT_NE(secondGraph, nullptr);

    const auto repeatsOf = [](KitWorkspace& workspace, GraphAlgorithm& graph) {
        QMenu menu;
        graph.onPopupMenuBuild(&menu);
        // The annotation command is taken as the menu's last action.
        menu.actions().last()->trigger();
        QStringList repeats;
        if (Document* document = workspace.getDocument(QStringLiteral("annotation")))
            for (const Feature* feature : document->getFeatures())
                if (feature->getKey().startsWith("rep_"))
                    repeats << describeFeature(feature).section(' ', 1, 1);
        return repeats;
    };
    EXPECT_EQ(repeatsOf(first, *firstGraph), QStringList({"100..120"}));
    // Each window's annotation holds only the repeat of its own run.
    EXPECT_EQ(repeatsOf(second, *secondGraph), QStringList({"1500..1525"}));
}
