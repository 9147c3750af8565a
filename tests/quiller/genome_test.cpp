// The stages on real genomes: the E. coli K-12 chromosome twice in one process, and a small plasmid
// whose coding sequences NCBI extracted too.

#include "driver_p.h"
#include "runcontext_p.h"

#include "quiller.h"
#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace quillerlib;

namespace {

std::size_t countOf(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// The working files after each stage of one run, by stage and name.
using Snapshot = std::map<std::string, std::string>;

Snapshot runOnce(const std::filesystem::path& input, std::int32_t& result)
{
    quillertest::TemporaryFolder temporary;
    Snapshot files;
    std::ostringstream console;
    const StageObserver observer = [&files](int stage, const RunContext& context) {
        static const std::map<int, std::vector<const char*>> written = {
            {1, {"vse.cds"}}, {2, {"vse.cdr"}}, {3, {"o1.###", "o4.###"}}, {4, {"lci033.lci"}},
            {5, {"lci336.lci"}}, {6, {"MR.out", "genes.out"}}};
        for (const char* name : written.at(stage))
            files[std::to_string(stage) + ":" + name] = quillertest::readFile(context.temporaryFile(name));
    };
    result = runQuiller(input, temporary.path(), quillertest::shippedConfig(), console, observer);
    files["console"] = console.str();
    return files;
}

} // namespace

TEST(Genome, EscherichiaColiTwiceWithIdenticalOutputs)
{
    quillertest::TemporaryFolder input;
    const std::filesystem::path genome = input / "NC_000913.gbk";
    quillertest::writeFile(genome, quillertest::gunzipFile(quillertest::testData("NC_000913.gbk.gz")));

    std::int32_t first = -1;
    std::int32_t second = -1;
    const Snapshot run1 = runOnce(genome, first);
    const Snapshot run2 = runOnce(genome, second);
    EXPECT_EQ(first, QUILLER_SUCCESS) << run1.at("console");
    EXPECT_EQ(second, QUILLER_SUCCESS);
    ASSERT_EQ(run1.size(), 9u);
    EXPECT_TRUE(run1 == run2);

    const std::string& marked = run1.at("2:vse.cdr");
    const std::size_t genes = countOf(marked, "\n>") + (marked.starts_with(">") ? 1 : 0);
    const std::size_t ribosomal = countOf(marked, ">/genr=");
    ::testing::Test::RecordProperty("coding_sequences", static_cast<int>(genes));
    ::testing::Test::RecordProperty("ribosomal_protein_genes", static_cast<int>(ribosomal));
    std::cout << "E. coli K-12: " << genes << " coding sequences, " << ribosomal
              << " ribosomal-protein genes marked\n";
    // 4254 CDS in the file; pseudogenes and CDS with an in-frame stop or an unusual start are left out.
    EXPECT_GT(genes, 4000u);
    EXPECT_LE(genes, 4254u);
    EXPECT_GE(ribosomal, 50u);
    EXPECT_LE(ribosomal, 60u);
    for (const char* gene : {"rplB", "rpsA", "rpmJ", "rpsU", "rplL"})
        EXPECT_NE(marked.find(std::string(">/genr=\"") + gene + "\""), std::string::npos) << gene;

    // The summary: every marked gene is a marker, all genes are ranked, and the per-gene file has a
    // section for each of the five indices.
    const std::string& summary = run1.at("6:MR.out");
    std::cout << "E. coli K-12 MR.out: " << summary;
    ASSERT_EQ(summary.size(), 86u);
    EXPECT_EQ(std::stoul(summary.substr(0, 3)), ribosomal);
    EXPECT_EQ(std::stoul(summary.substr(6, 5)), genes);
    EXPECT_NE(std::string("12345").find(summary[84]), std::string::npos);
    const std::string& perGene = run1.at("6:genes.out");
    EXPECT_EQ(countOf(perGene, " index="), 5u);
    EXPECT_EQ(countOf(perGene, " ind= "), 5 * genes);
    EXPECT_EQ(perGene.find("NaN"), std::string::npos);

    // Gene table: one entry per gene plus entry 0 that counts them.
    const std::string& geneTable = run1.at("3:o4.###");
    EXPECT_EQ(countOf(geneTable, "\n"), genes + 1);
    EXPECT_EQ(std::stoul(geneTable.substr(19, 9)), genes);
}

TEST(Genome, PlasmidCodingSequencesMatchNcbisExtraction)
{
    // NCBI's own extraction of the plasmid's CDS, by location ("87-1109", complement as "c5888-4815").
    std::map<std::string, std::string> expected;
    std::string location;
    std::istringstream ffn(quillertest::readFile(quillertest::testData("NC_005816.ffn")));
    for (std::string line; std::getline(ffn, line);) {
        if (line.starts_with(">")) {
            std::size_t at = line.find(':') + 1;
            if (line[at] == 'c')
                ++at;
            std::size_t used = 0;
            const long a = std::stol(line.substr(at), &used);
            const long b = std::stol(line.substr(at + used + 1));
            location = std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b));
        } else {
            for (char c : line)
                expected[location] += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    ASSERT_EQ(expected.size(), 10u);

    quillertest::TemporaryFolder temporary;
    std::string table;
    std::ostringstream console;
    const std::int32_t result = runQuiller(quillertest::testData("NC_005816.gb"), temporary.path(),
                                           quillertest::shippedConfig(), console,
                                           [&table](int stage, const RunContext& context) {
                                               if (stage == 1)
                                                   table = quillertest::readFile(context.temporaryFile("vse.cds"));
                                           });
    EXPECT_EQ(result, QUILLER_NO_RIBOSOMAL_GENES);

    std::istringstream records(table);
    std::size_t written = 0;
    std::string line;
    while (std::getline(records, line)) {
        const std::size_t frame = line.find("-frame (");
        ASSERT_NE(frame, std::string::npos) << line;
        const std::string coordinates = line.substr(frame + 8, 17);   // I8 "-" I8
        const std::string key = std::to_string(std::stol(coordinates.substr(0, 8))) + "-"
                                + std::to_string(std::stol(coordinates.substr(9, 8)));
        std::string bases;
        while (std::getline(records, line) && line != "  ")
            bases += line;
        ASSERT_TRUE(expected.contains(key)) << key;
        EXPECT_EQ(bases, expected[key]) << key;
        ++written;
    }
    // Every CDS of the plasmid opens with a start codon and closes with its only in-frame stop.
    EXPECT_EQ(written, expected.size());
}

// A draft genome whose ribosomal-protein CDSs are mostly named only by /product and /locus_tag: the index
// must still find them as its training and marker genes, and name them by locus tag in the results.
TEST(Genome, DraftGenomeWithoutGeneNamesGetsAnIndex)
{
    quillertest::TemporaryFolder input;
    const std::filesystem::path genome = input / "leptospira.gbk";
    quillertest::writeFile(genome, quillertest::gunzipFile(quillertest::testData("leptospira_joined.gbk.gz")));

    std::int32_t result = -1;
    const Snapshot run = runOnce(genome, result);
    ASSERT_EQ(result, QUILLER_SUCCESS) << run.at("console");

    const std::string& marked = run.at("2:vse.cdr");
    const std::size_t genes = countOf(marked, "\n>") + (marked.starts_with(">") ? 1 : 0);
    const std::size_t byName = countOf(marked, ">/genr=");
    const std::size_t byLocusTag = countOf(marked, ">/locus_tar=");
    std::cout << "Leptospira: " << genes << " coding sequences, " << byName << " + " << byLocusTag
              << " ribosomal-protein genes marked\n";
    EXPECT_GE(byName, 5u);
    EXPECT_GE(byLocusTag, 40u);
    EXPECT_LE(byName + byLocusTag, 60u);

    const std::string& summary = run.at("6:MR.out");
    std::cout << "Leptospira MR.out: " << summary;
    ASSERT_EQ(summary.size(), 86u);
    EXPECT_EQ(summary.find('*'), std::string::npos);
    EXPECT_EQ(std::stoul(summary.substr(0, 3)), byName + byLocusTag);
    EXPECT_EQ(std::stoul(summary.substr(6, 5)), genes);
    const std::string& perGene = run.at("6:genes.out");
    EXPECT_EQ(countOf(perGene, " index="), 5u);
    EXPECT_EQ(countOf(perGene, " ind= "), 5 * genes);
    EXPECT_EQ(countOf(perGene, "/locus_tar=\"LEP1GSC081_"), 5 * byLocusTag);

    // The same genome with no /gene at all, as many archaeal annotations come: every ribosomal-protein
    // gene is found by its locus tag, and the index is the same.
    std::istringstream lines(quillertest::readFile(genome));
    std::string withoutNames;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("                     /gene="))
            withoutNames += line + "\n";
    }
    const std::filesystem::path unnamed = input / "leptospira_without_gene.gbk";
    quillertest::writeFile(unnamed, withoutNames);
    const Snapshot again = runOnce(unnamed, result);
    ASSERT_EQ(result, QUILLER_SUCCESS) << again.at("console");
    EXPECT_EQ(countOf(again.at("2:vse.cdr"), ">/locus_tar="), byName + byLocusTag);
    EXPECT_EQ(again.at("6:MR.out"), summary);
}
