// The shipped configuration: every file the stages read parses, and the names agree across files.

#include "cdsextraction_p.h"
#include "geneindex_p.h"
#include "recordio_p.h"

#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace quillerlib;

namespace {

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
