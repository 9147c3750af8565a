// Runs one translation-index computation in a process of its own, so that the workbench survives
// whatever the library does (it may end its process) and a cancelled run can simply be killed.
// Arguments: the GenBank input, the temporary folder and the configuration folder. The exit status is
// the library's result code.
#include "quiller.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quiller_run INPUT.gbk TEMPORARY_FOLDER CONFIGURATION_FOLDER\n");
        // Outside the library's codes, so a wrong call is never read as a result.
        return 64;
    }
    const int code = quiller(argv[1], argv[2], argv[3]);
    std::fflush(stdout);
    return code;
}
