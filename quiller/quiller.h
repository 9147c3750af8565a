#pragma once

// The translation-index library: one call computes the translation index of a genome from a GenBank
// file. Every input, working and result file moves through folders:
//  - input: the GenBank flat file to analyse;
//  - temporary folder: receives the working files and the results "MR.out" and the per-gene index file;
//  - configuration folder: the shipped parameter files (quiller/config in the source tree).
// One run at a time per process: concurrent calls wait for each other. No exception crosses these
// functions and no failure ends the calling process (cancel() excepted).

#include "quiller_global.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of quiller().
enum QuillerResult {
    QUILLER_SUCCESS = 0,
    QUILLER_CONFIG_NOT_FOUND = 1,     // a configuration file is missing or malformed
    QUILLER_INPUT_NOT_FOUND = 2,      // the input file cannot be read
    QUILLER_TEMP_NOT_FOUND = 3,       // no working file can be created in the temporary folder
    QUILLER_CDS_NOT_CREATED = 4,      // the coding-sequence table cannot be created
    QUILLER_NO_RIBOSOMAL_GENES = 5,   // no ribosomal-protein gene was recognised
    QUILLER_COMPUTATION_FAILED = 6    // a later stage failed; its message line went to standard output
};

// Runs one complete computation. The three paths are zero-terminated 8-bit (UTF-8) strings; the folders
// must exist. Stale results of an earlier run in the temporary folder are removed first, and the
// intermediate files are removed before returning, whatever the outcome. An input that is one of the
// files removed first (such as "MR.out" or "vse.cds" in the temporary folder) is refused with
// QUILLER_INPUT_NOT_FOUND before anything is removed.
QUILLER_EXPORT int32_t quiller(const char* inputPath, const char* temporaryFolder,
                               const char* configurationFolder);

// The text of a result code; "error code unknown!" for codes quiller() never returns. The text is a
// constant that lives as long as the library.
QUILLER_EXPORT const char* quiller_error_message(int32_t code);

// Ends the whole calling process at once, as a plain stop with exit status 0. Nothing in the system
// calls it; it is kept for callers of the original interface.
QUILLER_EXPORT void cancel(void) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif
