/*
 * Tests parseLocation, which fills a FeatureImpl's strand flag and list of ranges from
 * GenBank-style location text, and getLocationText, which writes them back. The tables show the
 * mapping: a one-based closed range such as 3..9 is stored as the half-open pair (2, 9), a single
 * base 7 as (6, 7), and a complement anywhere in the text sets the one feature-wide flag. A parse
 * that stops early keeps what it read before the stop, such as the strand flag or the first
 * ranges, so each case checks the return value, the strand and the ranges separately. The last
 * test runs every feature location of a gzipped genome file through a parse and format round trip.
 */
#include "genbanklocations.h"
#include "messagecapture.h"

#include <util_dna/featureimpl.h>
#include <util_dna/locationtext.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace {

using Range = QPair<int, int>;

// Flattens the feature's locations into (start, end) pairs so a whole parse result compares with
// one table row in a single EXPECT_EQ.
QList<Range> rangesOf(const Feature& f)
{
    QList<Range> out;
    for (const FeatureLocation* l : f.getLocations())
        out.append(Range(l->getStart(), l->getEnd()));
    return out;
}

// One table row: input text, expected return value, expected strand flag and expected stored
// ranges.
struct ParseCase {
    const char* text;
    bool ok;
    bool complement;
    QList<Range> ranges;
};

TEST(ParseLocation, ReadsTheCommonForms)
{
    // Only starts shift down by one: 3..9 gives (2, 9), and (23.45)..600 takes 23 as the start,
    // giving 22. Text left over after a read range, as in the last two rows, still returns true
    // with the ranges read so far.
    const ParseCase cases[] = {
        {"7", true, false, {{6, 7}}},
        {"3..9", true, false, {{2, 9}}},
        {"3^9", true, false, {{2, 9}}},
        {"<1..>100", true, false, {{0, 100}}},
        {"join(1..10,21..30)", true, false, {{0, 10}, {20, 30}}},
        {"complement(join(1..10,21..30))", true, true, {{0, 10}, {20, 30}}},
        {"join(complement(5..9),20..25)", true, true, {{4, 9}, {19, 25}}},
        {"  \t12..40\r\n", true, false, {{11, 40}}},
        {"(23.45)..600", true, false, {{22, 600}}},
        {"1.2", true, false, {{0, 2}}},
        {"join(1..10,15,21..30)", true, false, {{0, 10}, {14, 15}, {20, 30}}},
        {"2147483647", true, false, {{2147483646, 2147483647}}},
        {"order(1..10)", false, false, {}},
        {"", false, false, {}},
        {"   ", false, false, {}},
        {"gene", false, false, {}},
        {"join(1..10", true, false, {{0, 10}}},
        {"1..10,x,20..30", true, false, {{0, 10}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        FeatureImpl f;
        // qstrlen gives the length without the terminator, so the empty row passes 0.
        EXPECT_EQ(parseLocation(&f, c.text, int(qstrlen(c.text))), c.ok);
        EXPECT_EQ(f.isComplement(), c.complement);
        EXPECT_EQ(rangesOf(f), c.ranges);
    }
}

TEST(ParseLocation, StopsAtAnInnerBlankKeepingTheStrand)
{
    FeatureImpl f;
    const QByteArray text("  complement( 5..9)");
    // The leading blanks are skipped and complement( is read, so the strand flag is already set
    // when the blank before 5..9 ends the parse with no range.
    EXPECT_FALSE(parseLocation(&f, text.constData(), int(text.size())));
    EXPECT_TRUE(f.isComplement());
    EXPECT_TRUE(f.getLocations().isEmpty());
}

TEST(ParseLocation, LookAheadEndsAtTheTrimmedText)
{
    // Trailing blanks must not change how "1.2" is read.
    FeatureImpl f;
    // The padded text must give the same (0, 2) as the unpadded "1.2" row of the table.
    const QByteArray text("1.2     ");
    EXPECT_TRUE(parseLocation(&f, text.constData(), int(text.size())));
    EXPECT_EQ(rangesOf(f), (QList<Range>{{0, 2}}));
}

TEST(ParseLocation, RejectsZeroAndOverflowingBounds)
{
    // Position 0 is below the one-based minimum and 2147483648 is one above INT_MAX, so each text
    // is refused with a logged warning and no range.
    const char* texts[] = {"0", "0..5", "2147483648", "1..99999999999999999999999",
                           "join(0..5)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A fresh capture per iteration means each text's warning is looked for only among its own
        // lines.
        MessageCapture log;
        FeatureImpl f;
        EXPECT_FALSE(parseLocation(&f, text, int(qstrlen(text))));
        EXPECT_TRUE(f.getLocations().isEmpty());
        EXPECT_TRUE(log.anyStartsWith(QStringLiteral("Location bound out of range")));
    }
    // Only the bad location is dropped.
    FeatureImpl f;
    const char* text = "join(0..5,10..20)";
    MessageCapture log;
    // The bad 0..5 is dropped with a warning, yet the parse returns true because 10..20 still
    // gives (9, 20).
    EXPECT_TRUE(parseLocation(&f, text, int(qstrlen(text))));
    EXPECT_EQ(rangesOf(f), (QList<Range>{{9, 20}}));
}

TEST(FormatLocation, WritesOneBasedClosedRanges)
{
    struct Case {
        bool complement;
        QList<Range> ranges;
        const char* text;
    };
    // Each half-open (start, end) is written as start+1..end, so (4, 5) becomes 5..5; two or more
    // ranges are wrapped in join(), and the strand flag adds complement() even around no ranges.
    const Case cases[] = {
        {true, {{0, 10}, {20, 30}}, "complement(join(1..10,21..30))"},
        {false, {{4, 9}}, "5..9"},
        {false, {{4, 5}}, "5..5"},
        {true, {}, "complement()"},
        {false, {}, ""},
        {false, {{0, 1}, {2147483646, 2147483647}}, "join(1..1,2147483647..2147483647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FeatureImpl f;
        f.setComplement(c.complement);
        for (const Range& r : c.ranges)
            f.addLocation(r.first, r.second);
        EXPECT_EQ(f.getLocationText(), QString::fromLatin1(c.text));
    }
}

TEST(FormatLocation, ParsedTextFormatsBack)
{
    // Only texts already in the formatter's a..b form are used, since a single base such as "7"
    // parses to (6, 7) and would come back as "7..7".
    const char* texts[] = {"complement(join(1..10,21..30))", "5..9", "join(3..3,100..2000)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        FeatureImpl f;
        ASSERT_TRUE(parseLocation(&f, text, int(qstrlen(text))));
        EXPECT_EQ(f.getLocationText(), QString::fromLatin1(text));
    }
}

TEST(ParseLocation, ReadsEveryLocationOfARealGenome)
{
    // VELMORA_TEST_DATA is a macro joined to the file name by string-literal concatenation.
    const QList<QByteArray> texts = readGenBankLocations(VELMORA_TEST_DATA "/NC_000913.gbk.gz");
    // The lower bound fails the test when the file is missing or unreadable, for which
    // readGenBankLocations returns an empty list.
    ASSERT_GT(texts.size(), 8000);
    int joined = 0;
    int complemented = 0;
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        FeatureImpl f;
        ASSERT_TRUE(parseLocation(&f, text.constData(), int(text.size())));
        // The formatter writes the same text without the partial markers.
        QByteArray plain = text;
        plain.replace('<', "").replace('>', "");
        EXPECT_EQ(f.getLocationText().toLatin1(), plain);
        // These counts only confirm that joined and complemented locations both occur, so the
        // round trip above has covered both shapes.
        joined += f.getLocations().size() > 1 ? 1 : 0;
        complemented += f.isComplement() ? 1 : 0;
    }
    EXPECT_GT(joined, 0);
    EXPECT_GT(complemented, 4000);
}

} // namespace
