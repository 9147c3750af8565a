/*
 * Decides whether two names lead to one existing file by comparing the device and inode that stat
 * reports, and uses that test to refuse an output that names an input.
 */
#include "same_file.h"

#include <cstdio>

#include <sys/stat.h>

namespace engine {

bool sameFile(const std::string &first, const std::string &second)
{
    struct stat a {};
    struct stat b {};
    // An empty name, or one that stat cannot resolve, counts as a different file.
    if (first.empty() || second.empty() || ::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool outputOverwritesInput(const char *program, const std::string &output,
                           std::initializer_list<std::string> inputs)
{
    for (const std::string &input : inputs) {
        if (sameFile(output, input)) {
            std::fprintf(stderr, "%s: %s: the output would overwrite the input file %s\n", program, output.c_str(),
                         input.c_str());
            return true;
        }
    }
    return false;
}

} // namespace engine
