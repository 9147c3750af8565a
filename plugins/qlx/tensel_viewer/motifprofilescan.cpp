#include "motifprofilescan.h"

#include <QIODevice>

#include <charconv>
#include <cstring>
#include <optional>

namespace qlx::tensel_viewer {

namespace {

constexpr size_t readSize = 1 << 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

std::optional<float> number(std::string_view word)
{
    float value = 0;
    const char* first = word.data();
    // from_chars takes no leading plus sign, which a text stream accepts.
    if (!word.empty() && word.front() == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, word.data() + word.size(), value);
    if (ptr == first || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    // A number followed by other letters ends where a text stream's read would: the rest is the
    // next word, which no profile holds, so the whole word is taken as no number.
    if (ptr != word.data() + word.size())
        return std::nullopt;
    return value;
}

} // namespace

ProfileWordReader::ProfileWordReader(QIODevice& device) : device(device), buffer(readSize) {}

bool ProfileWordReader::refill()
{
    if (deviceEnded)
        return false;
    // The unfinished word moves to the front.
    const size_t kept = end - begin;
    if (begin > 0 && kept > 0)
        std::memmove(buffer.data(), buffer.data() + begin, kept);
    begin = 0;
    end = kept;
    const qint64 got = device.read(buffer.data() + end, static_cast<qint64>(buffer.size() - end));
    if (got <= 0) {
        deviceEnded = true;
        return false;
    }
    end += static_cast<size_t>(got);
    return true;
}

bool ProfileWordReader::next(std::string_view& word)
{
    for (;;) {
        while (begin < end && isBlank(buffer[begin]))
            ++begin;
        if (begin < end)
            break;
        begin = end = 0;
        if (!refill())
            return false;
    }
    size_t stop = begin;
    for (;;) {
        while (stop < end && !isBlank(buffer[stop]))
            ++stop;
        if (stop < end)
            break;
        // No profile holds a word as long as the buffer: it is cut there and read as two.
        if (stop - begin >= buffer.size())
            break;
        const size_t offset = stop - begin;
        if (!refill()) {
            stop = end;
            break;
        }
        stop = begin + offset;
    }
    word = std::string_view(buffer.data() + begin, stop - begin);
    begin = stop;
    return true;
}

HitGroupCollector::HitGroupCollector(const Sink& sink, bool complementary, int position, float score) : sink(sink)
{
    group.first = position;
    group.next = position + 1;
    group.bestPosition = position;
    group.bestScore = score;
    group.complementary = complementary;
}

bool HitGroupCollector::add(int position, float score)
{
    if (position == group.next) {
        // A later equal score leaves the best where it first appeared.
        if (score > group.bestScore) {
            group.bestPosition = position;
            group.bestScore = score;
        }
        group.next = position + 1;
        return true;
    }
    if (!sink(group))
        return false;
    group.first = position;
    group.next = position + 1;
    group.bestPosition = position;
    group.bestScore = score;
    return true;
}

bool HitGroupCollector::finish()
{
    return sink(group);
}

ProfileScan scanProfile(QIODevice& profile, const ProfileLayout& layout, float threshold,
                        const HitGroupCollector::Sink& sink)
{
    ProfileScan scan;
    ProfileWordReader reader(profile);
    std::string_view word;
    bool haveHeader = reader.next(word);
    while (haveHeader && scan.blocks < 2) {
        const bool complementary = word == "Reverse";
        const qint64 padding = complementary ? layout.seqStart - 1 : 0;
        std::optional<HitGroupCollector> collector;
        qint64 index = 0;
        haveHeader = false;
        while (reader.next(word)) {
            const std::optional<float> score = number(word);
            if (!score) {
                // The word that ends a block is the next block's header.
                haveHeader = true;
                break;
            }
            const qint64 position = index++ - padding;
            if (position < 0 || position >= layout.length || !(*score >= threshold))
                continue;
            const int at = static_cast<int>(position);
            if (!collector) {
                collector.emplace(sink, complementary, at, *score);
            } else if (!collector->add(at, *score)) {
                scan.outcome = ProfileScan::Outcome::Stopped;
                return scan;
            }
        }
        scan.values[scan.blocks++] = index;
        if (collector && !collector->finish()) {
            scan.outcome = ProfileScan::Outcome::Stopped;
            return scan;
        }
    }
    const qint64 most = layout.length + qMax(layout.step, 1) - 1;
    for (int b = 0; b < 2; ++b)
        if (b >= scan.blocks || scan.values[b] < layout.length || scan.values[b] > most)
            scan.outcome = ProfileScan::Outcome::Mismatch;
    return scan;
}

} // namespace qlx::tensel_viewer
