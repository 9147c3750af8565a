#pragma once

// Stage 2: marks the headers of ribosomal-protein genes in the coding-sequence table ("vse.cds") and
// writes the marked copy "vse.cdr". The mark turns the last letter of the first quoted qualifier's
// name into "r" (/gene="rplB" becomes /genr="rplB"), which later stages and the plug-in look for.

#include "runcontext_p.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillerlib {

// Header lines are judged and copied by their first 256 characters.
inline constexpr std::size_t markedLineLength = 256;

bool isRibosomalProteinHeader(std::string_view header);

// The marked header; nothing when it has no quoted qualifier value to carry the mark.
std::optional<std::string> markedHeader(std::string_view header);

// Stage 2: true when at least one header was marked in this call. A table that cannot be read or a
// marked copy that cannot be written throws StageFailure naming the file.
bool find_ribosomal_genes(const RunContext& context);

} // namespace quillerlib
