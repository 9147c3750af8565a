// The sequence letter reader against the plain byte-by-byte rule it implements, on random files that put
// skipped bytes, stop bytes and block ends everywhere.
#include <util_dna/formats/sequencereader_p.h>

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

QByteArray byTheRule(const QByteArray& file, const char* skip, char stop, StopAt stopAt, const char* table)
{
    QByteArray letters;
    bool lineStart = true; // the sequence starts on a line of its own
    for (char c : file) {
        const auto b = static_cast<unsigned char>(c);
        const bool startsLine = lineStart;
        lineStart = c == '\n' || c == '\r';
        if (skip[b] != 0)
            continue;
        if (c == stop && (stopAt == StopAt::AnyByte || startsLine))
            break;
        letters.append(table[b]);
    }
    return letters;
}

} // namespace

TEST(SequenceReader, KeepsWhatTheByteRuleKeeps)
{
    std::array<char, 256> skip{};
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<char>(b ^ 0x20); // any mapping will do: it must be applied to kept bytes only
    for (char c : QByteArray(" \n\r0123456789"))
        skip[static_cast<unsigned char>(c)] = 1;
    std::mt19937 random(2026);
    const QByteArray alphabet("acgtnACGT 0123456789\n/>\r\x01\xff");
    for (int round = 0; round < 60; ++round) {
        // Some files span several of the reader's 1 MB blocks.
        const int size = round % 10 == 0 ? 1'500'000 + static_cast<int>(random() % 1'500'000)
                                         : static_cast<int>(random() % 5000);
        QByteArray file(size, 'a');
        for (char& c : file)
            c = random() % 50 == 0 ? alphabet[static_cast<int>(random() % alphabet.size())] : "acgt "[random() % 5];
        // Stop bytes that begin a line, after each kind of line end, somewhere in most files.
        const char* const lineStarts[] = {"\n>", "\r/", "\r\n>", "\n/", ""};
        if (size > 0)
            file.insert(static_cast<int>(random() % size), lineStarts[random() % 5]);
        for (char stop : {'/', '>', ' '}) { // a skipped stop byte never stops
            for (StopAt stopAt : {StopAt::AnyByte, StopAt::LineStart}) {
                QBuffer device(&file);
                ASSERT_TRUE(device.open(QIODevice::ReadOnly));
                QByteArray letters;
                ASSERT_TRUE(readSequenceLetters(device, skip.data(), stop, stopAt, table.data(), random() % 3000, letters));
                EXPECT_EQ(letters, byTheRule(file, skip.data(), stop, stopAt, table.data()))
                    << "round " << round << " stop " << stop << (stopAt == StopAt::LineStart ? " at line start" : "");
            }
        }
    }
}
