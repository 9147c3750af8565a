#pragma once

// The run driver: the input copy, the chain of stages with the checks between them, the result codes
// and the clean-up. quiller() in quiller.cpp is a thin, locked wrapper around runQuiller().

#include "runcontext_p.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <vector>

namespace quillerlib {

// A stage after ribosomal-gene marking: reads and writes files through the context and throws
// StageFailure (or ConfigError) when it cannot go on.
struct LaterStage {
    int number;
    std::function<void(const RunContext&)> run;
};

// The stages that follow stage 2, in the order they run.
std::vector<LaterStage> laterStages();

// Called after every stage that succeeded, before the clean-up: lets a caller look at the working
// files between stages.
using StageObserver = std::function<void(int stageNumber, const RunContext&)>;

// True when the input is one of the files a run clears before it starts (its caller's own files
// included): clearing them would delete the input before it is read. Says so on the console.
bool inputIsClearedFile(const std::filesystem::path& input, const std::vector<std::filesystem::path>& cleared,
                        std::ostream& console);

// cdsFeatureNumbers, when given, receives the input feature of every gene (RunContext).
std::int32_t runQuiller(const std::filesystem::path& input, const std::filesystem::path& temporary,
                        const std::filesystem::path& configuration, std::ostream& console,
                        const StageObserver& observer = {}, std::vector<std::int64_t>* cdsFeatureNumbers = nullptr);

enum class CopyResult { Done, InputUnreadable, CopyNotCreatable, WriteFailed };

// Copies the input into "vse_low.gbk" with every letter after the sequence-start line in lower case;
// the header and feature table are copied unchanged, byte for byte.
CopyResult copyInputLowered(const std::filesystem::path& input, const std::filesystem::path& copy);

// Removes the intermediate files of a run (the input copy and the results stay).
void remove_temp_files(const RunContext& context);

const char* errorMessage(std::int32_t code);

} // namespace quillerlib
