// The quillix plug-in as the program meets it: loaded from its library beside its helper and
// configuration, run through the create-features dialog on real genomes with the real library.
#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/graphalgorithm.h>
#include <openapi/velmoraplugin.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <zlib.h>

#include <cmath>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>

namespace {

const QString pluginPath = QStringLiteral(QUILLIX_PLUGIN_PATH);
const QString dataDir = QStringLiteral(VX_TEST_DATA_DIR);

// Loads the plug-in library when the fixture is built and resolves its entry point. If resolving
// fails, instantiate stays null, so every caller asserts it is non-null first. The destructor
// unloads the library, so anything the plug-in created must be destroyed before this object is.
struct LoadedQuillix {
    LoadedQuillix() : library(pluginPath)
    {
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library.resolve("vxplugin_instantiate"));
    }
    ~LoadedQuillix() { library.unload(); }

    QLibrary library;
    VxPluginInstantiateFunction instantiate = nullptr;
};

// Inflates the whole gzip file into memory in 64 KiB chunks. If the file cannot be opened, the
// result is an empty array. Reading stops at the first gzread result that is not positive, and
// whatever was read up to then is returned.
QByteArray gunzip(const QString& path)
{
    QByteArray out;
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
    if (in == nullptr)
        return out;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    gzclose(in);
    return out;
}


// Ranks from 1 for the largest value; ties share their mean rank.
std::vector<double> ranksOf(const std::vector<double>& values)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    std::vector<double> ranks(values.size());
    // Walks the descending order one run of equal values at a time. Positions i..j of a run all
    // get (i+j)/2+1. For example, {5,3,3,1} gives the run i=1, j=2 for the two 3s, so each gets
    // 2.5 and the ranks are 1, 2.5, 2.5, 4.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        for (std::size_t k = i; k <= j; ++k)
            ranks[order[k]] = (double(i) + double(j)) / 2.0 + 1.0;
        i = j + 1;
    }
    return ranks;
}

// Spearman's coefficient as the Pearson correlation of the two rank vectors; x and y must be the
// same length and pair up by index. Mean ties keep the rank total at n(n+1)/2, so (n+1)/2 stays
// the mean rank. If all values in one input are equal, both the numerator and that variance are
// zero and the result is NaN.
double spearman(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::vector<double> rx = ranksOf(x);
    const std::vector<double> ry = ranksOf(y);
    const double n = double(x.size());
    const double mean = (n + 1.0) / 2.0;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    return sxy / std::sqrt(sxx * syy);
}

// codonW's codon adaptation index by locus tag, from its output kept in the test data.
std::map<QString, double> codonwCai()
{
    std::map<QString, double> cai;
    QFile file(dataDir + "/NC_000913_codonw_cai.tsv");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // simplified() folds each run of blanks into one space, so each line splits into its
    // whitespace-separated fields. A line that does not have exactly two fields, or whose second
    // field is not a number, is skipped.
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        bool ok = false;
        const double value = fields.size() == 2 ? fields[1].toDouble(&ok) : 0.0;
        if (ok)
            cai[QString::fromLatin1(fields[0].left(fields[0].indexOf('_')))] = value;
    }
    return cai;
}

bool isRibosomalProteinGene(const QString& name)
{
    // A case-sensitive check of the three name prefixes only. The callers strip the GenBank quotes
    // first.
    return name.startsWith("rpl") || name.startsWith("rps") || name.startsWith("rpm");
}

// Presses Cancel on the progress dialog as soon as it shows.
class CancelPresser {
public:
    CancelPresser()
    {
        // The dialog is created inside the plug-in during trigger(), so no pointer to it exists
        // here. Instead, the timer scans the top-level widgets every 20 ms, and the scan can only
        // fire while the event loop is running during the run. The label is taken before
        // cancelling, so the test can tell which dialog it pressed. Stopping the timer makes the
        // press happen once.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog != nullptr && dialog->objectName() == "quiller_progress" && dialog->isVisible()) {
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

// Each test gets its own empty directory as TEMP. The tests then check that this directory is
// empty again after the plug-in ran. The variable is removed again on destruction.
struct QuillixRun : ::testing::Test {
    QuillixRun()
    {
        qputenv("TEMP", temporary.path().toLocal8Bit());
    }
    ~QuillixRun() override { qunsetenv("TEMP"); }

    // Opens the genome, loads the plug-in and starts it from its action, accepting the dialog.
    void run(const QString& genome)
    {
        QString error;
        ASSERT_TRUE(workspace.openFile(genome, &error)) << qPrintable(error);
        ASSERT_NE(loaded.instantiate, nullptr);
        plugin.reset(loaded.instantiate(&workspace));
        ASSERT_NE(plugin, nullptr);
        // The checks after run() read prompts and features straight away, so trigger() is expected
        // to return only once the run and its closing dialog are over.
        ASSERT_EQ(workspace.toolsActions().size(), 1);
        workspace.toolsActions().first()->trigger();
    }

    // Null when the plug-in added no result document, which is what the failure and cancel tests
    // check for.
    Document* annotation() { return workspace.getDocument(QStringLiteral("annotation")); }

    QString genomeFile(const QString& gzName)
    {
        // remove() drops every ".gz" in the name. For example, "NC_000913.gbk.gz" becomes
        // "<genomes>/NC_000913.gbk" in the fixture's own directory.
        const QString path = genomes.filePath(QString(gzName).remove(QStringLiteral(".gz")));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(gunzip(dataDir + QLatin1Char('/') + gzName));
        return path;
    }

    // Members are destroyed in reverse order. The plug-in goes first, then loaded unloads the
    // library, then the workspace, and the temporary directories go last.
    QTemporaryDir temporary;
    QTemporaryDir genomes;
    RecordingPluginPrompts prompts;
    KitWorkspace workspace;
    LoadedQuillix loaded;
    std::unique_ptr<VelmoraPlugin> plugin;
};

} // namespace

TEST_F(QuillixRun, LoadsWithItsGraphAndHelperAndIsRefusedWithoutTheGraph)
{
    // The installed folder must hold the plug-in, the executable helper and the readable parameter
    // file under config/, all side by side.
    const QDir folder = QFileInfo(pluginPath).dir();
    EXPECT_EQ(QFileInfo(pluginPath).fileName(), "quillix.vxp");
    EXPECT_TRUE(QFileInfo(folder, "quiller_run").isExecutable());
    EXPECT_TRUE(QFileInfo(folder, "config/ib000000.prm").isReadable());

    ASSERT_NE(loaded.instantiate, nullptr);
    plugin.reset(loaded.instantiate(&workspace));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Quiller");
    EXPECT_EQ(plugin->getVersion(), "0.0");
    EXPECT_EQ(plugin->getDescription(), "Annotate ORFs with Quiller");
    ASSERT_EQ(workspace.factories.size(), 1);
    ASSERT_NE(workspace.factories[0], nullptr);
    EXPECT_EQ(workspace.factories[0]->getName(), "Quiller");
    // Destroying the plug-in is expected to null the factory slot it registered in the workspace.
    plugin.reset();
    EXPECT_EQ(workspace.factories[0], nullptr);

    // A workspace that refuses factories makes instantiation return null, and no tools action is
    // left behind.
    KitWorkspace refusing;
    refusing.refuseFactories = true;
    EXPECT_EQ(loaded.instantiate(&refusing), nullptr);
    EXPECT_TRUE(refusing.toolsActions().isEmpty());
}

// The helper starts from the build tree's bin/ as from beside the plug-in, and refuses an input named
// like one of the files it clears before a run, leaving it as it was.
TEST(QuillerRunHelper, StartsFromBothFoldersAndKeepsAnInputNamedLikeItsFiles)
{
    const QString besidePlugin = QFileInfo(pluginPath).dir().filePath("quiller_run");
    const QString config = QFileInfo(pluginPath).dir().filePath("config");
    // Only the first 200000 inflated bytes are written. The helper is expected to refuse the input
    // by its name, and the test then compares these same bytes.
    const QByteArray genome = gunzip(dataDir + "/NC_000913.gbk.gz").left(200000);
    // The same checks run for the helper in the build tree and for the copy beside the plug-in.
    // Every clearable file name is tried with each of them, each in a fresh working directory.
    for (const QString& helper : {QStringLiteral(QUILLER_RUN_PATH), besidePlugin}) {
        for (const char* name : {"MR.out", "genes.out", "vse_low.gbk", "vse.cds", "indexi.out", "cdsnumbers.out"}) {
            QTemporaryDir work;
            const QString input = QDir(work.path()).filePath(name);
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(genome);
            file.close();
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            // The arguments are the input file, the working directory and the configuration
            // folder. Channels are merged so the message can be found in one read.
            process.start(helper, {input, work.path(), config});
            ASSERT_TRUE(process.waitForFinished(60000)) << qPrintable(helper);
            const QString output = QString::fromLocal8Bit(process.readAll());
            EXPECT_EQ(process.exitCode(), 2) << qPrintable(helper) << " " << name << ": " << qPrintable(output);
            EXPECT_TRUE(output.contains("has the name of a working or result file of the run")) << qPrintable(output);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The refusal must leave the input byte-for-byte unchanged, even though its name
            // matches a file the helper clears.
            EXPECT_EQ(file.readAll(), genome) << name;
        }
    }
}

TEST_F(QuillixRun, EscherichiaColiGetsOrfFeaturesWithTheirIndexAndTheSummary)
{
    run(genomeFile("NC_000913.gbk.gz"));
    // Exactly one message box: the success report, whose text begins with the running totals.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Success!");
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Quiller successfully finished!\nGenes total: "))
        << qPrintable(prompts.shown[0].text);
    ASSERT_NE(annotation(), nullptr);
    EXPECT_EQ(workspace.lastGroupName, "Quiller");
    int orfs = 0;
    int ribosomal = 0;
    Feature* summary = nullptr;
    // First pass: apart from the one summary feature, every added feature must be an ORF carrying
    // an eei qualifier.
    for (Feature* f : annotation()->getFeatures()) {
        if (f->getKey() == "summary") {
            summary = f;
            continue;
        }
        ASSERT_EQ(f->getKey(), "ORF");
        ASSERT_NE(f->findQualifier("eei"), nullptr);
        ++orfs;
        const FeatureQualifier* gene = f->findQualifier("gene");
        // Gene values keep their GenBank quotes, so they are removed before the prefix check.
        if (gene != nullptr && isRibosomalProteinGene(QString(gene->getValue()).remove('"')))
            ++ribosomal;
    }
    EXPECT_GT(orfs, 4000);

    // Against codonW's CAI: the index must follow codon adaptation, and the ribosomal-protein genes must
    // stand among the most adapted genes.
    const std::map<QString, double> cai = codonwCai();
    std::vector<double> index, adaptation;
    std::vector<bool> ribosomalGene;
    // Second pass: only ORFs whose unquoted locus tag is in the codonW table are kept. The three
    // vectors are appended together, so index i refers to the same gene in each.
    for (Feature* f : annotation()->getFeatures()) {
        const FeatureQualifier* tag = f->findQualifier("locus_tag");
        const FeatureQualifier* gene = f->findQualifier("gene");
        if (f->getKey() != "ORF" || tag == nullptr)
            continue;
        const auto found = cai.find(QString(tag->getValue()).remove('"'));
        if (found == cai.end())
            continue;
        index.push_back(f->findQualifier("eei")->getValue().toDouble());
        adaptation.push_back(found->second);
        ribosomalGene.push_back(gene != nullptr && isRibosomalProteinGene(QString(gene->getValue()).remove('"')));
    }
    ASSERT_GT(index.size(), 4000u);
    std::vector<double> riboIndex, riboAdaptation;
    std::vector<double> riboRanks;
    // Ranks the index values so that 1 is the highest index, matching the ranksOf convention.
    const std::vector<double> ranks = ranksOf(index);
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (!ribosomalGene[i])
            continue;
        riboIndex.push_back(index[i]);
        riboAdaptation.push_back(adaptation[i]);
        riboRanks.push_back(ranks[i]);
    }
    std::sort(riboRanks.begin(), riboRanks.end());
    const double all = spearman(index, adaptation);
    const double ribosomalOnly = spearman(riboIndex, riboAdaptation);
    ASSERT_FALSE(riboRanks.empty());
    // The middle element of the sorted ranks; for an even count it is the upper of the two middle
    // ones.
    const double medianRank = riboRanks[riboRanks.size() / 2];
    // The top quarter is rank ≤ N/4. For example, with 4200 paired genes, ranks 1 to 1050 count.
    const auto inTopQuarter = std::count_if(riboRanks.begin(), riboRanks.end(),
                                            [&index](double r) { return r <= double(index.size()) / 4.0; });
    std::cout << "E. coli, index against codonW CAI over " << index.size() << " genes: Spearman " << all
              << "; over the " << riboRanks.size() << " ribosomal-protein genes: " << ribosomalOnly
              << "; their median rank " << medianRank << ", " << inTopQuarter << " in the top quarter\n";
    RecordProperty("spearman_all_genes", std::to_string(all));
    RecordProperty("spearman_ribosomal_genes", std::to_string(ribosomalOnly));
    EXPECT_GT(all, 0.0);
    // Every ribosomal-protein gene must rank in the top quarter. Only the all-genes correlation is
    // asserted; the ribosomal-only one is printed and recorded.
    EXPECT_EQ(std::size_t(inTopQuarter), riboRanks.size());
    EXPECT_GE(ribosomal, 50);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getQualifiers().size(), 15);
    // The summary's genes_total must equal the number of ORF features counted in the first pass.
    EXPECT_EQ(summary->findQualifier("genes_total")->getValue().toInt(), orfs);
    // The run's private folder went with the run.
    EXPECT_TRUE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Bradyrhizobium japonicum: 435 CDS share 191 gene names (cspA eight times). Each gene's value goes
// onto the CDS the library's gene was cut from, so no CDS gets two values and every CDS of a shared
// name that the library kept gets its own.
TEST_F(QuillixRun, RepeatedGeneNamesEachGetTheirOwnCds)
{
    run(genomeFile("NC_004463.gbk.gz"));
    ASSERT_EQ(prompts.shown.size(), 1);
    ASSERT_EQ(prompts.shown[0].caption, "Success!") << qPrintable(prompts.shown[0].text);
    ASSERT_NE(annotation(), nullptr);
    using Span = std::pair<bool, std::vector<std::pair<int, int>>>;
    const auto spanOf = [](const Feature* f) {
        Span span{f->isComplement(), {}};
        for (const FeatureLocation* l : f->getLocations())
            span.second.emplace_back(l->getStart(), l->getEnd());
        return span;
    };
    std::map<QString, int> cdsPerName;
    std::map<Span, QString> nameOfCds;
    // The first document is the opened genome. cdsPerName counts the CDS per quoted gene value.
    // nameOfCds maps each span to its name, and a later CDS with the same span overwrites an
    // earlier one.
    for (Feature* f : workspace.getDocuments().first()->getFeatures()) {
        const FeatureQualifier* gene = f->findQualifier("gene");
        if (f->getKey() != "CDS" || gene == nullptr)
            continue;
        ++cdsPerName[gene->getValue()];
        nameOfCds[spanOf(f)] = gene->getValue();
    }
    std::map<Span, int> orfsOnCds;
    int orfs = 0;
    int orfsOfSharedNames = 0;
    for (Feature* f : annotation()->getFeatures()) {
        if (f->getKey() != "ORF")
            continue;
        ++orfs;
        ++orfsOnCds[spanOf(f)];
        const FeatureQualifier* gene = f->findQualifier("gene");
        // operator[] inserts 0 for a name no CDS bears, so such ORFs are skipped along with names
        // borne by only one CDS.
        if (gene == nullptr || cdsPerName[gene->getValue()] < 2)
            continue;
        ++orfsOfSharedNames;
        EXPECT_EQ(nameOfCds[spanOf(f)], gene->getValue());
    }
    std::cout << "B. japonicum: " << orfs << " ORF features on " << orfsOnCds.size() << " CDS; "
              << orfsOfSharedNames << " of them for gene names that several CDS bear\n";
    EXPECT_GT(orfs, 8000);
    // As many distinct spans as ORFs means no two ORF features landed on the same CDS.
    EXPECT_EQ(int(orfsOnCds.size()), orfs);
    EXPECT_GT(orfsOfSharedNames, 400);
}

TEST_F(QuillixRun, LibraryFailuresShowTheirCodeAndAddNothing)
{
    struct Case {
        QString genome;
        QString text;
    };
    const Case cases[] = {
        {dataDir + "/NC_005816.gb", "Quiller failed with code 5: no ribosomal genes found!"},
        // Its 40 genes are too few for the index's training set.
        {dataDir + "/NC_000913_ribosomal_operons.gbk", "Quiller failed with code 6: "},
    };
    // Each case uses a fresh workspace, so the missing annotation document belongs to that case.
    // The shared prompt recorder is cleared instead.
    for (const Case& c : cases) {
        KitWorkspace genomeWorkspace;
        prompts.shown.clear();
        QString error;
        ASSERT_TRUE(genomeWorkspace.openFile(c.genome, &error)) << qPrintable(error);
        // The instance is destroyed at the end of each iteration, before its workspace.
        std::unique_ptr<VelmoraPlugin> instance(loaded.instantiate(&genomeWorkspace));
        ASSERT_NE(instance, nullptr);
        genomeWorkspace.toolsActions().first()->trigger();
        ASSERT_EQ(prompts.shown.size(), 1) << qPrintable(c.genome);
        EXPECT_EQ(prompts.shown[0].caption, "Quiller failed");
        EXPECT_TRUE(prompts.shown[0].text.contains(c.text)) << qPrintable(prompts.shown[0].text);
        EXPECT_EQ(genomeWorkspace.getDocument("annotation"), nullptr);
    }
}

// The writer refuses a feature of the workspace: the box names the file, then the writer's reason,
// which points at the feature to mend; the library does not run.
TEST_F(QuillixRun, RefusedGenBankInputSaysWhyAndRunsNothing)
{
    QString error;
    ASSERT_TRUE(workspace.openFile(dataDir + "/NC_005816.gb", &error)) << qPrintable(error);
    plugin.reset(loaded.instantiate(&workspace));
    ASSERT_NE(plugin, nullptr);
    // A second document holds a feature whose key contains a blank. Saving the workspace as
    // GenBank must then fail before anything runs.
    Document* notes = workspace.createDocument(QStringLiteral("notes"));
    notes->addFeature(workspace.createFeature(QStringLiteral("misc feature"), 0, 10, false), nullptr, false);
    workspace.toolsActions().first()->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't save features");
    const QString& text = prompts.shown[0].text;
    EXPECT_TRUE(text.startsWith("Can't save GenBank features in \"")) << qPrintable(text);
    // The location in the message is 1-based and inclusive: the feature created at 0..10 is
    // reported as 1..10.
    EXPECT_TRUE(text.endsWith("tmp.gbk\"\nCan't save feature misc feature at 1..10: a feature key is one word, "
                              "without blanks."))
        << qPrintable(text);
    EXPECT_EQ(annotation(), nullptr);
    EXPECT_TRUE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(QuillixRun, CancelKillsTheHelperAndUsesNothing)
{
    // Built before run() so its timer is already polling when trigger() opens the progress dialog.
    CancelPresser user;
    run(genomeFile("NC_000913.gbk.gz"));
    EXPECT_EQ(user.label, "Running Quiller...");
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(annotation(), nullptr);
    // Cancelling must show no message, add no document and leave TEMP empty.
    EXPECT_TRUE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
