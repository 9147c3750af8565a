/*
 * Reports a failed VX_ASSERT condition through qWarning and returns, so the caller carries on.
 */
#include "diagnostics.h"

#include <QtGlobal>

void vxAssertFailed(const char* expression, const char* file, int line)
{
    qWarning("ASSERT: \"%s\" in %s (%d)", expression, file, line);
}
