/*
 * Runs the translation-index stage. setUp reads the file list, settings, selection and codon
 * table, then the gene table and the gene codons; it builds the sequence record file from the
 * coding-sequence table when that file is missing, and it opens the output files. run then
 * computes each selected index in the order A, Dz, ADz, Psi, APsi, resetting thresholds and
 * loading helicities before it calls evaluate once or through runSearch. Results go into m_final
 * by summary position. finish logs them, writes the summary line, closes the files and deletes the
 * logs; the free functions format the per-gene, rate and summary lines.
 */
#include "indexstage_p.h"

#include "indexfilelist_p.h"
#include "recordio_p.h"
#include "search_p.h"

#include "quiller.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace quillerlib {

namespace {

// The codons one sequence record holds: the record length divided by three.
constexpr std::size_t codonsPerRecord = RecordFile::recordLength / 3;
constexpr std::size_t nameFieldWidth = 60;
constexpr std::size_t pathFieldWidth = 512;

[[noreturn]] void fail(const std::string& line)
{
    throw StageFailure(QUILLER_COMPUTATION_FAILED, line);
}

// Whole percent, halves rounded away from zero, e.g. 0.4567 gives 46 and 0.125 gives 13.
std::int64_t roundedPercent(double value)
{
    return std::llround(100.0 * value);
}

// Parses columns first..last as an integer. An all-blank field, trailing text as in "12x", or a
// value outside the 64-bit range yields no value instead of an exception.
std::optional<std::int64_t> integerIn(std::string_view line, std::size_t first, std::size_t last)
{
    const std::string field = columns(line, first, last);
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const std::int64_t value = std::stoll(field.substr(start), &used);
        if (field.find_first_not_of(' ', start + used) != std::string::npos)
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const char* typeName(IndexType type)
{
    switch (type) {
    case IndexType::A: return "A";
    case IndexType::Dz: return "Dz";
    case IndexType::ADz: return "ADz";
    case IndexType::Psi: return "Psi";
    case IndexType::APsi: return "APsi";
    }
    return "";
}

struct GeneTable {
    std::vector<IndexGene> genes;
    std::int64_t sequenceLines = 0;
};

// The first line holds the gene count in columns 20-28 and the sequence line count in 30-38. Then
// one line per gene gives its first record (20-28), codon count (52-60) and mark (66). Any mark
// other than 1 becomes 0. firstLine must be at least 2 because the record before it holds the
// gene's header.
GeneTable readGeneTable(const std::filesystem::path& path, const std::string& name)
{
    std::unique_ptr<LineReader> in = LineReader::open(path);
    if (!in)
        fail(" file <" + name + "> is not found!");
    const auto bad = [&name]() { fail(" gene table <" + name + "> cannot be read"); };
    std::string line;
    if (!in->next(line))
        bad();
    const std::optional<std::int64_t> count = integerIn(line, 20, 28);
    const std::optional<std::int64_t> lines = integerIn(line, 30, 38);
    if (!count || !lines || *count < 0)
        bad();
    GeneTable table;
    table.sequenceLines = *lines;
    for (std::int64_t g = 0; g < *count; ++g) {
        if (!in->next(line))
            bad();
        const std::optional<std::int64_t> first = integerIn(line, 20, 28);
        const std::optional<std::int64_t> codons = integerIn(line, 52, 60);
        const std::optional<std::int64_t> mark = integerIn(line, 66, 66);
        if (!first || !codons || !mark || *codons < 0 || *codons > INT32_MAX || *first < 2)
            bad();
        IndexGene gene;
        gene.firstLine = *first;
        gene.codons = static_cast<std::int32_t>(*codons);
        gene.mark = *mark == 1 ? 1 : 0;
        table.genes.push_back(std::move(gene));
    }
    if (in->failed())
        bad();
    return table;
}

// Copies each line of the coding-sequence table, padded or cut to the record length, into the
// record file. Each three-character piece that equals a listed codon is swapped for its
// replacement.
void buildSequenceRecords(const RunContext& context, const IndexFileList& list, const IndexCodonTable& codons,
                          const std::filesystem::path& recordPath)
{
    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(list.cdsTable));
    if (!in)
        fail(" file <" + list.cdsTable + "> is not found!");
    std::unique_ptr<RecordFile> records = RecordFile::create(recordPath);
    if (!records)
        fail(" file <" + list.sequenceRecordFile + "> cannot be created");
    std::string line;
    while (in->next(line)) {
        std::string record = formatA(line, RecordFile::recordLength);
        for (std::size_t i = 0; i < codonsPerRecord; ++i) {
            std::string piece = record.substr(3 * i, 3);
            // Pairs are tried in order on the piece as it stands, so a replacement that equals a
            // later codon is replaced again; only as many pairs as the shorter list holds are
            // used.
            for (std::size_t k = 0; k < codons.codons.size() && k < codons.replacements.size(); ++k) {
                if (piece == codons.codons[k])
                    piece = codons.replacements[k];
            }
            record.replace(3 * i, 3, piece);
        }
        records->append(record);
    }
    if (in->failed() || !records->close())
        fail(" file <" + list.sequenceRecordFile + "> could not be written");
    context.message(" sozdali<" + formatA(recordPath.string(), pathFieldWidth) + "> file");
}

// Codon classes of every gene and its header record; the last usable class of a codon wins.
void readGeneCodons(const std::filesystem::path& recordPath, const std::string& name, const IndexCodonTable& table,
                    std::vector<IndexGene>& genes)
{
    std::unique_ptr<RecordFile> records = RecordFile::open(recordPath);
    if (!records)
        fail(" file <" + name + "> is not found!");
    // Packs three characters into one integer, padding short codons with blanks, so "AT" and "AT "
    // give the same key.
    const auto key = [](std::string_view codon) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 3; ++i)
            value = value << 8 | static_cast<unsigned char>(i < codon.size() ? codon[i] : ' ');
        return value;
    };
    std::unordered_map<std::uint32_t, std::uint8_t> classOf;
    // Only classes with usable above 0 are mapped, numbered from 1 so that 0 can mean no class;
    // with at most 64 classes the number fits in a byte. A codon listed twice keeps its later
    // class.
    for (std::size_t c = 0; c < table.classes.size(); ++c) {
        if (table.classes[c].usable > 0)
            classOf[key(table.classes[c].codon)] = static_cast<std::uint8_t>(c + 1);
    }
    std::string buffer;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        IndexGene& gene = genes[g];
        const auto unreadable = [&name, g]() {
            fail(" record file <" + name + ">: the records of gene " + std::to_string(g + 1) + " cannot be read");
        };
        // The header is the record one below firstLine, which is why the gene table demands
        // firstLine >= 2.
        const std::optional<std::string> header = records->read(gene.firstLine - 1);
        if (!header)
            unreadable();
        gene.header = *header;
        // Records needed at 20 codons each, rounded up: 41 codons give 40/20 + 1 = 3 records, and
        // 0 codons still give one.
        const std::int64_t count = (static_cast<std::int64_t>(gene.codons) - 1) / 20 + 1;
        buffer.clear();
        for (std::int64_t r = 0; r < count; ++r) {
            const std::optional<std::string> record = records->read(gene.firstLine + r);
            if (!record)
                unreadable();
            buffer += *record;
        }
        gene.classes.assign(static_cast<std::size_t>(gene.codons), 0);
        // Codon p starts at offset 3p of the joined records; a codon without a usable class stays
        // 0.
        for (std::size_t p = 0; p < gene.classes.size(); ++p) {
            const auto found = classOf.find(key(std::string_view(buffer).substr(3 * p, 3)));
            if (found != classOf.end())
                gene.classes[p] = found->second;
        }
    }
}

// Rejects settings the evaluation cannot use: negative trims, a zero cpr (it divides every
// per-gene value), more than 255 classes, negative trim search bounds and training ranks outside 1
// <= ido2 <= ido1.
void checkSettings(const IndexSettings& s, const IndexSelection& selection, std::size_t genes)
{
    const auto bad = [](const std::string& what) { throw ConfigError("ib000000.prm: " + what); };
    if (s.nachin < 0 || s.ihvin < 0 || s.nachh < 0 || s.ihvh < 0)
        bad("codons left out at the gene ends cannot be negative");
    if (s.cpr == 0)
        bad("cpr divides the values written per gene and cannot be 0");
    if (s.nco > 255)
        bad("too many codon classes");
    if (selection.nachinFrom < 0 || selection.nachinTo < 0 || selection.ihvinFrom < 0 || selection.ihvinTo < 0)
        throw ConfigError("indsel.fil: the trims cannot be searched below 0");
    if (s.ido2 < 1 || s.ido1 < s.ido2)
        bad("the training ranks must satisfy 1 <= ido2 <= ido1");
    // At least one gene must stay out of the training set, e.g. ido1 = 100 needs 101 genes; this
    // case is a stage failure, not a configuration error.
    if (static_cast<std::size_t>(s.ido1) >= genes)
        fail(" ido1=" + std::to_string(s.ido1) + " leaves no gene of the " + std::to_string(genes)
             + " outside the training set: the genome has too few genes for these settings");
}

// Log texts for a trim search; the two ends differ in the extra A-index line at the 5' end and in
// the leading blanks of the step and radius labels.
SearchTexts trimTexts(bool fivePrime)
{
    const std::string end = fivePrime ? "<5\"-end>" : "<3\"-end>";
    SearchTexts t;
    t.beginLines = fivePrime ? std::vector<std::string>{" ", "A-index ", "Begin maximization at " + end}
                             : std::vector<std::string>{" ", "Begin maximization at " + end};
    t.valuesLabel = "A(x)=";
    t.stepLabel = fivePrime ? "  A=" : "   A=";
    t.radiusLabel = fivePrime ? "    Radius=" : "   Radius=";
    t.failureLine = std::string("No optimal <") + (fivePrime ? "nachin" : "ihvin") + "> found, too many iterations";
    t.resultLabel = end + "=";
    t.spanLabel = "     (+-)";
    t.indexLabel = "A-index=";
    t.endLine = "End maximization at " + end;
    return t;
}

enum class Threshold { Atrmn1, Tsmin, Atmin };

// Log texts for a threshold search; the begin lines name the index except for atrmn1, which only A
// searches, and for atmin under APsi.
SearchTexts thresholdTexts(Threshold threshold, IndexType type)
{
    const std::string index = typeName(type);
    SearchTexts t;
    std::string what;
    switch (threshold) {
    case Threshold::Atrmn1:
        what = "<tRNA binding time threshould>";
        t.beginLines = {" ", "Begin maximization by " + what};
        t.failureLine = "No optimal <atrmn1> found, too many iterations";
        t.resultLabel = what + "=";
        break;
    case Threshold::Tsmin:
        what = "<min time of transloc.>";
        t.beginLines = {" ", index + "-index ", "Begin maximization by " + what};
        t.failureLine = "No optimal <tsmin> found, too many iterations";
        t.resultLabel = "tsmin=";
        break;
    case Threshold::Atmin:
        what = "<min. time of tRNA binding>";
        t.beginLines = type == IndexType::APsi ? std::vector<std::string>{"Begin maximization by " + what}
                                               : std::vector<std::string>{" ", index + "-index ",
                                                                          "Begin maximization by " + what};
        t.failureLine = "No optimal <atmin> found, too many iterations";
        t.resultLabel = "atmin=";
        break;
    }
    t.valuesLabel = index + "(x)=";
    t.stepLabel = "   " + index + "=";
    t.radiusLabel = type == IndexType::APsi ? "  Radius=" : "Radius=";
    t.spanLabel = "(+-)";
    t.indexLabel = index + "-index=";
    t.endLine = "End maximization by " + what;
    return t;
}

// One run of the stage: its tables, open files and final indices.
class IndexStage {
public:
    explicit IndexStage(const RunContext& context) : m_context(context) {}

    void run();

private:
    void setUp();
    IndexValue evaluateNow();
    void record(IndexType type, IndexValue value);
    void writeResultLine(IndexType type);
    void writeBlocks(IndexType type);
    void computeA();
    void computeTranslocationOnly(IndexType type);
    void computeCombined(IndexType type);
    void finish();
    // Writes to the run log, which setUp opens, so it must not be called before setUp.
    void logLine(const std::string& line) { m_runLog->line(line); }
    const std::vector<double>& helicities(const std::string& name);

    // Held by reference, so the context must outlive the stage.
    const RunContext& m_context;
    IndexFileList m_list;
    IndexSelection m_selection;
    IndexModel m_model;
    EvaluationState m_state;
    // Value and radius per index, at summaryPosition minus one; an index not computed stays at
    // zero.
    FinalIndices m_final = {};
    // Helicity values by file name, so a file shared by two index types is read once.
    std::map<std::string, std::vector<double>> m_helicity;
    // Stays null unless the rate-table switch asks for the file; writeBlocks and finish test it.
    std::unique_ptr<OutputFile> m_rateTable;
    std::unique_ptr<OutputFile> m_genesFile;
    std::unique_ptr<OutputFile> m_runLog;
    std::unique_ptr<OutputFile> m_stageLog;
};

// The order matters: the settings supply the word counts of the codon table, and checkSettings
// needs the gene count, so both must come first.
void IndexStage::setUp()
{
    m_list = readIndexFileList(m_context.configurationFile(indexFileListName));
    std::optional<FreeFormReader> settings = FreeFormReader::open(m_context.configurationFile(m_list.settingsFile));
    if (!settings)
        fail(freeLine({"file <ib000000.prm> is not found!"}));
    m_model.settings = readIndexSettings(*settings);
    IndexSettings& s = m_model.settings;

    if (m_list.rateTableSwitch.starts_with("da")) {
        m_rateTable = OutputFile::create(m_context.temporaryFile(m_list.rateTableFile));
        if (!m_rateTable)
            fail(" file <" + m_list.rateTableFile + "> cannot be created");
    }
    m_genesFile = OutputFile::create(m_context.temporaryFile(m_list.perGeneIndexFile));
    if (!m_genesFile)
        fail(" file <" + m_list.perGeneIndexFile + "> cannot be created");

    const std::filesystem::path selectionPath = m_context.configurationFile(m_list.indexSelectionFile);
    std::optional<FreeFormReader> selection = FreeFormReader::open(selectionPath);
    if (!selection)
        fail(" file<" + formatA(selectionPath.string(), pathFieldWidth) + "> is not found!");
    m_selection = readIndexSelection(*selection);

    std::optional<FreeFormReader> codons = FreeFormReader::open(m_context.configurationFile(m_list.codonTable));
    if (!codons)
        fail(" file <" + m_list.codonTable + "> is not found!");
    // A codon-table error becomes a stage failure with code 1001 instead of leaving as a
    // ConfigError.
    try {
        m_model.codonTable = readIndexCodonTable(*codons, s.nam, s.nco, s.nco64);
    } catch (const ConfigError& error) {
        // The stage's own code first, then which file and line fell short, for the user to mend.
        fail(freeLine({"1001", error.what()}));
    }

    GeneTable geneTable = readGeneTable(m_context.temporaryFile(m_list.geneTable), m_list.geneTable);
    m_model.genes = std::move(geneTable.genes);
    checkSettings(s, m_selection, m_model.genes.size());

    const std::filesystem::path recordPath = m_context.temporaryFile(m_list.sequenceRecordFile);
    std::error_code error;
    // The record file is built only when absent, so a file from an earlier run is reused as it is;
    // an error during the check counts as absent.
    if (!std::filesystem::exists(recordPath, error))
        buildSequenceRecords(m_context, m_list, m_model.codonTable, recordPath);
    readGeneCodons(recordPath, m_list.sequenceRecordFile, m_model.codonTable, m_model.genes);

    m_runLog = OutputFile::create(m_context.temporaryFile(runLogName));
    if (!m_runLog)
        fail(std::string(" file <") + runLogName + "> cannot be created");
    m_stageLog = OutputFile::create(m_context.temporaryFile(m_list.stageLog));
    if (!m_stageLog)
        fail(" file <" + m_list.stageLog + "> cannot be created");
    m_model.helicitySource = m_list.helicitySourceName;
}

// Reads a helicity file on first use and serves the cached values after; the returned reference
// stays valid because std::map does not move its elements on insertion.
const std::vector<double>& IndexStage::helicities(const std::string& name)
{
    auto found = m_helicity.find(name);
    if (found == m_helicity.end()) {
        std::vector<double> values = readHelicityFile(m_context.temporaryFile(name), name, m_model.genes.size());
        found = m_helicity.emplace(name, std::move(values)).first;
    }
    return found->second;
}

// Each call overwrites m_state, which writeBlocks and finish read later.
IndexValue IndexStage::evaluateNow()
{
    evaluate(m_model, m_state, m_stageLog.get());
    return {m_state.rasst, m_state.radius};
}

// Only finite values are recorded, so the summary never gets NaN or infinity; the slot follows
// summary order, not the type code.
void IndexStage::record(IndexType type, IndexValue value)
{
    if (!std::isfinite(value.value) || !std::isfinite(value.radius))
        fail(std::string(" the ") + typeName(type) + " index is not a finite number");
    m_final[static_cast<std::size_t>(summaryPosition(type) - 1)] = {value.value, value.radius};
}

void IndexStage::writeResultLine(IndexType type)
{
    logLine(freeLine({" "}));
    logLine(freeLine({std::string(typeName(type)) + "= ", freeNumber(m_state.rasst), "   Radius= ",
                      freeNumber(m_state.radius)}));
}

// Writes the rate table only for A, ADz and APsi, then the per-gene list in rank order for every
// type. Both read m_state, so this must come after the evaluation whose results are wanted.
void IndexStage::writeBlocks(IndexType type)
{
    const int code = static_cast<int>(type);
    if (m_rateTable && type != IndexType::Dz && type != IndexType::Psi) {
        m_rateTable->line(freeLine({" "}));
        m_rateTable->line(freeLine({"index=", freeNumber(code)}));
        m_rateTable->line(freeLine({"indexi sformirivali"}));
        const std::vector<IndexCodonClass>& classes = m_model.codonTable.classes;
        for (std::size_t c = 0; c < classes.size(); ++c)
            m_rateTable->line(rateLine(static_cast<std::int64_t>(c + 1), classes[c].codon, classes[c].aminoAcid,
                                       m_state.codonRates[c], codonFrequencies(m_state)[c]));
        // An empty class list still leaves one empty line in the block.
        if (classes.empty())
            m_rateTable->line("");
    }
    if (type == IndexType::Dz || type == IndexType::ADz || type == IndexType::APsi)
        m_genesFile->line(freeLine({" "}));
    m_genesFile->line(freeLine({"index=", freeNumber(code)}));
    // Ranks count from 1 and skorOrder holds gene numbers from 1, so gene g's rate and header sit
    // at g - 1; checkSettings keeps cpr non-zero.
    for (std::size_t rank = 1; rank <= m_state.skorOrder.size(); ++rank) {
        const std::int32_t gene = m_state.skorOrder[rank - 1];
        const double value = m_state.skor[static_cast<std::size_t>(gene - 1)] / m_model.settings.cpr;
        m_genesFile->line(geneIndexLine(static_cast<std::int64_t>(rank), gene, value,
                                        m_model.genes[static_cast<std::size_t>(gene - 1)].header));
    }
}

// With no search switch set, A is one evaluation. Otherwise the searches run in the order nachin,
// ihvin, atrmn1, each starting from the settings the previous one left. The recorded A is the best
// of the last search that ran.
void IndexStage::computeA()
{
    IndexSettings& s = m_model.settings;
    IndexSelection& sel = m_selection;
    if (!sel.maximiseNachin && !sel.maximiseIhvin && !sel.maximiseAtrmn1) {
        const IndexValue value = evaluateNow();
        record(IndexType::A, value);
        logLine(freeLine({" "}));
        logLine(freeLine({"A= ", freeNumber(value.value), "   Radius= ", freeNumber(value.radius)}));
        writeBlocks(IndexType::A);
        return;
    }
    const auto log = [this](const std::string& line) { logLine(line); };
    IndexValue best;
    if (sel.maximiseNachin) {
        const SearchOutcome outcome = runSearch(
            {static_cast<double>(sel.nachinFrom), static_cast<double>(sel.nachinTo), true, trimTexts(true)},
            [&](double trial) {
                s.nachin = static_cast<std::int32_t>(trial);
                return evaluateNow();
            },
            log);
        sel.maximiseNachin = false;
        // The found value stays in the settings, so the next search and the later index types
        // start from it.
        s.nachin = static_cast<std::int32_t>(outcome.setting);
        best = outcome.best;
    }
    if (sel.maximiseIhvin) {
        const SearchOutcome outcome = runSearch(
            {static_cast<double>(sel.ihvinFrom), static_cast<double>(sel.ihvinTo), true, trimTexts(false)},
            [&](double trial) {
                s.ihvin = static_cast<std::int32_t>(trial);
                return evaluateNow();
            },
            log);
        sel.maximiseIhvin = false;
        s.ihvin = static_cast<std::int32_t>(outcome.setting);
        best = outcome.best;
    }
    if (sel.maximiseAtrmn1) {
        const SearchOutcome outcome = runSearch(
            {sel.atrmn1From, sel.atrmn1To, false, thresholdTexts(Threshold::Atrmn1, IndexType::A)},
            [&](double trial) {
                s.atrmn1 = trial;
                return evaluateNow();
            },
            log);
        sel.maximiseAtrmn1 = false;
        s.atrmn1 = outcome.setting;
        best = outcome.best;
    }
    record(IndexType::A, best);
    writeBlocks(IndexType::A);
}

void IndexStage::computeTranslocationOnly(IndexType type)
{
    record(type, evaluateNow());
    writeResultLine(type);
    writeBlocks(type);
}

// With the switch set, the search runs over tsmin when A beat the translocation-only index (Dz or
// Psi), else over atmin. Its result is kept only if it beats A; otherwise the threshold drops to
// its lower search bound and one evaluation gives the index. Without the switch, one evaluation
// does.
void IndexStage::computeCombined(IndexType type)
{
    IndexSettings& s = m_model.settings;
    bool& switchOn = type == IndexType::ADz ? m_selection.maximiseADz : m_selection.maximiseAPsi;
    if (switchOn) {
        switchOn = false;
        const IndexType alone = type == IndexType::ADz ? IndexType::Dz : IndexType::Psi;
        // Both read as 0 when that index was not computed earlier in this run, since m_final
        // starts zeroed.
        const double aIndex = m_final[static_cast<std::size_t>(summaryPosition(IndexType::A) - 1)][0];
        const double aloneIndex = m_final[static_cast<std::size_t>(summaryPosition(alone) - 1)][0];
        // E.g. A = 0.62 against Dz = 0.55 searches tsmin; equal values search atmin.
        const bool byTsmin = aIndex > aloneIndex;
        double& setting = byTsmin ? s.tsmin : s.atmin;
        const double from = byTsmin ? m_selection.tsminFrom : m_selection.atminFrom;
        const double to = byTsmin ? m_selection.tsminTo : m_selection.atminTo;
        const SearchOutcome outcome = runSearch(
            {from, to, false, thresholdTexts(byTsmin ? Threshold::Tsmin : Threshold::Atmin, type)},
            [&](double trial) {
                setting = trial;
                return evaluateNow();
            },
            [this](const std::string& line) { logLine(line); });
        setting = outcome.setting;
        if (outcome.best.value > aIndex) {
            record(type, outcome.best);
            writeBlocks(type);
            return;
        }
        logLine(freeLine({std::string(typeName(type)) + " index degenerate, reduce " + (byTsmin ? "tsmin" : "atmin")
                              + " to",
                          freeNumber(from)}));
        setting = from;
    }
    record(type, evaluateNow());
    writeResultLine(type);
    writeBlocks(type);
}

// Logs the five indices in code order, mapping each through summaryPosition since m_final is in
// summary order, then writes the summary line.
void IndexStage::finish()
{
    static constexpr IndexType codeOrder[] = {IndexType::A, IndexType::Dz, IndexType::ADz, IndexType::Psi,
                                              IndexType::APsi};
    static constexpr const char* labels[] = {"A-index   =", "Dz-index  =", "ADz-index =", "Psi-index =",
                                             "APsi-index="};
    logLine(freeLine({" "}));
    logLine(freeLine({"Maximum indices:"}));
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& pair = m_final[static_cast<std::size_t>(summaryPosition(codeOrder[i]) - 1)];
        logLine(freeLine({labels[i], freeNumber(pair[0]), "(+-)", freeNumber(pair[1])}));
    }
    logLine(freeLine({"Calculation finished "}));

    const int group = translationGroup(m_final);
    std::unique_ptr<OutputFile> summary = OutputFile::create(m_context.temporaryFile(summaryName));
    if (!summary)
        fail(std::string(" file <") + summaryName + "> cannot be created");
    summary->line(summaryLine(m_state.igenov, static_cast<std::int64_t>(m_model.genes.size()), m_final, group));
    // The && chain stops closing at the first file that fails, and the stage then fails.
    const bool written = summary->close() && m_genesFile->close() && m_runLog->close() && m_stageLog->close()
                         && (!m_rateTable || m_rateTable->close());
    // The per-gene file is released whether or not the writes succeeded.
    m_genesFile.reset();
    if (!written)
        fail(" the result files could not be written");
    // The run log, stage log and rate table are deleted only after every write succeeded; the
    // per-gene file and summary stay. Removal errors are ignored.
    std::error_code ignored;
    std::filesystem::remove(m_context.temporaryFile(runLogName), ignored);
    std::filesystem::remove(m_context.temporaryFile(m_list.stageLog), ignored);
    if (m_rateTable)
        std::filesystem::remove(m_context.temporaryFile(m_list.rateTableFile), ignored);
}

// Before each selected type the thresholds are reset: atmin and atmax to 0.1 and 1 for types that
// include A, else 0; tsmin and tsmax to 0 for A, else 0.1 and 1, where Dz takes the
// single-precision 0.1. Values found by searches of earlier types therefore carry over only for
// the trims and atrmn1.
void IndexStage::run()
{
    setUp();
    static constexpr IndexType codeOrder[] = {IndexType::A, IndexType::Dz, IndexType::ADz, IndexType::Psi,
                                              IndexType::APsi};
    bool any = false;
    for (IndexType type : codeOrder) {
        if (!m_selection.calculate[static_cast<int>(type) - 1])
            continue;
        any = true;
        IndexSettings& s = m_model.settings;
        const bool withA = type == IndexType::A || type == IndexType::ADz || type == IndexType::APsi;
        s.atmin = withA ? 0.1 : 0.0;
        s.atmax = withA ? 1.0 : 0.0;
        s.tsmin = type == IndexType::A ? 0.0 : type == IndexType::Dz ? singlePointOne : 0.1;
        s.tsmax = type == IndexType::A ? 0.0 : 1.0;
        m_model.indexType = static_cast<int>(type);
        if (type == IndexType::A) {
            m_model.kind = TranslocationKind::None;
            m_model.helicity.clear();
        } else {
            const bool dz = type == IndexType::Dz || type == IndexType::ADz;
            m_model.kind = dz ? TranslocationKind::Dz : TranslocationKind::Psi;
            // Copies the cached values into the model; helicityStatistics then reads them, and its
            // emat and esig replace the values from the settings file.
            m_model.helicity = helicities(dz ? m_list.helicityDz : m_list.helicityPsi);
            const HelicityStatistics statistics = helicityStatistics(m_model);
            s.emat = statistics.emat;
            s.esig = statistics.esig;
        }
        switch (type) {
        case IndexType::A: computeA(); break;
        case IndexType::Dz:
        case IndexType::Psi: computeTranslocationOnly(type); break;
        case IndexType::ADz:
        case IndexType::APsi: computeCombined(type); break;
        }
        // Clearing the flag marks this type as done for the rest of the run.
        m_selection.calculate[static_cast<int>(type) - 1] = false;
    }
    if (!any)
        logLine(freeLine({"All flag_calc_index are <0>"}));
    finish();
}

} // namespace

// Each gene takes two lines: a header that is skipped and a line whose columns 40-56 hold the
// value. D or d exponents are turned into E for strtod, e.g. 1.5D-02 gives 0.015. Trailing blanks
// pass, but other trailing text, no number, or a NaN or infinite value fails the stage; lines
// after the last gene are not read.
std::vector<double> readHelicityFile(const std::filesystem::path& path, const std::string& name, std::size_t genes)
{
    std::unique_ptr<LineReader> in = LineReader::open(path);
    if (!in)
        fail(" file <" + name + "> is not found!");
    std::vector<double> values;
    std::string header;
    std::string line;
    for (std::size_t g = 0; g < genes; ++g) {
        if (!in->next(header) || !in->next(line))
            fail(" helicity file <" + name + "> ends before gene " + std::to_string(g + 1));
        std::string field = columns(line, 40, 56);
        for (char& c : field) {
            if (c == 'D' || c == 'd')
                c = 'E';
        }
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        if (end == field.c_str() || trimRight(end).size() != 0 || !std::isfinite(value))
            fail(" helicity file <" + name + ">: the value of gene " + std::to_string(g + 1) + " cannot be read");
        values.push_back(value);
    }
    return values;
}

// Summary order differs from code order: Psi precedes ADz.
int summaryPosition(IndexType type)
{
    switch (type) {
    case IndexType::A: return 1;
    case IndexType::Dz: return 2;
    case IndexType::Psi: return 3;
    case IndexType::ADz: return 4;
    case IndexType::APsi: return 5;
    }
    return 1;
}

int translationGroup(const FinalIndices& indices)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        if (indices[i][0] > indices[best][0])
            best = i;
    }
    const double largest = indices[best][0];
    std::optional<std::size_t> second;
    for (std::size_t i = 0; i < 5; ++i) {
        if (indices[i][0] < largest && (!second || indices[i][0] > indices[*second][0]))
            second = i;
    }
    if (!second || roundedPercent(largest) != roundedPercent(indices[*second][0]))
        return static_cast<int>(best) + 1;
    return indices[best][1] < indices[*second][1] ? static_cast<int>(best) + 1 : static_cast<int>(*second) + 1;
}

// Gene counts, then each value and radius as whole percents of widths 5 and 2 in summary order,
// then the group digit; e.g. 0.612 with radius 0.034 is written as 61 and 3.
std::string summaryLine(std::int32_t ribosomalGenes, std::int64_t genes, const FinalIndices& indices, int group)
{
    std::string line = formatI(ribosomalGenes, 3) + "   " + formatI(genes, 5) + "   ";
    for (const auto& pair : indices)
        line += formatI(roundedPercent(pair[0]), 5) + "/" + formatI(roundedPercent(pair[1]), 2) + "      ";
    return line + formatI(group, 1);
}

// p1 is the position of '=' in the first =" pair, or 0 when there is none, and p2 the distance to
// the next quote. The field ends at that quote and starts at the first '/' before it, else at
// column 1. E.g. name="abc/def" gives /def" and name="abc" gives name="abc", both padded to 60;
// without any quote only column 1 remains.
std::string nameField(std::string_view header)
{
    const std::string h = formatA(header, nameFieldWidth);
    // Positions below count from 1, as in the header's columns.
    const std::size_t opening = h.find("=\"");
    const std::size_t p1 = opening == std::string::npos ? 0 : opening + 1;
    const std::size_t searchFrom = p1 + 2;
    std::size_t p2 = 0;
    if (searchFrom <= nameFieldWidth) {
        const std::size_t quote = h.find('"', searchFrom - 1);
        p2 = quote == std::string::npos ? 0 : quote + 1 - (searchFrom - 1);
    }
    const std::size_t e = std::min(p1 + 1 + p2, nameFieldWidth);
    const std::size_t slash = h.substr(0, e).find('/');
    const std::size_t p3 = slash == std::string::npos ? 1 : slash + 1;
    return formatA(h.substr(p3 - 1, e - p3 + 1), nameFieldWidth);
}

// Rank and gene number six columns each, the value in exponent form 12 wide with 5 decimals, then
// the header's name field.
std::string geneIndexLine(std::int64_t rank, std::int64_t gene, double value, std::string_view header)
{
    return formatI(rank, 6) + formatI(gene, 6) + " ind=" + formatE(value, 12, 5) + " " + nameField(header);
}

std::string rateLine(std::int64_t number, std::string_view codon, std::string_view aminoAcid, double rate,
                     double frequency)
{
    return formatI(number, 3) + " " + formatA(codon, 3) + " " + formatA(aminoAcid, 3) + " rate="
           + formatF(rate, 10, 3) + " freq=" + formatF(frequency, 10, 3);
}

// On any failure the per-gene file is removed before the exception goes on. The file list is read
// again because the stage's own copy may not exist yet, and this also removes a per-gene file of
// an earlier run under the same name.
void compute_translation_indices(const RunContext& context)
{
    IndexStage stage(context);
    try {
        stage.run();
    } catch (...) {
        // A cut-short per-gene file must not be taken for a result.
        try {
            const IndexFileList list = readIndexFileList(context.configurationFile(indexFileListName));
            std::error_code ignored;
            std::filesystem::remove(context.temporaryFile(list.perGeneIndexFile), ignored);
        } catch (const ConfigError&) {
            // Without the file list no per-gene file was created.
        }
        throw;
    }
}

} // namespace quillerlib
