// Runs one translation-index computation in a process of its own, so that the workbench survives
// whatever the library does (it may end its process) and a cancelled run can simply be killed.
// Arguments: the GenBank input, the temporary folder and the configuration folder. The exit status is
// the library's result code; the library's message lines go to standard output.
//
// Beside the library's results a successful run leaves "cdsnumbers.out": line k holds the number (from
// 1) of the input's CDS feature that gene k of "genes.out" was cut from. Gene names repeat within a
// genome, so only this number tells which feature a gene's value belongs to.
#include "driver_p.h"

#include "quiller.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* cdsNumbersName = "cdsnumbers.out";

bool writeNumbers(const std::filesystem::path& path, const std::vector<std::int64_t>& numbers)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool written = true;
    for (const std::int64_t number : numbers)
        written = written && std::fprintf(out, "%lld\n", static_cast<long long>(number)) > 0;
    written = std::fflush(out) == 0 && written && std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quiller_run INPUT.gbk TEMPORARY_FOLDER CONFIGURATION_FOLDER\n");
        // Outside the library's codes, so a wrong call is never read as a result.
        return 64;
    }
    const std::filesystem::path numbersPath = std::filesystem::path(argv[2]) / cdsNumbersName;
    if (quillerlib::inputIsClearedFile(argv[1], {numbersPath}, std::cout))
        return QUILLER_INPUT_NOT_FOUND;
    std::error_code ignored;
    std::filesystem::remove(numbersPath, ignored);
    std::vector<std::int64_t> numbers;
    std::int32_t code = QUILLER_COMPUTATION_FAILED;
    try {
        code = quillerlib::runQuiller(argv[1], argv[2], argv[3], std::cout, {}, &numbers);
    } catch (const std::exception& failure) {
        std::cout << ' ' << failure.what() << std::endl;
    }
    if (code == QUILLER_SUCCESS && !writeNumbers(numbersPath, numbers)) {
        std::cout << " cannot write " << numbersPath.string() << ": " << std::strerror(errno) << std::endl;
        std::filesystem::remove(numbersPath, ignored);
        code = QUILLER_COMPUTATION_FAILED;
    }
    std::cout.flush();
    return code;
}
