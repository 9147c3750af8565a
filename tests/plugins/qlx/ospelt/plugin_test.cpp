// The repeat-search plug-in as the program meets it: loaded from its library beside the engine, its
// chart factory registered and removed, and one run of the real engine on the first 400 kb of E. coli
// K-12, whose repeats are checked against the sequence itself.
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/graphalgorithm.h>
#include <openapi/sequence.h>
#include <openapi/velmoraplugin.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMenu>
#include <QTemporaryDir>

#include <zlib.h>

#include <map>
#include <memory>

namespace {

// Build-time paths: the plug-in library, with the real engine ospelt2 installed in the same
// folder.
const QString pluginPath = QStringLiteral(OSPELT_PLUGIN_PATH);
const QString dataDir = QStringLiteral(VX_TEST_DATA_DIR);

// Loads the library and resolves its two exported entry points; a missing symbol leaves its
// pointer null for the test's assertions. It unloads in its destructor, so every plug-in made
// through `instantiate` must be destroyed first, which the declaration order in each test ensures.
struct LoadedOspelt {
    LoadedOspelt() : library(pluginPath)
    {
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library.resolve("vxplugin_instantiate"));
        version = reinterpret_cast<VxPluginVersionFunction>(library.resolve("vxplugin_open_api_version_str"));
    }
    ~LoadedOspelt() { library.unload(); }

    QLibrary library;
    VxPluginInstantiateFunction instantiate = nullptr;
    VxPluginVersionFunction version = nullptr;
};

// The first `length` letters of a gzipped single-record FASTA file.
QByteArray fastaPrefix(const QString& gzPath, int length)
{
    // Collects the decompressed text in 64 KiB reads. The first line is taken as the FASTA header
    // and dropped, and the letters are rebuilt from the whole text after each read until `length`
    // is reached. An unopenable file gives an empty result, and a short file gives fewer letters.
    QByteArray text;
    gzFile in = gzopen(QFile::encodeName(gzPath).constData(), "rb");
    if (in == nullptr)
        return text;
    char buffer[1 << 16];
    int n = 0;
    QByteArray letters;
    while (letters.size() < length && (n = gzread(in, buffer, sizeof buffer)) > 0) {
        text.append(buffer, n);
        const qsizetype body = text.indexOf('\n');
        // Until the header's line end has arrived, there are no letters yet.
        if (body < 0)
            continue;
        letters = text.mid(body + 1);
        letters.replace('\n', "");
    }
    gzclose(in);
    return letters.left(length);
}

// Handles lowercase only; every other character, capitals included, becomes 'n', which is why the
// test lowercases the sequence first.
char complementOf(char c)
{
    switch (c) {
    case 'a': return 't';
    case 't': return 'a';
    case 'g': return 'c';
    case 'c': return 'g';
    default: return 'n';
    }
}

} // namespace

TEST(OspeltPlugin, RegistersItsChartAndNothingElse)
{
    LoadedOspelt loaded;
    ASSERT_NE(loaded.instantiate, nullptr);
    ASSERT_NE(loaded.version, nullptr);
    // The library reports this open API version string.
    EXPECT_STREQ(loaded.version(), "1.3.1");
    EXPECT_TRUE(QFileInfo(QFileInfo(pluginPath).dir(), "ospelt2").isExecutable());

    KitWorkspace workspace(QByteArray(100, 'a'));
    std::unique_ptr<VelmoraPlugin> plugin(loaded.instantiate(&workspace));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Ospelt");
    EXPECT_EQ(plugin->getVersion(), "1.0");
    EXPECT_EQ(plugin->getDescription(), "Runs program \"Ospelt\" and creates features from program's output");
    // The plug-in adds no command to the Tools menu or toolbar; the chart factory is all it
    // registers.
    EXPECT_TRUE(workspace.toolsActions().isEmpty());
    EXPECT_TRUE(workspace.toolBarActions().isEmpty());
    ASSERT_EQ(workspace.factories.size(), 1);
    ASSERT_NE(workspace.factories[0], nullptr);
    EXPECT_EQ(workspace.factories[0]->getName(), "Ospelt");
    EXPECT_FALSE(workspace.factories[0]->getIcon().isNull());
    // Destroying the plug-in unregisters its factory, which the kit workspace shows as a null
    // entry.
    plugin.reset();
    EXPECT_EQ(workspace.factories[0], nullptr);

    KitWorkspace refusing(QByteArray(100, 'a'));
    refusing.refuseFactories = true;
    // A workspace that refuses the factory makes instantiation return no plug-in at all.
    EXPECT_EQ(loaded.instantiate(&refusing), nullptr);
}

TEST(OspeltPlugin, RealEngineFindsTrueRepeatsInAGenome)
{
    RecordingPluginPrompts prompts;
    prompts.dialogAnswer = [](QDialog&) { return int(QDialog::Accepted); };
    // Long enough for the engine to find the default step of 10 too small (it counts windows of 11).
    const QByteArray genome = fastaPrefix(dataDir + "/NC_000913.fna.gz", 400000);
    // Guards against a short or missing data file before any later index into `letters`.
    ASSERT_EQ(genome.size(), 400000);
    KitWorkspace workspace(genome, "/data/NC_000913 400 kb.fasta");
    const Sequence* sequence = workspace.getSequence();
    ASSERT_NE(sequence, nullptr);
    // Lowercased, because complementOf and the letter comparisons below expect lowercase.
    const QByteArray letters = QByteArray(sequence->getData(), sequence->getLength()).toLower();

    // The engine runs in a home of its own, so the build tree stays clean.
    QTemporaryDir home;
    const QString engine = QDir(home.path()).filePath("ospelt2");
    ASSERT_TRUE(QFile::copy(QFileInfo(pluginPath).dir().filePath("ospelt2"), engine));
    // The stored home setting makes the plug-in use the copy in the temporary folder.
    workspace.settings.setString("plugin/ospelt/home_dir", home.path());

    LoadedOspelt loaded;
    ASSERT_NE(loaded.instantiate, nullptr);
    std::unique_ptr<VelmoraPlugin> plugin(loaded.instantiate(&workspace));
    ASSERT_NE(plugin, nullptr);
    // Creating the graph runs the dialog and the engine; on failure the last prompt's text
    // explains why.
    std::unique_ptr<GraphAlgorithm> graph(workspace.factories[0]->createGraphAlgorithm(&workspace, nullptr));
    ASSERT_NE(graph, nullptr) << (prompts.shown.isEmpty() ? "" : qPrintable(prompts.shown.last().text));

    int window = 0;
    int step = 0;
    ASSERT_TRUE(graph->updateWindowParams(window, step));
    EXPECT_EQ(window, 11);
    // Both come back as 11, the engine's corrected step, not the dialog's 10.
    EXPECT_EQ(step, 11);
    std::vector<GraphData*> series;
    // 400000 / 11 = 36363 whole windows, starting at base 0.
    const int count = letters.size() / 11;
    graph->calculate(WindowParams{0, 11, 11, count}, series);
    ASSERT_EQ(series.size(), 1u);
    float covered = 0;
    for (float value : series[0]->values) {
        EXPECT_GE(value, 0.0f);
        // Each value is a count of covered bases in an 11-base window, so it lies between 0 and
        // 11.
        EXPECT_LE(value, 11.0f);
        covered += value;
    }
    qDeleteAll(series);
    EXPECT_GT(covered, 0.0f);

    QMenu menu;
    graph->onPopupMenuBuild(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    // The menu's only action is the annotation command, which writes into the document named
    // "annotation".
    menu.actions().first()->trigger();
    Document* annotation = workspace.getDocument("annotation");
    ASSERT_NE(annotation, nullptr);

    std::map<QString, int> types;
    int densityFeatures = 0;
    for (const Feature* feature : annotation->getFeatures()) {
        // With the dialog defaults, the parameter part of the keys is "_DSICL20_0".
        if (feature->getKey() == "den_DSICL20_0") {
            ++densityFeatures;
            continue;
        }
        ASSERT_EQ(feature->getKey(), "rep_DSICL20_0");
        const FeatureLocation* location = feature->getLocations().first();
        const int start = location->getStart();
        const int length = location->getEnd() - start;
        const int prototype = feature->findQualifier("prototype_position")->getValue().toInt();
        const QString type = feature->findQualifier("repeat_type")->getValue();
        EXPECT_EQ(feature->findQualifier("mismatch_count")->getValue(), "0");
        ++types[type];
        ASSERT_GE(length, 20);
        // The prototype must lie wholly inside the sequence for the letter checks below to index
        // safely.
        ASSERT_LE(prototype + length, letters.size());
        EXPECT_EQ(feature->isComplement(), type == "COMPLEMENTARY" || type == "INVERTED");
        // Without mismatches every copy matches its prototype letter for letter, read as its type says.
        for (int k = 0; k < length; ++k) {
            const char copy = letters[start + k];
            char expected = 0;
            if (type == "DIRECT")
                expected = letters[prototype + k];
            else if (type == "COMPLEMENTARY")
                expected = complementOf(letters[prototype + k]);
            else if (type == "SYMMETRIC")
                expected = letters[prototype + length - 1 - k];
            else
                expected = complementOf(letters[prototype + length - 1 - k]);
            ASSERT_EQ(copy, expected) << qPrintable(type) << " at " << start << " from " << prototype << " +" << k;
        }
    }
    // One density feature per window, counting the final partial one: (400000 + 10) / 11 = 36364.
    EXPECT_EQ(densityFeatures, (letters.size() + 10) / 11);
    EXPECT_GT(types["DIRECT"], 0);
    EXPECT_GT(types["INVERTED"], 0);
    // The graph goes first, then the plug-in, both before `loaded` unloads the library.
    graph.reset();
    plugin.reset();
}
