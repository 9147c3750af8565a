/*
 * Runs one ospelt2 job: parses the command line into Settings, guards and opens the files, then
 * runs the one-sequence search (method 1) or the two-sequence search (method 2) and writes its
 * analysis and repeat table. The report file is closed before the analysis starts. runOspelt2
 * turns a thrown EngineExit into its status and an allocation failure into status 1.
 */
#include "engine.h"

#include "failure.h"
#include "fasta_reader.h"
#include "output_files.h"
#include "scans.h"
#include "settings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace ospelt2 {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string &name, const char *mode)
{
    File file(std::fopen(name.c_str(), mode));
    if (!file)
        fail("File open error\n");
    return file;
}

// Output files are written and closed before the run reports success.
void finish(File &file)
{
    // Ownership is released first so the closer cannot close the stream a second time; ferror is
    // read before fclose because the stream is gone afterwards.
    std::FILE *raw = file.release();
    const bool failed = std::ferror(raw) != 0;
    if (std::fclose(raw) != 0 || failed)
        fail("File write error\n");
}

Settings parseCommandLine(int argc, char **argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        switch (parseSwitch(argument, settings)) {
        case SwitchRecognised:
            break;
        case SwitchIsFileName:
            // The first file name replaces the default input name, the second replaces the default
            // second name; later ones are ignored.
            if (settings.inputName == Settings::DefaultInputName)
                settings.inputName = argument;
            else if (settings.secondName == Settings::DefaultSecondName)
                settings.secondName = argument;
            break;
        default:
            std::printf("Command line key not recognised. Please, check program parameters!\n");
            break;
        }
    }
    // With no search type chosen, direct repeats are searched.
    if (!settings.complementary && !settings.direct && !settings.inverted && !settings.symmetric)
        settings.direct = true;
    return settings;
}

constexpr const char *ResultNames[] = {"repeat_table.txt", "repeat_density.txt", "add_table1.txt"};

// The results are removed and rewritten under fixed names, which must not destroy an input file.
void refuseInputNamedAsResult(const std::string &input)
{
    for (const char *name : ResultNames) {
        std::error_code error;
        // The error_code overload returns false instead of throwing when a result file does not
        // exist yet.
        if (std::filesystem::equivalent(input, name, error))
            fail("Input file %s would be overwritten by the results\n", input.c_str());
    }
}

// The files the plug-in reads back are removed first, so that a failed run can never leave an
// earlier run's results looking like its own.
void removeEarlierResults()
{
    for (const char *name : ResultNames)
        std::remove(name);
}

int run(const Settings &settings)
{
    refuseInputNamedAsResult(settings.inputName);
    if (settings.method == 2)
        refuseInputNamedAsResult(settings.secondName);
    // The guard runs before the removal, since removing a result name that is also the input would
    // delete the input.
    removeEarlierResults();
    File input = openFile(settings.inputName, "rb");
    File density, report, statistics;
    if (settings.method == 1) {
        density = openFile("repeat_density.txt", "wb");
        report = openFile(settings.inputName + ".out_table2", "wb");
    } else if (settings.method == 2) {
        // Example: inputs a.fa and b.fa give a.fa.in__b.fa.out1_ and a.fa.in__b.fa.out2_.
        const std::string stem = settings.inputName + ".in__" + settings.secondName;
        report = openFile(stem + ".out1_", "wb");
        statistics = openFile(stem + ".out2_", "wb");
    }

    FastaReader reader(settings.alphabet);
    const int A = reader.alphabetSize();
    // Checked before LetterMaps is sized for the alphabet.
    if (A > MaxAlphabetSize)
        fail("Alphabet too large: %i letter codes, at most %i\n", A, MaxAlphabetSize);
    LetterMaps maps(A);
    // A bad complement function only prints a notice; the run goes on.
    if (!reader.complementFunction(settings.complementFunction, maps))
        std::printf("Bad complementary function\n");

    RunState state(settings, maps);
    if (settings.method == 1) {
        reader.setFile(input.get());
        const LastRecord last = searchOneSequence(reader, report.get(), state);
        finish(report);
        // The report is closed first, so it is written out even when no sequence was found.
        if (last.number == 0)
            fail("No sequence in input file\n");
        analyse_repeat_table(state, last, last.length, last.length, settings.histogramStep, density.get());
        finish(density);
        writeRepeatTable(state.table);
    } else if (settings.method == 2) {
        File second = openFile(settings.secondName, "rb");
        const TwoSequenceResult sequences = searchTwoSequences(second.get(), reader, input.get(), report.get(), state);
        finish(report);
        if (sequences.first.number == 0)
            fail("No sequence in input file\n");
        analyseTwoSequences(state, sequences, settings.histogramStep, statistics.get());
        finish(statistics);
        writeRepeatTable(state.table);
    } else {
        fail("Method is not defined/not recognised from command line\n");
    }
    return 0;
}

} // namespace

int runOspelt2(int argc, char **argv)
{
    // Without arguments the program prints a hint and exits with status 0.
    if (argc < 2) {
        std::printf("No parameters in command line. In console: Type .exe -h for help\n");
        return 0;
    }
    int status = 0;
    try {
        status = run(parseCommandLine(argc, argv));
    } catch (const EngineExit &exit) {
        status = exit.status;
    } catch (const std::bad_alloc &) {
        std::printf("Not enought memory for buffer\n");
        status = 1;
    }
    // Flushing stdout makes every printed message reach the output before the status is returned.
    std::fflush(stdout);
    return status;
}

} // namespace ospelt2
