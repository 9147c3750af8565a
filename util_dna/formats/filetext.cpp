#include "filetext_p.h"

#include <QStringDecoder>

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at s (of n bytes left) and its length in length; 0 when no
// valid sequence starts there. Valid as RFC 3629 has it: no overlong form, no surrogate, nothing above
// U+10FFFF, so that every byte of another encoding that merely looks like UTF-8 is left to it.
char32_t utf8At(const unsigned char* s, qsizetype n, int& length)
{
    length = 0;
    const unsigned char b = s[0];
    int size = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        size = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        size = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        size = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (n < size)
        return 0;
    for (int i = 1; i < size; ++i) {
        if (!isContinuation(s[i]))
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = size;
    return c;
}

// Text that is valid UTF-8 in places only (a Latin-1 letter added by hand to a UTF-8 file, or the
// other way round): each valid sequence keeps its letter and every other byte is read as Latin-1.
QString mixedText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        int length = 0;
        const char32_t c = s[i] >= 0x80 ? utf8At(s + i, n - i, length) : 0;
        if (length == 0) {
            text += QChar(s[i]);
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
        i += length;
    }
    return text;
}

} // namespace

QString fileText(QByteArrayView bytes)
{
    bool ascii = true;
    for (const char c : bytes) {
        if ((c & 0x80) != 0) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    // A byte-order mark is a letter of the text here, not a mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return mixedText(bytes);
    return text;
}

bool isWritableText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}
