#pragma once

#include "util_dna_global.h"

// Writes the assertion line "ASSERT: "<expression>" in <file> (<line>)" to the
// warning log. The document model's assertions are diagnostics only: the
// operation that fails one goes on.
UTIL_DNA_EXPORT void vxAssertFailed(const char* expression, const char* file, int line);

#define VX_ASSERT(cond)                                       \
    do {                                                      \
        if (!(cond))                                          \
            vxAssertFailed(#cond, __FILE__, __LINE__);        \
    } while (false)
