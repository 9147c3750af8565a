// Whole runs through the index stage on a small synthetic genome whose index can be worked out by hand:
// six genes of twelve codons, the ribosomal-protein gene rplB made of the codon aaa, the five others of
// ccc. Trained on rplB alone, aaa gets the time 0.1 and ccc the upper clamp 1.0, so rplB has the rate
// 10 and the others 1: the marker holds the fastest rank and the A index is 1 with radius 0.

#include "driver_p.h"
#include "runcontext_p.h"

#include "quiller.h"
#include "quillertestsupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using quillertest::readFile;
using quillertest::writeFile;

namespace {

std::string syntheticGenome()
{
    std::string features;
    std::string bases;
    const char* names[] = {"rplB", "abcB", "abcC", "abcD", "abcE", "abcF"};
    for (int g = 0; g < 6; ++g) {
        const std::size_t start = bases.size() + 1;
        std::string codon = g == 0 ? "aaa" : "ccc";
        bases += "atg";
        for (int i = 0; i < 10; ++i)
            bases += codon;
        bases += g == 0 ? "taa" : "tga";
        features += "     CDS             " + std::to_string(start) + ".." + std::to_string(bases.size()) + "\n"
                    + "                     /gene=\"" + names[g] + "\"\n"
                    + "                     /product=\"" + (g == 0 ? "50S ribosomal subunit protein L2" : "kinase")
                    + "\"\n";
        bases += std::string(24, 't');
    }
    return quillertest::genBankRecord(features, bases);
}

void replaceIn(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::string text = readFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeFile(file, text);
}

std::string selection(bool a, bool dz)
{
    return std::string("a ") + (a ? ".true." : ".false.") + "\ndz " + (dz ? ".true." : ".false.")
           + "\nadz .false.\npsi .false.\napsi .false.\nsearches\nnachin .false.\nfrom 0 to 30\nihvin .false.\n"
             "from 0 to 30\natrmn1 .false.\nfrom 0.1 to 1.0\nunused .false.\nadz .false.\ntsmin 0.1 to 1.0\n"
             "atmin 0.1 to 1.0\nunused .false.\napsi .false.\n";
}

class IndexRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temporary());
        quillertest::copyShippedConfig(config());
        writeFile(m_folder / "in.gbk", syntheticGenome());
        // Six genes: the training set is the single fastest gene, and genes from 5 codons count.
        replaceIn(config() / "ib000000.prm", "ido1 60 ido2 20", "ido1 1 ido2 1");
        replaceIn(config() / "ib000000.prm", "mindlf 30", "mindlf 5");
        replaceIn(config() / "indexi9.fil", "'vse.prz' 'net'", "'vse.prz' 'da'");
        writeFile(config() / "indsel.fil", selection(true, false));
    }

    std::int32_t run()
    {
        m_console.str("");
        return quillerlib::runQuiller(m_folder / "in.gbk", temporary(), config(), m_console);
    }
    std::filesystem::path temporary() const { return m_folder / "tmp"; }
    std::filesystem::path config() const { return m_folder / "config"; }
    std::set<std::string> leftOver() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temporary()))
            names.insert(entry.path().filename().string());
        return names;
    }

    quillertest::TemporaryFolder m_folder;
    std::ostringstream m_console;
};

} // namespace

TEST_F(IndexRun, IndexOfTheSyntheticGenomeByHand)
{
    ASSERT_EQ(run(), QUILLER_SUCCESS) << m_console.str();
    EXPECT_EQ(readFile(temporary() / "MR.out"),
              "  1       6     100/ 0          0/ 0          0/ 0          0/ 0          0/ 0      1\n");
    std::string genes = " index= 1\n";
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string name = std::string("/gene=\"abc") + static_cast<char>('A' + rank) + "\"";
        genes += "     " + std::to_string(rank) + "     " + std::to_string(rank + 1) + " ind= 0.10000E+01 " + name
                 + std::string(60 - name.size(), ' ') + "\n";
    }
    genes += "     6     1 ind= 0.10000E+02 /genr=\"rplB\"" + std::string(48, ' ') + "\n";
    EXPECT_EQ(readFile(temporary() / "genes.out"), genes);
    // The logs, the rate table and every intermediate file are gone; the input copy stays.
    EXPECT_EQ(leftOver(), (std::set<std::string>{"MR.out", "genes.out", "vse_low.gbk"}));

    // A second run in the same process gives the same files, also when the index stage has to rebuild
    // the sequence record file itself.
    EXPECT_EQ(m_console.str().find("sozdali"), std::string::npos);
    m_console.str("");
    const quillerlib::StageObserver dropRecords = [](int stage, const quillerlib::RunContext& context) {
        if (stage == 5)
            std::filesystem::remove(context.temporaryFile("o1.###"));
    };
    ASSERT_EQ(quillerlib::runQuiller(m_folder / "in.gbk", temporary(), config(), m_console, dropRecords),
              QUILLER_SUCCESS)
        << m_console.str();
    EXPECT_EQ(readFile(temporary() / "genes.out"), genes);
    EXPECT_TRUE(m_console.str().starts_with(" sozdali<" + (temporary() / "o1.###").string() + " ")) << m_console.str();
    EXPECT_TRUE(m_console.str().ends_with("> file\n"));
}

TEST_F(IndexRun, NoIndexSwitchedOnGivesZeros)
{
    writeFile(config() / "indsel.fil", selection(false, false));
    ASSERT_EQ(run(), QUILLER_SUCCESS) << m_console.str();
    EXPECT_EQ(readFile(temporary() / "MR.out"),
              "  0       6       0/ 0          0/ 0          0/ 0          0/ 0          0/ 0      1\n");
    EXPECT_EQ(readFile(temporary() / "genes.out"), "");
}

TEST_F(IndexRun, DegenerateComputationsFailWithoutResults)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
    };
    const Case cases[] = {
        {"too few genes for the training ranks",
         [this] { replaceIn(config() / "ib000000.prm", "ido1 1 ido2 1", "ido1 60 ido2 20"); }, " ido1=60 leaves"},
        // Not one hairpin in the genome: every helicity is 0 and the Poisson model has no spread.
        {"helicities without spread", [this] { writeFile(config() / "indsel.fil", selection(false, true)); },
         " emat= 0.0 esig= 0.0"},
        {"settings file missing", [this] { std::filesystem::remove(config() / "ib000000.prm"); },
         " file <ib000000.prm> is not found!"},
        {"codon table cut short", [this] { writeFile(config() / "codons.tab", "Ala Cys\nPhe\nttt 1\n"); },
         " 1001 codons.tab: a text value is missing near line 3"},
        // The largest trim a setting holds, with a weighting that goes on to count the codons.
        {"training trim longer than every gene",
         [this] {
             replaceIn(config() / "ib000000.prm", "nachh 1", "nachh 2147483647");
             replaceIn(config() / "ib000000.prm", "'ibs'", "'itass'");
         },
         " no weighted codon is left to count"},
    };
    for (const Case& c : cases) {
        SetUp();
        writeFile(temporary() / "MR.out", "stale");
        c.change();
        EXPECT_EQ(run(), QUILLER_COMPUTATION_FAILED) << c.name;
        EXPECT_NE(m_console.str().find(c.message), std::string::npos) << c.name << ": " << m_console.str();
        EXPECT_FALSE(std::filesystem::exists(temporary() / "MR.out")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(temporary() / "genes.out")) << c.name;
    }
}
