/*
 * Tests the DMX match-file reader and the DmxDocument built on it. readDmxFile parses a header of
 * "# KEY=value" lines, a blank line, edge lines of first, second and length split on blanks or
 * tabs, and optional "# LAYER" blocks into DmxData. DmxDocument takes one side of those edges and
 * builds a single feature whose locations are the matched spans on that side's sequence. The tests
 * write small files into a temporary directory and check parsed fields, dropped or clipped edges
 * and logged messages. They also check the feature's name and qualifiers, and that features are
 * built once, on the first getFeatures call.
 */
#include "formats/testfiles.h"
#include "messagecapture.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/dmxdocument.h>

#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QSignalSpy>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Valid base header that the cases edit with replace. Sequence 1 has a Unix path and sequence 2 a
// Windows path, so display names are tested for both separators.
const QByteArray kHeader = "# DMX VERSION=2\n"
                           "# FILE1=/data/a.fa\n"
                           "# FILE2=C:\\seqs\\chr2.fa\n"
                           "# SIZE1=1000\n"
                           "# SIZE2=5000\n"
                           "# W=20\n"
                           "# K=3\n";

// Every call rewrites the same r.dmx in dir. The unique_ptr takes ownership of what readDmxFile
// returns, which is null when the file is refused.
std::unique_ptr<DmxData> readText(const QTemporaryDir& dir, const QByteArray& text)
{
    return std::unique_ptr<DmxData>(readDmxFile(QFileInfo(writeTextFile(dir, QStringLiteral("r.dmx"), text))));
}

// Start and end of each location, in the order the feature holds them, so a whole location list
// compares with one EXPECT_EQ.
std::vector<std::pair<int, int>> spansOf(const Feature* f)
{
    std::vector<std::pair<int, int>> spans;
    for (const FeatureLocation* l : f->getLocations())
        spans.emplace_back(l->getStart(), l->getEnd());
    return spans;
}

QString qualifier(const Feature* f, const char* name)
{
    const FeatureQualifier* q = f->findQualifier(QLatin1String(name));
    return q == nullptr ? QStringLiteral("<none>") : q->getValue();
}

TEST(Dmx, HeaderValidity)
{
    // Why a file was refused is a trace, written only when asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.formats.debug=true"));
    QTemporaryDir dir;
    // Each case is the base header with one field removed or spoiled, plus whether the reader
    // should accept it. The last case shows that CRLF line ends are accepted.
    const struct {
        const char* name;
        QByteArray header;
        bool valid;
    } cases[] = {
        {"complete", kHeader, true},
        {"no K", QByteArray(kHeader).replace("# K=3\n", ""), false},
        {"K not a number", QByteArray(kHeader).replace("# K=3", "# K=three"), false},
        {"W negative", QByteArray(kHeader).replace("# W=20", "# W=-20"), false},
        {"no FILE2", QByteArray(kHeader).replace("# FILE2=C:\\seqs\\chr2.fa\n", ""), false},
        {"SIZE1 empty", QByteArray(kHeader).replace("# SIZE1=1000", "# SIZE1="), false},
        {"SIZE2 too large for 64 bits", QByteArray(kHeader).replace("5000", "99999999999999999999"), false},
        {"CRLF lines", QByteArray(kHeader).replace("\n", "\r\n"), true},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of "error reading header" messages belongs
        // to this case only.
        MessageCapture log;
        // The blank line ends the header and "0 0 5" adds one edge, so only the header decides
        // validity.
        const auto data = readText(dir, c.header + "\n0 0 5\n");
        EXPECT_EQ(data != nullptr, c.valid) << c.name;
        // A refused header logs exactly one such message and an accepted one logs none.
        EXPECT_EQ(log.count(QStringLiteral("error reading header")), c.valid ? 0 : 1) << c.name;
    }
    // A path that does not exist is refused with its own message, not the header error.
    MessageCapture log;
    EXPECT_EQ(readDmxFile(QFileInfo(dir.filePath(QStringLiteral("none.dmx")))), nullptr);
    EXPECT_TRUE(log.anyStartsWith(QStringLiteral("This file either doesn't exist or isn't readable:")));
    // Clears the filter rule set above, so later tests run with the default logging filter.
    QLoggingCategory::setFilterRules(QString());
}

TEST(Dmx, HeaderFields)
{
    QTemporaryDir dir;
    // Keys may come before the fixed fields. REV2=YES sets reverse, while "REV1= YES" with its
    // leading blank leaves sequence 1 forward. PARTS1 splits on blanks and tabs and keeps only
    // non-negative numbers, so "3 x 12\t-4 5" gives {3, 12, 5}. COMPL2 and UNKNOWN change none of
    // the checked fields.
    const auto data = readText(dir, "# DISPLAY_NAME1=first\n" + kHeader
                                        + "# REV2=YES\n# COMPL2=NO\n# REV1= YES\n# FRAME1=2\n# GAPSIZE2=7\n"
                                          "# PARTS1=3 x 12\t-4 5\n# SEQ_TYPE=1\n# UNKNOWN=9\n\n");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, 2);
    EXPECT_EQ(data->sequence1.displayName, QStringLiteral("first"));
    EXPECT_EQ(data->sequence1.file, QStringLiteral("/data/a.fa"));
    EXPECT_EQ(data->sequence2.displayName, QStringLiteral("chr2.fa"));
    EXPECT_FALSE(data->sequence1.reverse);
    EXPECT_TRUE(data->sequence2.reverse);
    EXPECT_EQ(data->sequence1.size, 1000);
    EXPECT_EQ(data->sequence2.size, 5000);
    EXPECT_EQ(data->sequence1.frame, 2);
    // FRAME2 is absent, so sequence 2 keeps frame -1; its parts likewise default to {0}.
    EXPECT_EQ(data->sequence2.frame, -1);
    EXPECT_EQ(data->sequence2.gapSize, 7);
    EXPECT_EQ(data->sequence1.parts, (QList<quint32>{3, 12, 5}));
    EXPECT_EQ(data->sequence2.parts, QList<quint32>{0});
    EXPECT_EQ(data->W, 20u);
    EXPECT_EQ(data->K, 3u);
    EXPECT_EQ(data->sequenceType, 1u);
    // Nothing follows the blank line after the header, so the file is valid and has no edges.
    EXPECT_TRUE(data->edges.empty());

    // Without a display name the file name is taken from a path of either kind.
    const auto noNames = readText(dir, kHeader + "\n");
    ASSERT_NE(noNames, nullptr);
    EXPECT_EQ(noNames->sequence1.displayName, QStringLiteral("a.fa"));
}

TEST(Dmx, EdgeLinesAndTokenLength)
{
    QTemporaryDir dir;
    // From the top, the lines are: kept; kept with extra tokens ignored; kept with tabs and CRLF;
    // dropped for having two tokens; blank and skipped; kept; dropped; dropped; dropped for "3x";
    // kept, with "-" read as 0.
    const auto data = readText(dir, kHeader
                                        + "\n30 50 -20\n"
                                          "1 2 3 extra tokens\n"
                                          "\t4\t5\t6\r\n"
                                          "1 2\n"
                                          "\n"
                                          "123456789 -12345678 1\n"
                                          "1234567890 1 1\n"
                                          "-123456789 1 1\n"
                                          "1 2 3x\n"
                                          "- 7 8\n");
    ASSERT_NE(data, nullptr);
    // Five of the ten lines survive. Tokens are limited to nine characters counting the sign:
    // "123456789" and "-12345678" pass, while "1234567890" and "-123456789" have ten and drop
    // their whole line.
    ASSERT_EQ(data->edges.size(), 5u);
    const std::vector<std::tuple<int, int, int>> expected = {
        {30, 50, -20}, {1, 2, 3}, {4, 5, 6}, {123456789, -12345678, 1}, {0, 7, 8}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::make_tuple(data->edges[i].first, data->edges[i].second, data->edges[i].length), expected[i])
            << i;
    }
    // Starts at -1, so a result of 0 is seen to be written.
    int n = -1;
    // A lone minus parses as zero. A leading plus is refused, and so is an empty token with length
    // 0.
    EXPECT_TRUE(parseDmxInt("-", 1, n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(parseDmxInt("-99999999", 9, n));
    EXPECT_EQ(n, -99999999);
    EXPECT_FALSE(parseDmxInt("+1", 2, n));
    EXPECT_FALSE(parseDmxInt("", 0, n));
}

TEST(Dmx, Layers)
{
    QTemporaryDir dir;
    // Three edges make 0 to 2 the valid indices. A "#" line after the edges ends them and is
    // itself consumed, which is why "# end of edges" stands before the first layer.
    const auto data = readText(dir, kHeader
                                        + "\n1 1 5\n2 2 5\n3 3 5\n"
                                          "# end of edges\n"
                                          "# LAYER BASE\n# ENABLED NO\n7\n# END LAYER\n"
                                          "# LAYER repeats\n 2 \n0\n# ENABLED NO\n9\nx\n-1\n# END LAYER\n"
                                          "# LAYER high\n3\n4\n# END LAYER\n"
                                          "# LAYER empty\n# END LAYER\n"
                                          "# LAYER open\n1\n");
    ASSERT_NE(data, nullptr);
    // Only BASE and repeats remain. "high" lists only indices beyond the three edges, "empty"
    // lists none, and "open" never reaches "# END LAYER".
    ASSERT_EQ(data->layers.size(), 2u);
    // The BASE layer gets the fixed name "All matches" and keeps no indices, even though its block
    // lists 7.
    const DmxLayer& base = *data->layers[0];
    EXPECT_TRUE(base.base);
    EXPECT_FALSE(base.enabled);
    EXPECT_EQ(base.name, QStringLiteral("All matches"));
    EXPECT_TRUE(base.indices.empty());
    const DmxLayer& repeats = *data->layers[1];
    EXPECT_EQ(repeats.name, QStringLiteral("repeats"));
    EXPECT_FALSE(repeats.base);
    EXPECT_FALSE(repeats.enabled);
    EXPECT_TRUE(repeats.sorted);
    // In repeats, " 2 " is trimmed to 2, while 9 (past the last edge), "x" and -1 are dropped. "#
    // ENABLED NO" takes effect even though it comes after index lines.
    EXPECT_EQ(repeats.indices, (std::vector<int>{0, 2}));

    // A layer right after the edges ends them with its first line and is lost.
    const auto lost = readText(dir, kHeader + "\n1 1 5\n# LAYER direct\n0\n# END LAYER\n");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->layers.size(), 1u);
}

TEST(Dmx, FeatureLocationsBySideAndStrand)
{
    QTemporaryDir dir;
    // Spans come from the side's column. For "30 50 -20", side 0 uses 30 and side 1 uses 50, and
    // the negative length reaches back, giving 10..30 and 30..50. With REV1=YES and SIZE1=1000,
    // the span 100..120 is mirrored to 1000-120+1 = 881 up to 1000-100+1 = 901. REV2 alone leaves
    // side 0 unmirrored.
    const struct {
        const char* name;
        QByteArray extraHeader;
        QByteArray edges;
        int side;
        std::vector<std::pair<int, int>> spans;
    } cases[] = {
        {"backward, side 0", "", "30 50 -20\n", 0, {{10, 30}}},
        {"backward, side 1", "", "30 50 -20\n", 1, {{30, 50}}},
        {"forward", "", "100 200 20\n", 0, {{100, 120}}},
        {"own reverse", "# REV1=YES\n", "100 200 20\n", 0, {{881, 901}}},
        {"other reverse only", "# REV2=YES\n", "100 200 20\n", 0, {{100, 120}}},
        {"sorted by start", "", "500 0 10\n20 0 5\n300 0 1\n", 0, {{20, 25}, {300, 301}, {500, 510}}},
        // Outside the sequence or empty: left out; across its ends: cut.
        {"out of range", "", "0 0 0\n-50 0 10\n990 0 20\n5 0 -10\n2000 0 5\n1000 0 1\n", 0, {{0, 5}, {990, 1000}}},
        // A size no sequence can have mirrors every match outside it.
        {"own reverse, huge size", "# REV1=YES\n# SIZE1=9223372036854775807\n", "0 0 5\n", 0, {}},
        {"own reverse, negative size", "# REV1=YES\n# SIZE1=-9223372036854775807\n", "100 0 5\n", 0, {}},
    };
    // In "out of range", "990 0 20" reaches 1010 and is cut at SIZE1, and "5 0 -10" starts at -5
    // and is cut at 0. The zero-length edge and those at -50, 2000 and 1000 give nothing.
    for (const auto& c : cases) {
        // Each case rewrites c.dmx before a new document reads it.
        const QString path = writeTextFile(dir, QStringLiteral("c.dmx"), kHeader + c.extraHeader + "\n" + c.edges);
        DmxDocument doc(QFileInfo(path), c.side);
        MessageCapture log;
        const FeatureVector& features = doc.getFeatures();
        // Even when every span is dropped, the document still yields one feature, with no
        // locations.
        ASSERT_EQ(features.size(), 1) << c.name;
        EXPECT_EQ(spansOf(features[0]), c.spans) << c.name;
        // A reversed sequence shows only in mirrored coordinates, never as a complement flag.
        EXPECT_FALSE(features[0]->isComplement()) << c.name;
        EXPECT_FALSE(doc.isDirty()) << c.name;
        EXPECT_EQ(doc.getFileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    }
    // Of these five edges, "0 0 0" and "-50 0 10" are skipped, "990 0 20" and "5 0 -10" are
    // clipped, and "7 0 3" is kept as is.
    DmxDocument clipped(QFileInfo(writeTextFile(dir, QStringLiteral("c.dmx"),
                                                kHeader + "\n0 0 0\n-50 0 10\n990 0 20\n5 0 -10\n7 0 3\n")),
                        0);
    MessageCapture log;
    clipped.getFeatures();
    EXPECT_EQ(clipped.getSkippedEdges(), 2);
    EXPECT_EQ(clipped.getClippedEdges(), 2);
    // Skipping and clipping together log one line, not one line per edge.
    EXPECT_EQ(log.lines.size(), 1);
    // The count of matches is the file's.
    EXPECT_EQ(qualifier(clipped.getFeatures()[0], "matches"), QStringLiteral("5"));
}

TEST(Dmx, NameKeyAndQualifiers)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(
        dir, QStringLiteral("n.dmx"),
        "# DMX VERSION=2\n# FILE1=/data/a.fa\n# DISPLAY_NAME2=chr2\n# FILE2=/data/chr2.fa\n# SIZE1=1000\n"
        "# SIZE2=5000\n# W=20\n# K=3\n# REV2=YES\n# REV1=YES\n# FRAME1=1\n# FRAME2=-2\n# GAPSIZE1=10\n\n"
        "1 1 5\n2 2 5\n");
    // The name is "DMX", then the other side's display name, then K/W, then a reversal word: "rev"
    // here and empty for files built on kHeader.
    DmxDocument doc(QFileInfo(path), 0);
    // Named before the features are built.
    EXPECT_EQ(doc.getName(), QStringLiteral("DMX chr2 3/20 rev"));
    // Counts si_onFeatureAdded emissions, to show the one feature is announced once.
    QSignalSpy added(&doc, &FeatureSource::si_onFeatureAdded);
    const FeatureVector& features = doc.getFeatures();
    ASSERT_EQ(features.size(), 1);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(doc.getName(), QStringLiteral("DMX chr2 3/20 rev"));
    const Feature* f = features[0];
    // On side 0 the key is sequence 2's display name, taken from DISPLAY_NAME2.
    EXPECT_EQ(f->getKey(), QStringLiteral("chr2"));
    QStringList names;
    for (const FeatureQualifier* q : f->getQualifiers())
        names << q->getName() + QLatin1Char('=') + q->getValue();
    // Qualifiers come in a fixed order: the other file; own and other reversal; own and other
    // frame; this side's gap size; then W as min_match_len, K as max_mismatches, and the edge
    // count.
    EXPECT_EQ(names, (QStringList{"compared_with=/data/chr2.fa", "rev_compl=yes", "compared_with_rev_compl=yes",
                                  "frame=1", "compared_with_frame=-2", "gap size=10", "min_match_len=20",
                                  "max_mismatches=3", "matches=2"}));
    // Built once.
    EXPECT_EQ(&doc.getFeatures(), &features);
    EXPECT_EQ(added.count(), 1);

    // Side 1: the other sequence is sequence 1; not reversed, so the name ends
    // in a blank. Optional qualifiers are left out.
    DmxDocument side1(QFileInfo(writeTextFile(dir, QStringLiteral("s.dmx"), kHeader + "\n1 1 5\n")), 1);
    EXPECT_EQ(side1.getName(), QStringLiteral("DMX a.fa 3/20 "));
    ASSERT_EQ(side1.getFeatures().size(), 1);
    EXPECT_EQ(side1.getFeatures()[0]->getQualifiers().size(), 4);
    // On side 1, compared_with names sequence 1's file.
    EXPECT_EQ(qualifier(side1.getFeatures()[0], "compared_with"), QStringLiteral("/data/a.fa"));

    // A file that became unreadable builds nothing, without a crash.
    DmxDocument gone(QFileInfo(dir.filePath(QStringLiteral("gone.dmx"))), 0);
    EXPECT_TRUE(gone.getName().isEmpty());
    EXPECT_TRUE(gone.getFeatures().isEmpty());
    // Side 2 is neither column, so no feature is built.
    DmxDocument badSide(QFileInfo(path), 2);
    EXPECT_TRUE(badSide.getFeatures().isEmpty());
}

TEST(Dmx, ManyEdgesLoad)
{
    QTemporaryDir dir;
    QByteArray text = kHeader;
    // Raising SIZE1 to 100000000 keeps every span in range. The last edge starts at 99999 * 100 =
    // 9999900 and ends at 9999950.
    text.replace("# SIZE1=1000", "# SIZE1=100000000");
    text += "\n";
    constexpr int kEdges = 100000;
    // Ascending starts: the order that made insertion one by one quadratic.
    for (int i = 0; i < kEdges; ++i)
        text += QByteArray::number(i * 100) + ' ' + QByteArray::number(i) + " 50\n";
    DmxDocument doc(QFileInfo(writeTextFile(dir, QStringLiteral("big.dmx"), text)), 0);
    ASSERT_EQ(doc.getFeatures().size(), 1);
    const FeatureLocationVector& locations = doc.getFeatures()[0]->getLocations();
    // Every edge must come through as a location, in ascending order, with the largest start last.
    ASSERT_EQ(locations.size(), kEdges);
    EXPECT_EQ(locations.last()->getStart(), (kEdges - 1) * 100);
}

} // namespace
