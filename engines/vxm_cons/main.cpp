// vxm_cons: profile of weight-matrix site scores along both strands of a FASTA sequence.
// vxm_cons <sequence.fasta> <site type 1-8> <profile>

#include "matrix_models.h"

int main(int argc, char** argv)
{
    const vxm_cons::MatrixSiteModels models;
    return site_frame::run(argc, argv, {"vxm_cons", false, models});
}
