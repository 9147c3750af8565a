#include <util_dna/formats/textslab_p.h>

#include <gtest/gtest.h>

#include <QList>

#include <cstring>
#include <memory>

// The texts are ordinary strings: equal to Qt's own, null-terminated, independent of each other when
// changed, and alive after the slab and their neighbours are gone (the sanitizer run checks the memory).
TEST(TextSlab, TextsBehaveAsQtsOwn)
{
    QList<QByteArray> inputs = {QByteArray("gene"), QByteArray("\"hypothetical protein\""), QByteArray("\xe9\xff\x01", 3),
                                QByteArray(70000, 'a'), QByteArray("x")};
    for (int i = 0; i < 3000; ++i)
        inputs.append(QByteArray::number(i).repeated(i % 7 + 1));
    QList<QString> texts;
    auto slab = std::make_unique<TextSlab>();
    EXPECT_TRUE(slab->text(QByteArrayView()).isNull());
    const QString empty = slab->text(QByteArrayView("", 0));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    for (const QByteArray& in : inputs)
        texts.append(slab->text(in));
    slab.reset();
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString expected = QString::fromLatin1(inputs[i]);
        ASSERT_EQ(texts[i], expected) << i;
        ASSERT_EQ(texts[i].utf16()[texts[i].size()], u'\0') << i;
    }

    // Changing a text leaves its neighbours as they were.
    texts[1].append(QStringLiteral(" more"));
    texts[2][0] = QLatin1Char('E');
    texts[5].prepend(QLatin1Char('>'));
    EXPECT_EQ(texts[0], QStringLiteral("gene"));
    EXPECT_EQ(texts[1], QStringLiteral("\"hypothetical protein\" more"));
    EXPECT_EQ(texts[3], QString::fromLatin1(inputs[3]));
    EXPECT_EQ(texts[5], QStringLiteral(">0"));
    EXPECT_EQ(texts[6], QStringLiteral("11"));

    // The last text of a block may be changed in its place; the others are gone by then.
    QString last = texts.takeLast();
    const QString lastCopy(last.constData(), last.size());
    texts.clear();
    last.append(QStringLiteral("tail"));
    last.prepend(QStringLiteral("head"));
    EXPECT_EQ(last, QStringLiteral("head") + lastCopy + QStringLiteral("tail"));
}

// Texts beyond ASCII are UTF-8 where their bytes are valid UTF-8 and Latin-1 elsewhere, so that every
// byte of a Latin-1 file keeps a letter of its own; the ASCII texts around them are not disturbed.
TEST(TextSlab, TextsBeyondAsciiAreUtf8OrElseLatin1)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xd0\xb1\xd0\xb5\xd0\xbb\xd0\xbe\xd0\xba \xce\xa9"), QStringLiteral("белок Ω")},
        {QByteArray("\xf0\x9f\xa7\xac"), QStringLiteral("🧬")},
        {QByteArray("M\xfcller"), QStringLiteral("Müller")},
        {QByteArray("cut \xd0"), QStringLiteral("cut Ð")},
        {QByteArray("\xc0\xaf"), QString::fromLatin1("\xc0\xaf")},
        {QByteArray("\xef\xbb\xbfx"), QString(QChar(0xFEFF)) + QLatin1Char('x')},
        // Valid sequences beside bytes that are none keep their letters.
        {QByteArray("caf\xc3\xa9 \xe9t\xe9"), QStringLiteral("café été")},
        {QByteArray("\xe9\xc3\xa9\xf0\x9f\xa7\xac\xc3"), QStringLiteral("éé🧬Ã")},
        {QByteArray("\xed\xa0\x80 \xf4\x90\x80\x80 \xe0\x80\xaf \xc3\xa9"),
         QString::fromLatin1("\xed\xa0\x80 \xf4\x90\x80\x80 \xe0\x80\xaf ") + QStringLiteral("é")},
    };
    TextSlab slab;
    const QString before = slab.text("before");
    for (const auto& c : cases) {
        EXPECT_EQ(slab.text(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(slab.text("ascii"), QStringLiteral("ascii"));
    }
    EXPECT_EQ(before, QStringLiteral("before"));
}
