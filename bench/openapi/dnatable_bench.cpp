// Reverse-complement throughput of DNATable on a 100 Mb buffer, the size of a large genome.
#include <openapi/dnatable.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned bufferSize = 100'000'000;
constexpr int rounds = 7;

std::string makeSequence()
{
    // Mostly upper-case bases with some lower case and N, like a soft-masked assembly.
    static constexpr char letters[] = "ACGTACGTACGTacgtN";
    std::string s(bufferSize, 'A');
    unsigned x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = letters[(x >> 16) % (sizeof(letters) - 1)];
    }
    return s;
}

template <typename Run>
double bestGigabytesPerSecond(Run run)
{
    double best = 0.0;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        best = std::max(best, bufferSize / seconds.count() / 1e9);
    }
    return best;
}

} // namespace

int main()
{
    const std::string source = makeSequence();
    std::string target(bufferSize, '\0');
    std::string inPlace = source;

    const double intoBuffer = bestGigabytesPerSecond(
        [&] { DNATable::reverseComplement(source.data(), target.data(), bufferSize); });
    const double overItself = bestGigabytesPerSecond(
        [&] { DNATable::reverseComplement(inPlace.data(), bufferSize); });

    // Keeps the work observable: an odd number of in-place rounds equals one into a buffer.
    if (inPlace != target) {
        std::fprintf(stderr, "dnatable_reverse_complement: in-place and buffer results differ\n");
        return 1;
    }
    std::printf("dnatable_reverse_complement_100Mb: %.2f GB/s\n", intoBuffer);
    std::printf("dnatable_reverse_complement_in_place_100Mb: %.2f GB/s\n", overItself);
    return 0;
}
