#include "ribosomalmarking_p.h"

#include "recordio_p.h"

#include "quiller.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace quillerlib {

namespace {

// Each text is matched with exactly the letter cases listed.
constexpr std::array ribosomalWords = {"ribosomal", "Ribosomal", "RIBOSOMAL"};
constexpr std::array proteinWords = {"protei", "Protei", "PROTEI"};
constexpr std::array smallSubunitGenes = {"\"rps", "\"Rps", "\"RPS"};
constexpr std::array largeSubunitGenes = {"\"rpl", "\"Rpl", "\"RPL"};
// Enzymes that act on ribosomal proteins are named after them but are no part of the ribosome.
constexpr std::array excludedWords = {
    "modification", "Modification", "MODIFICATION",
    "methyltransferase", "Methyltransferase", "METHYLTRANSFERASE",
    "acetyltransferase", "Acetyltransferase", "ACETYLTRANSFERASE",
    "methylation", "Methylation", "METHYLATION",
};

template <std::size_t N>
bool holdsAny(std::string_view text, const std::array<const char*, N>& words)
{
    for (const char* word : words) {
        if (text.find(word) != std::string_view::npos)
            return true;
    }
    return false;
}

// A file that cannot be read or written says nothing about the genome: it must not end the run as "no
// ribosomal genes found".
[[noreturn]] void failOn(const std::string& what, const std::filesystem::path& path)
{
    throw StageFailure(QUILLER_COMPUTATION_FAILED, " cannot " + what + " " + path.string() + ": " + std::strerror(errno));
}

} // namespace

bool isRibosomalProteinHeader(std::string_view header)
{
    header = header.substr(0, markedLineLength);
    if (holdsAny(header, largeSubunitGenes) || holdsAny(header, smallSubunitGenes))
        return true;
    return holdsAny(header, ribosomalWords) && holdsAny(header, proteinWords)
           && !holdsAny(header, excludedWords);
}

std::optional<std::string> markedHeader(std::string_view header)
{
    const std::size_t quoted = header.find("=\"");
    if (quoted == std::string_view::npos || quoted == 0)
        return std::nullopt;
    std::string marked(header);
    marked[quoted - 1] = 'r';
    return marked;
}

bool find_ribosomal_genes(const RunContext& context)
{
    // Stage 1 writes no table for an input without a sequence: then there is no gene to mark.
    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(cdsTableName));
    if (!in)
        return false;
    const std::filesystem::path markedPath = context.temporaryFile(markedTableName);
    std::unique_ptr<OutputFile> out = OutputFile::create(markedPath);
    if (!out)
        failOn("create", markedPath);
    bool found = false;
    std::string line;
    while (in->next(line)) {
        if (line.size() > markedLineLength)
            line.resize(markedLineLength);
        if (line.starts_with(">") && isRibosomalProteinHeader(line)) {
            if (std::optional<std::string> marked = markedHeader(line)) {
                line = std::move(*marked);
                found = true;
            }
        }
        out->line(trimRight(line));
    }
    if (in->failed())
        failOn("read", context.temporaryFile(cdsTableName));
    if (!out->close())
        failOn("write", markedPath);
    return found;
}

} // namespace quillerlib
