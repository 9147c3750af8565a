#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillertest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& path, std::string_view content);
std::string readFile(const std::filesystem::path& path);
std::string gunzipFile(const std::filesystem::path& path);
// Copies the shipped configuration into folder (created if missing).
void copyShippedConfig(const std::filesystem::path& folder);
std::filesystem::path shippedConfig();
std::filesystem::path testData(std::string_view name);

// A GenBank record in the layout of the host's temporary files: the given feature-table lines between
// the header and the sequence, and the sequence in blocks of 10, 60 a line.
std::string genBankRecord(std::string_view featureLines, std::string_view bases,
                          std::string_view locusLength = {});

// The sequence lines of a coding-sequence table for the given bases: 60 letters a line.
std::string sequenceLines(std::string_view bases);

} // namespace quillertest
