// Times the motif engines on realistic inputs, one run each:
//   tensel_viewer on the E. coli K-12 genome with step 1 (both strands, every position scored);
//   Test and tensel_motifs on a positive set of 300 records of 100 letters, as the motif-finder
//   plug-in runs them (Test makes the negative set, then tensel_motifs searches both strands).
// Prints one line per figure.

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

// Forks, and the child changes to folder, optionally adds one environment entry and execs program
// with args. The parent waits and returns the exit status, or -1 if the child did not exit
// normally. A failed chdir or exec exits the child with 127, which the caller then sees as a
// status.
int runProgram(const std::string &program, const std::vector<std::string> &args, const fs::path &folder,
               const char *environment = nullptr)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (environment)
            ::putenv(const_cast<char *>(environment));
        // The program path doubles as argv[0]; the list must end with a null pointer for execv.
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wall-clock seconds of one run, including fork and exec. Any nonzero status ends the whole
// benchmark with exit(1), so only successful runs are ever printed.
double timed(const std::string &program, const std::vector<std::string> &args, const fs::path &folder,
             const char *environment = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = runProgram(program, args, folder, environment);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), status);
        std::exit(1);
    }
    return seconds;
}

// Decompresses the whole file into memory, writes the plain text out as the FASTA file the viewer
// reads, and returns only the sequence letters. A '>' starts a header that lasts to the end of its
// line, and CR characters are dropped.
std::string genomeLetters(const fs::path &gzipped, const fs::path &fasta)
{
    gzFile in = gzopen(gzipped.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", gzipped.c_str());
        std::exit(1);
    }
    std::string text;
    char buffer[1 << 16];
    // gzread returns 0 at the end and -1 on error, and either ends the loop.
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    gzclose(in);
    // The temporary stream is flushed and closed at the end of this statement, before any child
    // reads the file.
    std::ofstream(fasta, std::ios::binary) << text;
    std::string letters;
    bool header = false;
    for (const char c : text) {
        if (c == '>')
            header = true;
        else if (c == '\n')
            header = false;
        else if (!header && c != '\r')
            letters.push_back(c);
    }
    return letters;
}

void writeViewerInputs(const std::string &genome, const fs::path &folder)
{
    // A training set of 100 aligned stretches of the genome and eight promoter-like motifs in their
    // windows around the anchor 50.
    std::mt19937 random(1);
    std::ofstream db(folder / "site.db", std::ios::binary);
    db << "IN \nPS \nFN TEST  \nNA 100\nLA 80\n";
    for (int r = 1; r <= 100; ++r) {
        // The start lies below size - 80, so an 80-letter stretch always fits; this needs a genome
        // longer than 80 letters. Seed 1 makes the same 100 records on every run.
        const size_t at = random() % (genome.size() - 80);
        std::string record = genome.substr(at, 80);
        for (char &c : record)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        db << "SN " << r << "\nSQ " << record << "\n";
    }
    db << "//";
    const std::vector<std::tuple<std::string, int, int>> motifs = {
        {"TTGACA", -40, -25}, {"TATAAT", -15, -5}, {"TTGRCA", -40, -20}, {"TANAAT", -16, -4},
        {"GCNGC", 0, 20},     {"AAAAA", -30, 10},  {"CTGGYRNNNNNTTGCA", -35, -5}, {"WWWWWW", -60, 0}};
    std::ofstream mot(folder / "site.mot", std::ios::binary);
    mot << "benchmark motifs\n\n" << motifs.size() << "\n";
    for (const auto &[letters, from, to] : motifs)
        mot << letters.size() << " 0\n" << letters << "\n1 4\n" << from << " " << to << " 0 0\n";
    std::ofstream(folder / "site.ini", std::ios::binary)
        << "50\tseq_start\n1\tcomplement\n1\twin_start\n80\twin_size\n1\treal_freq\n1\tstep\n0\trandom_seq_limit\n"
           "none\tlimit set\n0\tconfidence limit\n";
}

void writePositiveSet(const fs::path &path)
{
    // 300 records of 100 random letters; two in three carry TTGACA somewhere in 30..45.
    std::mt19937 random(11);
    std::ofstream out(path, std::ios::binary);
    for (int r = 1; r <= 300; ++r) {
        std::string letters;
        for (int i = 0; i < 100; ++i)
            letters += "ACGT"[random() % 4];
        // Records whose number is not a multiple of 3 get the motif, so 200 of the 300 do. It
        // starts at 30..39, and replacing 6 letters with 6 keeps every record 100 letters long.
        if (r % 3 != 0)
            letters.replace(30 + random() % 10, 6, "TTGACA");
        out << ">record " << r << "\n" << letters << "\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: motif_engines_bench <tests/data folder>\n");
        return 1;
    }
    const fs::path data = argv[1];
    // mkdtemp overwrites the trailing XXXXXX in place, which is why a mutable string's buffer is
    // passed.
    std::string pattern = (fs::temp_directory_path() / "velmora-motif-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());

    const std::string genome = genomeLetters(data / "NC_000913.fna.gz", folder / "genome.fa");
    writeViewerInputs(genome, folder);
    // The bare file names work because runProgram changes into folder before exec.
    const double viewer = timed(TENSEL_VIEWER_PATH, {"genome.fa", "site.ini", "profile.txt", "site.db", "site.mot", "0"},
                                folder);
    std::printf("tensel_viewer, E. coli NC_000913 (%zu bp), step 1, 8 motifs, 100 training records: %.2f s per run\n",
                genome.size(), viewer);

    writePositiveSet(folder / "positive.fa");
    std::ofstream(folder / "sig.txt") << "nnnn\n";
    // A static, writable array, because putenv needs a char pointer that stays valid; only Test
    // gets this variable.
    static char seed[] = "VELMORA_TEST_SEED=1";
    const double test = timed(TEST_PROGRAM_PATH, {"1000", "100", "1", "positive.fa", "neg.seq", "sig.txt", "1"},
                              folder, seed);
    std::printf("Test, negative set for 300 records of 100 letters: %.3f s per run\n", test);
    const double finder = timed(TENSEL_MOTIFS_PATH,
                                {"6", "1", "20", "3", "1", "100", "2", "positive.fa", "neg.seq", "1.oli", "0", "0", "14",
                                 "0", "1", "0", "1", "20", "20", "0", "pos.tmp", "temp.tmp"},
                                folder);
    std::printf("tensel_motifs, 300 records of 100 letters, motif length 6, 1 mismatch, both strands: %.2f s per run\n",
                finder);

    // Not reached when a run fails, since timed exits first and leaves the folder behind.
    fs::remove_all(folder);
    return 0;
}
