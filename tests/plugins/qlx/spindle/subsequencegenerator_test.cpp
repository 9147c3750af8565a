// Which feature ends become windows (the anchor rules, the borders, windows that would leave the
// sequence), the random sample, and the FASTA file the workspace writes, read back with the program's
// own FASTA reader.
#include <plugins/qlx/spindle/subsequencegenerator.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/sequence.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/sequenceimpl.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

using namespace qlx::spindle;

namespace {

// Fixed answers for the generator's parameter interface. The defaults allow 150 windows with zero
// borders, so each test sets the base and the borders it needs.
struct Params : ISeqGenParams {
    QString base;
    int max = 150;
    int left = 0;
    int right = 0;
    QString getSequenceBase() const override { return base; }
    int getMaxSequences() const override { return max; }
    int getLeftBorder() const override { return left; }
    int getRightBorder() const override { return right; }
};

// 1000 bases in which every 8-base stretch is told apart from its neighbours.
QByteArray testSequence()
{
    QByteArray bases;
    // A linear congruential step from a fixed seed takes bits 16 and 17 of each state, so every
    // run produces the same 1000 bases.
    unsigned state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1103515245u + 12345u;
        bases.append("ACGT"[(state >> 16) & 3]);
    }
    return bases;
}

struct Record {
    QString name;
    QByteArray bases;
};

// Reads the written file back with the program's FASTA reader, one record per header. A file the
// reader cannot split yields no records, so a failed write shows up as a size mismatch.
std::vector<Record> readFasta(const QString& path)
{
    std::vector<Record> records;
    QString error;
    const auto parts = FastaDocument::findRecords(QFileInfo(path), true, error, nullptr);
    if (!parts)
        return records;
    FastaDocument::readRecords(*parts, [&](const MultiDocPartRef&, const QString& header, const SequenceImpl& sequence) {
        records.push_back({header, QByteArray(sequence.getData(), sequence.getLength())});
        return true;
    });
    return records;
}

// A workspace whose sequence cannot be read.
class NoSequenceWorkspace : public KitWorkspace {
public:
    Sequence* getSequence() override { return nullptr; }
};

// As in the other fixture, declaration order builds the bases before the workspace that is made
// from them.
class Generation : public ::testing::Test {
protected:
    using Span = std::pair<int, int>;

    // The feature is created with -1 for its start and end and then given one location per span,
    // so a two-span feature contributes two anchors.
    Feature* add(const QString& document, const QString& key, std::initializer_list<Span> spans,
                 bool complement = false)
    {
        Document* doc = workspace.getDocument(document);
        if (doc == nullptr)
            doc = workspace.createDocument(document);
        Feature* feature = workspace.createFeature(key, -1, -1, complement);
        for (const Span& span : spans)
            feature->addLocation(span.first, span.second);
        doc->addFeatures({feature}, doc->getRootGroup(), false);
        return feature;
    }
    // Collects anchors over every document, bounded by the workspace sequence's length of 1000.
    std::vector<int> anchors(const QString& base, int left, int right)
    {
        return collectAnchors(workspace.getDocuments(), SequenceBase::fromName(base), left, right,
                              workspace.getSequence()->getLength());
    }

    QByteArray bases = testSequence();
    KitWorkspace workspace{bases};
    RecordingPluginPrompts prompts;
    QTemporaryDir folder;
};

TEST_F(Generation, AnchorsFollowTheBaseAndKeepOnlyWindowsInsideTheSequence)
{
    add("a", "orf", {{50, 120}});
    add("a", "orf", {{100, 300}, {400, 600}}, true);
    add("a", "operon", {{200, 950}});
    add("a", "ORF", {{300, 400}});
    add("a", "orf", {{700, 990}});
    add("a", "orf", {{5, 30}});

    struct Case {
        const char* base;
        int left, right;
        std::vector<int> expected;
    } cases[] = {
        // Starts for a 3' base, ends for a 5' base, strand ignored; keys compared exactly.
        {"3' ORF", 10, 10, {50, 100, 400, 700}},
        {"5' ORF", 10, 10, {120, 300, 600, 990, 30}},
        {"3' Operon", 10, 10, {200}},
        {"5' Operon", 10, 10, {950}},
        // A start closer to the first base than the left border is skipped.
        {"3' ORF", 100, 10, {100, 400, 700}},
        // An end whose right border reaches past the last base is skipped; one ending on it is kept.
        {"5' Operon", 0, 50, {950}},
        {"5' Operon", 0, 51, {}},
        {"5' ORF", 0, 10, {120, 300, 600, 990, 30}},
        {"5' ORF", 0, 11, {120, 300, 600, 30}},
        // Windows reaching before the first base from an end, or past the last one from a start.
        {"5' ORF", 40, 10, {120, 300, 600, 990}},
        {"3' ORF", 0, 301, {50, 100, 400, 5}},
        // Negative borders move that edge to the other side of the anchor.
        {"3' ORF", -10, 60, {50, 100, 400, 700, 5}},
        {"5' ORF", 60, -10, {120, 300, 600, 990}},
        // No window without bases; no features for "NULL".
        {"3' ORF", -5, 5, {}},
        {"NULL", 10, 10, {}},
    };
    // Each window runs from anchor - left to anchor + right. It is kept only when it starts at or
    // after 0, ends at or before 1000 and has left + right above 0. Anchors come in document,
    // feature and location order, including both locations of the two-span feature. For 5' ORF
    // with borders 0 and 11, the end 990 reaches 1001 and is dropped, while 30 is kept.
    for (const Case& c : cases)
        EXPECT_EQ(anchors(c.base, c.left, c.right), c.expected) << c.base << " " << c.left << " " << c.right;
}

TEST_F(Generation, FewCandidatesAreAllWrittenInDocumentFeatureAndLocationOrder)
{
    add("first", "orf", {{300, 400}});
    add("second", "orf", {{100, 150}, {500, 560}});
    add("first", "orf", {{200, 260}}, true);
    Params params;
    params.base = QStringLiteral("3' ORF");
    params.left = -10;
    params.right = 60;
    const QString path = folder.filePath("flanks.seq");

    // Documents come in creation order, first before second. Inside first, the 300 feature was
    // added before the 200 one, and the second document's two locations give 100 then 500.
    ASSERT_TRUE(generateAndSave(&workspace, params, QFileInfo(path)));
    const std::vector<Record> records = readFasta(path);
    const int starts[] = {300, 200, 100, 500};
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, QStringLiteral("TMP%1").arg(i));
        // Fifty bases from ten after the start.
        EXPECT_EQ(records[i].bases, bases.mid(starts[i] + 10, 50)) << i;
    }
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(prompts.shown[0].caption, "Sequence Generator");
    // The message names the file by its absolute path.
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Sequences saved to %1.").arg(QFileInfo(path).absoluteFilePath()));
}

TEST_F(Generation, ManyCandidatesGiveARandomSampleOfTheMaximum)
{
    std::vector<int> all(500);
    for (int i = 0; i < 500; ++i)
        all[std::size_t(i)] = i;
    std::vector<int> kept = all;
    // With more candidates than the maximum, exactly that many distinct ones are kept, in shuffled
    // order. With no more than the maximum, the list stays as it was, order included.
    keepRandomSample(kept, 150);
    ASSERT_EQ(kept.size(), 150u);
    EXPECT_EQ(std::set<int>(kept.begin(), kept.end()).size(), 150u) << "no candidate twice";
    EXPECT_NE(kept, std::vector<int>(all.begin(), all.begin() + 150)) << "shuffled, not the first ones";

    std::vector<int> few = {7, 3, 9};
    keepRandomSample(few, 3);
    EXPECT_EQ(few, (std::vector<int>{7, 3, 9}));

    // The 500 operons end at 200 through 699. With borders 20 and 5, each window is 25 bases from
    // end - 20, and every record must be one of these windows.
    for (int i = 0; i < 500; ++i)
        add("a", "operon", {{i + 100, i + 200}});
    Params params;
    params.base = QStringLiteral("5' Operon");
    params.max = 10;
    params.left = 20;
    params.right = 5;
    const QString path = folder.filePath("sample.seq");
    std::set<QByteArray> windows;
    for (int end = 200; end < 700; ++end)
        windows.insert(bases.mid(end - 20, 25));
    std::set<QByteArray> firstSet;
    std::set<QByteArray> secondSet;
    // Two generations write the same file; each overwrite holds ten records, named up to TMP9.
    for (std::set<QByteArray>* set : {&firstSet, &secondSet}) {
        ASSERT_TRUE(generateAndSave(&workspace, params, QFileInfo(path)));
        const std::vector<Record> records = readFasta(path);
        ASSERT_EQ(records.size(), 10u);
        EXPECT_EQ(records.back().name, "TMP9");
        for (const Record& record : records) {
            EXPECT_EQ(windows.count(record.bases), 1u) << record.bases.constData();
            set->insert(record.bases);
        }
    }
    EXPECT_NE(firstSet, secondSet) << "a later generation picks another set";
}

TEST_F(Generation, FeaturesAtTheSequenceEndsNeverSpoilTheFile)
{
    // Once one window past an end failed the whole write, and one before the start read outside.
    add("a", "orf", {{2, 40}});
    add("a", "orf", {{400, 500}});
    add("a", "orf", {{975, 1000}});
    Params params;
    params.base = QStringLiteral("5' ORF");
    params.left = 50;
    params.right = 30;
    const QString path = folder.filePath("ends.seq");
    // For 5' ORF with borders 50 and 30, the end 40 would start at -10 and the end 1000 would
    // reach 1030. Only 500 remains, giving 80 bases from 450.
    ASSERT_TRUE(generateAndSave(&workspace, params, QFileInfo(path)));
    const std::vector<Record> records = readFasta(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].bases, bases.mid(450, 80));

    params.base = QStringLiteral("3' ORF");
    // For 3' ORF the start 2 begins too early and the start 975 reaches 1005, leaving the start
    // 400 and bases from 350.
    ASSERT_TRUE(generateAndSave(&workspace, params, QFileInfo(path)));
    ASSERT_EQ(readFasta(path).size(), 1u);
    EXPECT_EQ(readFasta(path)[0].bases, bases.mid(350, 80));
}

TEST_F(Generation, NoCandidateRemovesTheOldFileAndReportsSuccess)
{
    add("a", "orf", {{10, 20}});
    const QString path = folder.filePath("old.seq");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(">old\nACGT\n");
    old.close();
    Params params;
    params.base = QStringLiteral("3' ORF");
    params.left = 100;
    params.right = 10;
    // With borders 100 and 10, the only start, 10, would begin at -90, so nothing is collected;
    // the old file is still removed and success is reported.
    EXPECT_TRUE(generateAndSave(&workspace, params, QFileInfo(path)));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Sequence Generator");
}

TEST_F(Generation, AFileThatCannotBeWrittenOrNoSequenceIsAWarning)
{
    add("a", "orf", {{100, 200}});
    Params params;
    params.base = QStringLiteral("3' ORF");
    params.left = 10;
    params.right = 10;
    // A folder that does not exist makes the write fail, reported as a warning with Ok and Cancel.
    EXPECT_FALSE(generateAndSave(&workspace, params, QFileInfo(folder.filePath("missing/out.seq"))));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.shown[0].caption, "Error");
    EXPECT_EQ(prompts.shown[0].text, "Can't save sequences to file.");
    EXPECT_EQ(prompts.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);

    NoSequenceWorkspace empty;
    const QString path = folder.filePath("kept.seq");
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(">kept\nACGT\n");
    kept.close();
    // Without a sequence no windows are generated, and the save fails with its own error instead
    // of removing the old file as an empty candidate list does.
    EXPECT_TRUE(generateSubsequences(&empty, params).empty());
    EXPECT_FALSE(generateAndSave(&empty, params, QFileInfo(path)));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].caption, "Error");
    EXPECT_EQ(prompts.shown[1].text, "The workspace has no sequence.");
    EXPECT_TRUE(QFile::exists(path)) << "nothing is removed without a sequence";
}

} // namespace
