/*
 * Helpers shared by the quiller tests: a temporary folder that deletes itself, whole-file reads
 * and writes in binary mode, reading gzip files through zlib, paths to the configuration and
 * test-data folders set at build time, and builders for GenBank-style records and plain sequence
 * lines. The file helpers throw std::runtime_error naming the path when opening, reading or
 * writing fails, so a test stops at the broken file instead of comparing against an empty text.
 */
#include "quillertestsupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <zlib.h>

namespace quillertest {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer;
    // afterwards pattern holds the name of the folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "quiller-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps the destructor from throwing, even while a failed test is
    // unwinding; a folder that cannot be removed is simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void writeFile(const std::filesystem::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // One check after the write catches both a file that could not be opened and a write that
    // failed.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    // Streaming the whole buffer reads the file in one step; an empty file gives an empty string.
    text << in.rdbuf();
    return text.str();
}

std::string gunzipFile(const std::filesystem::path& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot open " + path.string());
    std::string text;
    char buffer[1 << 16];
    int count = 0;
    // gzread returns the number of bytes it read, 0 at the end and a negative value on error; the
    // loop stops on either, and the check after gzclose tells them apart.
    while ((count = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    gzclose(file);
    if (count < 0)
        throw std::runtime_error("cannot decompress " + path.string());
    return text;
}

std::filesystem::path shippedConfig()
{
    return QUILLER_CONFIG_DIR;
}

std::filesystem::path testData(std::string_view name)
{
    return std::filesystem::path(QUILLER_TEST_DATA_DIR) / name;
}

void copyShippedConfig(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    // overwrite_existing lets SetUp copy again into a folder that already holds a configuration,
    // as the index-run loop does for each case.
    std::filesystem::copy(shippedConfig(), folder, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

std::string genBankRecord(std::string_view featureLines, std::string_view bases, std::string_view locusLength)
{
    // An empty locusLength puts the real base count in the header; passing a different text lets a
    // test make the header disagree with the bases.
    const std::string length = locusLength.empty() ? std::to_string(bases.size()) : std::string(locusLength);
    char locus[81];
    // %19s right-justifies the length in 19 columns; the 81-byte buffer holds an 80-column line
    // and its terminator.
    std::snprintf(locus, sizeof locus, "LOCUS       temporary%19s bp    DNA     linear   BCT 01-JAN-2000",
                  length.c_str());
    std::string text = locus;
    text += "\nDEFINITION  test record.\nFEATURES             Location/Qualifiers\n";
    text += featureLines;
    text += "ORIGIN\n";
    // Each line starts with the 1-based position of its first base, right-aligned in 9 columns,
    // then up to six space-led blocks of 10; 130 bases give lines starting at 1, 61 and 121, the
    // last holding one block of 10.
    for (std::size_t at = 0; at < bases.size(); at += 60) {
        char number[32];
        std::snprintf(number, sizeof number, "%9zu", at + 1);
        text += number;
        for (std::size_t block = at; block < std::min(bases.size(), at + 60); block += 10) {
            text += ' ';
            text += bases.substr(block, 10);
        }
        text += '\n';
    }
    text += "//\n";
    return text;
}

std::string sequenceLines(std::string_view bases)
{
    std::string text;
    for (std::size_t at = 0; at < bases.size(); at += 60) {
        text += bases.substr(at, 60);
        text += '\n';
    }
    return text;
}

} // namespace quillertest
