#pragma once

#include <string>

namespace ospelt2 {

// Everything the command line can set. Names and paths are unbounded strings: the plug-in's own
// input path is longer than any fixed field would allow.
struct Settings {
    static constexpr const char *DefaultInputName = "main_name.seq";
    static constexpr const char *DefaultSecondName = "second_name.txt";

    std::string alphabet = "atgc";
    bool complementary = false;
    bool direct = false;
    bool inverted = false;
    bool symmetric = false;
    int frameLength = 10000000;
    int slideStep = 2;
    int histogramStep = 1000;
    int minLength = 20;
    int mismatches = 0;
    int method = 1;
    std::string fileMask = "*.seq";
    bool runningStatistics = false;
    std::string complementFunction = "tacg";
    std::string inputName = DefaultInputName;
    std::string secondName = DefaultSecondName;
};

enum SwitchResult { SwitchRecognised = 0, SwitchIsFileName = 1, SwitchUnknown = 2 };

// Stores the setting of one argument; -h and -? print the usage text on the standard output.
int parseSwitch(const std::string &argument, Settings &settings);

void printUsage();

} // namespace ospelt2
