// The search figures on the largest real genome of the test data (NC_004463, 9.1 Mb), each the median of
// several runs of a whole-genome find-all on both strands, driven as the find dialog's worker drives it.
// The edit-distance figures stand beside the mismatch search of the same pattern and budget, with their ratio.
#include "genbankorigin.h"
#include "searchruns.h"

#include <util_dna/proteintableimpl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 7;

struct Figure {
    size_t hits;
    double milliseconds;
};

double findBothStrands(SearchRunner& runner, const std::string& sequence, SearchRequest request, size_t& hits)
{
    std::vector<SearchHit> found;
    const auto started = std::chrono::steady_clock::now();
    request.complement = false;
    runner.findAll(sequence, request, found);
    request.complement = true;
    runner.findAll(sequence, request, found);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    hits = found.size();
    return elapsed.count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Figure measure(SearchRunner& runner, const std::string& sequence, const SearchRequest& request)
{
    std::vector<double> times;
    size_t hits = 0;
    for (int run = 0; run < kRuns; ++run) {
        times.push_back(findBothStrands(runner, sequence, request, hits));
    }
    return {hits, median(times)};
}

// The mismatch and the edit-distance search of one pattern at one percent, their runs taken in turn so
// that both meet the same load of a shared machine.
std::pair<Figure, Figure> measurePair(SearchRunner& runner, const std::string& sequence, const SearchRequest& request)
{
    SearchRequest mismatches = request;
    mismatches.withIndels = false;
    SearchRequest indels = request;
    indels.withIndels = true;
    std::vector<double> mismatchTimes;
    std::vector<double> indelTimes;
    size_t mismatchHits = 0;
    size_t indelHits = 0;
    for (int run = 0; run < kRuns; ++run) {
        mismatchTimes.push_back(findBothStrands(runner, sequence, mismatches, mismatchHits));
        indelTimes.push_back(findBothStrands(runner, sequence, indels, indelHits));
    }
    return {{mismatchHits, median(mismatchTimes)}, {indelHits, median(indelTimes)}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_bench TEST_DATA_DIR\n");
        return 2;
    }
    std::string sequence;
    std::string error;
    if (!readGenBankOrigin(std::string(argv[1]) + "/NC_004463.gbk.gz", sequence, error)) {
        std::fprintf(stderr, "search_bench: %s\n", error.c_str());
        return 1;
    }

    ProteinTableImpl table; // the standard code, "Universal/Bacterial"
    FindAlgorithm algorithm(&table);
    SearchRunner runner(algorithm);
    const char* genome = "NC_004463";
    const size_t bases = sequence.size();

    const auto [mismatchFigure, indelFigure] =
        measurePair(runner, sequence, {"TGTGATCTAGAT", 84, false, false, false});
    std::printf("search %s (%zu bp): TGTGATCTAGAT at 84 %% (2 mismatches), both strands: %zu hits "
                "(EMBOSS fuzznuc -pmismatch 2: 404), %.1f ms\n",
                genome, bases, mismatchFigure.hits, mismatchFigure.milliseconds);
    std::printf("search %s: TGTGATCTAGAT at 84 %% with insertions and deletions (2 errors), both strands: "
                "%zu answers, %.1f ms; %.1fx the mismatch search above\n",
                genome, indelFigure.hits, indelFigure.milliseconds,
                indelFigure.milliseconds / mismatchFigure.milliseconds);

    // Patterns of several lengths taken from the genome itself, each at a percent that gives both searches
    // the same budget: mismatch search and edit-distance search side by side.
    struct Taken {
        size_t at;
        int length;
        int percent;
    };
    const Taken taken[] = {{500000, 16, 82},   {1000000, 20, 90}, {2000000, 25, 88},  {3000000, 30, 90},
                           {4000000, 40, 85},  {5000000, 48, 88}, {6000000, 64, 91},  {7000000, 100, 95}};
    for (const Taken& t : taken) {
        const std::string pattern = sequence.substr(t.at, static_cast<size_t>(t.length));
        const int budget = FindAlgorithm::maxMismatchesForPercent(t.length, t.percent);
        const auto [m, e] = measurePair(runner, sequence, {pattern, t.percent, false, false, false});
        std::printf("search %s: %d-mer from base %zu at %d %% (%d errors), both strands: mismatches %zu hits, "
                    "%.1f ms; insertions and deletions %zu answers, %.1f ms; %.1fx\n",
                    genome, t.length, t.at + 1, t.percent, budget, m.hits, m.milliseconds, e.hits, e.milliseconds,
                    e.milliseconds / m.milliseconds);
    }

    SearchRequest peptide{"WLDSQD", 100, true, false, false};
    Figure f = measure(runner, sequence, peptide);
    std::printf("search %s: peptide WLDSQD on the translations at 100 %%, both strands: %zu hits, %.1f ms\n",
                genome, f.hits, f.milliseconds);

    peptide.percent = 84;
    f = measure(runner, sequence, peptide);
    std::printf("search %s: peptide WLDSQD on the translations at 84 %% (1 mismatch), both strands: %zu hits, "
                "%.1f ms\n",
                genome, f.hits, f.milliseconds);

    SearchRequest peptideIndels{"WLDSQD", 84, true, false, true};
    f = measure(runner, sequence, peptideIndels);
    std::printf("search %s: peptide WLDSQD on the translations at 84 %% with insertions and deletions "
                "(1 error), both strands: %zu answers, %.1f ms\n",
                genome, f.hits, f.milliseconds);
    return 0;
}
