// The ORF finder: frames, strands, the start-codon switch, the region's edges, another genetic code,
// codons of other letters, cancel, and the ORFs of a real plasmid against EMBOSS getorf's.
#include <plugins/qlx/pennant/orffinder.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/vx_impl/qtapplication.h>

#include <util_dna/proteintableimpl.h>
#include <vx_impl/model/proteintablesmanager.h>

#include <openapi/sequence.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using qlx::pennant::ORFFinder;
using qlx::pennant::ORFRegion;

namespace qlx::pennant {

// Compares all three fields, so EXPECT_EQ can compare whole vectors of regions. It sits in the
// region's own namespace so that argument-dependent lookup finds it from gtest.
bool operator==(const ORFRegion& a, const ORFRegion& b)
{
    return a.start == b.start && a.end == b.end && a.complement == b.complement;
}

// Orders regions by start, then end, then strand. This matches operator== and is the order that
// std::set and std::set_difference rely on in the getorf comparison below.
bool operator<(const ORFRegion& a, const ORFRegion& b)
{
    return std::tie(a.start, a.end, a.complement) < std::tie(b.start, b.end, b.complement);
}

// Makes gtest print a failing region as {start, end, complement} rather than as raw bytes.
void PrintTo(const ORFRegion& orf, std::ostream* os)
{
    *os << "{" << orf.start << ", " << orf.end << ", " << (orf.complement ? "true" : "false") << "}";
}

} // namespace qlx::pennant

namespace {

// Built once on first use and shared by every call of find that takes the default table.
const ProteinTableImpl& standardCode()
{
    static const ProteinTableImpl table;
    return table;
}

// The name must match one of the built tables exactly. The returned reference points into the
// static vector, so it stays valid after the call.
const ProteinTableImpl& vertebrateMitochondrialCode()
{
    static const std::vector<ProteinTableImpl> tables = ProteinTablesManager::buildTables();
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [](const ProteinTableImpl& t) { return t.getName() == "Vertebrate Mitochondrial"; });
    return *it;
}

// The three flags go, in order, into the finder's last three arguments. All are on by default;
// firstFrame below keeps only the first.
struct Frames {
    bool f1 = true, f2 = true, f3 = true;
};

// Runs the finder on one strand with no cancel flag and returns only what it appended, because the
// output vector starts empty.
std::vector<ORFRegion> find(const std::string& seq, bool complement, bool startCodonOnly, unsigned minLength = 0,
                            Frames frames = {}, const ProteinTable& table = standardCode())
{
    std::vector<ORFRegion> out;
    ORFFinder(seq.data(), int(seq.size()), out, minLength, table, complement, startCodonOnly, nullptr, frames.f1,
              frames.f2, frames.f3);
    return out;
}

// One row of the table test. The field what names the case in messages and in the printed
// parameter.
struct FinderCase {
    const char* what;
    std::string seq;
    bool complement;
    bool startCodonOnly;
    unsigned minLength;
    Frames frames;
    std::vector<ORFRegion> expected;
};

// Prints only the description, so a failing parameter shows as its case name and not as a byte
// dump.
void PrintTo(const FinderCase& c, std::ostream* os)
{
    *os << c.what;
}

const Frames firstFrame{true, false, false};

class FinderTable : public ::testing::TestWithParam<FinderCase> {};

// The whole vector is compared, so order counts as well as content.
TEST_P(FinderTable, AppendsTheOrfsOfTheStrand)
{
    const FinderCase& c = GetParam();
    EXPECT_EQ(find(c.seq, c.complement, c.startCodonOnly, c.minLength, c.frames), c.expected) << c.what;
}

// Regions end where the stop codon begins: ATG CCC TAA gives {0, 6}. In the walk-order case, frame
// 2 closes ATG at 4 with TAG at 7 and is appended first, then frame 1's ATG at 0 stays open to 13.
// An open ORF is kept only when longer than the minimum: ATGAAAAA has length 8, so it is kept with
// minimum 7 and dropped with 8. On the other strand CAT at 3..5 reads as ATG and TTA at 0..2 as
// TAA, giving {3, 6, true}.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderTable,
    ::testing::Values(
        FinderCase{"shorter than a codon", "AT", false, false, 0, {}, {}},
        FinderCase{"shorter than a codon, other strand", "AT", true, false, 0, {}, {}},
        FinderCase{"start at 0, stop at 6", "ATGCCCTAAGG", false, true, 0, firstFrame, {{0, 6, false}}},
        FinderCase{"without the switch: the stretches between stops", "CCCTAAGGGTGACC", false, false, 0, firstFrame,
                   {{0, 3, false}, {6, 9, false}}},
        FinderCase{"a second start does not move an open ORF", "ATGATGTAA", false, true, 0, firstFrame,
                   {{0, 6, false}}},
        FinderCase{"a stop in an idle frame changes nothing", "TAAATGTAA", false, true, 0, firstFrame,
                   {{3, 6, false}}},
        FinderCase{"a closed ORF as long as the minimum is kept", "ATGAAATAA", false, true, 6, firstFrame,
                   {{0, 6, false}}},
        FinderCase{"a closed ORF shorter than the minimum is not", "ATGAAATAA", false, true, 7, firstFrame, {}},
        FinderCase{"open at the end: runs to n, not to whole codons", "ATGAAAAA", false, true, 7, firstFrame,
                   {{0, 8, false}}},
        FinderCase{"open at the end: kept only when longer than the minimum", "ATGAAAAA", false, true, 8, firstFrame,
                   {}},
        FinderCase{"closed ORFs in walk order, then open ones by frame", "ATGCATGTAGAAA", false, true, 0, {},
                   {{4, 7, false}, {0, 13, false}}},
        FinderCase{"other strand: start read at 5, stop at 2", "TTACAT", true, true, 0, {}, {{3, 6, true}}},
        FinderCase{"other strand, open at the end: down to whole codons", "TTTTCAT", true, true, 5, firstFrame,
                   {{1, 7, true}}},
        FinderCase{"other strand, open at the end: the distance must beat the minimum", "TTTTCAT", true, true, 6,
                   firstFrame, {}},
        FinderCase{"other strand: frames count from the last position", "CATCCCC", true, true, 0,
                   Frames{false, true, false}, {{0, 3, true}}},
        FinderCase{"other strand: frames count from the last position", "CATCCCC", true, true, 0,
                   Frames{true, false, true}, {}},
        FinderCase{"lower case reads as upper case", "atgcccTaaGG", false, true, 0, firstFrame, {{0, 6, false}}},
        FinderCase{"a codon with N neither starts nor stops", "NNNATGNNNTAA", false, true, 0, firstFrame,
                   {{3, 9, false}}},
        FinderCase{"without the switch a codon with N opens an ORF", "NNNTAA", false, false, 0, firstFrame,
                   {{0, 3, false}}}));

TEST(ORFFinder, FollowsTheGeneticCodeItIsGiven)
{
    // ATA AAA TGA AAA AGA: the standard code stops at TGA and starts only at ATG; the vertebrate
    // mitochondrial code starts at ATA, reads TGA as W and stops at AGA.
    const std::string seq = "ATAAAATGAAAAAGA";
    // With the switch there is no ATG in frame 1, so nothing is found.
    EXPECT_EQ(find(seq, false, true, 0, firstFrame), std::vector<ORFRegion>{});
    // Without the switch, TGA at 6 closes {0, 6}. AGA is no stop in this code, so the stretch
    // after TGA stays open to the end, giving {9, 15}.
    EXPECT_EQ(find(seq, false, false, 0, firstFrame), (std::vector<ORFRegion>{{0, 6, false}, {9, 15, false}}));
    const ProteinTable& vertebrate = vertebrateMitochondrialCode();
    // ATA at 0 starts, TGA is read through, and AGA at 12 stops, so the region is {0, 12}.
    EXPECT_EQ(find(seq, false, true, 0, firstFrame, vertebrate), (std::vector<ORFRegion>{{0, 12, false}}));
    // The same codons on the other strand.
    const std::string reverse = "TCTTTTTCATTTTAT";
    // Read from the end, TAT at 12..14 is ATA and TCT at 0..2 is AGA. The region therefore runs
    // from 3, after the stop, to 15.
    EXPECT_EQ(find(reverse, true, true, 0, firstFrame, vertebrate), (std::vector<ORFRegion>{{3, 15, true}}));
}

// Answers like the standard code, counts the questions, and also stops at TRA (TAA or TGA), which no
// 64-codon lookup can know.
class CountingTable : public ProteinTableImpl {
public:
    bool isStartCodon(char b1, char b2, char b3, bool complement) const override
    {
        // Counts every start question, whatever the letters.
        ++questions;
        return ProteinTableImpl::isStartCodon(b1, b2, b3, complement);
    }
    bool isStopCodon(char b1, char b2, char b3, bool complement) const override
    {
        ++questions;
        // A codon with R answers stop here without consulting the standard code.
        if (b1 == 'T' && b2 == 'R' && b3 == 'A')
            return true;
        return ProteinTableImpl::isStopCodon(b1, b2, b3, complement);
    }
    // Mutable because the overrides are const but still have to count.
    mutable int questions = 0;
};

TEST(ORFFinder, AsksTheTableOncePerCodonAndAboutOtherLettersAsTheyCome)
{
    CountingTable table;
    std::string genome;
    // 30000 copies of an 18-letter unit give 540000 letters, all of them A, C, G or T.
    for (int i = 0; i < 30000; ++i)
        genome += "ATGAAACCCGGGTTTTAG";
    std::vector<ORFRegion> out;
    ORFFinder(genome.data(), int(genome.size()), out, 0, table, false, true, nullptr, true, true, true);
    ORFFinder(genome.data(), int(genome.size()), out, 0, table, true, true, nullptr, true, true, true);
    // Two calls, two questions each and 64 codons give 256. The count does not grow with the
    // genome, so plain-letter codons are asked about once per call, not once per position.
    EXPECT_EQ(table.questions, 4 * 64);
    EXPECT_FALSE(out.empty());

    // TRA at 6 reaches the table as written, and the override stops there, giving {0, 6}.
    EXPECT_EQ(find("ATGCCCTRA", false, true, 0, firstFrame, table), (std::vector<ORFRegion>{{0, 6, false}}));
    // On the other strand the letters reach the table complemented, and R becomes N: TYA is no stop there.
    EXPECT_EQ(find("TYAGGGCAT", true, true, 0, firstFrame, table), (std::vector<ORFRegion>{{0, 9, true}}));
}

TEST(ORFFinder, ASetCancelFlagAppendsNothing)
{
    // Set before the calls, so neither strand appends anything even though the sequence holds
    // ORFs.
    const std::atomic_bool cancel{true};
    std::vector<ORFRegion> out;
    const std::string seq = "ATGAAATAAATGAAAA";
    for (const bool complement : {false, true})
        ORFFinder(seq.data(), int(seq.size()), out, 0, standardCode(), complement, false, &cancel, true, true, true);
    EXPECT_TRUE(out.empty());
}

// Globals, because the handler lambda must capture nothing to convert to a plain QtMessageHandler.
QtMessageHandler previousHandler = nullptr;
QStringList warnings;

TEST(ORFFinder, WithoutFramesWarnsAndAppendsNothing)
{
    warnings.clear();
    previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    const std::vector<ORFRegion> out = find("ATGAAATAA", false, true, 0, Frames{false, false, false});
    // Restored before the checks, so that later tests' messages go to the earlier handler again.
    qInstallMessageHandler(previousHandler);
    EXPECT_TRUE(out.empty());
    // Exactly one message, with exactly this text.
    EXPECT_EQ(warnings, QStringList{"ORFFinder -> no frame selected!"});
}

// The ORFs getorf lists in a file of its headers (">name [from - to]", "(REVERSE SENSE)" with from > to),
// in this finder's coordinates.
std::set<ORFRegion> readGetorf(const QString& path)
{
    std::set<ORFRegion> orfs;
    QFile file(path);
    // An unreadable file gives an empty set, which the caller's ASSERT_FALSE then reports.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return orfs;
    static const QRegularExpression header(QStringLiteral("\\[(\\d+) - (\\d+)\\]( \\(REVERSE SENSE\\))?"));
    while (!file.atEnd()) {
        const QRegularExpressionMatch m = header.match(QString::fromLatin1(file.readLine()));
        // Sequence lines and any other text lacking the bracketed range are skipped.
        if (!m.hasMatch())
            continue;
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).toInt();
        // getorf counts from 1 with both ends inclusive. So "[101 - 400]" becomes {100, 400,
        // false}, and "[400 - 101] (REVERSE SENSE)" becomes {100, 400, true}.
        orfs.insert(m.hasCaptured(3) ? ORFRegion{b - 1, a, true} : ORFRegion{a - 1, b, false});
    }
    return orfs;
}

struct GetorfCase {
    const char* file;
    bool startCodonOnly;
    unsigned minLength;
    // Where the two definitions part: only at the end of the direct strand, where an ORF still open runs
    // to the last base here (getorf stops at its last whole codon) and is kept only when longer than the
    // minimum (getorf keeps one as long as the minimum).
    std::set<ORFRegion> onlyHere;
    // Regions getorf lists that this finder does not. Empty when the two definitions agree on the
    // whole plasmid.
    std::set<ORFRegion> onlyGetorf;
};

void PrintTo(const GetorfCase& c, std::ostream* os)
{
    *os << c.file;
}

class GetorfReference : public ::testing::TestWithParam<GetorfCase> {};

TEST_P(GetorfReference, FindsTheOrfsOfGetorfWhereTheDefinitionsAgree)
{
    const GetorfCase& c = GetParam();
    KitWorkspace workspace;
    ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb")));
    const Sequence* sequence = workspace.getSequence();
    ASSERT_NE(sequence, nullptr);
    // The expected length guards against comparing a different sequence with the getorf files.
    ASSERT_EQ(sequence->getLength(), 9609);
    std::vector<ORFRegion> found;
    // Both strands append to one vector, direct strand first.
    for (const bool complement : {false, true})
        ORFFinder(sequence->getData(), sequence->getLength(), found, c.minLength, standardCode(), complement,
                  c.startCodonOnly, nullptr, true, true, true);
    const std::set<ORFRegion> here(found.begin(), found.end());
    // A region found twice would shrink the set below the vector's size.
    EXPECT_EQ(here.size(), found.size()) << "no ORF twice";
    const std::set<ORFRegion> getorf = readGetorf(QStringLiteral(VX_TEST_DATA_DIR "/orfs/") + c.file);
    ASSERT_FALSE(getorf.empty());

    std::set<ORFRegion> onlyHere, onlyGetorf;
    // std::set_difference needs both ranges sorted by the same operator<, which the two sets
    // provide.
    std::set_difference(here.begin(), here.end(), getorf.begin(), getorf.end(),
                        std::inserter(onlyHere, onlyHere.end()));
    std::set_difference(getorf.begin(), getorf.end(), here.begin(), here.end(),
                        std::inserter(onlyGetorf, onlyGetorf.end()));
    EXPECT_EQ(onlyHere, c.onlyHere);
    EXPECT_EQ(onlyGetorf, c.onlyGetorf);
}

INSTANTIATE_TEST_SUITE_P(
    NC_005816, GetorfReference,
    ::testing::Values(GetorfCase{"NC_005816_getorf_find2_min300.txt", false, 300, {}, {}},
                      GetorfCase{"NC_005816_getorf_find3_min300.txt", true, 300, {}, {}},
                      GetorfCase{"NC_005816_getorf_find2_min30.txt",
                                 false,
                                 30,
                                 {{9524, 9609, false}},
                                 {{9524, 9608, false}, {9579, 9609, false}}},
                      GetorfCase{"NC_005816_getorf_find3_min30.txt", true, 30, {}, {}}));

} // namespace
