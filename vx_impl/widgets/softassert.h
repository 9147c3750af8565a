#pragma once

#include <QtGlobal>

// Assertions in the program are not fatal: a broken invariant is written to the warning log and the
// caller goes on with a safe fallback, so a user never loses an open genome to a bookkeeping slip.
inline void vxSoftAssertFailed(const char* condition, const char* source, int line)
{
    qWarning("ASSERT: \"%s\" in %s (%d)", condition, source, line);
}

#define VX_SOFT_ASSERT(cond, source)                                                                       \
    do {                                                                                                   \
        if (!(cond))                                                                                       \
            vxSoftAssertFailed(#cond, source, __LINE__);                                                   \
    } while (false)
