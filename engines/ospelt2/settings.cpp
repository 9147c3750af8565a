/*
 * Turns command-line arguments into Settings one argument per call, and prints the usage text. An
 * argument starting with '-' is read as a switch letter in either case followed by a value.
 * Numbers are clamped to fixed ranges and text values are stored as given. Any other argument is
 * reported back to the caller as a file name.
 */
#include "settings.h"

#include "common/text_input.h"

#include <cctype>
#include <cstdio>

namespace ospelt2 {

void printUsage()
{
    static const char *const lines[] = {
        "Decompose utility",
        "Use .exe filename.ext [switches]",
        "These switches available",
        "<Switches>",
        "   -c[disc]: set search&comparsion methods (-cdisc default)",
        "      Letter d,i,s,c means these search methods:",
        "      Direct, Inverse, Symmetry & Complementary search methods",
        "   -fXX set frame size (50 default)",
        "   -tXX set slide step (50 default)",
        "   -h or -?: show this text",
        "   -m(9|6): set count method",
        "-m2 (two files (two genomes) comparison",
        "-m1 one file (repeats in one genome itself)",
        "For Repeat search only:",
        " -w paramter for Excel (100-1000) to show repeat density along chromosome",
        " -x - min number of exact matches ",
        "Example: .exe filename.seq -m1 -d -i -w1000",
        "Example: .exe filename.seq -m1 -d -x25",
        "Example: .exe filename.seq filename2.seq -m2 -d -i -x25",
        "Attention: input data must be in FASTA format",
    };
    for (const char *line : lines)
        std::printf("%s\n", line);
}

namespace {

// Returns value limited to [low, high]: clamp(3, 5, MaxLength) gives 5.
int clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The upper limit for the frame, step, minimum length and mismatch values.
constexpr int MaxLength = 11000000;

} // namespace

int parseSwitch(const std::string &argument, Settings &settings)
{
    // An empty argument, or one without a leading '-', is a file name.
    if (argument.empty() || argument[0] != '-')
        return SwitchIsFileName;
    // A lone "-" has no switch letter.
    if (argument.size() < 2)
        return SwitchUnknown;
    // The value is everything after the letter: "-x25" gives "25" and "-d" gives an empty string.
    const std::string value = argument.substr(2);
    switch (std::tolower(static_cast<unsigned char>(argument[1]))) {
    case 'a':
        settings.alphabet = value;
        break;
    // The type switches only set their flag and no switch clears one, so the types enabled are all
    // those given.
    case 'c':
        settings.complementary = true;
        break;
    case 'd':
        settings.direct = true;
        break;
    case 'i':
        settings.inverted = true;
        break;
    case 's':
        settings.symmetric = true;
        break;
    case 'f':
        // "-f3" becomes 5, and values above MaxLength become MaxLength.
        settings.frameLength = clamp(engine::leadingInt(value), 5, MaxLength);
        break;
    case 't':
        settings.slideStep = clamp(engine::leadingInt(value), 1, MaxLength);
        break;
    case 'w': {
        // 0 is kept: it switches the coverage statistics off.
        const int step = engine::leadingInt(value);
        settings.histogramStep = step < 0 ? 1 : step;
        break;
    }
    case 'x':
        settings.minLength = clamp(engine::leadingInt(value), 10, MaxLength);
        break;
    case 'y': {
        const int mismatches = engine::leadingInt(value);
        // Negative counts become 0, and counts above MaxLength become MaxLength - 1.
        settings.mismatches = mismatches < 0 ? 0 : (mismatches > MaxLength ? MaxLength - 1 : mismatches);
        break;
    }
    case 'm': {
        const int method = engine::leadingInt(value);
        settings.method = method < 0 ? 0 : method;
        break;
    }
    case 'o':
        settings.fileMask = value;
        break;
    case 'r': {
        // f, s and t are accepted report options that change nothing that is written.
        const char option = value.empty() ? '\0' : value[0];
        // Any option other than e, f, s and t, including none at all, turns the running statistics
        // off.
        if (option == 'e')
            settings.runningStatistics = true;
        else if (option != 'f' && option != 's' && option != 't')
            settings.runningStatistics = false;
        break;
    }
    case 'z':
        // A complement function shorter than three characters is refused with a notice, and the
        // current one is kept.
        if (value.size() < 3)
            std::printf("Bad complementary function defined in command line. Use default: %s\n",
                        settings.complementFunction.c_str());
        else
            settings.complementFunction = value;
        break;
    case 'h':
    case '?':
        // Printing the usage still returns SwitchRecognised.
        printUsage();
        break;
    // An unknown letter changes no setting.
    default:
        return SwitchUnknown;
    }
    return SwitchRecognised;
}

} // namespace ospelt2
