// Headless diagnostic of the sequence search (not part of the product):
//   velmora-bench find FILE PATTERN PERCENT [dna|amino] [both] [indel]
// FILE is a GenBank file, gzipped or plain. Searches the whole sequence forward as the find dialog's
// find-all does (on the direct strand, or on both with "both"; with insertions and deletions with
// "indel", else with mismatches only) and prints the number of hits, the first hits as start and end
// counted from 1 with the strand, and the time the search took.
#include "genbankorigin.h"
#include "searchruns.h"

#include <util_dna/proteintableimpl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmora-bench find FILE PATTERN PERCENT [dna|amino] [both] [indel]\n");
    return 2;
}

bool parsePercent(const char* text, int& percent)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 1 || value > 100) {
        return false;
    }
    percent = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || std::string(argv[1]) != "find") {
        return usage();
    }
    SearchRequest request;
    request.pattern = argv[3];
    std::transform(request.pattern.begin(), request.pattern.end(), request.pattern.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (request.pattern.empty() || !parsePercent(argv[4], request.percent)) {
        return usage();
    }
    bool bothStrands = false;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "dna" || option == "amino") {
            request.onTranslation = option == "amino";
        } else if (option == "both") {
            bothStrands = true;
        } else if (option == "indel") {
            request.withIndels = true;
        } else {
            return usage();
        }
    }

    std::string sequence;
    std::string error;
    if (!readGenBankOrigin(argv[2], sequence, error)) {
        std::fprintf(stderr, "velmora-bench: %s\n", error.c_str());
        return 1;
    }

    ProteinTableImpl table; // the standard code, "Universal/Bacterial"
    FindAlgorithm algorithm(&table);
    SearchRunner runner(algorithm);
    std::vector<SearchHit> hits;
    const auto started = std::chrono::steady_clock::now();
    runner.findAll(sequence, request, hits);
    if (bothStrands) {
        request.complement = true;
        runner.findAll(sequence, request, hits);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;

    std::printf("sequence: %zu bases\n", sequence.size());
    std::printf("hits: %zu\n", hits.size());
    const size_t shown = std::min<size_t>(hits.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        std::printf("  %d %d %c\n", hits[i].start + 1, hits[i].end, hits[i].complement ? '-' : '+');
    }
    std::printf("time: %.1f ms\n", elapsed.count());
    return 0;
}
