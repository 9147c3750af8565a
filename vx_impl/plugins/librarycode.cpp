/*
 * Two addresses belong to one library when dladdr resolves both to the same nonzero load base.
 */
#include "librarycode.h"

#include <dlfcn.h>

bool isSameLibrary(const void* codeAddress, const void* anchorFunction)
{
    Dl_info object{};
    Dl_info anchor{};
    if (dladdr(codeAddress, &object) == 0 || dladdr(anchorFunction, &anchor) == 0)
        return false;
    return object.dli_fbase != nullptr && object.dli_fbase == anchor.dli_fbase;
}
