#include "textslab_p.h"

#include "filetext_p.h"

namespace {
constexpr qsizetype kBlockChars = 32 * 1024;
} // namespace

TextSlab::~TextSlab()
{
    release();
}

void TextSlab::release()
{
    if (block != nullptr && !block->deref())
        Block::deallocate(block);
    block = nullptr;
    next = nullptr;
    left = 0;
}

QString TextSlab::text(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString::fromLatin1(bytes.data(), 0);
    if (left < n + 1) {
        release();
        auto [header, data] = Block::allocate(qMax(kBlockChars, n + 1));
        Q_CHECK_PTR(header);
        block = header;
        next = data;
        left = qMax(kBlockChars, n + 1);
    }
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    unsigned char all = 0;
    for (qsizetype i = 0; i < n; ++i) {
        next[i] = char16_t(from[i]);
        all |= from[i];
    }
    // A text beyond ASCII is decoded on its own; the characters copied above are written over by the next text.
    if ((all & 0x80) != 0)
        return fileText(bytes);
    next[n] = u'\0';
    // The new text's own reference; the slab keeps one until it moves to the next block.
    block->ref();
    QString text(QString::DataPointer(block, next, n));
    next += n + 1;
    left -= n + 1;
    return text;
}
