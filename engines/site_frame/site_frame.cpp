#include "site_frame.h"

#include "common/same_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace site_frame {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whole lines of any length, the line feed kept; a carriage return before it is dropped so that a file
// written with "\r\n" reads like one written with "\n".
class LineReader {
public:
    explicit LineReader(std::FILE* in) : in_(in) {}
    ~LineReader() { std::free(buffer_); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the end of the file is met before any character.
    bool next(std::string_view& line)
    {
        const ssize_t length = ::getline(&buffer_, &capacity_, in_);
        if (length <= 0)
            return false;
        std::size_t size = static_cast<std::size_t>(length);
        if (size >= 2 && buffer_[size - 1] == '\n' && buffer_[size - 2] == '\r') {
            buffer_[size - 2] = '\n';
            --size;
        }
        line = std::string_view(buffer_, size);
        return true;
    }

private:
    std::FILE* in_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

struct LetterCode {
    char letter = 0; // 0: skipped, takes no position
    char complement = 0;
};

constexpr std::array<LetterCode, 256> makeLetterTable()
{
    std::array<LetterCode, 256> table{};
    auto set = [&table](char upper, char letter, char complement) {
        table[static_cast<unsigned char>(upper)] = {letter, complement};
        table[static_cast<unsigned char>(upper - 'A' + 'a')] = {letter, complement};
    };
    set('A', 'A', 'T');
    set('C', 'C', 'G');
    set('G', 'G', 'C');
    set('T', 'T', 'A');
    set('U', 'T', 'A');
    // B, D, H and V stand for bases too: as N they keep their place, so every window lines up with the
    // position of the workspace sequence that the plug-ins count.
    for (char ambiguous : std::string_view("BDHKMNRSVWXY"))
        set(ambiguous, 'N', 'N');
    return table;
}

constexpr std::array<LetterCode, 256> kLetters = makeLetterTable();

// The profile is written in large blocks: a whole genome gives millions of lines.
class ProfileWriter {
public:
    explicit ProfileWriter(std::FILE* file) : file_(file), buffer_(1 << 20) {}

    void add(double siteScore)
    {
        if (buffer_.size() - used_ < kLineRoom)
            flush();
        // "%6.3f\n": to_chars rounds exactly as printf does and is several times faster, which counts
        // at millions of lines. A site score lies in [-2, 2], so the number takes at most six characters.
        char number[kLineRoom];
        const std::to_chars_result result =
            std::to_chars(number, number + sizeof number, siteScore, std::chars_format::fixed, 3);
        const std::size_t length = static_cast<std::size_t>(result.ptr - number);
        char* line = buffer_.data() + used_;
        const std::size_t padding = length < 6 ? 6 - length : 0;
        std::fill_n(line, padding, ' ');
        std::copy(number, result.ptr, line + padding);
        line[padding + length] = '\n';
        used_ += padding + length + 1;
    }

    bool finish()
    {
        flush();
        return !failed_;
    }

private:
    static constexpr std::size_t kLineRoom = 32;

    void flush()
    {
        if (used_ != 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_)
            failed_ = true;
        used_ = 0;
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// A decimal number as the C library's atoi reads it (leading blanks, a sign, digits up to the first
// other character, 0 when there is none), with out-of-range values held at the limits of long. The low
// eight bits, taken as a signed value, are the site type: "257" selects type 1.
int siteTypeArgument(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<std::int8_t>(static_cast<unsigned long>(value) & 0xFFu);
}

bool readSequenceFile(const char* path, std::string& sequence, std::FILE* trace)
{
    File in(std::fopen(path, "rb"));
    return in && readSequence(in.get(), sequence, trace);
}

int dispatch_site_type(const Engine& engine, int siteType, std::string_view sequence, const char* profilePath)
{
    if (siteType < 1 || siteType > kSiteTypeCount)
        return kUnknownSiteType;
    const std::string missing = engine.models.missingModels(siteType);
    if (!missing.empty()) {
        std::fprintf(stderr,
                     "%s: site type %d cannot be scored: the weights of its %s are not supplied yet\n",
                     engine.programName, siteType, missing.c_str());
        return kModelsNotSupplied;
    }
    return scan_strands(engine.models, siteType, sequence, profilePath);
}

} // namespace

bool readSequence(std::FILE* in, std::string& sequence, std::FILE* trace)
{
    sequence.clear();
    LineReader reader(in);
    std::string_view line;
    if (!reader.next(line))
        return false; // the header line, whatever it holds, is not examined
    // A read that meets the end of the file at once leaves behind the line feed of the line before it,
    // which the trace then counts as a line of length 1.
    bool lineFeedLeft = false;
    for (;;) {
        const bool read = reader.next(line);
        const std::string_view text = read ? line : std::string_view(lineFeedLeft ? "\n" : "");
        if (!text.empty() && text.front() == '>')
            break;
        if (trace)
            std::fprintf(trace, "\n len_line=%zu", text.size());
        const bool endsWithLineFeed = !text.empty() && text.back() == '\n';
        if (read)
            sequence.append(text.substr(0, text.size() - (endsWithLineFeed ? 1 : 0)));
        if (!read || !endsWithLineFeed)
            break;
        lineFeedLeft = true;
    }
    return true;
}

ScorableLetters scorableLetters(std::string_view sequence)
{
    ScorableLetters letters;
    letters.direct.reserve(sequence.size());
    letters.reverseComplement.reserve(sequence.size());
    for (char c : sequence) {
        const LetterCode& code = kLetters[static_cast<unsigned char>(c)];
        if (code.letter != 0) {
            letters.direct.push_back(code.letter);
            letters.reverseComplement.push_back(code.complement);
        }
    }
    std::reverse(letters.reverseComplement.begin(), letters.reverseComplement.end());
    return letters;
}

int scan_strands(const SiteModels& models, int siteType, std::string_view sequence, const char* profilePath)
{
    File profile(std::fopen(profilePath, "ab"));
    if (!profile)
        return kProfileNotWritten;
    const ScorableLetters letters = scorableLetters(sequence);
    const std::size_t n = letters.direct.size();
    const std::size_t windowLength = static_cast<std::size_t>(models.windowLength(siteType));
    if (n < windowLength)
        return std::fclose(profile.release()) == 0 ? kTooFewScorableLetters : kProfileNotWritten;

    const std::size_t windows = n - windowLength + 1;
    ProfileWriter writer(profile.get());
    constexpr std::size_t kBatch = 4096;
    std::vector<double> scores(std::min(windows, kBatch));
    for (std::size_t k = 0; k < windows; k += kBatch) {
        const std::size_t count = std::min(kBatch, windows - k);
        models.combine_windows(siteType, letters.direct.data() + k, count, scores.data());
        for (std::size_t i = 0; i < count; ++i)
            writer.add(scores[i]);
    }
    // Complementary window k is the reverse complement of direct window k; its letters end the reversed
    // complement k letters before its end, so both blocks run along the direct strand (and a batch of
    // complementary windows is scored from its last one).
    for (std::size_t k = 0; k < windows; k += kBatch) {
        const std::size_t count = std::min(kBatch, windows - k);
        models.combine_windows(siteType, letters.reverseComplement.data() + (windows - k - count), count,
                               scores.data());
        for (std::size_t i = count; i > 0; --i)
            writer.add(scores[i - 1]);
    }
    const bool written = writer.finish();
    return std::fclose(profile.release()) == 0 && written ? 1 : kProfileNotWritten;
}

int run(int argc, const char* const* argv, const Engine& engine)
{
    if (argc < 4)
        return kTooFewArguments;
    std::string sequence;
    if (!readSequenceFile(argv[1], sequence, engine.traceReads ? stdout : nullptr))
        return kNoSequence;
    if (sequence.size() < kMinimumSequenceLength)
        return kSequenceTooShort;
    const int siteType = siteTypeArgument(argv[2]);
    if (argv[3][0] == '\0')
        return kNoProfileName;
    // The profile is appended to, so a profile named like the sequence would grow the sequence file.
    if (engine::outputOverwritesInput(engine.programName, argv[3], {argv[1]}))
        return kProfileNotWritten;
    const int result = dispatch_site_type(engine, siteType, sequence, argv[3]);
    return result < -9 ? result : kSuccess;
}

} // namespace site_frame
