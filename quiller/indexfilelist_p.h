#pragma once

// "indexi9.fil": the names of the files of the index stage. The driver needs it too, to remove the
// per-gene index file of an earlier run before a new run starts.

#include <filesystem>
#include <string>

namespace quillerlib {

inline constexpr const char* indexFileListName = "indexi9.fil";

struct IndexFileList {
    std::string cdsTable;              // temporary folder: 60-column coding-sequence table
    std::string rateTableFile;         // temporary folder
    std::string rateTableSwitch;       // "da..." writes the rate-table file
    std::string codonTable;            // configuration folder
    std::string geneTable;             // temporary folder
    std::string sequenceRecordFile;    // temporary folder
    std::string settingsFile;          // configuration folder
    std::string stageLog;              // temporary folder
    std::string helicitySourceName;    // written into the stage log only
    std::string helicityDz;            // temporary folder: helicity file of the Dz and ADz indices
    std::string helicityPsi;           // temporary folder: helicity file of the Psi and APsi indices
    std::string indexSelectionFile;    // configuration folder
    std::string perGeneIndexFile;      // temporary folder: the per-gene results
};

// Throws ConfigError when the file is missing or a read falls short.
IndexFileList readIndexFileList(const std::filesystem::path& path);

} // namespace quillerlib
