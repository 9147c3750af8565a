#pragma once

// Opening a file for writing empties it (or appends to it), so an output that names one of the
// program's inputs would destroy that input. Every engine asks this before it opens an output.

#include <initializer_list>
#include <string>

namespace engine {

// True when both names lead to one existing file: same device and inode, so links, bind mounts
// and other aliases are caught, not only equal spellings.
bool sameFile(const std::string &first, const std::string &second);

// True when `output` is one of `inputs`; then one line naming both goes to the error stream,
// prefixed with the program's name. Empty input names are skipped.
bool outputOverwritesInput(const char *program, const std::string &output,
                           std::initializer_list<std::string> inputs);

} // namespace engine
