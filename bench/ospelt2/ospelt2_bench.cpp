// Run time and peak memory of the repeat-search engine on a whole bacterial genome and on a
// synthetic genome rich in repeats, each run as the plug-in runs it, in a folder of its own.
// argv[1]: the folder of the test data.

#include <benchsupport.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A genome of `length` letters with a fixed seed: random background, dispersed families of
// diverged copies in either orientation, tandem arrays and microsatellites.
std::string syntheticGenome(std::size_t length)
{
    // A fixed seed, so every run benchmarks the same genome.
    std::mt19937_64 random(20240611);
    // A value in [0, n); for n = 0 it returns 0 instead of taking a modulo by zero.
    const auto below = [&](uint64_t n) { return n ? random() % n : 0; };
    const char letters[] = "acgt";
    // Maps a↔t and g↔c. Any other letter becomes 'g', but only acgt ever reach it.
    const auto complement = [](char c) { return c == 'a' ? 't' : c == 't' ? 'a' : c == 'g' ? 'c' : 'g'; };
    // Works on its own copy, redrawing each letter with probability perThousand/1000. A redraw can
    // land on the same letter, so the real change rate is about three quarters of that; 20 changes
    // about 1.5%.
    const auto mutate = [&](std::string copy, int perThousand) {
        for (char &c : copy) {
            if (below(1000) < static_cast<uint64_t>(perThousand))
                c = letters[below(4)];
        }
        return copy;
    };
    const auto randomText = [&](std::size_t n) {
        std::string text(n, 'a');
        for (char &c : text)
            c = letters[below(4)];
        return text;
    };

    std::vector<std::string> families;
    // 300 family templates, each 200..3199 letters long.
    for (int f = 0; f < 300; ++f)
        families.push_back(randomText(200 + below(3000)));

    std::string genome;
    // The last piece may overshoot length. The largest piece is a random stretch under 4500
    // letters, so the extra 10000 avoids a final reallocation.
    genome.reserve(length + 10000);
    while (genome.size() < length) {
        // Piece types by kind: 0..54 random background (55%), 55..84 a family copy (30%), 85..94 a
        // tandem array (10%), 95..99 a microsatellite (5%).
        const uint64_t kind = below(100);
        if (kind < 55) {
            genome += randomText(500 + below(4000));
        } else if (kind < 85) {
            // Copies diverge at 20..79 per thousand, and half of them are reverse-complemented
            // below.
            std::string copy = mutate(families[below(families.size())], 20 + static_cast<int>(below(60)));
            if (below(2)) {
                std::reverse(copy.begin(), copy.end());
                for (char &c : copy)
                    c = complement(c);
            }
            genome += copy;
        } else if (kind < 95) {
            // Tandem units are 8..127 letters, repeated 3..14 times. Each copy is mutated
            // independently at 15 per thousand.
            const std::string unit = randomText(8 + below(120));
            const uint64_t copies = 3 + below(12);
            for (uint64_t c = 0; c < copies; ++c)
                genome += mutate(unit, 15);
        } else {
            // Microsatellite units are 1..5 letters, repeated 5..24 times without change.
            const std::string unit = randomText(1 + below(5));
            const uint64_t copies = 5 + below(20);
            for (uint64_t c = 0; c < copies; ++c)
                genome += unit;
        }
    }
    // Trims the overshoot, so the genome is exactly length letters.
    genome.resize(length);
    return genome;
}

bool writeFasta(const fs::path &path, const std::string &name, const std::string &genome)
{
    std::ofstream out(path, std::ios::binary);
    out << '>' << name << '\n';
    // 70 letters per line, with a shorter last line when the length is not a multiple of 70.
    for (std::size_t i = 0; i < genome.size(); i += 70)
        out << genome.substr(i, 70) << '\n';
    return out.good();
}

// ok only when the engine exited normally with status 0. peakKilobytes is ru_maxrss, and rows
// counts the lines of repeat_table.txt after the run.
struct Measure {
    bool ok;
    double seconds;
    long peakKilobytes;
    std::size_t rows;
};

Measure runEngine(const fs::path &folder, const std::vector<std::string> &arguments)
{
    // The child's freopen closes stdout and flushes its buffer, so without this flush the parent's
    // pending report lines would be printed a second time.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // The engine's console output goes to /dev/null, so only the report lines appear.
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        std::vector<char *> argv{const_cast<char *>(OSPELT2_PATH)};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(OSPELT2_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this child alone, so the peak memory is the engine's and not that
    // of earlier runs.
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t rows = 0;
    // Counts every line of the table found in folder after the run; a missing file gives 0.
    std::ifstream table(folder / "repeat_table.txt");
    for (std::string line; std::getline(table, line);)
        ++rows;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, seconds, usage.ru_maxrss, rows};
}

void report(const std::string &what, const Measure &measure)
{
    if (!measure.ok) {
        std::printf("ospelt2 %s: FAILED\n", what.c_str());
        return;
    }
    std::printf("ospelt2 %s: run time %.2f s\n", what.c_str(), measure.seconds);
    // Kilobytes to megabytes: 524288 KB prints as 512.0 MB.
    std::printf("ospelt2 %s: peak memory %.1f MB\n", what.c_str(), measure.peakKilobytes / 1024.0);
    std::printf("ospelt2 %s: repeat_table.txt rows %zu\n", what.c_str(), measure.rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ospelt2_bench <test data folder>\n");
        return 2;
    }
    // mkdtemp rewrites the array in place with the created folder's name.
    char pattern[] = "/tmp/ospelt2_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const fs::path folder(pattern);
    int status = 0;

    const fs::path ecoli = folder / "NC_000913.fna";
    // All runs share this folder, so each row count is taken from whatever repeat_table.txt the
    // folder holds when that run ends.
    if (gunzipTo(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/NC_000913.fna.gz"), QString::fromLocal8Bit(ecoli.c_str()))) {
        report("E. coli 4.64 Mb, default switches", runEngine(folder, {ecoli.string()}));
        // The plain E. coli run passes no switches; this one lists all four repeat types
        // explicitly.
        report("E. coli 4.64 Mb, all four repeat types (-d -s -c -i)",
               runEngine(folder, {ecoli.string(), "-x20", "-y0", "-w1000", "-m1", "-d", "-s", "-i", "-c"}));
        report("E. coli 4.64 Mb, one mismatch (-y1)", runEngine(folder, {ecoli.string(), "-y1"}));
    } else {
        std::printf("ospelt2 E. coli: cannot decompress NC_000913.fna.gz\n");
        status = 1;
    }

    const fs::path synthetic = folder / "synthetic.fna";
    // Ten million letters from the fixed seed that the FASTA header names.
    if (writeFasta(synthetic, "synthetic repeat-rich genome, seed 20240611", syntheticGenome(10000000))) {
        report("synthetic 10 Mb repeat-rich, default switches", runEngine(folder, {synthetic.string()}));
        report("synthetic 10 Mb repeat-rich, all four repeat types (-d -s -c -i)",
               runEngine(folder, {synthetic.string(), "-x20", "-y0", "-w1000", "-m1", "-d", "-s", "-i", "-c"}));
    } else {
        std::printf("ospelt2 synthetic: cannot write the genome\n");
        status = 1;
    }

    // Removes the genomes and engine outputs. The exit status is 1 only if an input could not be
    // prepared; a run reported as FAILED leaves it at 0.
    fs::remove_all(folder);
    return status;
}
