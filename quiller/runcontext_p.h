#pragma once

// What one run of the library knows: its folders and where its diagnostic lines go. A fresh context is
// made for every call, so nothing of an earlier run can leak into the next one.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillerlib {

struct RunContext {
    std::filesystem::path input;           // the caller's GenBank file
    std::filesystem::path temporary;       // working and result files
    std::filesystem::path configuration;   // shipped parameter files
    std::ostream* console = nullptr;       // the stages' message lines (standard output in a real run)
    // When set, receives for each record of the coding-sequence table, in order, the number (from 1) of
    // the input feature it was cut from. The gene numbers of the result files count these records, and
    // names need not be unique: this list ties a gene to its feature.
    std::vector<std::int64_t>* cdsFeatureNumbers = nullptr;

    std::filesystem::path temporaryFile(const std::string& name) const { return temporary / name; }
    std::filesystem::path configurationFile(const std::string& name) const { return configuration / name; }
    // Writes one message line to the console and flushes it, so that it is seen even if the caller
    // stops right after.
    void message(const std::string& line) const;
};

// Raised by a stage that cannot go on. The driver writes the message line, removes the intermediate
// files and returns the code; the exception never leaves the library.
class StageFailure : public std::exception {
public:
    StageFailure(std::int32_t code, std::string messageLine)
        : m_code(code), m_message(std::move(messageLine)) {}
    std::int32_t code() const { return m_code; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::int32_t m_code;
    std::string m_message;
};

// File names fixed in the library.
inline constexpr const char* inputCopyName = "vse_low.gbk";
inline constexpr const char* cdsTableName = "vse.cds";
inline constexpr const char* markedTableName = "vse.cdr";
inline constexpr const char* summaryName = "MR.out";
inline constexpr const char* runLogName = "indexi.out";   // stage 6's log, removed when the stage ends well

} // namespace quillerlib
