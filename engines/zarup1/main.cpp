// zarup1: profile of a built-in dinucleotide-feature site model along both strands of a FASTA sequence.
// zarup1 <sequence.fasta> <model key> <strand mode: 0 direct, 1 complementary, other both> <profile> <work file>

#include "zarup1.h"

int main(int argc, char** argv)
{
    return zarup1::run(argc, argv);
}
