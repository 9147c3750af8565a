// Test: writes a random tagged sequence set that mirrors a FASTA set, with a planted signal.
//
//   Test <records> <percent> <frequency mode> <input FASTA> <output set> <signal file> <position>
//
// The environment variable VELMORA_TEST_SEED fixes the seed of the letter draws (tests use it to get
// a reproducible set); otherwise the seed is the current time.

#include "test_set.h"

#include "common/same_file.h"
#include "common/text_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace {

constexpr int kFailure = 1;

struct Arguments {
    testset::Parameters parameters;
    std::string inputPath;
    std::string outputPath;
    std::string signalPath;
};

bool parseArguments(int argc, char **argv, Arguments &args)
{
    if (argc != 8) {
        std::fprintf(stderr, "Usage: Test <records> <percent> <frequency mode> <input set> <output set> "
                             "<signal file> <signal position>\n");
        return false;
    }
    // The number of records is read for its place only: the input set decides it.
    int ignoredCount = 0;
    int mode = 0;
    if (!engine::parseInt(argv[1], ignoredCount) || !engine::parseInt(argv[2], args.parameters.percent)
        || !engine::parseInt(argv[3], mode) || !engine::parseInt(argv[7], args.parameters.position)) {
        std::fprintf(stderr, "Test: the records, percent, frequency mode and position must be whole numbers\n");
        return false;
    }
    if (args.parameters.position < 1) {
        std::fprintf(stderr, "Test: the signal position is counted from 1\n");
        return false;
    }
    args.parameters.inputFrequencies = mode == 1;
    args.inputPath = argv[4];
    args.outputPath = argv[5];
    args.signalPath = argv[6];
    return true;
}

// The signal is the first whitespace-delimited word of the file; an empty file gives no signal.
bool readSignal(const std::string &path, std::string &signal)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && std::strchr(" \t\r\n\v\f", c))
        ;
    while (c != EOF && !std::strchr(" \t\r\n\v\f", c)) {
        signal.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    std::fclose(file);
    return true;
}

uint32_t seed()
{
    if (const char *fixed = std::getenv("VELMORA_TEST_SEED")) {
        int value = 0;
        if (engine::parseInt(fixed, value))
            return static_cast<uint32_t>(value);
    }
    return static_cast<uint32_t>(std::time(nullptr));
}

int run(int argc, char **argv)
{
    Arguments args;
    if (!parseArguments(argc, argv, args))
        return kFailure;

    if (engine::outputOverwritesInput("Test", args.outputPath, {args.inputPath, args.signalPath}))
        return kFailure;
    std::FILE *out = std::fopen(args.outputPath.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "%s: %s\n", args.outputPath.c_str(), std::strerror(errno));
        return kFailure;
    }
    std::string signal;
    testset::InputSet input;
    std::string error;
    if (!readSignal(args.signalPath, signal)) {
        std::fclose(out);
        return kFailure;
    }
    if (testset::read_input_set(args.inputPath, input, error) != testset::ReadStatus::Ok) {
        std::fprintf(stderr, "/???: %s\n", error.c_str());
        std::fclose(out);
        return kFailure;
    }

    const testset::Thresholds thresholds = args.parameters.inputFrequencies ? testset::set_frequencies(input)
                                                                            : testset::Thresholds{};
    testset::RandomSource random(seed());
    testset::write_test_set(out, input, thresholds, signal, args.parameters, random);
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write the set\n", args.outputPath.c_str());
        return kFailure;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("Memory problems, too big size of the set analysed \n", stderr);
        return kFailure;
    }
}
