// tensel_motifs: over-represented motifs of a positive set of aligned sequences.
//
//   tensel_motifs <22 arguments>   (see motif_finder.h for their order and meaning)
//
// Writes the accepted motifs to the codes file (argument 10), the positions file (21) and the
// summary file (22). Exit status 0 when at least one motif was accepted; 1 otherwise and on every
// failure, with the reason on the error stream.

#include "motif_finder.h"

#include "common/same_file.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr int kFailure = 1;

int run(int argc, char **argv)
{
    motifs::Arguments args;
    std::string error;
    if (!motifs::parse_arguments(argc, argv, args, error)) {
        std::fprintf(stderr, "tensel_motifs: %s\n", error.c_str());
        return kFailure;
    }
    for (const std::string &output : {args.codesPath, args.positionsPath, args.summaryPath}) {
        if (engine::outputOverwritesInput("tensel_motifs", output, {args.positivePath, args.negativePath}))
            return kFailure;
    }

    motifs::MotifFinder finder(args);
    finder.read_positive_set();
    finder.read_negative_set();
    if (args.countFrequencies == 1)
        finder.base_frequencies();
    finder.save_duplicate_marks();

    finder.select_motifs();
    if (finder.formedAnyRow())
        finder.write_results();
    if (finder.rows().empty()) {
        std::fputs("No motifs were found, try to decrease Minimal binomial probability (up to 0) or Minimal share of "
                   "sequences with olig (up to 0).",
                   stderr);
        return kFailure;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const motifs::Failure &failure) {
        if (!failure.message.empty())
            std::fprintf(stderr, "%s\n", failure.message.c_str());
        return kFailure;
    } catch (const std::bad_alloc &) {
        std::fputs("Memory problems, too big size of the set analysed \n", stderr);
        return kFailure;
    }
}
