/*
 * Reads a list of GenBank files and, for each one, writes its CDS features as genes and groups
 * them into operons. run_configuration reads entries until a line starting with "*". processEntry
 * opens the GenBank file and both outputs, then runs one OperonPass twice over the same
 * LineReader: first for the direct strand ('r'), then for the complement ('l'). The counter it
 * shares runs on across both passes, so operon numbers keep rising from one strand to the next.
 * Within a pass, a gene joins the current operon when its start lies no more than the distance
 * past the previous gene's end.
 */
#include "operon_set.h"

#include "common/same_file.h"
#include "common/text_input.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace carrel {

bool is_separator(char c)
{
    // The double quote counts as a separator, so a quoted value such as "dnaA" comes out of the
    // tokenizer as dnaA.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"';
}

// Skips separators, then takes the next run of non-separators. It returns false once only
// separators remain, and the token points into the tokenized line.
bool LineTokenizer::next(std::string_view &token)
{
    while (m_pos < m_line.size() && is_separator(m_line[m_pos]))
        ++m_pos;
    if (m_pos >= m_line.size())
        return false;
    const size_t start = m_pos;
    while (m_pos < m_line.size() && !is_separator(m_line[m_pos]))
        ++m_pos;
    token = m_line.substr(start, m_pos - start);
    return true;
}

// The first run of digits gives start and the last gives end, with everything between them
// ignored: "join(10..20,30..40)" gives 10..40 and "<1..>200" gives 1..200. Text without digits
// leaves the Location defaults.
Location parse_location(std::string_view text)
{
    Location location;
    bool first = true;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        const int value = engine::leadingInt(text.substr(start, i - start));
        if (first)
            location.start = value;
        location.end = value;
        first = false;
    }
    return location;
}

// Returns what lies between the first '(' and the first ')' after it, so "complement(5..90)" gives
// "5..90". Nested text such as "complement(join(1..5,9..12))" is cut at the inner ')', but
// parse_location still finds the first and last numbers.
std::string_view strip_parentheses(std::string_view text)
{
    const size_t open = text.find('(');
    if (open == std::string_view::npos)
        return text;
    const size_t close = text.find(')', open + 1);
    return text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

bool first_quoted_value(std::string_view line, std::string &value)
{
    const size_t open = line.find('"');
    if (open == std::string_view::npos)
        return false;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return false;
    value.assign(line.substr(open + 1, close - open - 1));
    return true;
}

// Cuts at the first dot, so "NC_1.gbk" gives "NC_1" and "a.b.gbk" gives "a".
std::string base_name(std::string_view fileName)
{
    return std::string(fileName.substr(0, fileName.find('.')));
}

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

// Flushes and closes an output: a full disk shows only here, or in the error flag of an earlier write.
bool closeOutput(OutputFile &file, const std::string &name)
{
    // Released so that the unique_ptr does not close the file a second time.
    std::FILE *raw = file.release();
    const bool written = std::fflush(raw) == 0 && std::ferror(raw) == 0;
    // The errno of the failed flush is kept before fclose can overwrite it.
    const int reason = errno;
    const bool closed = std::fclose(raw) == 0;
    if (written && closed)
        return true;
    std::fprintf(stderr, "_carrel_05: %s: %s\n", name.c_str(), std::strerror(written ? errno : reason));
    return false;
}

// A word ends at a blank, tab or line break; leading blanks are passed over.
std::string_view firstWord(std::string_view line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int entryDistance(std::string_view line, std::string_view name)
{
    // The distance is the token right after the file name. When that token is missing,
    // kDefaultDistance is used.
    LineTokenizer tokens(line);
    std::string_view token;
    while (tokens.next(token))
        if (token == name)
            return tokens.next(token) ? engine::leadingInt(token) : kDefaultDistance;
    return kDefaultDistance;
}

// Parentheses still open at the line's end mean that the location goes on over the next lines.
int openParentheses(std::string_view text)
{
    // For example, "join(complement(1..5)," gives 2 - 1 = 1, so the location continues on the next
    // line.
    int depth = 0;
    for (const char c : text)
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    return depth;
}

class OperonPass {
public:
    OperonPass(std::FILE *genes, std::FILE *operons, int distance, int &counter)
        : m_genes(genes), m_operons(operons), m_distance(distance), m_counter(counter)
    {
    }

    // Reads the GenBank lines before "ORIGIN" and groups the genes of one strand.
    int run(engine::LineReader &genbank, char strand)
    {
        // Each pass rereads the file from the start. m_metGene is cleared so that the two strands
        // never share an operon, but m_counter is not, so numbering continues.
        genbank.rewind();
        m_metGene = false;
        std::string line;
        while (!genbank.atEnd()) {
            if (!genbank.next(line))
                return kGenBankCannotRead;
            const std::string_view word = firstWord(line);
            if (word == "ORIGIN")
                break;
            if (word != "CDS")
                continue;
            LineTokenizer tokens(line);
            std::string_view token;
            tokens.next(token);
            // The location is the token after "CDS".
            std::string locationText = tokens.next(token) ? std::string(token) : std::string();
            int depth = openParentheses(locationText);
            // Only the first word of each following line is appended, until the parentheses
            // balance.
            while (depth > 0) {
                if (genbank.atEnd() || !genbank.next(line))
                    return kGenBankCannotRead;
                const std::string_view more = firstWord(line);
                locationText += more;
                depth += openParentheses(more);
            }
            // A location starting with "complement" belongs to strand 'l'. Every other location
            // belongs to 'r', and genes of the other strand are skipped in this pass.
            const bool complementary = locationText.compare(0, 10, "complement") == 0;
            if ((complementary ? 'l' : 'r') != strand)
                continue;
            const Location location =
                parse_location(complementary ? strip_parentheses(locationText) : std::string_view(locationText));
            // The line right after the location supplies the gene name: its first quoted value, or
            // "-" when it has none or the value is empty.
            if (genbank.atEnd() || !genbank.next(line))
                return kGenBankCannotRead;
            std::string name;
            if (!first_quoted_value(line, name) || name.empty())
                name.assign(1, '-');
            addGene(name, location, strand);
        }
        // Writes the last operon, which no later gene closed.
        if (m_metGene)
            writeOperon(strand);
        return kOk;
    }

private:
    void addGene(const std::string &name, const Location &location, char strand)
    {
        if (!m_metGene) {
            ++m_counter;
            m_operonStart = location.start;
            m_metGene = true;
        } else if (static_cast<long long>(location.start) - m_operonEnd > m_distance) {
            writeOperon(strand);
            ++m_counter;
            m_operonStart = location.start;
        }
        // The operon end is the end of the latest gene, not the largest end seen.
        m_operonEnd = location.end;
        std::fprintf(m_genes, "%s %i %c %i..%i\n", name.c_str(), m_counter, strand, location.start, location.end);
    }

    void writeOperon(char strand)
    {
        std::fprintf(m_operons, "%i %c %i..%i\n", m_counter, strand, m_operonStart, m_operonEnd);
    }

    std::FILE *m_genes;
    std::FILE *m_operons;
    int m_distance;
    int &m_counter;
    bool m_metGene = false;
    int m_operonStart = 0;
    int m_operonEnd = 0;
};

int processEntry(std::string_view line, const std::string &configPath)
{
    const std::string name(firstWord(line));
    const int distance = entryDistance(line, name);
    const std::string base = base_name(name);
    const std::string genesName = "genes_" + base + ".txt";
    const std::string operonsName = "operons_" + base + ".txt";

    engine::LineReader genbank(name);
    if (!genbank.isOpen())
        return kGenBankCannotOpen;
    // Each output is checked just before it is opened. If operonsName is refused, the genes file
    // has already been created empty.
    if (engine::outputOverwritesInput("_carrel_05", genesName, {configPath, name}))
        return kGenesCannotCreate;
    OutputFile genes(std::fopen(genesName.c_str(), "wb"));
    if (!genes)
        return kGenesCannotCreate;
    if (engine::outputOverwritesInput("_carrel_05", operonsName, {configPath, name}))
        return kOperonsCannotCreate;
    OutputFile operons(std::fopen(operonsName.c_str(), "wb"));
    if (!operons)
        return kOperonsCannotCreate;

    int counter = 0;
    OperonPass pass(genes.get(), operons.get(), distance, counter);
    // The direct strand always comes first, so its operons take the lower numbers.
    for (const char strand : {'r', 'l'}) {
        const int status = pass.run(genbank, strand);
        if (status != kOk)
            return status;
    }
    if (!closeOutput(genes, genesName))
        return kGenesCannotCreate;
    if (!closeOutput(operons, operonsName))
        return kOperonsCannotCreate;
    return kOk;
}

} // namespace

int run_configuration(const std::string &configPath)
{
    engine::LineReader config(configPath);
    if (!config.isOpen())
        return kConfigCannotOpen;
    std::string line;
    while (!config.atEnd()) {
        if (!config.next(line))
            return kConfigCannotRead;
        // Only a '*' in the first column ends the list; entries after it are never read.
        if (!line.empty() && line[0] == '*')
            return kOk;
        // A line without a word names no file and is passed over.
        if (firstWord(line).empty())
            continue;
        const int status = processEntry(line, configPath);
        if (status != kOk)
            return status;
    }
    return kOk;
}

} // namespace carrel
