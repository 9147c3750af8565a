/*
 * Tests PieceFinder::findFirst, which takes a text and a list of pieces and returns the first
 * offset of each piece, or -1 where it is absent. The first test checks hand-picked edge cases.
 * The second compares thousands of random pieces against a plain QByteArray::indexOf search. The
 * third checks the progress callback, including stopping early. Each piece is passed twice in the
 * first test so that duplicate pieces get their own answers.
 */
#include <vx_impl/search/piecefinder.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A sequence with no structure, reproducible.
QByteArray randomBases(qsizetype length, unsigned seed)
{
    // A fixed seed gives the same sequence on every run, so a failing case can be reproduced.
    std::mt19937 random(seed);
    QByteArray bases(length, 'A');
    for (char& c : bases)
        c = "ACGT"[random() % 4];
    return bases;
}

// This is the reference search. An empty piece is mapped to -1 so that it matches what the finder
// is expected to return for empty pieces.
qint64 naiveFirst(const QByteArray& text, const QByteArray& piece)
{
    if (piece.isEmpty())
        return -1;
    return text.indexOf(piece);
}

std::vector<qint64> findAll(const QByteArray& text, const std::vector<QByteArray>& pieces)
{
    // The views point into the caller's pieces, which stay alive for the whole findFirst call
    // because they are held by const reference.
    std::vector<QByteArrayView> views(pieces.begin(), pieces.end());
    const auto found = PieceFinder::findFirst(text, views, nullptr);
    // A stopped search gives an empty optional. It becomes an empty vector here, which then fails
    // the size assertions in the tests.
    return found ? *found : std::vector<qint64>{};
}

} // namespace

TEST(PieceFinder, FindsTheFirstOccurrenceOfEachPiece)
{
    // A repeat at 100 and 500, letters around it that differ.
    QByteArray text = randomBases(1000, 7);
    // This copies bases 100..129 over 500..529, so the 30-base stretch occurs twice and its first
    // copy is at 100.
    text.replace(500, 30, text.mid(100, 30));
    // Where the answer depends on chance letters, the expected value comes from naiveFirst rather
    // than a fixed number. For example, "at the very end" is 1000 - 25 = 975.
    const struct {
        const char* what;
        QByteArray piece;
        qint64 expected;
    } cases[] = {
        {"at the start", text.left(40), 0},
        {"repeated: the first copy", text.mid(100, 30), 100},
        {"at the very end", text.right(25), 975},
        {"the whole text", text, 0},
        {"longer than the text", text + "A", -1},
        {"absent", QByteArray(50, 'A'), naiveFirst(text, QByteArray(50, 'A'))},
        {"shorter than any window", text.mid(10, 2), naiveFirst(text, text.mid(10, 2))},
        {"empty", QByteArray(), -1},
        {"same first letters, different end", text.mid(100, 20) + "TTTTTTTTTTTTTTTTTTTTTTTT", -1},
        {"lower case against upper", text.mid(300, 20).toLower(), -1},
    };
    std::vector<QByteArray> pieces;
    for (const auto& c : cases)
        pieces.push_back(c.piece);
    // Twice each, so equal pieces sharing an index entry are all answered.
    for (const auto& c : cases)
        pieces.push_back(c.piece);
    // The result lists the pieces in order: cases 0..n-1, then their copies at n..2n-1.
    const std::vector<qint64> found = findAll(text, pieces);
    ASSERT_EQ(found.size(), pieces.size());
    const size_t n = std::size(cases);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(found[i], cases[i].expected) << cases[i].what;
        EXPECT_EQ(found[i + n], cases[i].expected) << cases[i].what << " (second copy)";
    }
}

TEST(PieceFinder, AgreesWithAPlainSearchOnManyPiecesOfMixedLengths)
{
    // A low-complexity text, so pieces share prefixes and occur many times.
    std::mt19937 random(11);
    QByteArray text;
    // Chunks are appended until the text reaches at least 200,000 bases. About a third of the
    // chunks are the fixed "ACACACGT", so pieces repeat often and share prefixes.
    while (text.size() < 200000)
        text += random() % 3 == 0 ? QByteArray("ACACACGT") : randomBases(1 + random() % 40, random());
    std::vector<QByteArray> pieces;
    for (int i = 0; i < 3000; ++i) {
        const qsizetype length = 1 + random() % 300;
        // Keeping start below size - length means every piece lies wholly inside the text.
        const qsizetype start = random() % (text.size() - length);
        QByteArray piece = text.mid(start, length);
        // The text holds only A, C, G and T, so a piece with an 'N' never occurs, and the
        // reference expects -1 for it.
        if (i % 5 == 0)
            piece[random() % length] = 'N';
        pieces.push_back(piece);
    }
    const std::vector<qint64> found = findAll(text, pieces);
    ASSERT_EQ(found.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        ASSERT_EQ(found[i], naiveFirst(text, pieces[i])) << "piece " << i << " of length " << pieces[i].size();
}

TEST(PieceFinder, StopsWhenProgressSaysSoAndReportsTheWholeText)
{
    // 3 << 20 is 3,145,728 bases, large enough that the finder reports progress several times.
    const QByteArray text = randomBases(3 << 20, 3);
    // The piece is the last 100 bases, so the whole text must be scanned before it is found.
    const std::vector<QByteArrayView> pieces = {QByteArrayView(text).sliced(text.size() - 100)};
    qint64 lastDone = -1;
    int reports = 0;
    const auto found = PieceFinder::findFirst(text, pieces, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, text.size());
        EXPECT_GE(done, lastDone);
        lastDone = done;
        ++reports;
        return true;
    });
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)[0], text.size() - 100);
    // The last report must cover the whole text, with done equal to total.
    EXPECT_EQ(lastDone, text.size());
    EXPECT_GE(reports, 3);

    int calls = 0;
    // The callback returns true on its first call and false on its second. The result must be
    // empty, and no third call may follow.
    const auto stopped = PieceFinder::findFirst(text, pieces, [&](qint64, qint64) { return ++calls < 2; });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(calls, 2);
}
