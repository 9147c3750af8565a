/*
 * Extracts coding-region sequences from an annotated flat file into tables, steered by a parameter
 * file and a job list. read_genbank_cds reads both, turning a ConfigError into a return code, then
 * reparses the temporary input copy for each job. CopyParser collects feature locations and
 * headers up to the sequence-start line, then the bases. writeCdsTable cuts each feature's region
 * with selectAndCut and writes its header and bases in 60-base lines. With an operon tag set, kept
 * features pass through a window of three, and only a middle one that meets operonTagHolds is
 * written. Positions are 1-based throughout.
 */
#include "cdsextraction_p.h"

#include "recordio_p.h"

#include "quiller.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>

namespace quillerlib {

namespace {

// Lines before the sequence are cut to their first 80 characters.
constexpr std::size_t parsedLineLength = 80;
// The first sequence line is kept to 120 characters, which covers skipWidthOf's 20-character scan
// and any skip plus the 70-column field.
constexpr std::size_t firstSequenceLineLength = 120;
constexpr std::size_t sequenceFieldLength = 70;
constexpr std::size_t basesPerSequenceLine = 60;
constexpr int maximumSkipWidth = 6;
// The 1-based column where a feature's location and a qualifier's text begin.
constexpr std::size_t locationColumn = 22;
constexpr std::size_t qualifierTextLast = 79;

struct TagName {
    OperonTag tag;
    std::string_view text;
};

// In the order the tags are tested: record 30 is compared on each tag's length.
constexpr std::array operonTagNames = {
    TagName{OperonTag::NotLastInOperon, "<ne_poslednii_orf_v_operone>"},
    TagName{OperonTag::NotFirstInOperon, "<ne_pervii_orf_v_operone>"},
    TagName{OperonTag::SingleGeneOperon, "<v_oper_odin_orf>"},
    TagName{OperonTag::EndOfOperon2, "<orf_v_end_oper2>"},
    TagName{OperonTag::EndOfOperon1, "<orf_v_end_oper1>"},
    TagName{OperonTag::StartOfOperon1, "<orf_v_nach_oper1>"},
    TagName{OperonTag::InsideOperon, "<orf_vnut_oper>"},
    TagName{OperonTag::StartOfOperon2, "<orf_v_nach_oper2>"},
};

// Every configuration error names the parameter file; read_genbank_cds catches it.
[[noreturn]] void invalid(const std::string& what)
{
    throw ConfigError(std::string(cdsParameterFileName) + ": " + what);
}

// A 12-character text, right-trimmed, then the 1-based first and last column it must appear in.
// first must be at least 1 and last not below it.
ColumnText readColumnText(FreeFormReader& in, const char* what)
{
    ColumnText field;
    field.text = std::string(trimRight(in.text(12)));
    field.first = in.integer();
    field.last = in.integer();
    if (field.first < 1 || field.last < field.first)
        invalid(std::string("the columns of the ") + what + " are not a range");
    return field;
}

int readCount(FreeFormReader& in, const char* what)
{
    const int count = in.integer();
    if (count < 0)
        invalid(std::string("the number of ") + what + " is negative");
    return count;
}

// count texts of last - first + 1 characters each, all read from one new record. With count 0
// nothing is read and the range is not checked.
std::vector<std::string> readTexts(FreeFormReader& in, int count, int first, int last, const char* what)
{
    if (count > 0 && (first < 1 || last < first))
        invalid(std::string("the positions of the ") + what + " are not a range");
    std::vector<std::string> texts;
    if (count > 0) {
        in.beginRead();
        for (int i = 0; i < count; ++i)
            texts.push_back(in.text(static_cast<std::size_t>(last - first + 1)));
    }
    return texts;
}

int readSkipWidth(int width)
{
    if (width < 0 || width > maximumSkipWidth)
        invalid("a skip width is outside 0 to 6");
    return width;
}

std::string fromLocationColumn(const std::string& line)
{
    // Column 22 on; a line shorter than 22 characters has no location text.
    return line.size() >= locationColumn ? line.substr(locationColumn - 1) : std::string();
}

void appendSequenceField(std::string& bases, std::string_view line, int skipWidth)
{
    // The 70-column field starts after skipWidth columns. Its first five columns and the blank
    // before each further block are skipped, so six blocks of 10 bases are taken. Example, skip 0:
    // the blocks come from columns 6–15, 17–26 and so on up to 61–70.
    const std::string field = columns(line, static_cast<std::size_t>(skipWidth) + 1,
                                      static_cast<std::size_t>(skipWidth) + sequenceFieldLength);
    for (std::size_t block = 0; block < 6; ++block)
        bases.append(field, 5 + 11 * block, 10);
}

// The sequence length written on the length-keyword line: the first number from column 25 on. Only a
// cross-check: writers differ on where the number ends (column 35 or 40).
std::optional<std::int64_t> declaredLength(std::string_view line)
{
    const std::string field = columns(line, 25, 40);
    const std::size_t start = field.find_first_of("0123456789");
    if (start == std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    // Digits are taken from the first one on, until a non-digit or the end of column 40.
    for (std::size_t i = start; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

// extension5 and extension3 come from the key of the last feature line matched and are used for
// every feature of the copy.
struct ParsedCopy {
    bool sequenceFound = false;
    std::vector<CdsFeature> features;
    std::string bases;
    std::int64_t extension5 = 0;
    std::int64_t extension3 = 0;
    std::optional<std::int64_t> declaredLength;
};

// Pass 1 over the copy: features up to the sequence-start line, then the sequence.
class CopyParser {
public:
    // The job's header prefix, without trailing blanks, begins every feature header.
    CopyParser(LineReader& reader, const CdsParameters& parameters, std::string_view headerPrefix)
        : m_reader(reader), m_parameters(parameters), m_prefix(trimRight(headerPrefix))
    {
    }

    ParsedCopy parse()
    {
        ParsedCopy result;
        bool lengthLineSeen = false;
        std::string line;
        while (nextLine(line)) {
            // The first sequence-start line ends pass 1, with the main keyword tested before the
            // alternative; feature lines after it are never read.
            if (m_parameters.sequenceStart.matches(line)) {
                readSequence(result, m_parameters.sequenceSkip);
                return result;
            }
            if (m_parameters.alternativeStart.matches(line)) {
                readSequence(result, m_parameters.alternativeSkip);
                return result;
            }
            // Only the first length line is taken.
            if (!lengthLineSeen && m_parameters.lengthKeyword.matches(line)) {
                lengthLineSeen = true;
                result.declaredLength = declaredLength(line);
            }
            // The first key that matches decides; a line matching no key is passed over.
            for (const FeatureKey& key : m_parameters.featureKeys) {
                if (key.key.matches(line)) {
                    result.extension5 = key.extension5;
                    result.extension3 = key.extension3;
                    result.features.push_back(readFeature(line));
                    break;
                }
            }
        }
        return result;
    }

private:
    // The next line as the parser sees it: its first 80 characters; a pushed-back line comes first.
    bool nextLine(std::string& line)
    {
        // A pushed-back line was cut when it was first read, so it is returned as it is.
        if (m_pending) {
            line = std::move(*m_pending);
            m_pending.reset();
            return true;
        }
        if (!m_reader.next(line))
            return false;
        if (line.size() > parsedLineLength)
            line.resize(parsedLineLength);
        return true;
    }

    CdsFeature readFeature(const std::string& featureLine)
    {
        std::string location = fromLocationColumn(featureLine);
        std::string line;
        // The location runs on until a qualifier line, or a line that no longer belongs to the feature
        // (the next feature's line must not be taken into this one's location).
        while (nextLine(line)) {
            // A qualifier line has the qualifier mark in column 22.
            const bool qualifier = line.size() >= locationColumn
                                   && line[locationColumn - 1] == m_parameters.qualifierMark;
            if (qualifier || !m_parameters.continuation.matches(line)) {
                m_pending = std::move(line);
                break;
            }
            location += fromLocationColumn(line);
        }
        const ParsedLocation parsed = parseLocation(location);
        CdsFeature feature;
        feature.strand = parsed.strand;
        feature.coordinates = parsed.coordinates;
        feature.header = m_prefix;
        // The line that stopped the location loop was pushed back and is read again here. A
        // qualifier line is used if it is a continuation; a line that is not goes back once more,
        // for parse.
        while (nextLine(line)) {
            if (!m_parameters.continuation.matches(line)) {
                m_pending = std::move(line);
                break;
            }
            // Every configured qualifier that matches adds the line's columns 22 to 79. The header
            // is right-trimmed first, so the text follows its last non-blank character with no
            // space between.
            for (const ColumnText& qualifier : m_parameters.qualifiers) {
                if (qualifier.matches(line)) {
                    feature.header.resize(trimRight(feature.header).size());
                    feature.header += columns(line, locationColumn, qualifierTextLast);
                }
            }
        }
        // Removes any blanks that the last appended column text ends with.
        feature.header.resize(trimRight(feature.header).size());
        return feature;
    }

    void readSequence(ParsedCopy& result, int configuredSkip)
    {
        result.sequenceFound = true;
        std::string line;
        // Sequence lines come straight from the reader, not through nextLine, so they are not cut
        // to 80 characters. "//" or the end of input right away gives no bases, yet the sequence
        // still counts as found.
        if (!m_reader.next(line) || line.starts_with("//"))
            return;
        if (line.size() > firstSequenceLineLength)
            line.resize(firstSequenceLineLength);
        // The column of the first letter decides the skip width for this line and every later one.
        const int skipWidth = skipWidthOf(line, configuredSkip);
        std::string& bases = result.bases;
        appendSequenceField(bases, line, skipWidth);
        while (m_reader.next(line) && !line.starts_with("//"))
            appendSequenceField(bases, line, skipWidth);
        // The short last line was padded with blanks; the bases read end at the last letter.
        const std::size_t end = bases.find_last_not_of(' ');
        bases.resize(end == std::string::npos ? 0 : end + 1);
    }

    LineReader& m_reader;
    const CdsParameters& m_parameters;
    std::string m_prefix;
    std::optional<std::string> m_pending;
};

bool isJunctionMode(RegionMode mode)
{
    return mode == RegionMode::ExonIntron || mode == RegionMode::IntronExon;
}

// Empty bases write no line.
void writeStretch(OutputFile& out, std::string_view bases)
{
    for (std::size_t at = 0; at < bases.size(); at += basesPerSequenceLine)
        out.line(bases.substr(at, basesPerSequenceLine));
}

// Keeps writtenLength bases at the configured end of the first span bases, with the count clamped
// to 0 and that length. Example: 100 bases, span 80, writtenLength 30: the 5' end gives bases
// 1–30, and the 3' end gives bases 51–80.
std::string_view writtenStretch(const CdsParameters& parameters, std::string_view region, std::int64_t span)
{
    const std::int64_t available = std::min<std::int64_t>(span, static_cast<std::int64_t>(region.size()));
    const std::int64_t w = std::max<std::int64_t>(0, std::min(parameters.writtenLength, available));
    if (parameters.writtenEnd == WrittenEnd::FivePrime)
        return region.substr(0, static_cast<std::size_t>(w));
    return region.substr(static_cast<std::size_t>(available - w), static_cast<std::size_t>(w));
}

// Example: six coordinates give "exon=" 3 when the first coordinate is 1, and "intr=" 2 when it is
// 2.
std::string headerLine(const CdsParameters& parameters, const CdsFeature& feature, const CutRegion& region)
{
    const std::int64_t n = static_cast<std::int64_t>(feature.coordinates.size());
    const bool exons = parameters.firstCoordinate == 1;
    std::string line = feature.header;
    line += " \"";
    line += feature.strand;
    line += "\"-frame (" + formatI(region.headerLeft, 8) + "-" + formatI(region.headerRight, 8);
    line += exons ? ") exon=" : ") intr=";
    line += formatI(exons ? n / 2 : n / 2 - 1, 8);
    return line;
}

// A kept feature waiting in the operon window, with the extended span of its coordinates and its
// 1-based place in the feature list.
struct StoredFeature {
    OperonNeighbour position;
    std::string header;
    std::string region;
    std::int64_t number = 0;
};

// Pass 2: selection and output of one job.
void writeCdsTable(const CdsParameters& parameters, const ParsedCopy& parsed, OutputFile& out,
                   const RunContext& context)
{
    const CircularSequence sequence(parsed.bases);
    std::deque<StoredFeature> window;
    std::int64_t outside = 0;
    std::int64_t number = 0;
    // Each job writes its table anew: the numbers belong to the last one.
    if (context.cdsFeatureNumbers)
        context.cdsFeatureNumbers->clear();
    // number counts every parsed feature, kept or not, so the recorded numbers point into the
    // whole feature list.
    for (const CdsFeature& feature : parsed.features) {
        ++number;
        bool outsideSequence = false;
        std::optional<CutRegion> region = selectAndCut(parameters, sequence, feature, parsed.extension5,
                                                       parsed.extension3, &outsideSequence);
        if (outsideSequence)
            ++outside;
        if (!region)
            continue;
        // Without an operon tag every kept feature is written at once, measured from its own
        // region's ends.
        if (parameters.operonTag == OperonTag::None) {
            if (context.cdsFeatureNumbers)
                context.cdsFeatureNumbers->push_back(number);
            out.line(headerLine(parameters, feature, *region));
            writeStretch(out, writtenStretch(parameters, region->bases,
                                             static_cast<std::int64_t>(region->bases.size())));
            out.line("  ");
            continue;
        }
        // The window holds the last three kept features in list order. Only the middle one can be
        // written, so a copy's first and last kept features never are.
        window.push_back({{feature.strand, region->operonFirst, region->operonLast}, feature.header,
                          std::move(region->bases), number});
        if (window.size() > 3)
            window.pop_front();
        if (window.size() == 3
            && operonTagHolds(parameters, window[0].position, window[1].position, window[2].position,
                              parsed.extension5, parsed.extension3)) {
            const StoredFeature& m = window[1];
            if (context.cdsFeatureNumbers)
                context.cdsFeatureNumbers->push_back(m.number);
            out.line(m.header);
            // Measured over the middle feature's whole extended span, not over its region's
            // length.
            writeStretch(out, writtenStretch(parameters, m.region, m.position.last - m.position.first + 1));
            out.line("  ");
        }
    }
    if (outside > 0)
        context.message(" " + std::to_string(outside)
                        + " coding sequences reach beyond the sequence and were left out");
}

} // namespace

// Example: text "CDS", columns 6 to 20, and the 8-character line "     CDS" give the field "CDS",
// which matches. A line shorter than column 6 matches only a blank text.
bool ColumnText::matches(std::string_view line) const
{
    // Columns past the line's end are blank: only the part the line has is compared, so no field of the
    // configured width is built for every line.
    std::string_view field;
    if (first >= 1 && last >= first && static_cast<std::size_t>(first) <= line.size())
        field = line.substr(static_cast<std::size_t>(first) - 1, static_cast<std::size_t>(last - first) + 1);
    return trimRight(field) == trimRight(text);
}

// Records are read in a fixed order, each opened with beginRead. Several are read only to be
// skipped: the second, records 3 to 6, a four-character record, and the integer before
// writtenLength.
CdsParameters readCdsParameters(FreeFormReader& in)
{
    CdsParameters p;
    in.beginRead();
    p.jobListName = std::string(trimRight(in.text(12)));
    in.beginRead();
    in.text(32);
    for (int record = 3; record <= 6; ++record) {
        in.beginRead();
        in.text(12);
    }
    in.beginRead();
    // The count, then one record per key holding its column text and its 5' and 3' extensions.
    const int keyCount = readCount(in, "feature keys");
    for (int i = 0; i < keyCount; ++i) {
        in.beginRead();
        FeatureKey key;
        key.key = readColumnText(in, "feature key");
        key.extension5 = in.integer();
        key.extension3 = in.integer();
        p.featureKeys.push_back(key);
    }
    in.beginRead();
    p.continuation = readColumnText(in, "continuation mark");
    in.beginRead();
    const int qualifierCount = readCount(in, "qualifiers");
    for (int i = 0; i < qualifierCount; ++i) {
        in.beginRead();
        p.qualifiers.push_back(readColumnText(in, "qualifier"));
    }
    in.beginRead();
    p.lengthKeyword = readColumnText(in, "length keyword");
    in.beginRead();
    // One record holds the count and both margins; each pattern follows on its own record as
    // length, step and text.
    const int patternCount = readCount(in, "forbidden patterns");
    p.patternLeftMargin = in.integer();
    p.patternRightMargin = in.integer();
    for (int i = 0; i < patternCount; ++i) {
        in.beginRead();
        const int length = in.integer();
        ForbiddenPattern pattern;
        pattern.step = in.integer();
        if (length < 1 || pattern.step < 1)
            invalid("a forbidden pattern needs a length and a step of at least 1");
        pattern.text = in.text(static_cast<std::size_t>(length));
        p.forbiddenPatterns.push_back(pattern);
    }
    in.beginRead();
    in.text(4);
    in.beginRead();
    p.qualifierMark = in.text(1)[0];
    in.beginRead();
    p.firstCoordinate = in.integer();
    if (p.firstCoordinate != 1 && p.firstCoordinate != 2)
        invalid("the first coordinate used must be 1 (exons) or 2 (introns)");
    in.beginRead();
    // Only the first two characters are kept; the r and l check runs after all records are read.
    p.strands = in.text(60).substr(0, 2);
    in.beginRead();
    p.minimumPairs = in.integer();
    in.beginRead();
    // The mode is matched by prefix; the four integers after it, on the same record, bound the
    // exon and intron lengths.
    const std::string mode = in.text(60);
    if (mode.starts_with("<vse>"))
        p.regionMode = RegionMode::Joined;
    else if (mode.starts_with("<one><>"))
        p.regionMode = RegionMode::OneUnit;
    else if (mode.starts_with("<one><ei> "))
        p.regionMode = RegionMode::ExonIntron;
    else if (mode.starts_with("<one><ie> "))
        p.regionMode = RegionMode::IntronExon;
    else
        invalid("unknown region mode \"" + std::string(trimRight(mode)) + "\"");
    p.minExon = in.integer();
    p.maxExon = in.integer();
    p.minIntron = in.integer();
    p.maxIntron = in.integer();
    in.beginRead();
    p.unitNumber = in.integer();
    if (p.unitNumber < 1)
        invalid("the exon (or intron) number must be at least 1");
    in.beginRead();
    const std::string end = in.text(2);
    // The two characters must be 5 or 3 followed by a double quote.
    if (end == "5\"")
        p.writtenEnd = WrittenEnd::FivePrime;
    else if (end == "3\"")
        p.writtenEnd = WrittenEnd::ThreePrime;
    else
        invalid("the written end must be 5\" or 3\"");
    in.beginRead();
    in.integer();
    p.writtenLength = in.integer();
    in.beginRead();
    p.sequenceStart = readColumnText(in, "sequence-start keyword");
    p.sequenceSkip = readSkipWidth(in.integer());
    in.beginRead();
    p.alternativeStart = readColumnText(in, "alternative sequence-start keyword");
    // The alternative skip is read as a real number and truncated toward zero, so 2.7 gives 2.
    p.alternativeSkip = readSkipWidth(static_cast<int>(in.real()));
    in.beginRead();
    const int startCount = readCount(in, "start texts");
    p.startFirst = in.integer();
    p.startLast = in.integer();
    p.startTexts = readTexts(in, startCount, p.startFirst, p.startLast, "start texts");
    in.beginRead();
    const int endCount = readCount(in, "end texts");
    p.endFirst = in.integer();
    p.endLast = in.integer();
    p.endTexts = readTexts(in, endCount, p.endFirst, p.endLast, "end texts");
    in.beginRead();
    const std::string tag = in.text(60);
    // "<no>" keeps the default operonTag. Any other text must begin with one of the tag names,
    // tried in the array's order.
    if (!tag.starts_with("<no>")) {
        const auto known = std::find_if(operonTagNames.begin(), operonTagNames.end(),
                                        [&tag](const TagName& name) { return tag.starts_with(name.text); });
        if (known == operonTagNames.end())
            invalid("unknown operon-position filter \"" + std::string(trimRight(tag)) + "\"");
        p.operonTag = known->tag;
    }
    in.beginRead();
    // A braced list evaluates left to right, so the first integer read becomes the first member.
    p.firstWindow = {in.integer(), in.integer()};
    in.beginRead();
    p.lastWindow = {in.integer(), in.integer()};
    in.beginRead();
    p.farDistance = in.integer();
    for (char strand : p.strands) {
        if (strand != 'r' && strand != 'l')
            invalid("allowed strands are written with the letters r and l");
    }
    return p;
}

// Job records run to the end of the file. Each is a 32-character header prefix, which must begin
// with ">", and a 32-character output name; a file with no job is an error.
std::vector<CdsJob> readJobList(FreeFormReader& in)
{
    std::vector<CdsJob> jobs;
    for (;;) {
        in.beginRead();
        if (in.atEnd())
            break;
        CdsJob job;
        job.headerPrefix = std::string(trimRight(in.text(32)));
        job.outputName = std::string(trimRight(in.text(32)));
        if (!job.headerPrefix.starts_with(">"))
            throw ConfigError(in.name() + ": a header prefix must begin with \">\"");
        jobs.push_back(job);
    }
    if (jobs.empty())
        throw ConfigError(in.name() + ": no job");
    return jobs;
}

// Any "complement" in the text makes the strand l; otherwise ParsedLocation's default stays. A
// number starts only at a digit 1 to 9, so "05" reads as 5, and each value is capped at 2^40.
// Example: "complement(join(100..200,300..450))" gives l and 100, 200, 300, 450.
ParsedLocation parseLocation(std::string_view text)
{
    ParsedLocation parsed;
    if (text.find("complement") != std::string_view::npos)
        parsed.strand = 'l';
    constexpr std::int64_t tooLarge = std::int64_t{1} << 40;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '1' || text[i] > '9') {
            ++i;
            continue;
        }
        std::int64_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = std::min(tooLarge, value * 10 + (text[i] - '0'));
            ++i;
        }
        parsed.coordinates.push_back(value);
    }
    return parsed;
}

// The first letter within the first 20 characters sets the width as its column minus 6, the column
// where appendSequenceField's first block begins. Example: a letter in column 10 gives 4. A result
// outside 0 to 6, or no letter at all, keeps configured.
int skipWidthOf(std::string_view firstSequenceLine, int configured)
{
    const std::size_t scanned = std::min<std::size_t>(20, firstSequenceLine.size());
    for (std::size_t i = 0; i < scanned; ++i) {
        const char c = firstSequenceLine[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const int width = static_cast<int>(i) + 1 - 6;
            return width >= 0 && width <= maximumSkipWidth ? width : configured;
        }
    }
    return configured;
}

// An empty range, with from above to, is covered. Otherwise the range may reach margin - 1
// positions before base 1 and margin positions past the last base; append reads those around the
// circle.
bool CircularSequence::covers(std::int64_t from, std::int64_t to) const
{
    if (from > to)
        return true;
    return length() > 0 && from >= 1 - (margin - 1) && to <= length() + margin;
}

void CircularSequence::append(std::string& out, std::int64_t from, std::int64_t to) const
{
    const std::int64_t n = length();
    // Positions wrap modulo the length: with 10 bases, position 0 reads base 10 and position 11
    // reads base 1. covers has made sure the length is not 0.
    for (std::int64_t p = from; p <= to; ++p)
        out += m_bases[static_cast<std::size_t>(((p - 1) % n + n) % n)];
}

void reverseComplement(std::string& bases)
{
    // Built once, at compile time. Every byte maps to itself except the letters of the first
    // string, which map to the letter in the same place of the second, case kept.
    static constexpr std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<char>(c);
        constexpr std::string_view from = "acgtrykmbvdhACGTRYKMBVDH";
        constexpr std::string_view to = "tgcayrmkvbhdTGCAYRMKVBHD";
        for (std::size_t i = 0; i < from.size(); ++i)
            t[static_cast<unsigned char>(from[i])] = to[i];
        return t;
    }();
    std::reverse(bases.begin(), bases.end());
    for (char& c : bases)
        c = table[static_cast<unsigned char>(c)];
}

// Applies the feature filters and cuts the feature's region from the sequence; a null return drops
// the feature. The feature is taken by value because its coordinates are sorted here. f is 1 for
// exons and 2 for introns, and c is twice the unit number. outsideSequence is set only when a
// piece reaches beyond the sequence.
std::optional<CutRegion> selectAndCut(const CdsParameters& parameters, const CircularSequence& sequence,
                                      CdsFeature feature, std::int64_t extension5, std::int64_t extension3,
                                      bool* outsideSequence)
{
    std::vector<std::int64_t>& x1 = feature.coordinates;
    const std::int64_t n = static_cast<std::int64_t>(x1.size());
    const std::int64_t f = parameters.firstCoordinate;
    const std::int64_t c = 2 * static_cast<std::int64_t>(parameters.unitNumber);
    const bool direct = feature.strand == 'r';
    const RegionMode mode = parameters.regionMode;

    const std::int64_t minimumCoordinates = 2 * std::int64_t{parameters.minimumPairs};
    // Example, minimumPairs 2: at least four coordinates are needed, or six when f is 2.
    if (n < minimumCoordinates || (f == 2 && n < minimumCoordinates + 2))
        return std::nullopt;
    if (parameters.strands.find(feature.strand) == std::string::npos)
        return std::nullopt;
    if (isJunctionMode(mode)) {
        if (n < 4)
            return std::nullopt;
        const bool firstUnit = parameters.unitNumber == 1;
        // On the direct strand, ExonIntron is refused when c equals n, and IntronExon is refused
        // for unit 1; on the complement strand the two modes trade these conditions.
        if (direct ? (mode == RegionMode::ExonIntron && n == c) || (mode == RegionMode::IntronExon && firstUnit)
                   : (mode == RegionMode::IntronExon && n == c) || (mode == RegionMode::ExonIntron && firstUnit))
            return std::nullopt;
    }
    std::sort(x1.begin(), x1.end());
    const auto inRange = [n](std::int64_t i) { return i >= 1 && i <= n; };
    const auto x = [&x1](std::int64_t i) { return x1[static_cast<std::size_t>(i - 1)]; };
    const auto within = [](std::int64_t length, std::int64_t low, std::int64_t high) {
        return length >= low && length <= high;
    };
    if (mode == RegionMode::ExonIntron) {
        // Lengths are measured on the sorted coordinates around index c. Example, coordinates 100,
        // 200, 300, 400 and unit 1: the exon is 200 - 100 = 100 and the intron 300 - 200 = 100.
        if (!inRange(c - 1) || !inRange(c + 1) || !within(x(c + 1) - x(c), parameters.minIntron, parameters.maxIntron)
            || !within(x(c) - x(c - 1), parameters.minExon, parameters.maxExon))
            return std::nullopt;
    } else if (mode == RegionMode::IntronExon) {
        if (!inRange(c - 2) || !inRange(c) || !within(x(c - 1) - x(c - 2), parameters.minIntron, parameters.maxIntron)
            || !within(x(c) - x(c - 1), parameters.minExon, parameters.maxExon))
            return std::nullopt;
    }

    // Upstream of a complement feature lies at its higher coordinate, so the extensions swap sides.
    const std::int64_t lower = direct ? extension5 : extension3;
    const std::int64_t raise = direct ? extension3 : extension5;
    std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
    CutRegion region;
    // Joined mode cuts every pair from coordinate f on and joins them, extending only the
    // outermost ends. Example, f = 2 and coordinates 100 to 600 in steps of 100: the pairs are
    // (200, 300) and (400, 500), and the header shows 200 to 500 plus the extensions.
    if (mode == RegionMode::Joined) {
        const std::int64_t last = n - f + 1;
        const std::int64_t pairs = (n - 2 * f + 2) / 2;
        if (pairs < 1 || !inRange(f) || !inRange(last) || !inRange(f + 2 * pairs - 1))
            return std::nullopt;
        std::vector<std::int64_t> y = x1;
        y[static_cast<std::size_t>(f - 1)] -= lower;
        y[static_cast<std::size_t>(last - 1)] += raise;
        for (std::int64_t i = 0; i < pairs; ++i)
            pieces.emplace_back(y[static_cast<std::size_t>(f + 2 * i - 1)], y[static_cast<std::size_t>(f + 2 * i)]);
        region.headerLeft = y[static_cast<std::size_t>(f - 1)];
        region.headerRight = y[static_cast<std::size_t>(last - 1)];
    } else {
        // The unit's pair is counted from the low end on the direct strand and from the high end
        // on the complement strand. Example, f = 1, n = 6, unit 1: direct takes coordinates 1 and
        // 2, complement takes 5 and 6.
        const std::int64_t unitLeft = direct ? f + c - 2 : n - c - f + 2;
        if (!inRange(unitLeft) || !inRange(unitLeft + 1))
            return std::nullopt;
        region.headerLeft = x(unitLeft);
        region.headerRight = x(unitLeft + 1);
        std::int64_t left = unitLeft;
        std::int64_t right = unitLeft + 1;
        // Junction modes widen the piece to span three coordinates, covering a unit and its
        // neighbour.
        if (mode == RegionMode::ExonIntron) {
            left = direct ? c - 1 : n - c + 1;
            right = left + 2;
        } else if (mode == RegionMode::IntronExon) {
            left = direct ? c - 2 : n - c;
            right = left + 2;
        }
        if (!inRange(left) || !inRange(right))
            return std::nullopt;
        pieces.emplace_back(x(left) - lower, x(right) + raise);
    }
    for (const auto& [from, to] : pieces) {
        // Any piece beyond the sequence drops the feature before a single base is copied.
        if (!sequence.covers(from, to)) {
            if (outsideSequence)
                *outsideSequence = true;
            return std::nullopt;
        }
    }
    // Pieces are joined in ascending order; a complement feature is then reversed and complemented
    // as a whole.
    for (const auto& [from, to] : pieces)
        sequence.append(region.bases, from, to);
    if (!direct)
        reverseComplement(region.bases);
    // The operon span runs over the whole feature with both extensions, whatever the mode cut.
    region.operonFirst = x(1) - lower;
    region.operonLast = x(n) + raise;

    const std::string& bases = region.bases;
    const std::int64_t length = static_cast<std::int64_t>(bases.size());
    for (const ForbiddenPattern& pattern : parameters.forbiddenPatterns) {
        const std::int64_t width = static_cast<std::int64_t>(pattern.text.size());
        // Pattern starts run from patternLeftMargin + 1 to length - patternRightMargin in steps of
        // step, and a hit must fit inside the region. Example: margins 3 and 3, 20 bases, step 3:
        // the starts are 4, 7, 10, 13 and 16.
        for (std::int64_t s = std::int64_t{parameters.patternLeftMargin} + 1;
             s <= length - parameters.patternRightMargin; s += pattern.step) {
            if (s >= 1 && s + width - 1 <= length
                && bases.compare(static_cast<std::size_t>(s - 1), pattern.text.size(), pattern.text) == 0)
                return std::nullopt;
        }
    }
    const auto holdsOneOf = [&bases, length](std::int64_t from, std::int64_t to,
                                             const std::vector<std::string>& texts) {
        // A text range that falls outside the region drops the feature.
        if (from < 1 || to > length)
            return false;
        const std::string_view piece =
            std::string_view(bases).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
        return std::find(texts.begin(), texts.end(), piece) != texts.end();
    };
    if (!parameters.startTexts.empty()
        && !holdsOneOf(parameters.startFirst, parameters.startLast, parameters.startTexts))
        return std::nullopt;
    // End texts are placed from the 3' end: endFirst 1 and endLast 3 test the last three bases.
    if (!parameters.endTexts.empty()
        && !holdsOneOf(length - parameters.endLast + 1, length - parameters.endFirst + 1, parameters.endTexts))
        return std::nullopt;
    return region;
}

// p, m and n are three kept features in list order, and m is the one tested. Each gap adds both
// extensions back, giving the distance between the unextended coordinates. Example: p ends at 1000
// and m starts at 1050, with both extensions 10, so the gap is 1040 - 1010 + 20 = 50. In each tag,
// the conditions for l strands are those for r with p and n swapped.
bool operonTagHolds(const CdsParameters& parameters, const OperonNeighbour& p, const OperonNeighbour& m,
                    const OperonNeighbour& n, std::int64_t extension5, std::int64_t extension3)
{
    const std::int64_t gapP = m.first - p.last + extension5 + extension3;
    const std::int64_t gapN = n.first - m.last + extension5 + extension3;
    const bool pW31 = parameters.firstWindow.holds(gapP), nW31 = parameters.firstWindow.holds(gapN);
    const bool pW32 = parameters.lastWindow.holds(gapP), nW32 = parameters.lastWindow.holds(gapN);
    const bool pFar = gapP > parameters.farDistance, nFar = gapN > parameters.farDistance;
    const auto is = [&](const char* strands) {
        return p.strand == strands[0] && m.strand == strands[1] && n.strand == strands[2];
    };
    const char pr = p.strand, mr = m.strand, nr = n.strand;
    switch (parameters.operonTag) {
    case OperonTag::None:
        // With no tag, every middle feature passes; writeCdsTable does not call this in that case.
        return true;
    case OperonTag::NotLastInOperon:
        return (mr == 'r' && nr == 'r' && nW32) || (pr == 'l' && mr == 'l' && pW32);
    case OperonTag::NotFirstInOperon:
        return (pr == 'r' && mr == 'r' && pW31) || (mr == 'l' && nr == 'l' && nW31);
    case OperonTag::SingleGeneOperon:
        return is("lrl") || is("rlr") || (is("lrr") && nFar) || (is("rll") && nFar)
               || (is("rrr") && pFar && nFar) || (is("lll") && pFar && nFar) || (is("rrl") && pFar)
               || (is("llr") && pFar);
    case OperonTag::EndOfOperon2:
        return (is("rrl") && pW31) || (is("rll") && nW31) || (is("rrr") && nFar && pW31)
               || (is("lll") && pFar && nW31);
    case OperonTag::EndOfOperon1:
        return (mr == 'r' && nr == 'l') || (pr == 'r' && mr == 'l') || (mr == 'r' && nr == 'r' && nFar)
               || (pr == 'l' && mr == 'l' && pFar);
    case OperonTag::StartOfOperon1:
        return (mr == 'l' && nr == 'r') || (pr == 'l' && mr == 'r') || (pr == 'r' && mr == 'r' && pFar)
               || (mr == 'l' && nr == 'l' && nFar);
    case OperonTag::InsideOperon:
        return (is("rrr") && pW31 && nW32) || (is("lll") && pW32 && nW31);
    case OperonTag::StartOfOperon2:
        return (is("lrr") && nW32) || (is("llr") && pW32) || (is("rrr") && pFar && nW32)
               || (is("lll") && nFar && pW32);
    }
    return false;
}

// Returns QUILLER_SUCCESS, or the code of the first failure. A missing configuration file and any
// ConfigError both give QUILLER_CONFIG_NOT_FOUND; for a ConfigError, its text is reported first.
std::int32_t read_genbank_cds(const RunContext& context)
{
    std::optional<FreeFormReader> parameterFile = FreeFormReader::open(context.configurationFile(cdsParameterFileName));
    if (!parameterFile)
        return QUILLER_CONFIG_NOT_FOUND;
    CdsParameters parameters;
    std::vector<CdsJob> jobs;
    try {
        parameters = readCdsParameters(*parameterFile);
        std::optional<FreeFormReader> jobList = FreeFormReader::open(context.configurationFile(parameters.jobListName));
        if (!jobList)
            return QUILLER_CONFIG_NOT_FOUND;
        jobs = readJobList(*jobList);
    } catch (const ConfigError& error) {
        context.message(std::string(" ") + error.what());
        return QUILLER_CONFIG_NOT_FOUND;
    }
    std::error_code error;
    // The error_code overload reports a failure instead of throwing.
    if (!std::filesystem::is_directory(context.temporary, error))
        return QUILLER_TEMP_NOT_FOUND;

    for (const CdsJob& job : jobs) {
        // Each job reopens the copy and parses it anew with its own header prefix.
        std::unique_ptr<LineReader> copy = LineReader::open(context.temporaryFile(inputCopyName));
        if (!copy)
            return QUILLER_INPUT_NOT_FOUND;
        CopyParser parser(*copy, parameters, job.headerPrefix);
        const ParsedCopy parsed = parser.parse();
        // A read failure of the copy is reported as QUILLER_CONFIG_NOT_FOUND.
        if (copy->failed())
            return QUILLER_CONFIG_NOT_FOUND;
        // A copy without a sequence-start line ends the run as a success, with no table for this
        // job or any later one.
        if (!parsed.sequenceFound)
            return QUILLER_SUCCESS;
        const std::int64_t length = static_cast<std::int64_t>(parsed.bases.size());
        // A length line that disagrees only gives a message.
        if (parsed.declaredLength && *parsed.declaredLength != length)
            context.message(" the sequence has " + std::to_string(length) + " bases; its length line says "
                            + std::to_string(*parsed.declaredLength) + ": the bases read are used");
        const std::filesystem::path outputPath = context.temporaryFile(job.outputName);
        std::unique_ptr<OutputFile> out = OutputFile::create(outputPath);
        if (!out) {
            context.message(" cannot create " + outputPath.string() + ": " + std::strerror(errno));
            return QUILLER_CDS_NOT_CREATED;
        }
        writeCdsTable(parameters, parsed, *out, context);
        // A failure here returns at once; tables written by earlier jobs stay in place.
        if (!out->close()) {
            context.message(" cannot write " + outputPath.string() + ": " + std::strerror(errno));
            return QUILLER_CDS_NOT_CREATED;
        }
    }
    return QUILLER_SUCCESS;
}

} // namespace quillerlib
