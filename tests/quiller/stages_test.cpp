/*
 * Tests of three pipeline stages and their helpers: extracting coding sequences from a GenBank
 * record, marking ribosomal-protein genes, and building the gene index. The stages pass their
 * results through files in the temporary folder: extraction writes vse.cds, marking reads vse.cds
 * and writes vse.cdr, and the index stage reads vse.cdr and writes o1.###, o4.### and o5.###.
 * StageFixture gives each test a fresh folder with a tmp subfolder, a copy of the shipped
 * configuration that the test may change, and a RunContext pointing at both. The helper tests
 * cover location parsing, column matching, region cutting on a circular sequence and the selection
 * and operon rules, each on hand-made inputs.
 */
#include "cdsextraction_p.h"
#include "geneindex_p.h"
#include "recordio_p.h"
#include "ribosomalmarking_p.h"

#include "quiller.h"
#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

using namespace quillerlib;
using quillertest::TemporaryFolder;

namespace {

// Letter of position p (1..length) of the region-test sequence; positions outside wrap around.
char letterAt(std::int64_t p, std::int64_t length)
{
    static constexpr char letters[] = "acgttgcaaggctta";
    // The double modulo keeps i in 0..length-1 even for p below 1, since C++ % keeps the sign of
    // the dividend: with length 2000, p = 0 gives 1999 and p = 2001 gives 0, so bases cut across
    // the origin match testBases for the wrapped positions.
    const std::int64_t i = ((p - 1) % length + length) % length;
    return letters[(i * 7 + i / 13) % 15];
}

std::string testBases(std::int64_t from, std::int64_t to, std::int64_t length)
{
    // Both ends are included; from greater than to gives an empty string.
    std::string bases;
    for (std::int64_t p = from; p <= to; ++p)
        bases += letterAt(p, length);
    return bases;
}

std::string reverseComplemented(std::string bases)
{
    // The argument is taken by value, so reverseComplement, which works in place, leaves the
    // caller's string unchanged.
    reverseComplement(bases);
    return bases;
}

CdsParameters plainParameters()
{
    CdsParameters p;
    // "rl" lets features on either strand through; the selection test shows "rr" dropping an 'l'
    // feature.
    p.strands = "rl";
    p.writtenLength = 100000;
    return p;
}

CdsFeature feature(char strand, std::vector<std::int64_t> coordinates)
{
    // The header is a bare ">" and the coordinates are a flat list read in pairs.
    return CdsFeature{">", strand, std::move(coordinates)};
}

RunContext contextFor(const TemporaryFolder& folder, std::ostream& console)
{
    // The context keeps a pointer to console, so the stream has to outlive it.
    return RunContext{folder / "vse.gbk", folder / "tmp", folder / "config", &console};
}

// A coding sequence of the given codons: start, middle, stop.
std::string orf(std::string_view start, int middleCodons, std::string_view stop)
{
    // The length is 3 × (middleCodons + 2) for three-letter start and stop: orf("atg", 8, "taa")
    // has 30 bases.
    std::string bases(start);
    for (int i = 0; i < middleCodons; ++i)
        bases += "gcc";
    return bases + std::string(stop);
}

} // namespace

TEST(CdsExtraction, LocationTextsGiveStrandAndCoordinates)
{
    struct Case {
        const char* text;
        char strand;
        std::vector<std::int64_t> coordinates;
    };
    // complement gives strand 'l', the partial-end marks < and > are dropped, leading zeros are
    // ignored, order is read like join, and an empty text gives strand 'r' with no coordinates.
    const Case cases[] = {
        {"complement(join(10..20,30..40))", 'l', {10, 20, 30, 40}},
        {"<10..>500", 'r', {10, 500}},
        {"0012", 'r', {12}},
        {"join(1..100,200..300)", 'r', {1, 100, 200, 300}},
        {"complement(4639001..4639675)", 'l', {4639001, 4639675}},
        {"order(5..9)", 'r', {5, 9}},
        {"", 'r', {}},
    };
    for (const Case& c : cases) {
        const ParsedLocation parsed = parseLocation(c.text);
        EXPECT_EQ(parsed.strand, c.strand) << c.text;
        EXPECT_EQ(parsed.coordinates, c.coordinates) << c.text;
    }
}

TEST(CdsExtraction, SkipWidthFromTheFirstSequenceLine)
{
    struct Case {
        const char* line;
        int configured;
        int expected;
    };
    // When columns 1 to 20 hold a letter the width comes from the line, whatever the case or IUPAC
    // letter of the first base; otherwise the configured width stands.
    const Case cases[] = {
        {"        1 agcttttcat tctgactgca", 0, 5},                      // GenBank
        {"     gatcctccat atacaacggt                                     60", 5, 0},  // EMBL
        {"        1 rgcttttcat tctgactgca", 0, 5},                      // first base another IUPAC letter
        {"        1 Ygcttttcat", 0, 5},
        {"   12345678901234567 acgt", 3, 3},                            // no letter in columns 1-20
        {"acgtacgt", 2, 2},                                             // a width below 0 is refused
    };
    for (const Case& c : cases)
        EXPECT_EQ(skipWidthOf(c.line, c.configured), c.expected) << c.line;
}

TEST(CdsExtraction, ColumnTextsCompareOnTheirColumns)
{
    // A key matches when the line's columns first..last hold its text followed only by blanks, so
    // "CDSX" fails and a blank key matches an empty line.
    const ColumnText key{"CDS", 6, 21};
    EXPECT_TRUE(key.matches("     CDS             190..255"));
    EXPECT_FALSE(key.matches("     CDSX            190..255"));
    EXPECT_FALSE(key.matches("     gene            190..255"));
    const ColumnText blank{"", 1, 21};
    EXPECT_TRUE(blank.matches("                     /gene=\"x\""));
    EXPECT_TRUE(blank.matches(""));
    EXPECT_FALSE(blank.matches("     CDS             1..2"));
    // A range reaching far past the line compares the columns the line has.
    const ColumnText wide{"CDS", 6, std::numeric_limits<int>::max()};
    EXPECT_TRUE(wide.matches("     CDS"));
    EXPECT_FALSE(wide.matches("     CDS             1..2"));
}

TEST(CdsExtraction, RegionsByModeAndStrand)
{
    constexpr std::int64_t length = 2000;
    // A 2000-base circular sequence, so flanks reaching past either end wrap around.
    std::string all = testBases(1, length, length);
    const CircularSequence sequence(all);
    const auto bases = [](std::int64_t from, std::int64_t to) { return testBases(from, to, length); };

    struct Case {
        const char* name;
        RegionMode mode;
        int unit;
        CdsFeature feature;
        std::int64_t e5, e3;
        std::string expected;
        std::int64_t headerLeft, headerRight;
    };
    // The 5' flank e5 extends the left end on the direct strand (900..1500) but the right end on
    // the complement strand (1000..1600), whose bases are then reverse-complemented. Exons given
    // out of order are joined in position order, and a wrapped region keeps header coordinates
    // beyond the sequence (-99 is 1 - 100; 2020 is 2000 + 20). OneUnit cuts one exon with its
    // flanks but reports the exon's bounds; ExonIntron runs from that exon's start to the next
    // exon's start, and IntronExon from the previous exon's end to this exon's end.
    const Case cases[] = {
        {"joined direct", RegionMode::Joined, 1, feature('r', {1000, 1500}), 100, 0, bases(900, 1500), 900, 1500},
        {"joined complement", RegionMode::Joined, 1, feature('l', {1000, 1500}), 100, 0,
         reverseComplemented(bases(1000, 1600)), 1000, 1600},
        {"two exons", RegionMode::Joined, 1, feature('r', {300, 400, 100, 200}), 0, 0,
         bases(100, 200) + bases(300, 400), 100, 400},
        {"wraps before base 1", RegionMode::Joined, 1, feature('r', {1, 50}), 100, 0,
         bases(1901, 2000) + bases(1, 50), -99, 50},
        {"wraps past the end", RegionMode::Joined, 1, feature('r', {1990, 2000}), 0, 20,
         bases(1990, 2000) + bases(1, 20), 1990, 2020},
        {"second exon, complement", RegionMode::OneUnit, 2, feature('l', {100, 200, 300, 400}), 10, 0,
         reverseComplemented(bases(100, 210)), 100, 200},
        {"first exon, direct", RegionMode::OneUnit, 1, feature('r', {100, 200, 300, 400}), 10, 5,
         bases(90, 205), 100, 200},
        {"exon-intron junction", RegionMode::ExonIntron, 1, feature('r', {100, 200, 300, 400}), 0, 0,
         bases(100, 300), 100, 200},
        {"intron-exon junction", RegionMode::IntronExon, 2, feature('r', {100, 200, 300, 400}), 0, 0,
         bases(200, 400), 300, 400},
    };
    for (const Case& c : cases) {
        CdsParameters p = plainParameters();
        p.regionMode = c.mode;
        p.unitNumber = c.unit;
        // Exon and intron limits wide enough that no case is dropped for its lengths.
        p.minExon = p.minIntron = 1;
        p.maxExon = p.maxIntron = 1000;
        const std::optional<CutRegion> region = selectAndCut(p, sequence, c.feature, c.e5, c.e3);
        ASSERT_TRUE(region) << c.name;
        EXPECT_EQ(region->bases, c.expected) << c.name;
        EXPECT_EQ(region->headerLeft, c.headerLeft) << c.name;
        EXPECT_EQ(region->headerRight, c.headerRight) << c.name;
    }
}

TEST(CdsExtraction, SelectionTestsDropFeatures)
{
    CdsParameters p = plainParameters();
    // Three test genes: 1-15 reads atg aaa tga aaa taa, 16-30 reads atg ata aat gaa taa, and 31-39
    // starts with ctg.
    const CircularSequence sequence("atgaaatgaaaataa" "atgataaatgaataa" "ctgaaataa");
    const auto kept = [&](const CdsParameters& parameters, std::vector<std::int64_t> coordinates, char strand = 'r') {
        return selectAndCut(parameters, sequence, feature(strand, std::move(coordinates)), 0, 0).has_value();
    };
    EXPECT_FALSE(kept(p, {5}));                 // fewer coordinates than one pair
    p.strands = "rr";
    EXPECT_FALSE(kept(p, {1, 15}, 'l'));
    p.strands = "rl";

    p.forbiddenPatterns = {{3, "taa"}, {3, "tag"}, {3, "tga"}};
    // A right margin of 3 leaves the closing codon out of the forbidden-pattern search.
    p.patternRightMargin = 3;
    EXPECT_FALSE(kept(p, {1, 15}));             // "tga" in frame at 7
    EXPECT_TRUE(kept(p, {16, 30}));             // "tga" at 24 and "taa" at 20 are off the frame
    p.patternRightMargin = 0;
    EXPECT_FALSE(kept(p, {16, 30}));            // now the closing stop counts too

    p.forbiddenPatterns.clear();
    // The region's first three and last three bases must each equal one of the listed texts.
    p.startFirst = 1;
    p.startLast = 3;
    p.startTexts = {"atg", "gtg", "ttg"};
    p.endFirst = 1;
    p.endLast = 3;
    p.endTexts = {"taa", "tag", "tga"};
    EXPECT_TRUE(kept(p, {1, 15}));
    EXPECT_FALSE(kept(p, {31, 39}));            // starts with ctg
    EXPECT_FALSE(kept(p, {1, 14}));             // ends with "ata"

    // A 2000-base 5' flank is longer than the 39-base sequence, so the feature is dropped and the
    // optional out-flag says why.
    bool outside = false;
    EXPECT_FALSE(selectAndCut(p, sequence, feature('r', {1, 15}), 2000, 0, &outside));
    EXPECT_TRUE(outside);
}

TEST(CdsExtraction, OperonPositionTags)
{
    CdsParameters p = plainParameters();
    // Both neighbour windows run from -20 to 50 bases, and farDistance 300 marks a neighbour as
    // far; a gap of 400 is beyond the window and beyond 300.
    p.firstWindow = {-20, 50};
    p.lastWindow = {-20, 50};
    p.farDistance = 300;
    struct Case {
        OperonTag tag;
        const char* strands;
        std::int64_t gapP, gapN;
        bool expected;
    };
    const Case cases[] = {
        {OperonTag::InsideOperon, "rrr", 10, 20, true},
        {OperonTag::InsideOperon, "rrr", 10, 400, false},
        {OperonTag::InsideOperon, "lll", 30, -5, true},
        {OperonTag::SingleGeneOperon, "lrl", 10, 10, true},
        {OperonTag::SingleGeneOperon, "rrr", 400, 500, true},
        {OperonTag::SingleGeneOperon, "rrr", 400, 10, false},
        {OperonTag::NotLastInOperon, "lrr", 1000, 20, true},
        {OperonTag::NotLastInOperon, "lrl", 10, 10, false},
        {OperonTag::NotFirstInOperon, "rrl", 5, 1000, true},
        {OperonTag::EndOfOperon1, "lrl", 1000, 1000, true},
        {OperonTag::EndOfOperon2, "rrr", 10, 400, true},
        {OperonTag::StartOfOperon1, "rrr", 400, 10, true},
        {OperonTag::StartOfOperon2, "lrr", 0, 40, true},
        {OperonTag::StartOfOperon2, "lrr", 0, 60, false},
    };
    for (const Case& c : cases) {
        p.operonTag = c.tag;
        // Gene m spans 1000..1999; the neighbours sit at the requested distances.
        const OperonNeighbour m{c.strands[1], 1000, 1999};
        // The previous gene ends gapP bases before m starts and the next starts gapN bases after m
        // ends; a negative gap means the genes overlap.
        const OperonNeighbour before{c.strands[0], 0, 1000 - c.gapP};
        const OperonNeighbour after{c.strands[2], 1999 + c.gapN, 3000};
        EXPECT_EQ(operonTagHolds(p, before, m, after, 0, 0), c.expected)
            << static_cast<int>(c.tag) << " " << c.strands << " " << c.gapP << " " << c.gapN;
    }
}

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own tmp folder and a fresh copy of the configuration, so files a test
        // changes never reach another test.
        std::filesystem::create_directories(m_folder / "tmp");
        quillertest::copyShippedConfig(m_folder / "config");
    }

    // inputCopyName is the file in tmp that the extraction stage reads as its input.
    void writeInput(const std::string& text) { quillertest::writeFile(m_context.temporaryFile(inputCopyName), text); }
    std::string temporaryFile(const char* name) const { return quillertest::readFile(m_context.temporaryFile(name)); }
    void writeConfig(const char* name, const std::string& text)
    {
        quillertest::writeFile(m_context.configurationFile(name), text);
    }

    TemporaryFolder m_folder;
    std::ostringstream m_console;
    // m_folder and m_console are declared first, so they already exist when contextFor takes their
    // paths and address.
    RunContext m_context = contextFor(m_folder, m_console);
};

using CdsExtractionStage = StageFixture;

TEST_F(CdsExtractionStage, SmallRecordGivesTheTableWorkedOutByHand)
{
    // Three 30-base genes in 180 c's: a direct one at 1, a complement one at 61 stored
    // reverse-complemented, and one at 121 whose fifth codon, tga, is an in-frame stop.
    std::string bases(180, 'c');
    bases.replace(0, 30, orf("atg", 8, "taa"));
    bases.replace(60, 30, reverseComplemented(orf("gtg", 8, "tag")));
    bases.replace(120, 30, orf("atggccgccgcctga", 4, "taa"));     // stop in frame: left out
    // The second location runs over two lines, and its /note holds the text /gene=, which does not
    // go into the header; a feature without /gene starts its header with /product.
    const std::string features =
        "     gene            1..30\n"
        "                     /gene=\"rplB\"\n"
        "     CDS             1..30\n"
        "                     /gene=\"rplB\"\n"
        "                     /locus_tag=\"b3317\"\n"
        "                     /product=\"50S ribosomal subunit protein L2\"\n"
        "     CDS             complement(61..\n"
        "                     90)\n"
        "                     /product=\"hypothetical protein\"\n"
        "                     /note=\"/gene=\"\n"
        "     CDS             121..150\n"
        "                     /gene=\"stpA\"\n";
    writeInput(quillertest::genBankRecord(features, bases));

    // The vector starts with a stray 99 and ends as {1, 2}, so the stage replaces its contents
    // rather than appending.
    std::vector<std::int64_t> numbers{99};
    m_context.cdsFeatureNumbers = &numbers;
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    // Each record is a header with strand, coordinates in 8 columns and exon count, the bases as
    // read on the gene's own strand, and a separator line of two blanks.
    EXPECT_EQ(temporaryFile("vse.cds"),
              ">/gene=\"rplB\"/locus_tag=\"b3317\"/product=\"50S ribosomal subunit protein L2\" \"r\"-frame (       1-      30) exon=       1\n"
              "atggccgccgccgccgccgccgccgcctaa\n"
              "  \n"
              ">/product=\"hypothetical protein\" \"l\"-frame (      61-      90) exon=       1\n"
              "gtggccgccgccgccgccgccgccgcctag\n"
              "  \n");
    // Each record's input CDS: the third, with its stop in frame, made none.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(CdsExtractionStage, AFeatureWithoutQualifiersKeepsItsOwnLocation)
{
    std::string bases(120, 'c');
    // A feature with no qualifiers, followed by an empty line; the next feature's /gene must not
    // reach its header.
    bases.replace(0, 30, orf("atg", 8, "taa"));
    bases.replace(30, 30, orf("atg", 8, "tga"));
    const std::string features =
        "     CDS             1..30\n"
        "\n"
        "     gene            31..60\n"
        "                     /gene=\"yyyB\"\n"
        "     CDS             31..60\n"
        "                     /gene=\"yyyB\"\n";
    writeInput(quillertest::genBankRecord(features, bases));
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    EXPECT_EQ(temporaryFile("vse.cds"),
              "> \"r\"-frame (       1-      30) exon=       1\n" + orf("atg", 8, "taa") + "\n  \n"
              ">/gene=\"yyyB\" \"r\"-frame (      31-      60) exon=       1\n" + orf("atg", 8, "tga") + "\n  \n");
}

TEST_F(CdsExtractionStage, LengthComesFromTheBasesRead)
{
    // The length line says 46, as the first digits of a longer number in columns 25-35 would; the
    // circular margin must still start after the real last base.
    std::string bases(130, 'c');
    bases.replace(100, 30, orf("atg", 8, "taa"));
    const std::string features = "     CDS             101..130\n                     /gene=\"lstA\"\n";
    writeInput(quillertest::genBankRecord(features, bases, "46"));
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    EXPECT_NE(temporaryFile("vse.cds").find(orf("atg", 8, "taa")), std::string::npos);
    // The mismatch is reported on the console, but the stage still succeeds.
    EXPECT_NE(m_console.str().find("the sequence has 130 bases; its length line says 46"), std::string::npos);
}

TEST_F(CdsExtractionStage, LongComplementGeneRunsOverSeveralLines)
{
    // 126 bases make sequence lines of 60, 60 and 6.
    const std::string gene = orf("atg", 40, "taa");                      // 126 bases
    std::string bases(300, 'a');
    bases.replace(174, 126, reverseComplemented(gene));
    writeInput(quillertest::genBankRecord("     CDS             complement(175..300)\n"
                                          "                     /gene=\"lngA\"\n", bases));
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    EXPECT_EQ(temporaryFile("vse.cds"), ">/gene=\"lngA\" \"l\"-frame (     175-     300) exon=       1\n"
                                            + quillertest::sequenceLines(gene) + "  \n");
}

TEST_F(CdsExtractionStage, OperonFilterWritesMiddleGenesOnly)
{
    // Replaces the first "'<no>'" (6 characters) in param.fil with the operon filter value.
    std::string parameters = quillertest::readFile(m_context.configurationFile("param.fil"));
    parameters.replace(parameters.find("'<no>'"), 6, "'<orf_vnut_oper>'");
    writeConfig("param.fil", parameters);
    const std::string gene = orf("atg", 8, "taa");
    std::string bases(200, 'c');
    // Genes start at bases 1, 41, 111 and 161; badX at 71 has taa as its second codon.
    for (std::size_t start : {0, 40, 110, 160})
        bases.replace(start, 30, gene);
    bases.replace(70, 30, orf("atgtaa", 7, "taa"));      // in-frame stop: left out, and no neighbour
    const std::string features =
        "     CDS             1..30\n                     /gene=\"opnA\"\n"
        "     CDS             41..70\n                     /gene=\"opnB\"\n"
        "     CDS             71..100\n                     /gene=\"badX\"\n"
        "     CDS             111..140\n                     /gene=\"opnC\"\n"
        "     CDS             161..190\n                     /gene=\"opnD\"\n";
    writeInput(quillertest::genBankRecord(features, bases));
    std::vector<std::int64_t> numbers;
    m_context.cdsFeatureNumbers = &numbers;
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    // opnB lies between opnA (11 bases before) and opnC (41 after, the rejected badX not counting);
    // opnC between opnB and opnD (21 after). The first and the last gene are never judged.
    EXPECT_EQ(temporaryFile("vse.cds"), ">/gene=\"opnB\"\n" + gene + "\n  \n>/gene=\"opnC\"\n" + gene + "\n  \n");
    // Numbers are 1-based positions among the input CDS features, with the rejected badX still
    // counted as the third.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{2, 4}));
}

TEST_F(CdsExtractionStage, NoSequenceLineMeansNoTable)
{
    // A record without an ORIGIN section: the stage succeeds but creates no table.
    writeInput("LOCUS       x 10 bp\nFEATURES             Location/Qualifiers\n     CDS             1..9\n//\n");
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(m_context.temporaryFile("vse.cds")));
}

TEST_F(CdsExtractionStage, FailureCodes)
{
    // Each step fixes the previous failure and makes a new one: first no input copy, then a job
    // file whose first value is not '>'.
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_INPUT_NOT_FOUND);
    writeInput(quillertest::genBankRecord("", "acgt"));
    writeConfig("quiller.job", "'noprefix' 'vse.cds'\n");
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_CONFIG_NOT_FOUND);
    // A table path inside a folder that does not exist; the console names the path that could not
    // be created.
    writeConfig("quiller.job", "'>' 'missing/vse.cds'\n");
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_CDS_NOT_CREATED);
    EXPECT_NE(m_console.str().find("cannot create " + m_context.temporaryFile("missing/vse.cds").string()),
              std::string::npos) << m_console.str();
    // A missing param.fil, then one holding too few values, both report a missing configuration.
    std::filesystem::remove(m_context.configurationFile("param.fil"));
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_CONFIG_NOT_FOUND);
    writeConfig("param.fil", "'quiller.job'\n'x'\n");
    EXPECT_EQ(read_genbank_cds(m_context), QUILLER_CONFIG_NOT_FOUND);
    EXPECT_NE(m_console.str().find("param.fil"), std::string::npos);
}

TEST(RibosomalMarking, SelectionRules)
{
    struct Case {
        const char* header;
        bool selected;
    };
    // Gene names starting rpl or rps in any case are taken, even when the product names a
    // methyltransferase; products are taken for ribosomal proteins in any case, but not for
    // ribosomal RNA or enzymes acting on ribosomal proteins.
    const Case cases[] = {
        {">/gene=\"rplB\"/product=\"50S ribosomal subunit protein L2\"", true},
        {">/gene=\"rpsA\"", true},
        {">/gene=\"RPL3\"", true},
        {">/gene=\"prmA\"/product=\"ribosomal protein L11 methyltransferase\"", false},
        {">/gene=\"rplK\"/product=\"ribosomal protein L11 methyltransferase\"", true},
        {">/product=\"30S ribosomal protein S12 methylthiotransferase\"", true},
        {">/product=\"Ribosomal RNA small subunit methyltransferase\"", false},
        {">/product=\"RIBOSOMAL PROTEIN S6\"", true},
        {">/product=\"ribosomal-protein-alanine acetyltransferase\"", false},
        {">/product=\"ribosomal protein S6 modification protein\"", false},
        {">/product=\"Ribosomal Protein L7\"", true},
        {">/gene=\"xrplA\"/product=\"protein\"", false},      // the gene group needs the opening quote
        {">/product=\"16S ribosomal RNA\"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRibosomalProteinHeader(c.header), c.selected) << c.header;
}

TEST(RibosomalMarking, MarkGoesBeforeTheFirstQuotedValue)
{
    // The letter just before the first =" becomes r: gene turns into genr and product into
    // producr; a header with no quoted value cannot be marked.
    EXPECT_EQ(markedHeader(">/gene=\"rplB\"/product=\"x\""), ">/genr=\"rplB\"/product=\"x\"");
    EXPECT_EQ(markedHeader(">/product=\"ribosomal protein\""), ">/producr=\"ribosomal protein\"");
    EXPECT_FALSE(markedHeader(">/gene=rplB ribosomal protein").has_value());
}

using RibosomalMarkingStage = StageFixture;

TEST_F(RibosomalMarkingStage, MarksCutsAndResetsPerCall)
{
    // The first call shows the marked copy's rules: trailing blanks are trimmed, the separator
    // becomes an empty line, a header is cut to 256 characters, and the result is true because one
    // gene was marked.
    const std::string longTail(300, 'x');
    quillertest::writeFile(m_context.temporaryFile("vse.cds"),
                           ">/gene=\"rplB\" \"r\"-frame (1-9) exon=1   \n"
                           "atgaaataa   \n"
                           "  \n"
                           ">/gene=\"abcD\"/product=\"ribosomal protein L11 methyltransferase\" " + longTail + "\n"
                           "atg\n"
                           "  \n");
    EXPECT_TRUE(find_ribosomal_genes(m_context));
    const std::string marked = temporaryFile("vse.cdr");
    const std::string cutHeader =
        (">/gene=\"abcD\"/product=\"ribosomal protein L11 methyltransferase\" " + longTail).substr(0, 256);
    EXPECT_EQ(marked, ">/genr=\"rplB\" \"r\"-frame (1-9) exon=1\natgaaataa\n\n" + cutHeader + "\natg\n\n");

    // A second call with no ribosomal gene rewrites the copy and returns false, and a missing
    // table also gives false.
    quillertest::writeFile(m_context.temporaryFile("vse.cds"), ">/gene=\"abcD\"/product=\"kinase\"\natg\n  \n");
    EXPECT_FALSE(find_ribosomal_genes(m_context));
    EXPECT_EQ(temporaryFile("vse.cdr"), ">/gene=\"abcD\"/product=\"kinase\"\natg\n\n");
    std::filesystem::remove(m_context.temporaryFile("vse.cds"));
    EXPECT_FALSE(find_ribosomal_genes(m_context));
}

// A marked copy that cannot be created or written is no finding about the genome: the stage fails with
// the computation-failed code and names the file, also when it holds a ribosomal gene.
TEST_F(RibosomalMarkingStage, WriteFailuresAreNoFinding)
{
    std::string table;
    // 200 records make the marked copy far larger than the 4 KiB limit set below.
    for (int gene = 0; gene < 200; ++gene)
        table += ">/gene=\"rplB\"/product=\"50S ribosomal subunit protein L2\"\natgaaataa\n  \n";
    quillertest::writeFile(m_context.temporaryFile("vse.cds"), table);
    const std::string marked = m_context.temporaryFile("vse.cdr").string();

    // A full disk, as a file-size limit in a child process: every write past 4 KiB fails.
    const pid_t child = ::fork();
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            find_ribosomal_genes(m_context);
        } catch (const StageFailure& failure) {
            // The child's exit status reports the stage's failure code only when the message names
            // the marked copy; 100 means a wrong message and 101 means no failure at all. _exit
            // leaves without running the test framework's exit handlers in the child.
            const bool named = std::string(failure.what()).find("cannot write " + marked) != std::string::npos;
            ::_exit(named ? failure.code() : 100);
        }
        ::_exit(101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), QUILLER_COMPUTATION_FAILED);

    // A folder at the marked copy's path makes creating the file fail.
    std::filesystem::remove(marked);
    std::filesystem::create_directory(marked);
    try {
        find_ribosomal_genes(m_context);
        ADD_FAILURE() << "an uncreatable marked copy passed";
    } catch (const StageFailure& failure) {
        EXPECT_EQ(failure.code(), QUILLER_COMPUTATION_FAILED);
        EXPECT_NE(std::string(failure.what()).find("cannot create " + marked), std::string::npos) << failure.what();
    }
}

namespace {

std::string geneTableLine(int entry, std::int64_t first, std::int64_t second, std::int64_t codons, int flag)
{
    // Numbers go in 9-column fields, as the literal line checked below shows.
    return " nom_zap=" + formatI(entry, 9) + " " + formatI(first, 9) + "-" + formatI(second, 9) + "vsego_codons="
           + formatI(codons, 9) + " uch=" + std::to_string(flag) + "\n";
}

} // namespace

class GeneIndexStage : public StageFixture {
protected:
    void settings(const std::string& values) { writeConfig("geneindex.prm", values + "\n"); }
    void table(const std::string& text) { quillertest::writeFile(m_context.temporaryFile("vse.cdr"), text); }
};

TEST_F(GeneIndexStage, GeneLinesOfATwoGeneTable)
{
    table(">/genr=\"rplB\"\n" + std::string(60, 'a') + "\n" + std::string(60, 'c') + "\n" + std::string(30, 'g')
          + "\n\n>/gene=\"abcD\"\n" + std::string(60, 't') + "\n" + std::string(15, 'a') + "\n\n");
    build_gene_index(m_context);
    // Entry 0 holds the gene count and the last sequence line (2 and 8) with no codons; each gene
    // entry holds its first and last sequence line, its codon count and its training flag.
    EXPECT_EQ(temporaryFile("o4.###"), geneTableLine(0, 2, 8, 0, 1) + geneTableLine(1, 2, 4, 50, 1)
                                           + geneTableLine(2, 7, 8, 25, 1));
    EXPECT_EQ(geneTableLine(0, 2, 8, 0, 1),
              " nom_zap=        0         2-        8vsego_codons=        0 uch=1\n");
    const std::string records = temporaryFile("o1.###");
    // One 61-byte record for each of the table's 9 lines.
    EXPECT_EQ(records.size(), 9u * 61u);
    EXPECT_EQ(records.substr(0, 61), formatA(">/genr=\"rplB\"", 60) + "\n");
    // The shipped settings write no listing.
    EXPECT_FALSE(std::filesystem::exists(m_context.temporaryFile("o5.###")));
}

TEST_F(GeneIndexStage, TrainingFlagsAndEmptyGenes)
{
    const std::string threeGenes = ">a\n" + std::string(30, 'a') + "\n  \n>b\n  \n>c\n" + std::string(15, 'c') + "\n  \n";
    struct Case {
        int training;
        std::vector<int> flags;
    };
    // The first `training` genes get flag 1, the empty gene b among them; entry 0 is always 1.
    const Case cases[] = {{2, {1, 1, 1, 0}}, {0, {1, 0, 0, 0}}, {100, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        settings("kind 'nucl' code 'lam' training " + std::to_string(c.training) + " listing 'net' codons 0");
        table(threeGenes);
        build_gene_index(m_context);
        EXPECT_EQ(temporaryFile("o4.###"),
                  geneTableLine(0, 3, 7, 0, c.flags[0]) + geneTableLine(1, 2, 2, 10, c.flags[1])
                      + geneTableLine(2, 5, 4, 0, c.flags[2]) + geneTableLine(3, 7, 7, 5, c.flags[3]))
            << "training " << c.training;
    }
}

TEST_F(GeneIndexStage, ListingShowsCodonsNotInTheTable)
{
    // The codon anc is not in the code table, so the listing shows the header, the codon's place
    // and the record's codons.
    settings("kind 'nucl' code 'lam' training 5 listing 'da' codons 1");
    table(">/genr=\"rplB\"\natganctaa\n  \n");
    build_gene_index(m_context);
    EXPECT_EQ(temporaryFile("o5.###"),
              " nomzap=      1>/genr=\"rplB\"  \n"      // the last piece, '"  ', is not all blank
              " mistake codon=  2 anc v seqv=      1\n"
              " atg anc taa\n"
              " nom of upwrite seqv=   1 v nei       3 codonov nomzap stroki vkl.last.cod      2\n"
              "\n");
    // The gene entry still counts all three codons.
    EXPECT_EQ(temporaryFile("o4.###"), geneTableLine(0, 1, 2, 0, 1) + geneTableLine(1, 2, 2, 3, 1));
}

TEST_F(GeneIndexStage, AminoKindReplacesCodonsInTheRecords)
{
    settings("kind 'amino' code 'lam' training 5 listing 'net' codons 0");
    // "atg" in the header is replaced too, and the 78-character header is cut to 60 columns: 8
    // characters and 52 y's.
    const std::string longHeader = ">abatgxx" + std::string(70, 'y');
    table(longHeader + "\natgaaatga\n  \n");
    build_gene_index(m_context);
    const std::string records = temporaryFile("o1.###");
    EXPECT_EQ(records.substr(0, 61), ">abMetxx" + std::string(52, 'y') + "\n");
    EXPECT_EQ(records.substr(61, 61), formatA("MetLysEnd", 60) + "\n");
}

TEST_F(GeneIndexStage, SecondSeparatorEndsTheGeneAgainWithNoCodons)
{
    table(">a\natgaaa\n\n\n>b\natg\n\n");
    build_gene_index(m_context);
    EXPECT_EQ(temporaryFile("o4.###"), geneTableLine(0, 2, 6, 0, 1) + geneTableLine(1, 2, 3, 0, 1)
                                           + geneTableLine(2, 6, 6, 1, 1));
}

TEST_F(GeneIndexStage, LastGeneWithoutSeparatorStillEnds)
{
    // A last gene with no separator after it is still closed with its 2 codons.
    table(">a\natgaaa\n\n>b\natgccc");
    build_gene_index(m_context);
    EXPECT_EQ(temporaryFile("o4.###"), geneTableLine(0, 2, 5, 0, 1) + geneTableLine(1, 2, 2, 2, 1)
                                           + geneTableLine(2, 5, 5, 2, 1));
}

TEST_F(GeneIndexStage, ConfigurationFaultsFailTheStage)
{
    table(">a\natg\n\n");
    // Returns the message of a StageFailure, after checking its code, or of a ConfigError, and "no
    // failure" when the stage passes.
    const auto failure = [this] {
        try {
            build_gene_index(m_context);
        } catch (const StageFailure& failure) {
            EXPECT_EQ(failure.code(), QUILLER_COMPUTATION_FAILED);
            return std::string(failure.what());
        } catch (const ConfigError& failure) {
            return std::string(failure.what());
        }
        return std::string("no failure");
    };
    // An unknown code name, then a myc table of nonsense values.
    settings("kind 'nucl' code 'xyz' training 5 listing 'net' codons 0");
    EXPECT_EQ(failure(), " genetic code <xyz> is neither myc nor lam");
    settings("kind 'nucl' code 'myc' training 5 listing 'net' codons 0");
    writeConfig("myc.cod", "a b c\n");
    EXPECT_NE(failure().find("myc.cod"), std::string::npos);
    // The shipped lam table with its last 5 characters cut off, stored as the myc table.
    std::string shortTable = quillertest::readFile(m_context.configurationFile("lam.cod"));
    shortTable.resize(shortTable.size() - 5);
    writeConfig("myc.cod", shortTable);
    // The stage's code, then the file and the line that fell short.
    EXPECT_EQ(failure(), " 1001 myc.cod: a text value is missing near line 9");
    // A missing filename.drcr is reported by name.
    std::filesystem::remove(m_context.configurationFile("filename.drcr"));
    EXPECT_EQ(failure(), " file <filename.drcr> is not found!");
}
