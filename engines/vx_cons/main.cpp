// vx_cons: profile of consensus site scores along both strands of a FASTA sequence; reports its reads
// of the sequence lines on standard output.
// vx_cons <sequence.fasta> <site type 1-8> <profile>

#include "consensus_models.h"

int main(int argc, char** argv)
{
    const vx_cons::ConsensusSiteModels models;
    return site_frame::run(argc, argv, {"vx_cons", true, models});
}
