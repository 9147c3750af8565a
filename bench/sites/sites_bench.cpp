// Whole-genome runs of the site-profile engines on E. coli K-12 (tests/data/NC_000913.fna.gz): wall
// time, profile size and peak memory, one line per figure.
//
// zarup1 runs as the program on the model "Frur", whose features are complete. No site type of vxm_cons
// or vx_cons has all of its weights yet, so the frame shared by both is timed in-process on site type 1
// with the models whose weights are supplied: the same reading, windows, model code and profile writing,
// with fewer models per window than a complete type has. Those profiles are timing runs, not site
// profiles, and are deleted.

#include "consensus_models.h"
#include "matrix_models.h"
#include "site_frame.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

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

class SuppliedMatrices final : public site_frame::SiteModels {
public:
    int windowLength(int siteType) const override { return vxm_cons::matrixSiteType(siteType).windowLength; }
    std::string missingModels(int) const override { return {}; }
    double combine_models(int siteType, const char* window) const override
    {
        const vxm_cons::MatrixSiteType& type = vxm_cons::matrixSiteType(siteType);
        double total = 0.0;
        std::size_t used = 0;
        for (const vxm_cons::MatrixModel& model : type.models) {
            if (!model.weights)
                continue;
            total += std::clamp(vxm_cons::model_score(model, type.windowLength, window), -2.0, 2.0);
            ++used;
        }
        return total * (1.0 / static_cast<double>(used));
    }
};

class SuppliedConsensuses final : public site_frame::SiteModels {
public:
    int windowLength(int siteType) const override { return vx_cons::consensusSiteType(siteType).windowLength; }
    std::string missingModels(int) const override { return {}; }
    double combine_models(int siteType, const char* window) const override
    {
        double total = 0.0;
        std::size_t used = 0;
        for (const vx_cons::ConsensusModel& model : vx_cons::consensusSiteType(siteType).models) {
            if (!model.supplied)
                continue;
            total += std::clamp(vx_cons::model_score(model, window), -2.0, 2.0);
            ++used;
        }
        return total * (1.0 / static_cast<double>(used));
    }
};

bool gunzip(const fs::path& from, const fs::path& to)
{
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    int read = 0;
    while ((read = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        out.write(buffer.data(), read);
    gzclose(in);
    return read == 0 && out.good();
}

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

int runZarup1(const fs::path& folder, const fs::path& genome)
{
    const fs::path profile = folder / "zarup1.prf";
    std::vector<std::string> words{ZARUP1_PATH, genome.string(), "Frur", "2", profile.string(),
                                   (folder / "temp.txt").string()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("zarup1 Frur, E. coli K-12: cannot start %s\n", ZARUP1_PATH);
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("zarup1 Frur, E. coli K-12: failed with status %d\n", WEXITSTATUS(status));
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    report("zarup1 Frur, E. coli K-12, both strands", seconds, profile, usage.ru_maxrss);
    return 0;
}

int runFrame(const char* what, const site_frame::SiteModels& models, const fs::path& folder, const fs::path& genome)
{
    const fs::path profile = folder / "frame.prf";
    fs::remove(profile);
    const std::string genomePath = genome.string();
    const std::string profilePath = profile.string();
    const char* argv[] = {"bench", genomePath.c_str(), "1", profilePath.c_str()};
    const auto start = Clock::now();
    const int status = site_frame::run(4, argv, {"bench", false, models});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != site_frame::kSuccess) {
        std::printf("%s: failed with status %d\n", what, status);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report(what, seconds, profile, usage.ru_maxrss);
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
    if (!gunzip(fs::path(argv[1]) / "NC_000913.fna.gz", genome)) {
        std::fprintf(stderr, "sites_bench: cannot unpack NC_000913.fna.gz\n");
        failures = 1;
    } else {
        failures += runZarup1(folder, genome);
        failures += runFrame("vxm_cons frame, site type 1 with its 4 supplied of 10 matrices, E. coli K-12", SuppliedMatrices(),
                             folder, genome);
        failures += runFrame("vx_cons frame, site type 1 with its 1 supplied of 4 models, E. coli K-12",
                             SuppliedConsensuses(), folder, genome);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return failures == 0 ? 0 : 1;
}
