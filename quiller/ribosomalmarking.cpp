#include "ribosomalmarking_p.h"

#include "recordio_p.h"

#include <array>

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
    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(cdsTableName));
    if (!in)
        return false;
    std::unique_ptr<OutputFile> out = OutputFile::create(context.temporaryFile(markedTableName));
    if (!out)
        return false;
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
    const bool written = out->close();
    return found && written && !in->failed();
}

} // namespace quillerlib
