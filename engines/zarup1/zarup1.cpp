#include "zarup1.h"

#include "site_models.h"

#include "common/same_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zarup1 {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Text is written in large blocks: a whole genome gives millions of profile lines.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* file) : file_(file) { buffer_.reserve(kBlock); }

    void put(char c)
    {
        buffer_.push_back(c);
        if (buffer_.size() >= kBlock)
            flush();
    }

    // "%f\n": to_chars rounds exactly as printf does and is several times faster, which counts at
    // millions of lines.
    void putScore(double score)
    {
        char line[400]; // any finite double in fixed notation with six decimals fits
        char* end = std::to_chars(line, line + sizeof line - 1, score, std::chars_format::fixed, 6).ptr;
        *end++ = '\n';
        buffer_.insert(buffer_.end(), line, end);
        if (buffer_.size() >= kBlock)
            flush();
    }

    // Flushes and closes the file; false when anything failed to reach it.
    bool close()
    {
        flush();
        return std::fclose(file_.release()) == 0 && !failed_;
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;

    void flush()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }

    File file_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

// The C library's atoi reading (leading blanks, a sign, digits, 0 when there are none), held at the
// limits of long instead of overflowing.
long leadingNumber(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

char cleanedLetter(int c)
{
    switch (c) {
    case 'A': case 'a': return 'a';
    case 'C': case 'c': return 'c';
    case 'G': case 'g': return 'g';
    case 'T': case 't': return 't';
    default: return 'n';
    }
}

// The header line after the record marker, whole, with its line break; a carriage return before the
// line feed belongs to the line break. False when no character follows the marker.
bool copyHeaderRest(std::FILE* in, BlockWriter& out)
{
    int c = std::getc(in);
    if (c == EOF)
        return false;
    for (; c != EOF; c = std::getc(in)) {
        if (c == '\r') {
            const int next = std::getc(in);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, in);
        }
        out.put(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return true;
}

// Where the first record's letters lie in the work file.
struct RecordLetters {
    long start = 0;
    std::size_t count = 0;
};

RecordLetters firstRecordLetters(std::FILE* work)
{
    RecordLetters letters;
    int c = std::getc(work);
    while (c != EOF && c != '\n')
        c = std::getc(work);
    letters.start = std::ftell(work);
    while ((c = std::getc(work)) != EOF && c != '\n')
        ++letters.count;
    return letters;
}

bool readChunk(std::FILE* work, long position, std::size_t length, std::string& chunk)
{
    chunk.resize(length);
    return std::fseek(work, position, SEEK_SET) == 0 && std::fread(chunk.data(), 1, length, work) == length;
}

} // namespace

int clean_sequence_file(const char* inputPath, const char* workPath)
{
    File in(std::fopen(inputPath, "rb"));
    if (!in)
        return kInputNotOpened;
    // The first character marks every record of this file, wherever it stands; a FASTA file begins with '>'.
    const int marker = std::getc(in.get());
    std::rewind(in.get());
    if (engine::sameFile(inputPath, workPath))
        return kWorkFileFailed;
    File workFile(std::fopen(workPath, "wb"));
    if (!workFile)
        return kWorkFileFailed;
    BlockWriter out(workFile.release());
    bool recordWritten = false;
    for (int c = std::getc(in.get()); c != EOF; c = std::getc(in.get())) {
        if (c == marker) {
            if (recordWritten)
                out.put('\n');
            out.put(static_cast<char>(marker));
            recordWritten = true;
            if (!copyHeaderRest(in.get(), out)) {
                out.close();
                return kNoHeader;
            }
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out.put(cleanedLetter(c));
        }
    }
    const bool readFailed = std::ferror(in.get()) != 0;
    return out.close() && !readFailed ? 1 : kWorkFileFailed;
}

void reverse_complement(std::string& chunk)
{
    std::reverse(chunk.begin(), chunk.end());
    for (char& c : chunk) {
        switch (c) {
        case 'a': c = 't'; break;
        case 't': c = 'a'; break;
        case 'c': c = 'g'; break;
        case 'g': c = 'c'; break;
        default: c = 'n'; break;
        }
    }
}

int score_windows(std::string_view chunk, const char* key, std::vector<double>& scores)
{
    site_model model;
    if (!load_site_model(key, model))
        return kUnknownKey;
    if (!model.features_supplied) {
        std::fprintf(stderr, "zarup1: the features of the model \"%s\" are not supplied yet\n", key);
        return kModelNotSupplied;
    }
    const std::size_t window = static_cast<std::size_t>(model.window_length);
    if (chunk.size() < window)
        return kSequenceTooShort;

    // Dinucleotide code at every position (-1 where a letter is not a nucleotide) and the number of n
    // letters before every position, so a window costs one pass over the model's features.
    const std::size_t n = chunk.size();
    std::vector<int> dinucleotides(n, -1);
    std::vector<std::size_t> lettersNBefore(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const int first = nucleotide_code(chunk[k]);
        lettersNBefore[k + 1] = lettersNBefore[k] + (first < 0 ? 1 : 0);
        const int second = k + 1 < n ? nucleotide_code(chunk[k + 1]) : -1;
        if (first >= 0 && second >= 0)
            dinucleotides[k] = 4 * first + second;
    }
    std::vector<double> increments(static_cast<std::size_t>(model.feature_count));
    for (int f = 0; f < model.feature_count; ++f) {
        const model_feature& feature = model.features[f];
        increments[static_cast<std::size_t>(f)] = (1.0 / (feature.region_end - feature.region_start + 1)) * feature.weight;
    }

    scores.clear();
    scores.reserve(n - window + 1);
    for (std::size_t i = 0; i + window <= n; ++i) {
        if (lettersNBefore[i + window] != lettersNBefore[i]) {
            scores.push_back(kScoreWithN);
            continue;
        }
        const int* codes = dinucleotides.data() + i;
        double sum = model.intercept;
        for (int f = 0; f < model.feature_count; ++f) {
            const model_feature& feature = model.features[f];
            for (int k = feature.region_start; k <= feature.region_end; ++k) {
                if (codes[k] == feature.dinucleotide) {
                    sum += increments[static_cast<std::size_t>(f)];
                    break;
                }
            }
        }
        scores.push_back(1.0 - std::fabs(sum - 1.0));
    }
    return kSuccess;
}

int run(int argc, const char* const* argv)
{
    if (argc != 6)
        return kWrongArguments;
    const char* key = argv[2];
    const long mode = leadingNumber(argv[3]);
    const bool directWanted = mode != 1;
    const bool complementWanted = mode != 0;
    const char* inputPath = argv[1];
    const char* profilePath = argv[4];
    const char* workPath = argv[5];

    const int cleaned = clean_sequence_file(inputPath, workPath);
    if (cleaned != 1)
        return cleaned;
    File work(std::fopen(workPath, "rb"));
    if (!work)
        return kWorkFileFailed;
    if (engine::sameFile(inputPath, profilePath))
        return kProfileNotCreated;
    File profileFile(std::fopen(profilePath, "wb"));
    if (!profileFile)
        return kProfileNotCreated;
    BlockWriter profile(profileFile.release());
    const RecordLetters letters = firstRecordLetters(work.get());

    // Each further chunk repeats the last W - 1 letters of the one before, so every window lies wholly
    // inside exactly one chunk and is scored once.
    std::vector<std::size_t> chunkStarts{0};
    std::string chunk;
    std::vector<double> scores;
    for (int pass = 0; pass < 2; ++pass) {
        const bool complementary = pass == 1;
        if (complementary ? !complementWanted : !directWanted)
            continue;
        for (std::size_t c = 0; c < chunkStarts.size(); ++c) {
            const std::size_t start = chunkStarts[c];
            const std::size_t length = std::min(kChunkLetters, letters.count - start);
            if (!readChunk(work.get(), letters.start + static_cast<long>(start), length, chunk))
                return kWorkFileFailed;
            if (complementary)
                reverse_complement(chunk);
            const int status = score_windows(chunk, key, scores);
            if (status != kSuccess) {
                profile.close();
                return status;
            }
            if (complementary)
                std::reverse(scores.begin(), scores.end());
            for (double score : scores)
                profile.putScore(score);
            // The next chunk's first window follows this chunk's last one.
            if (c + 1 == chunkStarts.size() && length == kChunkLetters && start + length < letters.count)
                chunkStarts.push_back(start + scores.size());
        }
    }
    return profile.close() ? kSuccess : kProfileNotWritten;
}

} // namespace zarup1
