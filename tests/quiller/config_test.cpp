// The shipped configuration: every file the stages read parses, and the names agree across files.

#include "cdsextraction_p.h"
#include "geneindex_p.h"
#include "helicityparameters_p.h"
#include "indexfilelist_p.h"
#include "indexsettings_p.h"
#include "recordio_p.h"
#include "ribosomalmarking_p.h"

#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace quillerlib;

namespace {

// Opens a file of the shipped configuration. When the file is absent it throws with the file's
// name, so the test stops with a readable failure instead of dereferencing an empty optional.
FreeFormReader shipped(const std::string& name)
{
    std::optional<FreeFormReader> in = FreeFormReader::open(quillertest::shippedConfig() / name);
    if (!in)
        throw std::runtime_error(name + " is not shipped");
    return std::move(*in);
}

// The names the driver removes after every run.
const std::set<std::string> cleanedUp = {"o1.###", "o4.###", "o5.###", "vse.cdr", "vse.cds",
                                         "vse.pr", "vse.prz", "lci033.lci", "lci336.lci"};

} // namespace

// The parameter file names the job list. That list must hold one job writing vse.cds from CDS
// features, with no operon tag and joined regions.
TEST(ShippedConfig, ExtractionParametersAndJobList)
{
    FreeFormReader parameterFile = shipped("param.fil");
    const CdsParameters p = readCdsParameters(parameterFile);
    FreeFormReader jobFile = shipped(p.jobListName);
    const std::vector<CdsJob> jobs = readJobList(jobFile);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].outputName, "vse.cds");
    EXPECT_EQ(p.operonTag, OperonTag::None);
    EXPECT_EQ(p.regionMode, RegionMode::Joined);
    ASSERT_EQ(p.featureKeys.size(), 1u);
    EXPECT_EQ(p.featureKeys[0].key.text, "CDS");
    // The qualifier kept first must be the gene name: the mark lands on it and the plug-in finds genes by it.
    ASSERT_FALSE(p.qualifiers.empty());
    EXPECT_EQ(p.qualifiers[0].text, "/gene=");
}

// Every file the gene-index stage writes must be one the driver deletes. Each codon table must
// list all 64 codons exactly once, in lowercase acgt.
TEST(ShippedConfig, GeneIndexFilesAgreeWithTheOtherStages)
{
    FreeFormReader listFile = shipped("filename.drcr");
    const GeneIndexFiles files = readGeneIndexFiles(listFile);
    EXPECT_EQ(files.cdsTable, "vse.cdr");
    for (const std::string& name : {files.sequenceRecordFile, files.geneTable, files.listing})
        EXPECT_TRUE(cleanedUp.contains(name)) << name;
    FreeFormReader settingsFile = shipped(files.settingsFile);
    const GeneIndexSettings settings = readGeneIndexSettings(settingsFile);
    EXPECT_FALSE(settings.sequenceKind.starts_with("amino"));
    EXPECT_EQ(settings.geneticCode, "lam");
    for (const std::string& name : {files.mycCodonTable, files.lamCodonTable}) {
        FreeFormReader codonFile = shipped(name);
        const CodonTable table = readCodonTable(codonFile);
        const std::set<std::string> distinct(table.codons.begin(), table.codons.end());
        EXPECT_EQ(distinct.size(), 64u) << name;
        for (const std::string& codon : table.codons)
            EXPECT_EQ(codon.find_first_not_of("acgt"), std::string::npos) << name << " " << codon;
    }
}

// The stops are the codons lam.cod translates as End. The end texts and the forbidden patterns,
// each checked in steps of 3, must both be exactly that set, and the starts must include atg and
// no stop.
TEST(ShippedConfig, StartAndStopTestsFollowTheBacterialCode)
{
    FreeFormReader parameterFile = shipped("param.fil");
    const CdsParameters p = readCdsParameters(parameterFile);
    FreeFormReader codonFile = shipped("lam.cod");
    const CodonTable table = readCodonTable(codonFile);
    std::set<std::string> stops;
    for (std::size_t k = 0; k < 64; ++k) {
        if (table.replacements[k] == "End")
            stops.insert(table.codons[k]);
    }
    EXPECT_EQ(std::set<std::string>(p.endTexts.begin(), p.endTexts.end()), stops);
    std::set<std::string> forbidden;
    for (const ForbiddenPattern& pattern : p.forbiddenPatterns) {
        forbidden.insert(pattern.text);
        EXPECT_EQ(pattern.step, 3);
    }
    EXPECT_EQ(forbidden, stops);
    for (const std::string& start : p.startTexts)
        EXPECT_FALSE(stops.contains(start)) << start;
    EXPECT_NE(std::find(p.startTexts.begin(), p.startTexts.end(), "atg"), p.startTexts.end());
}

// Every helicity file reads vse.cdr and writes a file the driver deletes, and the two files write
// different ones. The widest scanned window is 2 × maxStem + maxLoop; for example, stems of 10 and
// a loop of 8 give 28. That width must fit in 1000 and, with both offsets added, stay below maxic.
TEST(ShippedConfig, HelicityFilesScanTheMarkedTableWithinTheTableLimits)
{
    std::set<std::string> outputs;
    for (const char* name : helicityParameterFiles) {
        FreeFormReader file = shipped(name);
        const HelicityParameters p = readHelicityParameters(file);
        EXPECT_EQ(p.inputName, "vse.cdr") << name;
        EXPECT_TRUE(cleanedUp.contains(p.outputName)) << name;
        outputs.insert(p.outputName);
        EXPECT_GE(p.minStem, 1) << name;
        EXPECT_LE(p.minStem, p.maxStem) << name;
        EXPECT_GE(p.minLoop, 1) << name;
        EXPECT_LE(p.minLoop, p.maxLoop) << name;
        EXPECT_LE(2 * p.maxStem + p.maxLoop, 1000) << name;
        EXPECT_LE(p.maxLoop, static_cast<int>(p.loopWeights.size())) << name;   // every scanned loop has a weight
        EXPECT_LE(p.loopWeights.size(), 100u) << name;
        for (std::int32_t flag : {p.flagIst, p.flagIvst, p.flagIvspra})
            EXPECT_TRUE(flag == 0 || flag == 1) << name;
        // popcf must be non-zero whenever ivspra is switched on, and flguch must start with one of
        // the three tags.
        if (p.flagIvspra == 1) {
            EXPECT_NE(p.popcf, 0.0) << name;
        }
        EXPECT_GT(p.maxic, 2 * p.maxStem + p.maxLoop + p.offsetFromStart + p.offsetFromEnd) << name;
        EXPECT_TRUE(p.flguch.starts_with("<only_for_1>") || p.flguch.starts_with("<only_lstem>")
                    || p.flguch.starts_with("<l_and_rstem>")) << name;
    }
    EXPECT_EQ(outputs.size(), 2u);
}

// The index stage's file list must name the same tables as filename.drcr and keep its log and rate
// table among the deleted files. It must also read the outputs of s_033.fil and s_336.fil under
// its Dz and Psi names.
TEST(ShippedConfig, IndexStageFilesAgreeWithTheEarlierStages)
{
    const IndexFileList list = readIndexFileList(quillertest::shippedConfig() / "indexi9.fil");
    FreeFormReader drcrFile = shipped("filename.drcr");
    const GeneIndexFiles geneIndex = readGeneIndexFiles(drcrFile);
    EXPECT_EQ(list.cdsTable, geneIndex.cdsTable);
    EXPECT_EQ(list.geneTable, geneIndex.geneTable);
    EXPECT_EQ(list.sequenceRecordFile, geneIndex.sequenceRecordFile);
    EXPECT_EQ(list.perGeneIndexFile, "genes.out");
    EXPECT_TRUE(cleanedUp.contains(list.stageLog));
    EXPECT_TRUE(cleanedUp.contains(list.rateTableFile));
    FreeFormReader s033 = shipped("s_033.fil");
    FreeFormReader s336 = shipped("s_336.fil");
    EXPECT_EQ(list.helicityDz, readHelicityParameters(s033).outputName);
    EXPECT_EQ(list.helicityPsi, readHelicityParameters(s336).outputName);

    FreeFormReader settingsFile = shipped(list.settingsFile);
    const IndexSettings settings = readIndexSettings(settingsFile);
    FreeFormReader selectionFile = shipped(list.indexSelectionFile);
    const IndexSelection selection = readIndexSelection(selectionFile);
    // At least one index must be selected in the selection file.
    EXPECT_TRUE(std::any_of(std::begin(selection.calculate), std::end(selection.calculate), [](bool b) { return b; }));
    FreeFormReader codonFile = shipped(list.codonTable);
    // The codon table is read with the counts from the settings, and its codon classes must name
    // exactly nco distinct lowercase codons.
    const IndexCodonTable codons = readIndexCodonTable(codonFile, settings.nam, settings.nco, settings.nco64);
    std::set<std::string> distinct;
    for (const IndexCodonClass& codonClass : codons.classes) {
        distinct.insert(codonClass.codon);
        EXPECT_EQ(codonClass.codon.find_first_not_of("acgt"), std::string::npos) << codonClass.codon;
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(settings.nco));
    EXPECT_FALSE(settings.tipind.starts_with("amino"));
    EXPECT_TRUE(selection.nachinFrom <= selection.nachinTo && selection.ihvinFrom <= selection.ihvinTo);
    EXPECT_GT(settings.cpr, 0.0);
    EXPECT_TRUE(settings.flag00 >= 0 && settings.flag00 <= 2);

    // Stage 2 marks the first quoted qualifier of a ribosomal-protein header, which is the gene name, the
    // locus tag or the product depending on what the genome carries. Some template and some marker word
    // must find each marked form, and none an unmarked header.
    ASSERT_FALSE(settings.markerWords.empty());
    ASSERT_FALSE(settings.templates.empty());
    EXPECT_TRUE(settings.mrkflg.starts_with("<da>"));
    EXPECT_TRUE(settings.mrkcmb.starts_with("<or>"));
    EXPECT_TRUE(settings.shbcmb.starts_with("<or>"));
    // A header is found by a word when any marker word occurs in its first 60 characters. It is
    // found by a template when the template's text stands at its 1-based position lpoz. A position
    // past the header's end makes compare throw std::out_of_range. Both results are returned as a
    // pair so each can be checked on its own.
    const auto foundBy = [&settings](const std::string& header) {
        const std::string first60 = header.substr(0, 60);
        bool word = false;
        for (const std::string& w : settings.markerWords)
            word = word || first60.find(w) != std::string::npos;
        bool pattern = false;
        for (const HeaderTemplate& t : settings.templates)
            pattern = pattern || header.compare(static_cast<std::size_t>(t.lpoz - 1), t.text.size(), t.text) == 0;
        return std::pair{word, pattern};
    };
    for (const char* header : {">/gene=\"rplB\"/locus_tag=\"b3317\"/product=\"50S ribosomal subunit protein L2\"",
                               ">/locus_tag=\"LEP1GSC081_RS0205630\"/product=\"50S ribosomal protein L2\"",
                               ">/product=\"ribosomal protein L2p\""}) {
        // markedHeader must return a value for each form. The marked header must be found both
        // ways, and the unmarked header by neither.
        EXPECT_EQ(foundBy(*markedHeader(header)), std::pair(true, true)) << header;
        EXPECT_EQ(foundBy(header), std::pair(false, false)) << header;
    }
}

// Each shipped file other than the README must be named in the README inside backticks.
TEST(ShippedConfig, EveryFileIsDocumented)
{
    const std::string readme = quillertest::readFile(quillertest::shippedConfig() / "README.md");
    for (const auto& entry : std::filesystem::directory_iterator(quillertest::shippedConfig())) {
        const std::string name = entry.path().filename().string();
        if (name != "README.md") {
            EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name;
        }
    }
}
