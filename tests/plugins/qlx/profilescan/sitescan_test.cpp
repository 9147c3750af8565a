/*
 * Checks how a profile of window scores becomes site features, and the ProfileReader that reads
 * those scores. Each test builds a profile as text in the engines' format of one score per line:
 * one block holds a score for each window start on the direct strand, and a second block follows
 * for the complementary strand. ScanFixture writes the profile to a temporary file and scans it
 * with a fresh SiteScan against a KitWorkspace whose bases come from sequenceOf. Errors and
 * questions go to RecordingPluginPrompts, with answers queued beforehand. GuardFixture lengthens
 * the sequence to reach the limit on hit counts. The reader tests cover buffer refills, words that
 * stop reading, and exact float parsing.
 */
#include <plugins/qlx/profilescan/profilereader.h>
#include <plugins/qlx/profilescan/sitescan.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <tests/vx_impl/qtapplication.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

using namespace qlx::profilescan;
using qlx::util::ThresholdErrors;

namespace {

// Passed as the context argument to every SiteScan these tests build.
const char* const context = "qlx::consensus::ConsensusPlugin";

// 100 bases with no repeat of note: position p holds "ACGT"[(p * 7 + p / 5) % 4].
QByteArray sequenceOf(int length)
{
    // The 'A' fill only sizes the array, since every position is overwritten. For example, p = 6
    // gives (42 + 1) % 4 = 3, which is 'T'.
    QByteArray bases(length, 'A');
    for (int p = 0; p < length; ++p)
        bases[p] = "ACGT"[(p * 7 + p / 5) % 4];
    return bases;
}

// The argument is taken by value, so the caller's bases are left as they were. G, and any byte
// other than A, T or C, becomes C.
QByteArray reverseComplement(QByteArray bases)
{
    std::reverse(bases.begin(), bases.end());
    for (char& c : bases)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : 'C';
    return bases;
}

// Scores "%6.3f" one a line as the engines write them: 0 everywhere except at the given hits.
QByteArray profileText(std::int64_t positions, const std::map<std::int64_t, float>& direct,
                       const std::map<std::int64_t, float>& complementary = {})
{
    QByteArray text;
    // " 0.000\n" and any other score below 10 in magnitude takes 7 bytes. Two blocks make 14 bytes
    // per position, so one reservation covers these profiles.
    text.reserve(static_cast<qsizetype>(positions * 14));
    // The direct block is written first, then the complementary block. A position missing from a
    // map writes 0.000.
    for (const auto* block : {&direct, &complementary}) {
        for (std::int64_t k = 0; k < positions; ++k) {
            const auto hit = block->find(k);
            text += QString::asprintf("%6.3f\n", hit == block->end() ? 0.0 : static_cast<double>(hit->second)).toLatin1();
        }
    }
    return text;
}

// These are fixed scan parameters: site CRP, prefix CN, adjacent hits not joined, and an empty
// profile path. Tests change only the site, the threshold and the window.
struct Params : IProfilingParams {
    QString getProfile() const override { return QString(); }
    QString getSite() const override { return site; }
    ThresholdErrors getThreshold() const override { return threshold; }
    bool getJoinAdjacent() const override { return false; }
    SiteWindow getWindow() const override { return window; }
    QString getPrefix() const override { return QStringLiteral("CN"); }
    QString site = QStringLiteral("CRP");
    // The first value is the score threshold and appears in the key as 0.85. The third is the FP
    // rate that sets the limit on hits, as GuardFixture shows.
    ThresholdErrors threshold{0.85f, 0.2f, 0.0f};
    // The window is 21 bases wide with its centre at index 10.
    SiteWindow window{21, 10, 1};
};

// The length is a parameter so GuardFixture can build a longer sequence. The destructor deletes
// every feature left in the vector, including ones a test appended itself.
struct ScanFixture : ::testing::Test {
    explicit ScanFixture(int length = 100) : workspace(sequenceOf(length)) {}
    ~ScanFixture() override { qDeleteAll(features); }

    QString writeProfile(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("scan.prf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Each call overwrites scan.prf and builds a new SiteScan, so one test can scan several
    // profiles. New features go into the same vector, which tests clear between scans.
    bool scan(const QByteArray& text, const SiteScan::Progress& progress = {})
    {
        SiteScan siteScan(&workspace, params, context, QStringLiteral("Consensus error"));
        return siteScan.createFeatures(writeProfile(text), features, progress);
    }

    static QString qualifier(const Feature* feature, const char* name)
    {
        const FeatureQualifier* q = feature->findQualifier(QString::fromLatin1(name));
        return q != nullptr ? q->getValue() : QStringLiteral("<none>");
    }

    KitWorkspace workspace;
    Params params;
    RecordingPluginPrompts prompts;
    QTemporaryDir dir;
    FeatureVector features;
};

TEST(SiteFeatureName, PrefixSiteAndThresholdWithinFifteenCharacters)
{
    // From these cases: only two prefix characters are kept ("CNX" gives "CN"), and the threshold
    // is written without trailing zeros (2.0 gives "2"). To fit 15 characters, the site is cut and
    // then the threshold text: "CN_Ferric_u_0.5" and "CN_Ferric_-0.09" are both exactly 15.
    const struct {
        const char* prefix;
        const char* site;
        float threshold;
        const char* name;
    } cases[] = {
        {"CN", "CRP", 0.85f, "CN_CRP_0.85"},
        {"MX", "ArcA", 1.368f, "MX_ArcA_1.368"},
        {"MV", "Crp", 0.997123f, "MV_Crp_0.997"},
        {"CN", "Ferric_uptake_regulator", 0.5f, "CN_Ferric_u_0.5"},
        {"CN", "Ferric_uptake_regulator", -0.098306f, "CN_Ferric_-0.09"},
        {"CNX", "ab", 2.0f, "CN_ab_2"},
    };
    for (const auto& c : cases) {
        const QString name = siteFeatureName(QString::fromLatin1(c.prefix), QString::fromLatin1(c.site), c.threshold);
        EXPECT_EQ(name.toStdString(), c.name);
        EXPECT_LE(name.size(), 15);
    }
}

TEST(WindowPositions, CountsWindowStarts)
{
    // The count is length − width + 1, with 0 when the window does not fit: 100 − 21 + 1 = 80, and
    // 4 641 652 − 24 + 1 = 4 641 629.
    EXPECT_EQ(windowPositions(100, SiteWindow{21, 10, 1}), 80);
    EXPECT_EQ(windowPositions(21, SiteWindow{21, 10, 1}), 1);
    EXPECT_EQ(windowPositions(20, SiteWindow{21, 10, 1}), 0);
    EXPECT_EQ(windowPositions(0, SiteWindow{21, 10, 1}), 0);
    EXPECT_EQ(windowPositions(4'641'652, SiteWindow{24, 12, 1}), 4'641'629);
}

TEST_F(ScanFixture, HitsOfBothStrandsBecomeFeatures)
{
    // L = 100, W = 21: 80 positions a strand; the threshold itself is a hit, just below it is not.
    ASSERT_TRUE(scan(profileText(80, {{0, 0.9f}, {79, 0.85f}, {40, 0.849f}}, {{7, 1.25f}})));
    ASSERT_EQ(features.size(), 3);
    const QByteArray bases = sequenceOf(100);

    // A location runs from the window start to start + W. score_position is the 1-based centre: 0
    // + 10 + 1 = 11, and 79 + 10 + 1 = 90. For the complementary hit at 7, start + W − 1 − C = 7 +
    // 20 − 10 = 17, so it shows 18. With an odd window this equals the direct-strand centre.
    const struct {
        int start, end;
        bool complement;
        const char* score;
        const char* position;
        QByteArray sequence;
    } expected[] = {
        {0, 21, false, "0.9", "11", bases.mid(0, 21)},
        {79, 100, false, "0.85", "90", bases.mid(79, 21)},
        {7, 28, true, "1.25", "18", reverseComplement(bases.mid(7, 21))},
    };
    // Features come in block order, so the direct hits (in position order) come before the
    // complementary hit.
    for (qsizetype i = 0; i < features.size(); ++i) {
        const Feature* f = features[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f->getKey(), "CN_CRP_0.85");
        ASSERT_EQ(f->getLocations().size(), 1);
        EXPECT_EQ(f->getLocations()[0]->getStart(), expected[i].start);
        EXPECT_EQ(f->getLocations()[0]->getEnd(), expected[i].end);
        EXPECT_EQ(f->isComplement(), expected[i].complement);
        // The qualifiers are checked by index as well as by name, so their order score,
        // score_position, sequence is part of the result.
        ASSERT_EQ(f->getQualifiers().size(), 3);
        EXPECT_EQ(f->getQualifiers()[0]->getName(), "score");
        EXPECT_EQ(f->getQualifiers()[1]->getName(), "score_position");
        EXPECT_EQ(f->getQualifiers()[2]->getName(), "sequence");
        EXPECT_EQ(qualifier(f, "score"), expected[i].score);
        EXPECT_EQ(qualifier(f, "score_position"), expected[i].position);
        EXPECT_EQ(qualifier(f, "sequence"), QString::fromLatin1(expected[i].sequence));
    }
    // A scan that succeeds shows nothing to the user.
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ScanFixture, CentreOfEvenWindowsAndSequenceClippedToTheWindow)
{
    const QByteArray bases = sequenceOf(100);
    // W = 20, C = 10: a complementary hit at 5 has its centre at 14 (1-based 15) and shows the
    // reverse complement of 5..24, the whole window.
    params.window = SiteWindow{20, 10, 1};
    // 100 − 20 + 1 = 81 positions. The complementary centre is 5 + 20 − 1 − 10 = 14.
    ASSERT_TRUE(scan(profileText(81, {}, {{5, 1.0f}})));
    ASSERT_EQ(features.size(), 1);
    EXPECT_EQ(qualifier(features[0], "score_position"), "15");
    EXPECT_EQ(qualifier(features[0], "sequence"), QString::fromLatin1(reverseComplement(bases.mid(5, 20))));
    EXPECT_EQ(features[0]->getLocations()[0]->getStart(), 5);
    EXPECT_EQ(features[0]->getLocations()[0]->getEnd(), 25);
    // Each scan adds to the same vector, so the features are deleted and cleared before the next
    // profile.
    qDeleteAll(features);
    features.clear();

    // The same hit on the direct strand keeps the centre at 15 (1-based 16).
    ASSERT_TRUE(scan(profileText(81, {{5, 1.0f}})));
    EXPECT_EQ(qualifier(features[0], "score_position"), "16");
    qDeleteAll(features);
    features.clear();

    // W = 11, C = 5, a direct hit at 0: the ten bases before the centre do not exist.
    params.window = SiteWindow{11, 5, 1};
    // 100 − 11 + 1 = 90 positions. The centre is 0 + 5 = 5, shown 1-based as 6, and the sequence
    // starts at base 0.
    ASSERT_TRUE(scan(profileText(90, {{0, 1.0f}})));
    EXPECT_EQ(qualifier(features[0], "sequence"), QString::fromLatin1(bases.mid(0, 11)));
    EXPECT_EQ(qualifier(features[0], "score_position"), "6");

    // A window of 41 shows ten bases either side of the centre only.
    qDeleteAll(features);
    features.clear();
    // 100 − 41 + 1 = 60 positions. A hit at 3 has its centre at 23, so the sequence is 13..33: 21
    // bases.
    params.window = SiteWindow{41, 20, 1};
    ASSERT_TRUE(scan(profileText(60, {{3, 1.0f}})));
    EXPECT_EQ(qualifier(features[0], "sequence"), QString::fromLatin1(bases.mid(13, 21)));
}

TEST_F(ScanFixture, ProfilesThatAreNotTwoBlocksForThisSequenceAreRefused)
{
    // Each line is 7 bytes. left(size − 7) drops exactly the last score, 80 * 7 keeps the direct
    // block alone, and 40 * 7 puts "junk" after the 40th line of the direct block.
    const QByteArray whole = profileText(80, {{3, 2.0f}}, {{3, 2.0f}});
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"one value short", whole.left(whole.size() - 7)},
        {"one value more", whole + " 0.000\n"},
        {"direct block only", profileText(80, {{3, 2.0f}}).left(80 * 7)},
        {"a profile of a longer sequence", profileText(81, {{3, 2.0f}})},
        {"empty", QByteArray()},
        {"a word that is no number in the first block", whole.left(40 * 7) + "junk\n" + whole.mid(40 * 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so that each refusal can be counted as exactly one message.
        prompts.shown.clear();
        EXPECT_FALSE(scan(c.text));
        EXPECT_TRUE(features.isEmpty());
        // Every refusal shows one message with the caption given to SiteScan, and the window count
        // in the text is 100 − 21 + 1 = 80.
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].caption, "Consensus error");
        EXPECT_TRUE(prompts.shown[0].text.contains("this sequence of 100 bases has 80 windows of 21 bases"))
            << prompts.shown[0].text.toStdString();
    }
    // What follows the two blocks, when it is no number, is not read.
    prompts.shown.clear();
    // Two features: position 3 on each strand scores 2.0.
    EXPECT_TRUE(scan(whole + "end of profile\n1.0\n"));
    EXPECT_EQ(features.size(), 2);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ScanFixture, MissingProfileAndNoHitAreFalse)
{
    // Built directly, because scan() would first write a profile to the path.
    SiteScan siteScan(&workspace, params, context, QStringLiteral("Consensus error"));
    EXPECT_FALSE(siteScan.createFeatures(dir.filePath(QStringLiteral("none.prf")), features));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Can't open profile at:\n" + dir.filePath(QStringLiteral("none.prf")));

    prompts.shown.clear();
    // A profile with no score at or above the threshold returns false but shows no message.
    EXPECT_FALSE(scan(profileText(80, {})));
    EXPECT_TRUE(features.isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ScanFixture, CancelledScanLeavesNoFeature)
{
    // A feature from before the run, to show that a cancelled run keeps it and adds nothing.
    features.append(workspace.createFeature(QStringLiteral("earlier"), 0, 5, false));
    int calls = 0;
    // The progress callback returns false on its first call (++calls < 1 fails), so the scan stops
    // at its first report.
    EXPECT_FALSE(scan(profileText(80, {{1, 1.0f}}, {{1, 1.0f}}), [&calls](qint64, qint64) { return ++calls < 1; }));
    EXPECT_EQ(features.size(), 1); // only what the vector held before
    EXPECT_GE(calls, 1);
}

struct GuardFixture : ScanFixture {
    // 200 020 − 21 + 1 = 200 000 window starts, matching positions.
    GuardFixture() : ScanFixture(200'020) { params.window = SiteWindow{21, 10, 1}; }
    static constexpr std::int64_t positions = 200'000;

    std::map<std::int64_t, float> hits(std::int64_t count)
    {
        // Hits at every 7th position; 4001 hits reach position 28 000, well inside 200 000.
        std::map<std::int64_t, float> map;
        for (std::int64_t k = 0; k < count; ++k)
            map[k * 7] = 1.0f;
        return map;
    }
};

TEST_F(GuardFixture, TooManyHitsAskOnceAtTheLimit)
{
    // FP 0.02 over 200 000 positions: 4000 expected, so 4000 hits are made without a question.
    params.threshold = ThresholdErrors{0.5f, 0.1f, 0.02f};
    ASSERT_TRUE(scan(profileText(positions, hits(4000))));
    EXPECT_EQ(features.size(), 4000);
    EXPECT_TRUE(prompts.shown.isEmpty());
    qDeleteAll(features);
    features.clear();

    // 4001: one question showing the limit; Yes makes them all.
    prompts.buttonAnswers.enqueue(QMessageBox::Yes);
    // 4001 is one over the limit of 4000, so there is one question. The queued Yes lets all 4001
    // features be made.
    ASSERT_TRUE(scan(profileText(positions, hits(4001))));
    EXPECT_EQ(features.size(), 4001);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Warning");
    EXPECT_EQ(prompts.shown[0].text, "Too many annotations: 4000.\nProceed anyway?");
    EXPECT_EQ(prompts.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(GuardFixture, HitsOfBothStrandsCountTogetherAndNoRemovesThisRunsFeatures)
{
    // FP 0 gives the smallest limit, 1000: 600 direct and 500 complementary hits ask in block 2.
    params.threshold = ThresholdErrors{0.5f, 0.1f, 0.0f};
    features.append(workspace.createFeature(QStringLiteral("earlier"), 0, 5, false));
    prompts.buttonAnswers.enqueue(QMessageBox::No);
    // 600 + 500 = 1100 hits, so the count passes 1000 while the complementary block is read. The
    // queued No makes the scan return false, and only the feature from before the run remains.
    EXPECT_FALSE(scan(profileText(positions, hits(600), hits(500))));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Too many annotations: 1000.\nProceed anyway?");
    EXPECT_EQ(features.size(), 1);
    EXPECT_EQ(features[0]->getKey(), "earlier");
}

TEST(ProfileReader, ReadsWordsAcrossBlocksAndStopsAtTheFirstWordThatIsNoNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.prf"));
    // More than one buffer (1 MiB) of scores, so words straddle the refills; CR LF and blanks mixed.
    QByteArray text;
    constexpr int count = 300'000;
    for (int i = 0; i < count; ++i)
        text += QString::asprintf(i % 3 == 0 ? "%6.3f\r\n" : i % 3 == 1 ? "  %f\t" : "%g\n", i * 0.001).toLatin1();
    text += "-1e3 inf x 5\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    ProfileReader reader(path);
    ASSERT_TRUE(reader.open());
    // The count includes "-1e3" and "inf" and stops at "x". Counting leaves the reader at the
    // start, since the next calls below read from the first score.
    EXPECT_EQ(reader.countValues([](qint64) { return true; }), count + 2);
    float value = 0;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(reader.next(value)) << i;
        // ASSERT_FLOAT_EQ allows a few units in the last place, so this checks values rather than
        // exact bits; the next test checks exact bits.
        ASSERT_FLOAT_EQ(value, static_cast<float>(QByteArray::number(i * 0.001, 'f', i % 3 == 0 ? 3 : 6).toDouble()))
            << i;
    }
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value, -1000.0f);
    ASSERT_TRUE(reader.next(value));
    EXPECT_TRUE(std::isinf(value));
    EXPECT_FALSE(reader.next(value));
    EXPECT_FALSE(reader.next(value)); // stays at the word
    // "x 5\n" is the last 4 bytes, so the position points at the "x".
    EXPECT_EQ(reader.position(), text.size() - 4); // at the "x"
}

TEST(ProfileReader, ScoresReadAsTheSameFloatsAsFromChars)
{
    // The engines' words ("%6.3f", "%f") take a shortcut; each must give the float from_chars gives,
    // since a score equal to the threshold text is a hit.
    QByteArray text;
    std::vector<QByteArray> words;
    for (int i = -2000; i <= 2000; ++i) {
        words.push_back(QString::asprintf("%.3f", i * 0.001).toLatin1());
        words.push_back(QString::asprintf("%f", i * 0.000487 + 0.5).toLatin1());
    }
    // Edge words include: 16777216 is 2^24, beyond which floats are 2 apart, so 16777216.5 must
    // round as from_chars rounds it; a bare "1." and ".5"; more digits than a float holds; and a
    // value near the float maximum.
    for (const char* word : {"0.1", "16777215", "16777216.5", "-1000.000000", "0.0000001", "1.", ".5", "-.25", "1e-3",
                             "123456789", "0.1234567891", "3.4028235e38"})
        words.push_back(word);
    for (const QByteArray& word : words)
        text += word + '\n';

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.prf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ProfileReader reader(path);
    ASSERT_TRUE(reader.open());
    for (const QByteArray& word : words) {
        float expected = 0;
        // The float overload of std::from_chars is the reference result for each word.
        std::from_chars(word.constData(), word.constData() + word.size(), expected);
        float value = 0;
        ASSERT_TRUE(reader.next(value)) << word.constData();
        // memcmp compares bits, so even a one-ulp difference fails, and 0 and −0 count as
        // different.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << word.constData() << " " << value;
    }
    float value;
    // After the last word, end of file gives false.
    EXPECT_FALSE(reader.next(value));
}

TEST(ProfileReader, AWordLongerThanTheBufferIsNoNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.prf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 3 << 20 is 3 MiB of digits, longer than the reader's buffer. Only 1.5 is counted, and the 2
    // after the long word is never reached.
    file.write("1.5\n" + QByteArray(3 << 20, '7') + "\n2\n");
    file.close();
    ProfileReader reader(path);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.countValues([](qint64) { return true; }), 1);
}

} // namespace
