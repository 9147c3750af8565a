#include "sequencereader_p.h"

#include <cstring>
#include <new>

namespace {
constexpr qint64 kBlock = 1 << 20;
} // namespace

bool readSequenceLetters(QIODevice& device, const char* skip, char stop, const char* table,
                         qint64 reserveHint, QByteArray& out, bool* stopFound)
{
    try {
        // A small file gets a block of its own size rather than a whole one.
        const qint64 blockSize =
            device.isSequential() ? kBlock : qBound<qint64>(1, device.size() - device.pos(), kBlock);
        QByteArray block(blockSize, Qt::Uninitialized);
        qsizetype used = 0;
        out.resize(qsizetype(qMax<qint64>(reserveHint, 0)));
        bool stopped = false;
        while (!stopped) {
            const qint64 n = device.read(block.data(), blockSize);
            if (n <= 0)
                break;
            if (out.size() - used < n)
                out.resize(qMax(out.size() * 2, used + qsizetype(n)));
            char* dst = out.data() + used;
            const char* src = block.constData();
            // The first stop byte ends the sequence, unless stop bytes are skipped themselves.
            qint64 end = n;
            if (skip[static_cast<unsigned char>(stop)] == 0) {
                if (const void* at = std::memchr(src, stop, size_t(n))) {
                    end = static_cast<const char*>(at) - src;
                    stopped = true;
                }
            }
            // Without a branch per byte: every byte is written, and the write position moves on past
            // the kept ones only (out has room for the whole block).
            for (qint64 i = 0; i < end; ++i) {
                const auto b = static_cast<unsigned char>(src[i]);
                *dst = table[b];
                dst += skip[b] == 0 ? 1 : 0;
            }
            used = qsizetype(dst - out.constData());
        }
        out.resize(used);
        if (stopFound != nullptr)
            *stopFound = stopped;
        // A hint far above the real size would otherwise hold memory for as
        // long as the sequence lives.
        if (out.capacity() > used + used / 4 + 4096)
            out.squeeze();
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}
