#include "piecefinder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

// Pieces of fewer letters are not indexed; windows longer than the upper bound add nothing to the
// selectivity of a hash over a whole genome.
constexpr qsizetype kMinWindow = 4;
constexpr qsizetype kMaxWindow = 16;
// Odd multiplier of the polynomial hash; arithmetic wraps modulo 2^64.
constexpr quint64 kBase = 1099511628211ULL;
// A bit per hash value (low bits) tells most positions that no piece starts there without a map look-up.
constexpr int kFilterBits = 22;
constexpr quint64 kFilterMask = (quint64(1) << kFilterBits) - 1;
constexpr qint64 kReportEvery = qint64(1) << 20;

quint64 hashOf(const char* data, qsizetype window)
{
    quint64 h = 0;
    for (qsizetype i = 0; i < window; ++i)
        h = h * kBase + static_cast<unsigned char>(data[i]);
    return h;
}

qint64 findOne(QByteArrayView text, QByteArrayView piece)
{
    const auto found = std::search(text.begin(), text.end(),
                                   std::boyer_moore_horspool_searcher(piece.begin(), piece.end()));
    return found == text.end() ? -1 : qint64(found - text.begin());
}

} // namespace

std::optional<std::vector<qint64>> PieceFinder::findFirst(QByteArrayView text, const std::vector<QByteArrayView>& pieces,
                                                          const Progress& progress)
{
    std::vector<qint64> found(pieces.size(), -1);
    const qint64 length = text.size();

    qsizetype window = kMaxWindow;
    std::vector<int> indexed;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const qsizetype n = pieces[i].size();
        if (n == 0 || n > length)
            continue;
        if (n < kMinWindow) {
            if (progress && !progress(0, length))
                return std::nullopt;
            found[i] = findOne(text, pieces[i]);
            continue;
        }
        window = std::min(window, n);
        indexed.push_back(int(i));
    }
    if (indexed.empty())
        return found;

    std::unordered_map<quint64, std::vector<int>> buckets;
    buckets.reserve(indexed.size());
    std::vector<quint64> filter((kFilterMask + 1) / 64, 0);
    for (int i : indexed) {
        const quint64 h = hashOf(pieces[size_t(i)].data(), window);
        buckets[h].push_back(i);
        filter[(h & kFilterMask) >> 6] |= quint64(1) << (h & 63);
    }

    // kBase^(window-1): the weight of the letter that leaves the window.
    quint64 outWeight = 1;
    for (qsizetype i = 1; i < window; ++i)
        outWeight *= kBase;

    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    size_t remaining = indexed.size();
    quint64 h = hashOf(text.data(), window);
    const qint64 lastStart = length - window;
    for (qint64 pos = 0;; ++pos) {
        if (pos % kReportEvery == 0 && progress && !progress(pos, length))
            return std::nullopt;
        if ((filter[(h & kFilterMask) >> 6] >> (h & 63)) & 1) {
            const auto bucket = buckets.find(h);
            if (bucket != buckets.end()) {
                std::vector<int>& candidates = bucket->second;
                // Backwards, so that a found piece can leave by swapping with the last.
                for (size_t k = candidates.size(); k-- > 0;) {
                    const QByteArrayView piece = pieces[size_t(candidates[k])];
                    if (piece.size() > length - pos || std::memcmp(data + pos, piece.data(), size_t(piece.size())) != 0)
                        continue;
                    found[size_t(candidates[k])] = pos;
                    candidates[k] = candidates.back();
                    candidates.pop_back();
                    --remaining;
                }
                if (candidates.empty())
                    buckets.erase(bucket);
                if (remaining == 0)
                    break;
            }
        }
        if (pos == lastStart)
            break;
        h = (h - data[pos] * outWeight) * kBase + data[pos + window];
    }
    if (progress)
        progress(length, length);
    return found;
}
