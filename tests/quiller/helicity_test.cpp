// Stages 4 and 5: hairpins of a gene, the helicity statistics and the helicity file.

#include "helicity_p.h"
#include "indexstage_p.h"
#include "recordio_p.h"

#include "quiller.h"
#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quillerlib;
using quillertest::TemporaryFolder;

namespace {

// Stems and loops of exactly three letters, no offsets, every hairpin scoring 1.
HelicityParameters threeByThree(const char* counting = "<only_for_1>")
{
    // Fixes stem and loop at three letters each, so the only hairpin window is nine letters long.
    // maxic 100 caps the analysed piece, kusok picks the 5' end, and flguch carries the counting
    // mode; the cases below expect a mode to be recognised by its bracketed word, with any
    // trailing text ignored.
    HelicityParameters p;
    p.minStem = p.maxStem = 3;
    p.minLoop = p.maxLoop = 3;
    p.maxic = 100;
    p.kusok = "\"5_end";
    p.flguch = counting;
    return p;
}

} // namespace

// lci is helixSum divided by the window's start positions. A nine-letter gene has 9 − 9 + 1 = 1
// position, so gggaaaccc gives 1 and 1.0, while the ten-letter case has two positions and gives 1
// / 2 = 0.5. The left-stem mode counts the stem's three letters and both stems count six; flagIst
// adds the stem length to the single hairpin, giving 1 + 3 = 4.
TEST(Helicity, HairpinsCountedByMode)
{
    struct Case {
        const char* name;
        HelicityParameters p;
        const char* gene;
        std::int64_t helix;
        double lci;
    };
    HelicityParameters stemLength = threeByThree();
    stemLength.flagIst = 1;
    // The closing bracket is missing, so the cases expect this mode to count nothing.
    HelicityParameters otherMode = threeByThree("<l_and_rstem");
    const Case cases[] = {
        {"one hairpin", threeByThree(), "gggaaaccc", 1, 1.0},
        {"left stem", threeByThree("<only_lstem>"), "gggaaaccc", 3, 3.0},
        {"both stems", threeByThree("<l_and_rstem> and more"), "gggaaaccc", 6, 6.0},
        {"stem length in the score", stemLength, "gggaaaccc", 4, 4.0},
        {"g does not pair with t", threeByThree(), "gggaaacct", 0, 0.0},
        {"n pairs with nothing", threeByThree(), "gggaaaccn", 0, 0.0},
        {"unknown counting mode", otherMode, "gggaaaccc", 0, 0.0},
        {"gene no longer than the window", threeByThree(), "gggaaacc", 0, 0.0},
        {"two start positions", threeByThree(), "gggaaaccca", 1, 0.5},
    };
    for (const Case& c : cases) {
        const GeneHelicity h = geneHelicity(c.p, c.gene);
        EXPECT_EQ(h.helixSum, c.helix) << c.name;
        EXPECT_DOUBLE_EQ(h.lci, c.lci) << c.name;
    }
}

// With flagIvspra the hairpin scores the weight for its loop length plus the doublet values of its
// stem, floored at 0. The loop of three takes the third weight, −5.
TEST(Helicity, StackingScoreIsClampedAtZero)
{
    HelicityParameters p = threeByThree();
    p.flagIvspra = 1;
    p.popcf = 1;
    p.loopWeights = {0, 0, -5};
    // gcg/cgc: the stem's doublets are gc and cg.
    const auto score = [&p](std::int32_t gc, std::int32_t cg) {
        // score captures p by reference, so the doublet values it sets stay in p for the popcf
        // checks below.
        p.doublet[8] = gc;
        p.doublet[7] = cg;
        return geneHelicity(p, "gcgaaacgc").helixSum;
    };
    EXPECT_EQ(score(0, 0), 0);
    EXPECT_EQ(score(1, 2), 0);     // max(0, -5 + 3)
    EXPECT_EQ(score(3, 5), 3);     // max(0, -5 + 8)
    // With the last doublets 3 and 5 the helixSum is 3, and popcf 2 divides it, over one start
    // position, to lci 1.5. popcf 0 is refused with StageFailure.
    p.popcf = 2;
    EXPECT_DOUBLE_EQ(geneHelicity(p, "gcgaaacgc").lci, 1.5);
    p.popcf = 0;
    EXPECT_THROW(geneHelicity(p, "gcgaaacgc"), StageFailure);
}

// maxic 300 keeps 300 of the 500 letters. At the 5' end the hairpin at position 1 is one of 300 −
// 9 + 1 = 292 start positions. The 3' end keeps letters 201 to 500, so that hairpin is missed
// until one is written at 201, while analysedLength reports the whole 500.
TEST(Helicity, PieceModesChooseTheEnd)
{
    HelicityParameters p = threeByThree();
    p.maxic = 300;
    std::string gene(500, 'a');
    gene.replace(0, 9, "gggaaaccc");
    GeneHelicity fivePrime = geneHelicity(p, gene);
    EXPECT_EQ(fivePrime.analysedLength, 300);
    EXPECT_EQ(fivePrime.helixSum, 1);
    EXPECT_DOUBLE_EQ(fivePrime.lci, 1.0 / 292);
    p.kusok = "\"3_end";
    const GeneHelicity threePrime = geneHelicity(p, gene);
    EXPECT_EQ(threePrime.analysedLength, 500);
    EXPECT_EQ(threePrime.helixSum, 0);
    gene.replace(201 - 1, 9, "gggaaaccc");
    EXPECT_EQ(geneHelicity(p, gene).helixSum, 1);     // the window starts at 500 - 300 + 1
}

// These are population statistics: the squared distances from 5.5 sum to 82.5, which over 10 genes
// is 8.25, with root 2.8723. The eight counts split the ten values symmetrically, and an empty
// list gives mean and sigma 0.
TEST(Helicity, SpreadOfTenGenes)
{
    const HelicitySpread spread = helicitySpread({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_DOUBLE_EQ(spread.mean, 5.5);
    EXPECT_DOUBLE_EQ(spread.variance, 8.25);
    EXPECT_NEAR(spread.sigma, 2.8723, 1e-4);
    EXPECT_EQ(spread.counts, (std::array<double, 8>{0, 0, 2, 5, 5, 2, 0, 0}));
    const HelicitySpread none = helicitySpread({});
    EXPECT_EQ(none.mean, 0);
    EXPECT_EQ(none.sigma, 0);
}

// The braced value is helixSum 1 and length 9. The header line is a space and the header, padded
// to 81 characters and cut to that width when longer.
TEST(Helicity, GeneLinesInTheirColumns)
{
    EXPECT_EQ(helicityValueLine({1, 9, 1.0}),
              "              te= 0.0000000000E+00 lci= 0.1000000000E+01         1 nucl v orf=     9");
    EXPECT_EQ(helicityHeaderLine(">/genr=\"rplB\""), " >/genr=\"rplB\"" + std::string(67, ' '));
    EXPECT_EQ(helicityHeaderLine(std::string(100, 'x')).size(), 81u);
}

// Each test gets a folder with tmp for the working files and config holding a copy of the shipped
// configuration; parameters() overwrites s_033.fil there.
class HelicityStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder / "tmp");
        quillertest::copyShippedConfig(m_folder / "config");
    }
    // Writes a 3-by-3 parameter file that reads vse.cdr and writes lci033.lci, analyses the first
    // 100 letters from the 5' end and uses the given counting mode.
    void parameters(const std::string& counting)
    {
        quillertest::writeFile(m_context.configurationFile("s_033.fil"),
                               "'vse.cdr' 'lci033.lci' minstem 3 maxstem 3 minloop 3 maxloop 3 nach 0 end 0\n"
                               "100 piece '\"5_end'\n'" + counting + "'\n"
                               "tsmin 0.1 tsmax 1.0 emat 0.0 esig 0.0 flag00 .false. ist 0 ivst 0 ivasa_ivesc 2 3 "
                               "ivspra 0\ndoublets 0 0 0 0 0 0 0 0 0 0\npopcf 1.0 maxpet 0 end\n");
    }
    std::string output() const { return quillertest::readFile(m_context.temporaryFile("lci033.lci")); }

    TemporaryFolder m_folder;
    std::ostringstream m_console;
    // m_context is built from m_folder, so m_folder must stay declared before it to be constructed
    // first.
    RunContext m_context{m_folder / "vse.gbk", m_folder / "tmp", m_folder / "config", &m_console};
};

TEST_F(HelicityStage, WritesGenesEchoAndStatistics)
{
    parameters("<only_for_1>");
    // A record in vse.cdr is a header, its sequence lines and a line of two spaces. The second
    // gene splits its 69 letters over two lines.
    quillertest::writeFile(m_context.temporaryFile("vse.cdr"), ">/genr=\"rplB\"\ngggaaaccc\n  \n>/gene=\"abcD\"\n"
                                                                   + std::string(60, 'a') + "\ngggaaaccc\n  \n");
    compute_local_helicity(m_context, "s_033.fil");
    std::istringstream lines(output());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, helicityHeaderLine(">/genr=\"rplB\""));
    std::getline(lines, line);
    EXPECT_EQ(line, helicityValueLine({1, 9, 1.0}));
    std::getline(lines, line);
    std::getline(lines, line);
    // The short first line of a gene counts as 60 letters; the hairpin at 61 is one of 61 positions.
    EXPECT_EQ(line, helicityValueLine({1, 69, 1.0 / 61}));
    const std::string text = output();
    EXPECT_NE(text.find(" from file: vse.cdr     \n min stem= 3\n"), std::string::npos);
    EXPECT_NE(text.find("\n\n " + std::string(41, '=') + "\n"), std::string::npos);   // maxpet 0: one empty line
    EXPECT_NE(text.find(" indexov>srlci+3sig= 0.0\n     \n"), std::string::npos);

    // The index stage reads the helicity where it is written; a negative value keeps its sign.
    const std::vector<double> read = readHelicityFile(m_context.temporaryFile("lci033.lci"), "lci033.lci", 2);
    // readHelicityFile takes the number of genes to read and returns their lci values in file
    // order; asking for 40 from a file of two fails with StageFailure.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], 1.0);
    EXPECT_NEAR(read[1], 1.0 / 61, 1e-11);
    std::string negative = output();
    // Rewrites the first gene's lci as −2.5 in the same 17-character field.
    negative.replace(negative.find(" 0.1000000000E+01"), 17, "-0.2500000000E+01");
    quillertest::writeFile(m_context.temporaryFile("lci033.lci"), negative);
    EXPECT_EQ(readHelicityFile(m_context.temporaryFile("lci033.lci"), "lci033.lci", 1), std::vector<double>{-2.5});
    EXPECT_THROW(readHelicityFile(m_context.temporaryFile("lci033.lci"), "lci033.lci", 40), StageFailure);
}

TEST_F(HelicityStage, EmptyTableStillWritesTheStatistics)
{
    parameters("<only_for_1>");
    // An empty gene table still yields the parameter echo, and statistics whose mean srlci and
    // spread are 0.
    quillertest::writeFile(m_context.temporaryFile("vse.cdr"), "");
    compute_local_helicity(m_context, "s_033.fil");
    const std::string text = output();
    EXPECT_TRUE(text.starts_with(" from file:"));
    EXPECT_NE(text.find(" srednjaja spiralnost\" srlci= 0.0\n disp spiralnosti= 0.0\n"), std::string::npos);
}

TEST_F(HelicityStage, ShippedParametersRead)
{
    quillertest::writeFile(m_context.temporaryFile("vse.cdr"), ">/genr=\"rplB\"\nggcgaaagccaaaaaaa\n  \n");
    // Runs every shipped parameter file on one short gene. s_033.fil writes lci033.lci with maxic
    // 33, and lci336.lci is written with maxic 336.
    for (const char* file : helicityParameterFiles)
        compute_local_helicity(m_context, file);
    EXPECT_NE(output().find(" maxic= 33\n"), std::string::npos);
    EXPECT_NE(quillertest::readFile(m_context.temporaryFile("lci336.lci")).find(" maxic= 336\n"), std::string::npos);
    // A parameter file that stops after minstem 0 is refused with ConfigError.
    quillertest::writeFile(m_context.configurationFile("s_033.fil"), "'vse.cdr' 'lci033.lci' minstem 0\n");
    EXPECT_THROW(compute_local_helicity(m_context, "s_033.fil"), ConfigError);
}
