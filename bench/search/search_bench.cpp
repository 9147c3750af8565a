// The search figures on the largest real genome of the test data (NC_004463, 9.1 Mb), each the median of
// several runs of a whole-genome find-all on both strands, driven as the find dialog's worker drives it.
#include "genbankorigin.h"
#include "searchruns.h"

#include <util_dna/proteintableimpl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

struct Figure {
    size_t hits;
    double milliseconds;
};

Figure measure(SearchRunner& runner, const std::string& sequence, SearchRequest request)
{
    std::vector<double> times;
    size_t hits = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<SearchHit> found;
        const auto started = std::chrono::steady_clock::now();
        request.complement = false;
        runner.findAll(sequence, request, found);
        request.complement = true;
        runner.findAll(sequence, request, found);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        times.push_back(elapsed.count());
        hits = found.size();
    }
    std::sort(times.begin(), times.end());
    return {hits, times[times.size() / 2]};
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

    SearchRequest mismatches{"TGTGATCTAGAT", 84, false, false, false};
    Figure f = measure(runner, sequence, mismatches);
    std::printf("search %s (%zu bp): TGTGATCTAGAT at 84 %% (2 mismatches), both strands: %zu hits "
                "(EMBOSS fuzznuc -pmismatch 2: 404), %.1f ms\n",
                genome, bases, f.hits, f.milliseconds);

    const Figure mismatchFigure = f;
    SearchRequest indels{"TGTGATCTAGAT", 84, false, false, true};
    f = measure(runner, sequence, indels);
    std::printf("search %s: TGTGATCTAGAT at 84 %% with insertions and deletions (2 errors), both strands: "
                "%zu answers, %.1f ms; %.1fx the mismatch search above\n",
                genome, f.hits, f.milliseconds, f.milliseconds / mismatchFigure.milliseconds);

    SearchRequest peptide{"WLDSQD", 100, true, false, false};
    f = measure(runner, sequence, peptide);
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
