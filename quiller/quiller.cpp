#include "quiller.h"

#include "driver_p.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>

namespace {

// The library's working files have fixed names in the caller's folder: two runs at once would share them.
std::mutex runMutex;

[[noreturn]] void stop_engine()
{
    std::exit(0);
}

} // namespace

extern "C" {

int32_t quiller(const char* inputPath, const char* temporaryFolder, const char* configurationFolder)
{
    if (!inputPath || !temporaryFolder || !configurationFolder)
        return QUILLER_INPUT_NOT_FOUND;
    const std::lock_guard lock(runMutex);
    try {
        return quillerlib::runQuiller(inputPath, temporaryFolder, configurationFolder, std::cout);
    } catch (const std::exception& failure) {
        std::cout << ' ' << failure.what() << std::endl;
        return QUILLER_COMPUTATION_FAILED;
    }
}

const char* quiller_error_message(int32_t code)
{
    return quillerlib::errorMessage(code);
}

void cancel(void)
{
    stop_engine();
}

} // extern "C"
