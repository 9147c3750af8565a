#include "fuzzsupport.h"

// FUZZ_ENTRY names the entry point of the reader this program fuzzes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceMessages();
    return FUZZ_ENTRY(data, size);
}
