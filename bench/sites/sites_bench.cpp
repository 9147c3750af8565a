// Whole-genome runs of the site-profile engines on E. coli K-12 (tests/data/NC_000913.fna.gz): wall
// time, profile size and peak memory, one line per figure.
//
// Each engine runs as a program: vxm_cons and vx_cons on site type 2 (CRP, 11 models over 24-letter
// windows, the largest type), zarup1 on the model "Frur".

#include <benchsupport.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::size_t lines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    std::size_t count = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        count += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + in.gcount(), '\n'));
        if (!in)
            break;
    }
    return count;
}

void report(const char* what, double seconds, const fs::path& profile, long peakKilobytes)
{
    std::printf("%s: time %.2f s\n", what, seconds);
    std::printf("%s: profile %ju bytes, %zu lines\n", what, static_cast<std::uintmax_t>(fs::file_size(profile)),
                lines(profile));
    std::printf("%s: peak memory %ld KB\n", what, peakKilobytes);
}

int runProgram(const char* what, std::vector<std::string> words, const fs::path& profile, double* took = nullptr)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    // vx_cons traces every line it reads on standard output; the figures are about the profile.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::printf("%s: cannot start %s\n", what, argv[0]);
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("%s: failed with status %d\n", what, WEXITSTATUS(status));
        return 1;
    }
    // Children are waited for one at a time, so the largest child so far is this one or an earlier,
    // smaller-or-equal run; each figure is therefore an upper bound.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    report(what, seconds, profile, usage.ru_maxrss);
    if (took != nullptr)
        *took = seconds;
    fs::remove(profile);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: sites_bench <tests/data folder>\n");
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "velmora-sites-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "sites_bench: cannot create a temporary folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    const fs::path genome = folder / "NC_000913.fa";
    int failures = 0;
    if (!gunzipTo(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/NC_000913.fna.gz"), QString::fromLocal8Bit(genome.c_str()))) {
        std::fprintf(stderr, "sites_bench: cannot unpack NC_000913.fna.gz\n");
        failures = 1;
    } else {
        const fs::path profile = folder / "site.prf";
        failures += runProgram("zarup1 Frur, E. coli K-12, both strands",
                               {ZARUP1_PATH, genome.string(), "Frur", "2", profile.string(),
                                (folder / "temp.txt").string()},
                               profile);
        double matrixSeconds = -1;
        double consensusSeconds = -1;
        failures += runProgram("vxm_cons site type 2 (CRP), E. coli K-12",
                               {VXM_CONS_PATH, genome.string(), "2", profile.string()}, profile, &matrixSeconds);
        failures += runProgram("vx_cons site type 2 (CRP), E. coli K-12",
                               {VX_CONS_PATH, genome.string(), "2", profile.string()}, profile, &consensusSeconds);
        if (matrixSeconds > 0 && consensusSeconds > 0)
            std::printf("vx_cons site type 2 (CRP), E. coli K-12: %.2fx the time of vxm_cons in the same run\n",
                        consensusSeconds / matrixSeconds);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return failures == 0 ? 0 : 1;
}
