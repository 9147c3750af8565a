#include "engine_process.h"
#include "operon_set.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

using enginetest::runEngine;
using enginetest::RunResult;
using enginetest::TempFolder;

namespace {

const std::string kProgram = CARREL_PATH;
const std::string kData = VELMORA_TEST_DATA;

std::string genbank(const std::vector<std::pair<std::string, std::string>> &cds, bool origin = true)
{
    std::string text = "LOCUS       test                    6500 bp    DNA\nFEATURES             Location/Qualifiers\n"
                       "     source          1..6500\n                     /organism=\"test\"\n";
    for (const auto &[location, gene] : cds)
        text += "     CDS             " + location + "\n                     /gene=\"" + gene + "\"\n"
                + "                     /product=\"a protein\"\n";
    if (origin)
        text += "ORIGIN\n        1 acgtacgtac\n//\n";
    return text;
}

const std::vector<std::pair<std::string, std::string>> kKnownLayout = {
    {"190..255", "g1"},
    {"337..2799", "g2"},
    {"2801..3733", "g3"},
    {"complement(5234..5530)", "g4"},
    {"complement(5683..6459)", "g5"},
};

int runWith(TempFolder &folder, const std::string &config)
{
    folder.write("carrel.conf", config);
    return runEngine(kProgram, {"carrel.conf"}, folder).status;
}

TEST(Carrel, KnownOperonLayout)
{
    TempFolder folder;
    folder.write("temp.gbk", genbank(kKnownLayout));
    ASSERT_EQ(runWith(folder, "temp.gbk\n**\n"), 0);
    EXPECT_EQ(folder.read("genes_temp.txt"),
              "g1 1 r 190..255\ng2 2 r 337..2799\ng3 2 r 2801..3733\ng4 3 l 5234..5530\ng5 4 l 5683..6459\n");
    EXPECT_EQ(folder.read("operons_temp.txt"), "1 r 190..255\n2 r 337..3733\n3 l 5234..5530\n4 l 5683..6459\n");

    // The gap 337 - 255 = 82 joins g1 and g2 when it is not more than the distance.
    ASSERT_EQ(runWith(folder, "temp.gbk 82\n*\n"), 0);
    EXPECT_EQ(folder.read("operons_temp.txt"), "1 r 190..3733\n2 l 5234..5530\n3 l 5683..6459\n");
    ASSERT_EQ(runWith(folder, "temp.gbk\t81\n*\n"), 0);
    EXPECT_EQ(folder.read("operons_temp.txt"), "1 r 190..255\n2 r 337..3733\n3 l 5234..5530\n4 l 5683..6459\n");
}

TEST(Carrel, RealPlasmid)
{
    TempFolder folder;
    std::filesystem::copy_file(kData + "/NC_005816.gb", folder.file("NC_005816.gb"));
    ASSERT_EQ(runWith(folder, "NC_005816.gb 50\n*\n"), 0);
    EXPECT_EQ(folder.read("genes_NC_005816.txt"),
              "YP_pPCP01 1 r 87..1109\nYP_pPCP02 1 r 1106..1888\nrop 2 r 2925..3119\nYP_pPCP04 3 r 3486..3857\n"
              "pim 4 r 4343..4780\nYP_pPCP07 5 r 6005..6421\npla 6 r 6664..7602\npst 7 l 4815..5888\n"
              "YP_pPCP09 8 l 7789..8088\nYP_pPCP10 8 l 8088..8360\n");
    EXPECT_EQ(folder.read("operons_NC_005816.txt"),
              "1 r 87..1888\n2 r 2925..3119\n3 r 3486..3857\n4 r 4343..4780\n5 r 6005..6421\n6 r 6664..7602\n"
              "7 l 4815..5888\n8 l 7789..8360\n");
}

TEST(Carrel, EntriesAndOutputNames)
{
    TempFolder folder;
    folder.write("temp.gbk", genbank(kKnownLayout));
    folder.write("x", genbank({{"10..20", "only"}}));
    folder.write("a.b.gbk", genbank({}));
    // Each entry starts its numbering at 1; a line with no word is passed over.
    ASSERT_EQ(runWith(folder, "temp.gbk 30\n\nx\na.b.gbk 10\n*\nignored.gbk\n"), 0);
    EXPECT_TRUE(folder.exists("genes_temp.txt"));
    EXPECT_EQ(folder.read("genes_x.txt"), "only 1 r 10..20\n");
    EXPECT_EQ(folder.read("operons_x.txt"), "1 r 10..20\n");
    EXPECT_EQ(folder.read("genes_a.txt"), "");
    EXPECT_EQ(folder.read("operons_a.txt"), "");
    EXPECT_FALSE(folder.exists("genes_ignored.txt"));
}

TEST(Carrel, PartialAndJoinedLocationsKeepTheirSpan)
{
    TempFolder folder;
    std::string text = genbank({{"<1..255", "p1"},
                                {"300..>400", "p2"},
                                {"join(1000..1010,1020..1030)", "j1"},
                                {"complement(join(2000..2100,2200..2300))", "j2"},
                                {"complement(<3000..3100)", "p3"}});
    // A location that goes on over the next line, as long joins do.
    const std::string longJoin = "     CDS             join(4000..4100,\n                     4200..4300)\n"
                                 "                     /gene=\"j3\"\n";
    text.insert(text.find("ORIGIN"), longJoin);
    folder.write("temp.gbk", text);
    ASSERT_EQ(runWith(folder, "temp.gbk 5000\n*\n"), 0);
    EXPECT_EQ(folder.read("genes_temp.txt"), "p1 1 r 1..255\np2 1 r 300..400\nj1 1 r 1000..1030\nj3 1 r 4000..4300\n"
                                             "j2 2 l 2000..2300\np3 2 l 3000..3100\n");
}

TEST(Carrel, ExitStatuses)
{
    TempFolder folder;
    folder.write("temp.gbk", genbank(kKnownLayout));
    EXPECT_EQ(runEngine(kProgram, {}, folder).status, 1);
    EXPECT_EQ(runEngine(kProgram, {"a", "b"}, folder).status, 1);
    EXPECT_EQ(runEngine(kProgram, {"absent.conf"}, folder).status, 2);
    EXPECT_EQ(runWith(folder, ""), 3);
    EXPECT_EQ(runWith(folder, "absent.gbk 50\n*\n"), 4);

    // No "*" line after an entry that ends with a line break: the entry's files are written, then 3.
    std::filesystem::remove(folder.file("genes_temp.txt"));
    EXPECT_EQ(runWith(folder, "temp.gbk 50\n"), 3);
    EXPECT_EQ(folder.read("operons_temp.txt"), "1 r 190..255\n2 r 337..3733\n3 l 5234..5530\n4 l 5683..6459\n");
    EXPECT_EQ(runWith(folder, "temp.gbk 50"), 0);

    // Output names with a directory part that does not exist.
    std::filesystem::create_directory(folder.file("sub"));
    folder.write("sub/x.gbk", genbank(kKnownLayout));
    EXPECT_EQ(runWith(folder, "sub/x.gbk\n*\n"), 5);
    std::filesystem::create_directory(folder.file("genes_sub"));
    EXPECT_EQ(runWith(folder, "sub/x.gbk\n*\n"), 6);

    // No ORIGIN line: the first pass ends on a failed read, after its genes were written.
    folder.write("cut.gbk", genbank(kKnownLayout, false));
    EXPECT_EQ(runWith(folder, "cut.gbk\n*\n"), 7);
    EXPECT_EQ(folder.read("genes_cut.txt"), "g1 1 r 190..255\ng2 2 r 337..2799\ng3 2 r 2801..3733\n");
    // The file ends right after a CDS line.
    folder.write("cds.gbk", "FEATURES\n     CDS             1..10\n");
    EXPECT_EQ(runWith(folder, "cds.gbk\n*\n"), 7);
    // The last line has no line end: the pass simply ends there.
    folder.write("open.gbk", "FEATURES\n     CDS             1..10\n   /gene=\"g\"");
    EXPECT_EQ(runWith(folder, "open.gbk\n*\n"), 0);
    EXPECT_EQ(folder.read("genes_open.txt"), "g 1 r 1..10\n");
    // A gene whose next line holds no quoted value still gets a name field.
    folder.write("bare.gbk", "FEATURES\n     CDS             1..10\n                     /pseudo\nORIGIN\n");
    EXPECT_EQ(runWith(folder, "bare.gbk\n*\n"), 0);
    EXPECT_EQ(folder.read("genes_bare.txt"), "- 1 r 1..10\n");
}

// A full disk: the outputs lead to /dev/full, or the files may grow to a few bytes only (the write
// past the limit fails instead of stopping the engine).
TEST(Carrel, OutputsThatCannotBeWrittenInFullFail)
{
    TempFolder folder;
    folder.write("temp.gbk", genbank(kKnownLayout));
    std::filesystem::create_symlink("/dev/full", folder.file("genes_temp.txt"));
    folder.write("carrel.conf", "temp.gbk\n*\n");
    RunResult run = runEngine(kProgram, {"carrel.conf"}, folder);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.errors, "_carrel_05: genes_temp.txt: No space left on device\n");
    std::filesystem::remove(folder.file("genes_temp.txt"));
    std::filesystem::remove(folder.file("operons_temp.txt"));
    std::filesystem::create_symlink("/dev/full", folder.file("operons_temp.txt"));
    EXPECT_EQ(runEngine(kProgram, {"carrel.conf"}, folder).status, 6);
    std::filesystem::remove(folder.file("operons_temp.txt"));

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const rlimit tiny{40, old.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    run = runEngine(kProgram, {"carrel.conf"}, folder);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(run.status, 5);
    // The genes file was cut mid-line.
    EXPECT_EQ(folder.read("genes_temp.txt").size(), 40u);
}

// An output named like the configuration or the GenBank file would empty it before it is read.
TEST(Carrel, OutputsNamedLikeTheInputsAreRefused)
{
    TempFolder folder;
    folder.write("temp.gbk", genbank(kKnownLayout));
    const std::string config = "temp.gbk\n*\n";
    folder.write("genes_temp.txt", config);
    RunResult run = runEngine(kProgram, {"genes_temp.txt"}, folder);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(folder.read("genes_temp.txt"), config);
    EXPECT_NE(run.errors.find("would overwrite the input file"), std::string::npos) << run.errors;

    std::filesystem::remove(folder.file("genes_temp.txt"));
    folder.write("operons_temp.txt", config);
    EXPECT_EQ(runEngine(kProgram, {"operons_temp.txt"}, folder).status, 6);
    EXPECT_EQ(folder.read("operons_temp.txt"), config);

    // A GenBank file named like its own genes file ("genes_x.txt" leads to "genes_genes_x.txt", so only a
    // link can do it): the link to the configuration is caught too.
    std::filesystem::create_symlink("carrel.conf", folder.file("genes_link.txt"));
    folder.write("carrel.conf", "link.gbk\n*\n");
    folder.write("link.gbk", genbank(kKnownLayout));
    EXPECT_EQ(runEngine(kProgram, {"carrel.conf"}, folder).status, 5);
    EXPECT_EQ(folder.read("carrel.conf"), "link.gbk\n*\n");
}

TEST(OperonSet, LocationsTokensAndNames)
{
    const std::vector<std::tuple<std::string, int, int>> locations = {
        {"190..255", 190, 255},     {"<1..255", 1, 255},        {"1..>300", 1, 300},
        {"join(1..10,20..30)", 1, 30}, {"467", 467, 467},       {"102.110", 102, 110},
        {"abc", 0, 0},               {"", 0, 0},
    };
    for (const auto &[text, start, end] : locations) {
        const carrel::Location location = carrel::parse_location(text);
        EXPECT_EQ(location.start, start) << text;
        EXPECT_EQ(location.end, end) << text;
    }
    EXPECT_EQ(carrel::strip_parentheses("complement(5234..5530)"), "5234..5530");
    EXPECT_EQ(carrel::strip_parentheses("complement(1..9"), "1..9");

    carrel::LineTokenizer tokens("  CDS\t\"a b\"\r\n");
    std::vector<std::string> seen;
    for (std::string_view token; tokens.next(token);)
        seen.emplace_back(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"CDS", "a", "b"}));
    tokens.reset();
    std::string_view first;
    ASSERT_TRUE(tokens.next(first));
    EXPECT_EQ(first, "CDS");

    std::string name;
    ASSERT_TRUE(carrel::first_quoted_value("   /gene=\"dnaA\" /x=\"y\"", name));
    EXPECT_EQ(name, "dnaA");
    EXPECT_FALSE(carrel::first_quoted_value("   20..30)", name));
    EXPECT_EQ(carrel::base_name("a.b.gbk"), "a");
    EXPECT_EQ(carrel::base_name("x"), "x");
}

} // namespace
