// Times the translation-index library on two real genomes, each run in a child process of its own so
// that its peak memory is measured alone: the E. coli K-12 chromosome (NC_000913) and the larger
// Bradyrhizobium japonicum chromosome (NC_004463). Prints one line per figure.

#include "quiller.h"

#include <benchsupport.h>

#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void runGenome(const fs::path &data, const std::string &accession, const fs::path &folder)
{
    const fs::path work = folder / accession;
    fs::create_directories(work);
    const fs::path input = folder / (accession + ".gbk");
    const fs::path gzipped = data / (accession + ".gbk.gz");
    if (!gunzipTo(QFile::decodeName(gzipped.c_str()), QFile::decodeName(input.c_str()))) {
        std::fprintf(stderr, "cannot open %s\n", gzipped.c_str());
        std::exit(1);
    }

    // Lines still buffered would otherwise be written by the child as well.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The library writes its stage messages to standard output; the figures go there too.
        if (!std::freopen("/dev/null", "w", stdout))
            ::_exit(126);
        ::_exit(quiller(input.c_str(), work.c_str(), QUILLER_CONFIG_DIR));
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != QUILLER_SUCCESS) {
        std::fprintf(stderr, "quiller on %s ended with %d\n", accession.c_str(), code);
        std::exit(1);
    }
    std::ifstream summary(work / "MR.out");
    std::string line;
    std::getline(summary, line);
    std::printf("quiller %s time: %.2f s\n", accession.c_str(), seconds);
    std::printf("quiller %s peak memory: %.1f MB\n", accession.c_str(), static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("quiller %s MR.out: %s\n", accession.c_str(), line.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEST_DATA_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path data = argv[1];
    std::string pattern = (fs::temp_directory_path() / "quiller-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    runGenome(data, "NC_000913", folder);
    runGenome(data, "NC_004463", folder);
    fs::remove_all(folder);
    return 0;
}
