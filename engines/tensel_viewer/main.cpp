// tensel_viewer: the forward and reverse motif-profile scores of a sequence.
//
//   tensel_viewer <sequence FASTA> <parameter file> <score file> <training set> <motif file> <limit>
//
// Exit status 0 after the scores are written, 1 on any failure (with its reason on the error
// stream).

#include "motif_profile.h"

#include "common/same_file.h"
#include "common/tagged_set.h"
#include "common/text_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Exit status for every failure path in run.
constexpr int kFailure = 1;

// Writes the reason after the program name on the error stream and returns the failure status, so
// a caller can return it directly.
int fail(const std::string &reason)
{
    std::fprintf(stderr, "tensel_viewer: %s\n", reason.c_str());
    return kFailure;
}

// Reads the tagged set cut to the parameter file's window; the reader's message goes to error
// whatever the status, and only the Ok status counts as success.
bool readTrainingSet(const std::string &path, const viewer::ViewerParams &params, engine::TaggedSet &set,
                     std::string &error)
{
    engine::TaggedSetWindow window;
    window.start = params.win_start;
    window.size = params.win_size;
    const engine::TaggedReadResult result = engine::readTaggedSet(path, window, set);
    error = result.message;
    return result.status == engine::TaggedReadStatus::Ok;
}

int run(int argc, char **argv)
{
    if (argc != 7)
        return fail("usage: tensel_viewer <sequence> <parameters> <scores> <training set> <motifs> <limit>");

    std::string error;
    viewer::ViewerParams params;
    if (!viewer::read_viewer_params(argv[2], params, error))
        return fail(error);
    // The command-line limit replaces the confidence limit read from the parameter file's ninth
    // line.
    params.confidence_limit = engine::leadingDouble(argv[6]);

    std::vector<viewer::MotifRecord> motifs;
    if (!viewer::read_motif_file(argv[5], motifs, error))
        return fail(error);
    engine::TaggedSet training;
    if (!readTrainingSet(argv[4], params, training, error))
        return fail(error);
    viewer::CodedSequence sequence;
    if (!viewer::read_fasta_single(argv[1], sequence, error))
        return fail(error);
    // The limit set only has to be sound: no output depends on the values its windows give.
    if (params.random_seq_limit == 1) {
        engine::TaggedSet limitSet;
        if (!readTrainingSet(params.limit_seq_file, params, limitSet, error))
            return fail(error);
    }

    if (!viewer::scan_fits_sequence(params, sequence, error))
        return fail(error);

    // The limit set is only an input that must not be overwritten when it was read; this check has
    // to come before fopen, since opening with "wb" empties the file.
    const std::string limitSet = params.random_seq_limit == 1 ? params.limit_seq_file : std::string();
    if (engine::outputOverwritesInput("tensel_viewer", argv[3], {argv[1], argv[2], argv[4], argv[5], limitSet}))
        return kFailure;
    const viewer::BaseFrequencies frequencies = viewer::background_frequencies(training, params.real_freq == 1);
    std::FILE *out = std::fopen(argv[3], "wb");
    if (!out)
        return fail(std::string(argv[3]) + ": " + std::strerror(errno));
    // Hit positions and combination values depend only on the motifs, the training set and the
    // parameters, so one cache serves both strands and a mask already scored on the forward strand
    // is reused.
    const viewer::HitTable hits = viewer::build_hit_table(motifs, training, params);
    viewer::CombinationCache cache(training, hits, motifs, frequencies);

    viewer::write_strand_scores(out, "Forward", sequence, false, params, motifs, cache);
    const viewer::CodedSequence reverse = viewer::reverse_complement(sequence);
    viewer::write_strand_scores(out, "Reverse", reverse, true, params, motifs, cache);

    // fclose can fail when buffered data is flushed, so its result counts as well as the stream's
    // error flag.
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written)
        return fail(std::string(argv[3]) + ": cannot write the scores");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        return fail("not enough memory");
    }
}
