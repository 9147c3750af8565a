/*
 * Runs one whole analysis in a temporary folder. runQuiller checks the folders, clears every file
 * an earlier run may have left, copies the input with its sequence part lower-cased, runs the
 * stages in order and turns any exception into a result code. Stage 1 and stage 2 return results
 * that can stop the run; stages 3 to 6 come from laterStages and can fail only by throwing. The
 * observer is called after each stage that finishes, and errorMessage gives the fixed text for
 * each result code.
 */
#include "driver_p.h"

#include "cdsextraction_p.h"
#include "geneindex_p.h"
#include "helicity_p.h"
#include "indexstage_p.h"
#include "indexfilelist_p.h"
#include "recordio_p.h"
#include "ribosomalmarking_p.h"

#include "quiller.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

namespace quillerlib {

namespace {

// Pieces of the header phase are at most this long, so a line is judged by its first 84 bytes.
constexpr std::size_t headerPieceLength = 84;

// The test is case-sensitive and looks only at the start of a piece, so a lower-case "origin" line
// does not end the header phase.
bool endsHeaderPhase(std::string_view piece)
{
    return piece.starts_with("ORIGIN") || piece.starts_with("SQ");
}

// Errors are ignored, so a file that is absent or cannot be removed never stops the run.
void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The intermediate files of a run, removed before it starts and after it ends.
constexpr std::array temporaryNames = {"o1.###", "o4.###", "o5.###", "vse.cdr", "vse.cds",
                                       "vse.pr", "vse.prz", "lci033.lci", "lci336.lci"};

// Every file a run writes or removes in its folder: results, working files, the input copy and the
// index stage's log. An earlier run's (one that was cut short, too) are removed before a run starts,
// as they would otherwise be taken for this run's; an input under one of these names is refused, as the
// run would delete or overwrite it.
std::vector<std::filesystem::path> runFiles(const RunContext& context)
{
    std::vector<std::filesystem::path> files;
    for (const char* name : temporaryNames)
        files.push_back(context.temporaryFile(name));
    for (const char* name : {inputCopyName, summaryName, runLogName})
        files.push_back(context.temporaryFile(name));
    // The index stage's own files are named by its configuration: those it keeps in the folder.
    try {
        // A ConfigError from reading the list is caught below, and the run files are then only the
        // fixed names.
        const IndexFileList list = readIndexFileList(context.configurationFile(indexFileListName));
        for (const std::string* name : {&list.cdsTable, &list.rateTableFile, &list.geneTable, &list.sequenceRecordFile,
                                        &list.stageLog, &list.helicityDz, &list.helicityPsi, &list.perGeneIndexFile}) {
            const std::filesystem::path file(*name);
            // Only bare file names are kept, so an empty name, ".", ".." or a name with a folder
            // part is neither cleared nor checked against the input; for example "out/idx.dat"
            // differs from its filename "idx.dat" and is skipped.
            if (!file.empty() && file == file.filename() && file != "." && file != "..")
                files.push_back(context.temporaryFile(*name));
        }
    } catch (const ConfigError&) {
        // Without the list the index stage cannot run either, so none of its files can be taken as new.
    }
    return files;
}

std::int32_t runStages(const RunContext& context, const StageObserver& observer)
{
    const auto observe = [&](int stage) {
        if (observer)
            observer(stage, context);
    };
    // Any nonzero code from stage 1 ends the run before the observer is called, so the observer
    // sees stage 1 only after it succeeds.
    const std::int32_t extraction = read_genbank_cds(context);
    if (extraction != QUILLER_SUCCESS)
        return extraction;
    observe(1);
    // Stage 2 reports only found or not found; not found becomes QUILLER_NO_RIBOSOMAL_GENES.
    if (!find_ribosomal_genes(context))
        return QUILLER_NO_RIBOSOMAL_GENES;
    observe(2);
    // Later stages return nothing: a failure reaches runQuiller as an exception, and every stage
    // after it is skipped.
    for (const LaterStage& stage : laterStages()) {
        stage.run(context);
        observe(stage.number);
    }
    return QUILLER_SUCCESS;
}

} // namespace

std::vector<LaterStage> laterStages()
{
    // Stages 4 and 5 run the same helicity computation, with the first and the second parameter
    // file.
    return {
        {3, build_gene_index},
        {4, [](const RunContext& context) { compute_local_helicity(context, helicityParameterFiles[0]); }},
        {5, [](const RunContext& context) { compute_local_helicity(context, helicityParameterFiles[1]); }},
        {6, compute_translation_indices},
    };
}

void RunContext::message(const std::string& line) const
{
    // Without a console the line is dropped; std::endl flushes each line as it is written.
    if (console)
        *console << line << std::endl;
}

CopyResult copyInputLowered(const std::filesystem::path& input, const std::filesystem::path& copy)
{
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in)
        return CopyResult::InputUnreadable;
    std::FILE* out = createFileNoFollow(copy);
    if (!out) {
        // errno is kept across fclose so that the caller's message reports why the copy could not
        // be created.
        const int reason = errno;
        std::fclose(in);
        errno = reason;
        return CopyResult::CopyNotCreatable;
    }
    bool ok = true;
    std::string piece;
    bool header = true;
    while (header) {
        piece.clear();
        int c = 0;
        // A piece ends after a newline or at 84 bytes, and each piece is tested on its own; a
        // 200-byte line becomes pieces of 84, 84 and 32 bytes.
        while (piece.size() < headerPieceLength && (c = std::getc(in)) != EOF) {
            piece += static_cast<char>(c);
            if (c == '\n')
                break;
        }
        // An empty piece means the input ended during the header phase; the block loop then reads
        // nothing.
        if (piece.empty())
            break;
        // After one failed write, ok stays false and later pieces are no longer written, but
        // reading continues until the header phase ends.
        ok = ok && std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
        header = !endsHeaderPhase(piece);
    }
    std::array<char, 1 << 16> block;
    std::size_t count = 0;
    while (ok && (count = std::fread(block.data(), 1, block.size(), in)) > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            // Only the ASCII letters A to Z are lowered; every other byte is copied unchanged.
            if (block[i] >= 'A' && block[i] <= 'Z')
                block[i] = static_cast<char>(block[i] - 'A' + 'a');
        }
        ok = std::fwrite(block.data(), 1, count, out) == count;
    }
    // A read error takes precedence in the result, even when writes failed too.
    const bool readFailed = std::ferror(in) != 0;
    // errno is taken before the fclose calls can change it; it is replaced only when closing the
    // copy fails after everything else succeeded.
    int reason = errno;
    std::fclose(in);
    if (std::fclose(out) != 0 && ok) {
        reason = errno;
        ok = false;
    }
    errno = reason;
    if (readFailed)
        return CopyResult::InputUnreadable;
    return ok ? CopyResult::Done : CopyResult::WriteFailed;
}

void remove_temp_files(const RunContext& context)
{
    for (const char* name : temporaryNames)
        removeQuietly(context.temporaryFile(name));
}

bool inputIsClearedFile(const std::filesystem::path& input, const std::vector<std::filesystem::path>& cleared,
                        std::ostream& console)
{
    for (const std::filesystem::path& file : cleared) {
        std::error_code error;
        // equivalent compares the files themselves, so the same file reached by another path also
        // matches; when either file is missing it reports an error and no match.
        if (std::filesystem::equivalent(input, file, error)) {
            console << " " << input.string() << " has the name of a working or result file of the run: "
                    << "rename it or choose another temporary folder" << std::endl;
            return true;
        }
    }
    return false;
}

std::int32_t runQuiller(const std::filesystem::path& input, const std::filesystem::path& temporary,
                        const std::filesystem::path& configuration, std::ostream& console,
                        const StageObserver& observer, std::vector<std::int64_t>* cdsFeatureNumbers)
{
    RunContext context{input, temporary, configuration, &console, cdsFeatureNumbers};
    std::error_code error;
    // A missing temporary folder is detected before anything is removed.
    if (!std::filesystem::is_directory(temporary, error))
        return QUILLER_TEMP_NOT_FOUND;
    // The input is checked against the run files before they are cleared, so an input under one of
    // their names is refused rather than deleted.
    const std::vector<std::filesystem::path> files = runFiles(context);
    if (inputIsClearedFile(input, files, console))
        return QUILLER_INPUT_NOT_FOUND;
    for (const std::filesystem::path& file : files)
        removeQuietly(file);
    // This check comes after the clearing, so an earlier run's files are already gone when the
    // configuration folder is missing.
    if (!std::filesystem::is_directory(configuration, error)) {
        remove_temp_files(context);
        return QUILLER_CONFIG_NOT_FOUND;
    }

    std::int32_t result = QUILLER_SUCCESS;
    switch (copyInputLowered(input, context.temporaryFile(inputCopyName))) {
    case CopyResult::Done:
        try {
            result = runStages(context, observer);
        } catch (const StageFailure& failure) {
            context.message(failure.what());
            result = failure.code();
        } catch (const ConfigError& failure) {
            context.message(std::string(" ") + failure.what());
            result = QUILLER_COMPUTATION_FAILED;
        } catch (const std::bad_alloc&) {
            context.message(" not enough memory for this genome");
            result = QUILLER_COMPUTATION_FAILED;
        } catch (const std::exception& failure) {
            context.message(std::string(" internal error: ") + failure.what());
            result = QUILLER_COMPUTATION_FAILED;
        }
        break;
    // The code's text names fixed files; the message line names the file the user can act on.
    case CopyResult::InputUnreadable:
        context.message(" cannot read " + input.string() + ": " + std::strerror(errno));
        // A partly read copy is removed here; in the CopyNotCreatable case there is no copy to
        // remove.
        removeQuietly(context.temporaryFile(inputCopyName));
        result = QUILLER_INPUT_NOT_FOUND;
        break;
    case CopyResult::CopyNotCreatable:
        context.message(" cannot create " + context.temporaryFile(inputCopyName).string() + ": " + std::strerror(errno));
        result = QUILLER_TEMP_NOT_FOUND;
        break;
    case CopyResult::WriteFailed:
        context.message(" cannot write " + context.temporaryFile(inputCopyName).string() + ": " + std::strerror(errno));
        removeQuietly(context.temporaryFile(inputCopyName));
        result = QUILLER_TEMP_NOT_FOUND;
        break;
    }
    // Only the names in temporaryNames are removed; the input copy, the summary and the log stay
    // in the folder until the next run clears them.
    remove_temp_files(context);
    return result;
}

// The texts name fixed files whatever the actual paths were; runQuiller's console messages carry
// the real paths.
const char* errorMessage(std::int32_t code)
{
    switch (code) {
    case QUILLER_SUCCESS: return "success";
    case QUILLER_CONFIG_NOT_FOUND: return "config folder not found!";
    case QUILLER_INPUT_NOT_FOUND: return "input file 'vse.gbk' not found!";
    case QUILLER_TEMP_NOT_FOUND: return "temporary folder not found!";
    case QUILLER_CDS_NOT_CREATED: return "output file 'vse.cds' not created!";
    case QUILLER_NO_RIBOSOMAL_GENES: return "no ribosomal genes found!";
    case QUILLER_COMPUTATION_FAILED: return "computation failed (see console)";
    default: return "error code unknown!";
    }
}

} // namespace quillerlib
