/*
 * Builds the gene index from the coding-sequence table in fixed order. It reads the file list, the
 * settings and the codon table of the chosen genetic code. It then copies the table into records,
 * replacing codons by words when the kind is amino, and scans the same table a second time to find
 * each gene's first and last line and its codon count. During the scan an optional Listing is
 * called once per header and once per gene end, and the gene table is written last from the Gene
 * entries the scan collected.
 */
#include "geneindex_p.h"

#include "recordio_p.h"

#include "quiller.h"

#include <algorithm>
#include <vector>

namespace quillerlib {

namespace {

// At most this many three-letter pieces are taken from one sequence line; columns past piece 40
// are ignored.
constexpr std::size_t codonsPerScannedLine = 40;
// Number of whole three-letter pieces in a record; in amino mode only these are replaced.
constexpr std::size_t piecesPerRecord = RecordFile::recordLength / 3;
// A header is echoed into the listing up to its 30th piece, or up to its first blank piece if that
// comes earlier.
constexpr std::size_t listedHeaderPieces = 30;
constexpr std::size_t codonsPerListingLine = 20;
// The scan and the listing stop at the first piece that is all blanks, and a line whose first
// piece is blank counts as a separator.
const std::string blankPiece = "   ";

[[noreturn]] void fail(const std::string& line)
{
    throw StageFailure(QUILLER_COMPUTATION_FAILED, line);
}

// Opens a file in the configuration folder; a missing file stops the stage, so callers always get
// a reader.
FreeFormReader openConfiguration(const RunContext& context, const std::string& name)
{
    std::optional<FreeFormReader> in = FreeFormReader::open(context.configurationFile(name));
    if (!in)
        fail(" file <" + name + "> is not found!");
    return std::move(*in);
}

// Returns piece index counted from 0 by asking columns for 3*index+1 to 3*index+3, so index 2 asks
// for columns 7 to 9.
std::string piece(std::string_view line, std::size_t index)
{
    return columns(line, 3 * index + 1, 3 * index + 3);
}

// Lines are counted from 1 over the whole coding-sequence table; firstLine is the line after the
// header, lastLine the gene's last sequence line, codons the number of pieces read for it.
struct Gene {
    std::int64_t firstLine = 0;
    std::int64_t lastLine = 0;
    std::int64_t codons = 0;
};

// The listing of the scan, written only when switched on.
class Listing {
public:
    // A null file leaves the listing disabled; header and geneEnd write through m_file without a
    // check, so callers test enabled() first.
    Listing(std::unique_ptr<OutputFile> file, const CodonTable& table, bool listCodons)
        : m_file(std::move(file)), m_table(table), m_listCodons(listCodons)
    {
    }

    bool enabled() const { return m_file != nullptr; }

    void header(std::string_view line, std::int64_t lineNumber)
    {
        // Example: line number 12 gives " nomzap=" with 12 in seven columns, followed by the
        // header's pieces joined without separators.
        std::string text = " nomzap=" + formatI(lineNumber, 7);
        for (std::size_t i = 0; i < listedHeaderPieces; ++i) {
            const std::string p = piece(line, i);
            if (p == blankPiece)
                break;
            text += p;
        }
        m_file->line(text);
    }

    // Writes one mistake line per codon absent from the codon table (position counted from 1, plus
    // the gene number), then the codons when codon listing is on, then a summary with codon count
    // and last line, then a blank line.
    void geneEnd(const std::vector<std::string>& codons, std::int64_t gene, std::int64_t lastLine)
    {
        for (std::size_t i = 0; i < codons.size(); ++i) {
            if (std::find(m_table.codons.begin(), m_table.codons.end(), codons[i]) == m_table.codons.end())
                m_file->line(" mistake codon=" + formatI(static_cast<std::int64_t>(i) + 1, 3) + " " + codons[i]
                             + " v seqv=" + formatI(gene, 7));
        }
        if (m_listCodons) {
            std::string text;
            for (std::size_t i = 0; i < codons.size(); ++i) {
                text += ' ' + codons[i];
                // Breaks after every 20th codon and after the last one, so 45 codons give lines of
                // 20, 20 and 5.
                if ((i + 1) % codonsPerListingLine == 0 || i + 1 == codons.size()) {
                    m_file->line(text);
                    text.clear();
                }
            }
            // A gene without codons writes one empty line in place of the codon lines.
            if (codons.empty())
                m_file->line("");
        }
        m_file->line(" nom of upwrite seqv=" + formatI(gene, 4) + " v nei "
                     + formatI(static_cast<std::int64_t>(codons.size()), 7) + " codonov"
                     + " nomzap stroki vkl.last.cod" + formatI(lastLine, 7));
        m_file->line("");
    }

    // With no listing there is nothing to close, so closing counts as success.
    bool close() { return !m_file || m_file->close(); }

private:
    std::unique_ptr<OutputFile> m_file;
    const CodonTable& m_table;
    bool m_listCodons;
};

// Copies the coding-sequence table one line per record, so record n holds line n, headers and
// separators included. In amino mode every whole piece of every line goes through the codon table
// before it is appended.
void writeSequenceRecords(const RunContext& context, const GeneIndexFiles& files,
                          const GeneIndexSettings& settings, const CodonTable& table)
{
    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(files.cdsTable));
    if (!in)
        fail(" file <" + files.cdsTable + "> is not found!");
    std::unique_ptr<RecordFile> records = RecordFile::create(context.temporaryFile(files.sequenceRecordFile));
    if (!records)
        fail(" file <" + files.sequenceRecordFile + "> cannot be created");
    // Only a leading "amino" is tested; any other kind copies lines unchanged.
    const bool amino = settings.sequenceKind.starts_with("amino");
    std::string line;
    while (in->next(line)) {
        std::string record = formatA(line, RecordFile::recordLength);
        if (amino) {
            for (std::size_t i = 0; i < piecesPerRecord; ++i) {
                std::string p = record.substr(3 * i, 3);
                // A replaced piece goes on to be compared with the codons after the one it matched.
                for (std::size_t k = 0; k < table.codons.size(); ++k) {
                    // A piece that matches no codon, blanks for example, is written unchanged.
                    if (p == table.codons[k])
                        p = table.replacements[k];
                }
                record.replace(3 * i, 3, p);
            }
        }
        records->append(record);
    }
    // A read failure and a close failure are reported alike, naming the record file.
    if (in->failed() || !records->close())
        fail(" file <" + files.sequenceRecordFile + "> could not be written");
}

} // namespace

// Names are taken in the file's fixed order, each from a 40-column field with trailing blanks cut;
// the seventh name is read and dropped, so the listing name is the eighth.
GeneIndexFiles readGeneIndexFiles(FreeFormReader& in)
{
    const auto name = [&in] { return std::string(trimRight(in.text(40))); };
    GeneIndexFiles files;
    in.beginRead();
    files.cdsTable = name();
    files.sequenceRecordFile = name();
    files.geneTable = name();
    files.settingsFile = name();
    files.mycCodonTable = name();
    files.lamCodonTable = name();
    name();
    files.listing = name();
    return files;
}

// Reads five label and value pairs in fixed order. Only the training count is range-checked here;
// the genetic code and the listing switch are tested where build_gene_index uses them.
GeneIndexSettings readGeneIndexSettings(FreeFormReader& in)
{
    GeneIndexSettings settings;
    in.beginRead();
    in.label();
    settings.sequenceKind = in.text(5);
    in.label();
    settings.geneticCode = in.text(3);
    in.label();
    settings.trainingCount = in.integer();
    in.label();
    settings.listingSwitch = in.text(2);
    in.label();
    settings.codonListing = in.integer();
    if (settings.trainingCount < 0)
        throw ConfigError(in.name() + ": the training count is negative");
    return settings;
}

// Reads three sections, each begun with beginRead: 21 names, 64 replacement words and 64 codons,
// each three columns wide. Replacement k stands in for codon k. Only a failure in the codon
// section becomes a StageFailure; failures in the first two sections leave as ConfigError.
CodonTable readCodonTable(FreeFormReader& in)
{
    CodonTable table;
    in.beginRead();
    for (std::string& name : table.names)
        name = in.text(3);
    in.beginRead();
    for (std::string& word : table.replacements)
        word = in.text(3);
    try {
        in.beginRead();
        for (std::string& codon : table.codons)
            codon = in.text(3);
    } catch (const ConfigError& error) {
        // The stage's own code first, then which file and line fell short, for the user to mend.
        throw StageFailure(QUILLER_COMPUTATION_FAILED, freeLine({"1001", error.what()}));
    }
    return table;
}

// The coding-sequence table is opened twice, first for the records and then for the gene scan. The
// gene table is written only after the whole scan has finished.
void build_gene_index(const RunContext& context)
{
    FreeFormReader fileList = openConfiguration(context, geneIndexFileListName);
    const GeneIndexFiles files = readGeneIndexFiles(fileList);
    FreeFormReader settingsFile = openConfiguration(context, files.settingsFile);
    const GeneIndexSettings settings = readGeneIndexSettings(settingsFile);
    std::string codonTableName;
    // Any value other than exactly myc or lam stops the stage before any output file is written.
    if (settings.geneticCode == "myc")
        codonTableName = files.mycCodonTable;
    else if (settings.geneticCode == "lam")
        codonTableName = files.lamCodonTable;
    else
        fail(" genetic code <" + settings.geneticCode + "> is neither myc nor lam");
    FreeFormReader codonFile = openConfiguration(context, codonTableName);
    const CodonTable table = readCodonTable(codonFile);

    writeSequenceRecords(context, files, settings, table);

    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(files.cdsTable));
    if (!in)
        fail(" file <" + files.cdsTable + "> is not found!");
    std::unique_ptr<OutputFile> listingFile;
    // Only the switch "da" creates the listing file; otherwise Listing gets a null file and stays
    // disabled.
    if (settings.listingSwitch == "da") {
        listingFile = OutputFile::create(context.temporaryFile(files.listing));
        if (!listingFile)
            fail(" file <" + files.listing + "> cannot be created");
    }
    Listing listing(std::move(listingFile), table, settings.codonListing != 0);

    // genes[0] stands for the lines before the first header; its codons go into entry 0.
    std::vector<Gene> genes(1);
    std::vector<std::string> codons;
    // r is the number of the line just read, counted from 1.
    std::int64_t r = 0;
    // Set by a header or a sequence line and cleared by endGene, so the end of the table can tell
    // whether the last gene still waits for its end.
    bool geneOpen = false;
    // Lists the gene, stores the codon count on the newest Gene entry, and empties the buffer for
    // the next gene.
    const auto endGene = [&](std::int64_t lastLine) {
        if (listing.enabled())
            listing.geneEnd(codons, static_cast<std::int64_t>(genes.size()) - 1, lastLine);
        genes.back().codons = static_cast<std::int64_t>(codons.size());
        codons.clear();
        geneOpen = false;
    };
    std::string line;
    while (in->next(line)) {
        ++r;
        if (line.starts_with(">")) {
            if (listing.enabled())
                listing.header(line, r);
            if (genes.size() > 1)
                genes.back().lastLine = r - 2;
            genes.push_back({r + 1, 0, 0});
            geneOpen = true;
        } else if (piece(line, 0) != blankPiece) {
            for (std::size_t i = 0; i < codonsPerScannedLine; ++i) {
                std::string p = piece(line, i);
                if (p == blankPiece)
                    break;
                codons.push_back(std::move(p));
            }
            geneOpen = true;
        } else {
            // The listing is given the line before the separator as the gene's last line.
            endGene(r - 1);
        }
    }
    if (in->failed())
        fail(" file <" + files.cdsTable + "> could not be read");
    // Stage 1 ends every gene with a separator line; a table without one still ends its last gene.
    const std::int64_t lastLine = geneOpen ? r : r - 1;
    if (geneOpen)
        endGene(lastLine);
    // Entry 0 is not a gene, so it is left out of the count.
    const std::int64_t geneCount = static_cast<std::int64_t>(genes.size()) - 1;
    // No header follows the last gene to set its last line, so it is set here.
    if (geneCount > 0)
        genes.back().lastLine = lastLine;

    std::unique_ptr<OutputFile> geneTable = OutputFile::create(context.temporaryFile(files.geneTable));
    if (!geneTable)
        fail(" file <" + files.geneTable + "> cannot be created");
    // trainingCount is at least 0 after the settings check, so rows 0 to trained are flagged 1;
    // with 5 requested and 3 genes, rows 0 to 3 get 1.
    const std::int64_t trained = std::min<std::int64_t>(settings.trainingCount, geneCount);
    for (std::int64_t i = 0; i <= geneCount; ++i) {
        const Gene& gene = genes[static_cast<std::size_t>(i)];
        // Row 0 holds totals in place of a line range: the gene count and the table's last line,
        // together with the codons found before the first header.
        const std::int64_t first = i == 0 ? geneCount : gene.firstLine;
        const std::int64_t second = i == 0 ? lastLine : gene.lastLine;
        geneTable->line(" nom_zap=" + formatI(i, 9) + " " + formatI(first, 9) + "-" + formatI(second, 9)
                        + "vsego_codons=" + formatI(gene.codons, 9) + " uch=" + (i <= trained ? "1" : "0"));
    }
    if (!geneTable->close() || !listing.close())
        fail(" the gene table could not be written");
}

} // namespace quillerlib
