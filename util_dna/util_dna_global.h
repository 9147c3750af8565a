#pragma once

// util_dna is a static library linked into the program, so its classes need no
// export decoration; the macro keeps the headers ready for a shared build.
#define UTIL_DNA_EXPORT
