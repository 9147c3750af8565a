#include "sequencereader_p.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
constexpr qint64 kBlock = 1 << 20;

// A genome's buffer is new memory, written once from start to end. Having the system map it in one
// call rather than on a fault per 4 KB page takes a fraction of the time where faults are dear (on
// virtual machines above all). Only a hint: kernels without it say no, and the pages then come as
// they are written.
void prepareToWrite(QByteArray& buffer)
{
#if defined(__linux__)
    constexpr int kPopulateWrite = 23; // MADV_POPULATE_WRITE, Linux 5.14 on
    constexpr qsizetype kWorthIt = 1 << 20;
    if (buffer.size() < kWorthIt)
        return;
    const auto pageSize = std::uintptr_t(4096);
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const auto first = (begin + pageSize - 1) & ~(pageSize - 1);
    const auto last = (begin + std::uintptr_t(buffer.size())) & ~(pageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, kPopulateWrite);
#else
    Q_UNUSED(buffer)
#endif
}
} // namespace

bool readSequenceLetters(QIODevice& device, const char* skip, char stop, StopAt stopAt, const char* table,
                         qint64 reserveHint, QByteArray& out, bool* stopFound, qint64 limit, QByteArrayView head)
{
    try {
        qsizetype used = 0;
        out.resize(qsizetype(qMax<qint64>(reserveHint, 0)));
        prepareToWrite(out);
        bool stopped = false;
        // The sequence starts on a line of its own.
        bool atLineStart = true;
        // Takes n bytes at src; false once the stop byte was met.
        const auto take = [&](const char* src, qint64 n) {
            if (out.size() - used < n)
                out.resize(qMax(out.size() * 2, used + qsizetype(n)));
            char* dst = out.data() + used;
            // The first stop byte (that begins a line, where only those count) ends the sequence,
            // unless stop bytes are skipped themselves.
            qint64 end = n;
            if (skip[static_cast<unsigned char>(stop)] == 0) {
                const char* from = src;
                while (const void* at = std::memchr(from, stop, size_t(src + n - from))) {
                    const char* p = static_cast<const char*>(at);
                    if (stopAt == StopAt::AnyByte || (p == src ? atLineStart : (p[-1] == '\n' || p[-1] == '\r'))) {
                        end = p - src;
                        stopped = true;
                        break;
                    }
                    from = p + 1;
                }
            }
            if (n > 0)
                atLineStart = src[n - 1] == '\n' || src[n - 1] == '\r';
            // Without a branch per byte: every byte is written, and the write position moves on past
            // the kept ones only (out has room for the whole block).
            for (qint64 i = 0; i < end; ++i) {
                const auto b = static_cast<unsigned char>(src[i]);
                *dst = table[b];
                dst += skip[b] == 0 ? 1 : 0;
            }
            used = qsizetype(dst - out.constData());
            return !stopped;
        };
        if (head.isEmpty() || take(head.data(), head.size())) {
            // A small file, or a small record, gets a block of its own size rather than a whole one.
            qint64 left = limit >= 0 ? limit : device.isSequential() ? kBlock : device.size() - device.pos();
            const qint64 blockSize = qBound<qint64>(1, left, kBlock);
            QByteArray block;
            while (!stopped && left > 0) {
                if (block.isEmpty())
                    block.resize(blockSize);
                const qint64 n = device.read(block.data(), limit >= 0 ? qMin(left, blockSize) : blockSize);
                if (n <= 0)
                    break;
                if (limit >= 0)
                    left -= n;
                take(block.constData(), n);
            }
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

bool readSequenceProbe(QIODevice& device, qint64 start, qint64 remaining, qint64 probeSize, QByteArrayView& head,
                       QByteArray& probe)
{
    remaining = qMax<qint64>(remaining, 0);
    probeSize = qMin(probeSize, remaining);
    head = head.first(qMin<qsizetype>(head.size(), remaining));
    if (head.size() >= probeSize && (head.size() == remaining || device.pos() == start + head.size())) {
        probe = head.first(probeSize).toByteArray();
        return true;
    }
    head = {};
    if (!device.seek(start))
        return false;
    probe = device.read(probeSize);
    return device.seek(start);
}
