// The three C entry points, driven as the plug-in drives them: paths in, a code out, files in folders.

#include "quiller.h"
#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using quillertest::readFile;
using quillertest::TemporaryFolder;
using quillertest::writeFile;

namespace {

// Working files of a run. Tests plant them with stale text first and then check that the run
// deleted each one.
constexpr std::array intermediateNames = {"o1.###", "o4.###", "o5.###", "vse.cdr", "vse.cds",
                                          "vse.pr", "vse.prz", "lci033.lci", "lci336.lci"};

class QuillerApi : public ::testing::Test {
protected:
    // Tunes the copied shipped configuration to the ten-codon genes of smallGenome. If either
    // searched text is missing from the settings file, find returns npos and replace throws
    // std::out_of_range, which fails the set-up.
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder / "tmp");
        quillertest::copyShippedConfig(m_folder / "config");
        // The small genome below has two genes of ten codons: a training set of one gene, genes from five
        // codons on, and the A index alone.
        const std::filesystem::path settings = m_folder / "config" / "ib000000.prm";
        std::string text = readFile(settings);
        text.replace(text.find("ido1 60 ido2 20"), 15, "ido1 1 ido2 1");
        text.replace(text.find("mindlf 30"), 9, "mindlf 5");
        writeFile(settings, text);
        writeFile(m_folder / "config" / "indsel.fil",
                  "a .true.\ndz .false.\nadz .false.\npsi .false.\napsi .false.\nsearches\nnachin .false.\n"
                  "from 0 to 30\nihvin .false.\nfrom 0 to 30\natrmn1 .false.\nfrom 0.1 to 1.0\nunused .false.\n"
                  "adz .false.\ntsmin 0.1 to 1.0\natmin 0.1 to 1.0\nunused .false.\napsi .false.\n");
    }

    // Calls the C entry point with the input, the fixture's temporary folder and its config
    // folder, and returns the run's code.
    std::int32_t run(const std::filesystem::path& input)
    {
        return quiller(input.c_str(), temporary().c_str(), (m_folder / "config").c_str());
    }
    std::filesystem::path temporary() const { return m_folder / "tmp"; }
    // The lowered copy of the input that the run leaves in the temporary folder.
    std::string copy() const { return readFile(temporary() / "vse_low.gbk"); }
    void plantIntermediates() const
    {
        for (const char* name : intermediateNames)
            writeFile(temporary() / name, "stale");
    }
    void expectNoIntermediates() const
    {
        for (const char* name : intermediateNames)
            EXPECT_FALSE(std::filesystem::exists(temporary() / name)) << name;
    }

    TemporaryFolder m_folder;
};

// A small genome with one ribosomal-protein gene and one other gene, both complete open reading frames.
std::string smallGenome(bool withRibosomalGene)
{
    // Both genes are 30 bases long: a start codon, eight codons and a stop. They sit at bases
    // 1..30 and 61..90 of 240 filler bases. Only the first CDS carries a product, which names a
    // ribosomal protein or not.
    std::string bases(240, 'c');
    bases.replace(0, 30, "atggccgccgccgccgccgccgccgcctaa");
    bases.replace(60, 30, "atgaaaaaaaaaaaaaaaaaaaaaaaatga");
    const std::string gene = withRibosomalGene ? "rplB" : "abcA";
    const std::string product = withRibosomalGene ? "50S ribosomal subunit protein L2" : "kinase";
    return quillertest::genBankRecord("     CDS             1..30\n                     /gene=\"" + gene + "\"\n"
                                      "                     /product=\"" + product + "\"\n"
                                      "     CDS             61..90\n                     /gene=\"abcD\"\n",
                                      bases);
}

} // namespace

// Codes 0 to 6 each have their own text; any other code, negative ones included, maps to one
// fallback text.
TEST(QuillerErrorMessage, CodesAndTexts)
{
    struct Case {
        std::int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0, "success"},
        {1, "config folder not found!"},
        {2, "input file 'vse.gbk' not found!"},
        {3, "temporary folder not found!"},
        {4, "output file 'vse.cds' not created!"},
        {5, "no ribosomal genes found!"},
        {6, "computation failed (see console)"},
        {7, "error code unknown!"},
        {-1, "error code unknown!"},
        {INT32_MIN, "error code unknown!"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(quiller_error_message(c.code), c.text) << c.code;
}

// Only letters A-Z on lines after a line starting with ORIGIN or SQ are lowered; the marker line
// itself stays as it is. The return code is ignored because each case compares just the copy. An
// ORIGIN inside a note line does not count. An SQ that starts 84 characters into a line counts, so
// the later ORIGIN line is lowered, while one 102 characters into a DEFINITION line does not.
TEST_F(QuillerApi, InputCopyLowersOnlyTheSequence)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::string longLine = "DEFINITION  " + std::string(90, 'X') + "SQ AND MORE\n";
    const Case cases[] = {
        {"sequence after ORIGIN", "LOCUS       A\nORIGIN\n        1 ACGTNacgt\n//\n",
         "LOCUS       A\nORIGIN\n        1 acgtnacgt\n//\n"},
        {"no ORIGIN", "LOCUS       A\nFEATURES    X\nACGT", "LOCUS       A\nFEATURES    X\nACGT"},
        {"ORIGIN inside a note", "                     /note=\"ORIGIN OF X\"\nKEEP\nORIGIN\nAC\n",
         "                     /note=\"ORIGIN OF X\"\nKEEP\nORIGIN\nac\n"},
        {"EMBL sequence", "ID   X\nSQ   Sequence 4 BP;\n     ACGT   4\n//\n", "ID   X\nSQ   Sequence 4 BP;\n     acgt   4\n//\n"},
        {"long line is judged in pieces", std::string(84, 'A') + "SQ TAIL\nORIGIN\n",
         std::string(84, 'A') + "SQ TAIL\norigin\n"},
        {"long header line", longLine + "ORIGIN\nAC", longLine + "ORIGIN\nac"},
        {"CRLF and bytes outside A-Z", "ORIGIN\r\n  1 AC\xC4\x80 12\r\n//\r\n", "ORIGIN\r\n  1 ac\xC4\x80 12\r\n//\r\n"},
        {"empty input", "", ""},
    };
    for (const Case& c : cases) {
        writeFile(m_folder / "in.gbk", c.input);
        run(m_folder / "in.gbk");
        EXPECT_EQ(copy(), c.expected) << c.name;
    }
}

// Stale files planted beforehand must be gone after a successful run. The copy and the two result
// files remain, and the first line of each result file is checked.
TEST_F(QuillerApi, RunEndsWithCodeZeroAndOnlyTheCopyLeft)
{
    writeFile(m_folder / "in.gbk", smallGenome(true));
    plantIntermediates();
    EXPECT_EQ(run(m_folder / "in.gbk"), 0);
    expectNoIntermediates();
    EXPECT_TRUE(std::filesystem::exists(temporary() / "vse_low.gbk"));
    EXPECT_TRUE(readFile(temporary() / "MR.out").starts_with("  1       2     100/ 0"));
    EXPECT_TRUE(readFile(temporary() / "genes.out").starts_with(" index= 1\n     1     2 ind="));
}

// Without a ribosomal-protein gene the run stops with code 5, yet it still deletes its working
// files.
TEST_F(QuillerApi, NoRibosomalGeneGivesFive)
{
    writeFile(m_folder / "in.gbk", smallGenome(false));
    EXPECT_EQ(run(m_folder / "in.gbk"), 5);
    expectNoIntermediates();
}

// Each failure is set up over freshly planted stale files and must delete them and the summary, so
// no earlier result can pass for this run's.
TEST_F(QuillerApi, FailuresCleanUpAndLeaveNoStaleResults)
{
    writeFile(m_folder / "in.gbk", smallGenome(true));
    const auto plantStale = [this] {
        plantIntermediates();
        writeFile(temporary() / "MR.out", "stale summary");
        writeFile(temporary() / "genes.out", "stale genes");
        writeFile(temporary() / "vse_low.gbk", "stale copy");
    };
    // The per-gene file is named in the configuration, so it is known only while that is there.
    const auto expectCleaned = [this](const char* what, bool perGeneFileKnown = true) {
        expectNoIntermediates();
        EXPECT_FALSE(std::filesystem::exists(temporary() / "MR.out")) << what;
        // genes.out is removed only when its name could be read from the configuration; with no
        // configuration folder the stale one stays.
        EXPECT_EQ(std::filesystem::exists(temporary() / "genes.out"), !perGeneFileKnown) << what;
    };

    plantStale();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(m_folder / "missing.gbk"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " cannot read " + (m_folder / "missing.gbk").string() + ": No such file or directory\n");
    expectCleaned("missing input");
    // A missing input also removes the old copy.
    EXPECT_FALSE(std::filesystem::exists(temporary() / "vse_low.gbk"));

    plantStale();
    EXPECT_EQ(run(m_folder / "config"), 2);      // a folder is no input file
    expectCleaned("folder as input");
    EXPECT_FALSE(std::filesystem::exists(temporary() / "vse_low.gbk"));

    plantStale();
    // Without its job list the configuration counts as missing, giving code 1.
    std::filesystem::remove(m_folder / "config" / "quiller.job");
    EXPECT_EQ(run(m_folder / "in.gbk"), 1);
    expectCleaned("missing job list");

    plantStale();
    EXPECT_EQ(quiller((m_folder / "in.gbk").c_str(), temporary().c_str(), (m_folder / "nothing").c_str()), 1);
    expectCleaned("missing configuration folder", false);

    // Restores the job list removed above, then gives the gene-index settings a genetic code that
    // the stage rejects.
    quillertest::copyShippedConfig(m_folder / "config");
    writeFile(m_folder / "config" / "geneindex.prm", "kind 'nucl' code 'xyz' training 5 listing 'net' codons 0\n");
    plantStale();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(m_folder / "in.gbk"), 6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " genetic code <xyz> is neither myc nor lam\n");
    expectCleaned("stage-3 failure");

    // A missing temporary folder gives code 3; nothing can be planted or checked in it.
    EXPECT_EQ(quiller((m_folder / "in.gbk").c_str(), (m_folder / "nothing").c_str(), (m_folder / "config").c_str()), 3);
}

// Clearing the folder first would delete such an input before it is read; the index stage's log would
// be written over it and removed when the run ends well.
TEST_F(QuillerApi, InputNamedLikeAWorkingOrResultFileIsRefusedUntouched)
{
    // Each name is a working or result file. An input stored under that name in the temporary
    // folder is refused with code 2 before anything is cleared, and its bytes must survive.
    for (const char* name : {"MR.out", "genes.out", "vse_low.gbk", "vse.cds", "lci033.lci", "indexi.out"}) {
        const std::filesystem::path input = temporary() / name;
        writeFile(input, smallGenome(true));
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(input), 2) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  " " + input.string() + " has the name of a working or result file of the run: "
                  "rename it or choose another temporary folder\n");
        EXPECT_EQ(readFile(input), smallGenome(true)) << name;
        std::filesystem::remove(input);
    }
    // The index stage's files are named by its configuration, not by the shipped names alone.
    const std::filesystem::path list = m_folder / "config" / "indexi9.fil";
    std::string names = readFile(list);
    // Renames the index stage's log in its file list, quotes included (8 characters), so the
    // refused name has to come from the configuration being read.
    names.replace(names.find("'vse.pr'"), 8, "'stage.log'");
    writeFile(list, names);
    writeFile(temporary() / "stage.log", smallGenome(true));
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(temporary() / "stage.log"), 2);
    // Ends the capture; the message text was already checked in the loop above.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(temporary() / "stage.log"), smallGenome(true));
    // A link under such a name leads to the same file.
    writeFile(m_folder / "in.gbk", smallGenome(true));
    // The input keeps its own name, but genes.out in the folder links to it, so the check must
    // compare files and not only names.
    std::filesystem::create_symlink(m_folder / "in.gbk", temporary() / "genes.out");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(m_folder / "in.gbk"), 2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(m_folder / "in.gbk"), smallGenome(true));
}

// A working file left by an earlier run still names a ribosomal gene. The new input has no
// features, so code 5 shows the old file was discarded rather than read.
TEST_F(QuillerApi, WorkingFilesOfAnInterruptedRunAreNotTakenForNew)
{
    writeFile(temporary() / "vse.cds", ">/gene=\"rplB\" \"r\"-frame (1-9) exon=1\natgaaataa\n  \n");
    writeFile(m_folder / "in.gbk", "LOCUS       x\nFEATURES             Location/Qualifiers\n//\n");
    EXPECT_EQ(run(m_folder / "in.gbk"), 5);
}

TEST_F(QuillerApi, RunsFromTwoThreadsInOneFolderDoNotMix)
{
    // Every working file has a fixed name in the folder: only one run may be inside it at a time.
    writeFile(m_folder / "in.gbk", smallGenome(true));
    // Each slot starts at -1, so a thread that never wrote its result fails the check. Each thread
    // writes only its own slot, which is read after join.
    std::int32_t results[4] = {-1, -1, -1, -1};
    std::vector<std::thread> threads;
    for (std::int32_t& result : results)
        threads.emplace_back([this, &result] { result = run(m_folder / "in.gbk"); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::int32_t result : results)
        EXPECT_EQ(result, 0);
}

TEST_F(QuillerApi, CopyThatCannotBeWrittenGivesThree)
{
    writeFile(m_folder / "in.gbk", smallGenome(true));
    // A non-empty directory stands where the copy must go, so it can be neither removed nor
    // written. This gives code 3, with the system's reason printed on stdout.
    std::filesystem::create_directory(temporary() / "vse_low.gbk");
    writeFile(temporary() / "vse_low.gbk" / "inside", "x");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(m_folder / "in.gbk"), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " cannot create " + (temporary() / "vse_low.gbk").string() + ": Is a directory\n");
}
