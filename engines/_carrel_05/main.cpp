// _carrel_05: groups the coding sequences of GenBank files into operons.
//
//   _carrel_05 <configuration file>
//
// Each configuration line names a GenBank file and optionally the largest gap between genes of one
// operon (50 by default); a line beginning with "*" ends the list. For each file the program writes
// "genes_<base>.txt" and "operons_<base>.txt". It reports failures through its exit status (1-7); an
// output it refuses (one that would overwrite the configuration or the GenBank file) or cannot write in
// full (a full disk) also gets a line on the error stream.

#include "operon_set.h"

#include <new>

int main(int argc, char **argv)
{
    if (argc != 2)
        return carrel::kBadArguments;
    try {
        return carrel::run_configuration(argv[1]);
    } catch (const std::bad_alloc &) {
        return carrel::kGenBankCannotRead;
    }
}
