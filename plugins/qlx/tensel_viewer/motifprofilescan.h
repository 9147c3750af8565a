#pragma once

#include <QtGlobal>

#include <functional>
#include <string_view>
#include <vector>

class QIODevice;

namespace qlx::tensel_viewer {

// Reads the white-space separated words of a device through a large buffer; a profile of a whole
// genome holds millions of them.
class ProfileWordReader {
public:
    explicit ProfileWordReader(QIODevice& device);

    // The next word, valid until the next call; false at the end of the device.
    bool next(std::string_view& word);

private:
    bool refill();

    QIODevice& device;
    std::vector<char> buffer;
    size_t begin = 0;
    size_t end = 0;
    bool deviceEnded = false;
};

// A run of neighbouring positions whose scores reach the threshold: [first, next) with the best
// score and the first position that has it.
struct HitGroup {
    int first = 0;
    int next = 0;
    int bestPosition = 0;
    float bestScore = 0;
    bool complementary = false;
};

// Joins the hits of one block, given in order of position, into groups; every finished group goes
// to the sink.
class HitGroupCollector {
public:
    using Sink = std::function<bool(const HitGroup&)>;

    // Made with the first hit of a block.
    HitGroupCollector(const Sink& sink, bool complementary, int position, float score);

    // False once the sink refused a group: the scan stops.
    bool add(int position, float score);
    bool finish();

private:
    const Sink& sink;
    HitGroup group;
};

// What the scan needs to know of the profile's layout. The engine writes one block per strand, a
// header word first ("Reverse" for the complementary strand), one score per sequence position;
// each block starts with seq_start - 1 padding values. The forward block's value k stands for
// position k. The reverse block runs from the sequence's end back to seq_start and so puts position
// k on value k + seq_start - 1: its padding stands for no position. With a step above 1 every score
// is written step times, and the last anchor's repeats may run up to step - 1 values past the end.
struct ProfileLayout {
    qint64 length = 0;  // bases of the scanned sequence
    int seqStart = 1;
    int step = 1;
};

struct ProfileScan {
    enum class Outcome {
        Done,      // both blocks read and of the sequence's size
        Stopped,   // the sink refused a group
        Mismatch,  // the profile was made for another sequence or is cut short
    };
    Outcome outcome = Outcome::Done;
    int blocks = 0;
    qint64 values[2] = {0, 0};
};

// Reads the two blocks of the profile and hands every group of hits (score >= threshold) to the
// sink, the direct block's groups first. Scores are never stored.
ProfileScan scanProfile(QIODevice& profile, const ProfileLayout& layout, float threshold,
                        const HitGroupCollector::Sink& sink);

} // namespace qlx::tensel_viewer
