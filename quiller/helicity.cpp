/*
 * Computes a local helicity value per gene of a coding-sequence table and writes it with the
 * parameters and summary statistics. compute_local_helicity reads and checks the parameters,
 * splits the table into blocks of one header line plus sequence lines, and passes each block's
 * letters to geneHelicity. geneHelicity picks a window of start positions and, at each start,
 * tries every stem and loop size, scoring only hairpins whose two stems pair fully. When every
 * gene is scored, helicitySpread summarises the lci values, and the file is written: gene lines,
 * then the parameter echo, then the spread.
 */
#include "helicity_p.h"

#include "recordio_p.h"

#include "quiller.h"

#include <cmath>
#include <optional>

namespace quillerlib {

namespace {

// Each sequence line is fitted to this many letters before joining, so a short line adds blanks,
// and blanks pair with nothing.
constexpr std::size_t lettersPerLine = 60;
// Headers are kept at this width but written at writtenHeaderWidth.
constexpr std::size_t headerWidth = 108;
constexpr std::size_t writtenHeaderWidth = 80;
// Upper bound for maxStem and for the whole hairpin span 2*maxStem+maxLoop.
constexpr std::int32_t longestStemOrSpan = 1000;
constexpr std::int32_t longestLoop = 100;
constexpr std::size_t loopWeightsPerLine = 12;

[[noreturn]] void fail(const std::string& line)
{
    throw StageFailure(QUILLER_COMPUTATION_FAILED, line);
}

// Only lower-case a, c, g and t have a complement; any other character, upper case included, gets
// 0.
char complementOf(char c)
{
    switch (c) {
    case 'a': return 't';
    case 't': return 'a';
    case 'c': return 'g';
    case 'g': return 'c';
    default: return 0;
    }
}

// A left letter without a complement never pairs, not even with a zero character on the right.
bool pairs(char left, char right)
{
    const char complement = complementOf(left);
    return complement != 0 && complement == right;
}

int letterIndex(char c)
{
    switch (c) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return -1;
    }
}

// Weight of the stem doublet of letters x and y; the parameter file's ten weights stand for aa/tt, at,
// ta, ca/tg, ct/ag, ga/tc, gt/ac, cg, gc, gg/cc.
std::int32_t doubletWeight(const HelicityParameters& p, char x, char y)
{
    // Rows are the first letter and columns the second; a doublet and its reverse complement share
    // an index, so c then t gives 4 and a then g gives 4 too.
    static constexpr int weightOf[4][4] = {
        // second letter: a  c  g  t
        {0, 6, 4, 1},   // a
        {3, 9, 7, 4},   // c
        {5, 8, 9, 6},   // g
        {2, 5, 3, 0},   // t
    };
    const int first = letterIndex(x);
    const int second = letterIndex(y);
    // A doublet with any letter outside acgt weighs 0.
    if (first < 0 || second < 0)
        return 0;
    return p.doublet[weightOf[first][second]];
}

void checkParameters(const HelicityParameters& p, const std::string& file)
{
    // Each broken rule throws ConfigError prefixed with the file name; checks run in order, so the
    // first broken rule is the one reported.
    const auto bad = [&file](const std::string& what) { throw ConfigError(file + ": " + what); };
    if (p.minStem < 1 || p.maxStem < p.minStem || p.maxStem > longestStemOrSpan)
        bad("stems must run from at least 1 to at most 1000 letters");
    if (p.minLoop < 1 || p.maxLoop < p.minLoop || p.maxLoop > longestLoop)
        bad("loops must run from at least 1 to at most 100 letters");
    // Example: maxStem 400 with maxLoop 100 spans 900 and passes; maxStem 460 spans 1020 and fails
    // here.
    if (2 * p.maxStem + p.maxLoop > longestStemOrSpan)
        bad("a hairpin may span at most 1000 letters");
    if (p.offsetFromStart < 0 || p.offsetFromEnd < 0 || p.maxic < 0)
        bad("offsets and the piece length cannot be negative");
    // The flags multiply terms of the hairpin score in geneHelicity, so only 0 and 1 are accepted.
    for (std::int32_t flag : {p.flagIst, p.flagIvst, p.flagIvspra}) {
        if (flag != 0 && flag != 1)
            bad("the flags ist, ivst and ivspra are 0 or 1");
    }
    if (p.loopWeights.size() > static_cast<std::size_t>(longestLoop))
        bad("at most 100 loop weights");
    if (p.flagIvspra == 1 && p.popcf == 0)
        bad("popcf divides the helicity and cannot be 0");
}

// Picks a hairpin's contribution by the flguch prefix: the score itself, the score times the stem
// length, or twice that. Any other mode contributes 0 for every hairpin, so helixSum stays 0.
std::int64_t countedScore(const HelicityParameters& p, std::int64_t score, std::int64_t stem)
{
    if (p.flguch.starts_with("<only_for_1>"))
        return score;
    if (p.flguch.starts_with("<only_lstem>"))
        return score * stem;
    if (p.flguch.starts_with("<l_and_rstem>"))
        return 2 * stem * score;
    return 0;
}

} // namespace

GeneHelicity geneHelicity(const HelicityParameters& p, std::string_view bases)
{
    GeneHelicity result;
    // Trailing blanks, such as the padding of a short last line, do not count toward the length.
    std::int64_t length = static_cast<std::int64_t>(trimRight(bases).size());
    if (length == 0)
        return result;
    // span is the largest hairpin, two longest stems around the longest loop; the last start is
    // chosen so that one still fits before the end offset.
    const std::int64_t span = 2 * p.maxStem + p.maxLoop;
    std::int64_t start = p.offsetFromStart + 1;
    std::int64_t end = 0;
    // A gene no longer than maxic is used whole; a longer one uses its last maxic letters for the
    // 3' piece, otherwise its first maxic. Example: span 20, offsets 0, length 100 and maxic 300
    // give starts 1 to 81, and a longest hairpin at 81 ends on letter 100.
    if (length <= p.maxic) {
        end = length - p.offsetFromEnd - span + 1;
    } else if (p.threePrimePiece()) {
        start = length - p.maxic + p.offsetFromStart + 1;
        end = length - p.offsetFromEnd - span + 1;
    } else {
        // Only in the 5' case is the analysed length cut to maxic.
        length = p.maxic;
        end = p.maxic - p.offsetFromEnd - span + 1;
    }
    result.analysedLength = length;
    const std::int64_t positions = end - start + 1;
    // A window without start positions leaves helixSum and lci at 0, while analysedLength is still
    // reported.
    if (positions <= 0)
        return result;

    // Letter n (counted from 1) of the gene.
    const auto letter = [&bases](std::int64_t n) { return bases[static_cast<std::size_t>(n - 1)]; };
    std::vector<std::int64_t> stemSum(static_cast<std::size_t>(p.maxStem) + 1, 0);
    std::int64_t helix = 0;
    for (std::int64_t at = start; at <= end; ++at) {
        // stemSum[ls] = weights of stem positions 1 .. ls - 1.
        std::int64_t sum = 0;
        // With ivspra on, position i weighs the doublet of letters at+i-1 and at+i; with only ivst
        // on, the single letter weighs ivasa for a or t and ivesc for c or g; otherwise it weighs
        // 0. ivspra wins when both are set.
        for (std::int32_t i = 1; i < p.maxStem; ++i) {
            const char c = letter(at + i - 1);
            std::int64_t weight = 0;
            if (p.flagIvspra == 1)
                weight = doubletWeight(p, c, letter(at + i));
            else if (p.flagIvst == 1)
                weight = (c == 'a' || c == 't') ? p.ivasa : (c == 'c' || c == 'g') ? p.ivesc : 0;
            // Example: with ivspra on, stemSum[3] holds the doublets (at, at+1) and (at+1, at+2),
            // the two inside a stem of 3, while stemSum[1] stays 0.
            stemSum[static_cast<std::size_t>(i)] = sum;
            sum += weight;
        }
        // The loop stops one short of maxStem, so the full sum is stored after it.
        stemSum[static_cast<std::size_t>(p.maxStem)] = sum;
        for (std::int32_t stem = p.minStem; stem <= p.maxStem; ++stem) {
            const std::int64_t s = stemSum[static_cast<std::size_t>(stem)];
            for (std::int32_t loop = p.minLoop; loop <= p.maxLoop; ++loop) {
                // last is the hairpin's final letter: at 1, stem 3 and loop 4 give 10, with stems
                // on 1 to 3 and 8 to 10 around the loop on 4 to 7.
                const std::int64_t last = at + 2 * stem + loop - 1;
                bool hairpin = true;
                // Letter at+j must pair with letter last-j for every j below stem; the first
                // mismatch ends the test.
                for (std::int32_t j = 0; j < stem && hairpin; ++j)
                    hairpin = pairs(letter(at + j), letter(last - j));
                if (!hairpin)
                    continue;
                // Loop lengths beyond the listed weights weigh 0.
                const std::int64_t loopWeight = static_cast<std::size_t>(loop) <= p.loopWeights.size()
                                                    ? p.loopWeights[static_cast<std::size_t>(loop) - 1]
                                                    : 0;
                // Example with ist 1 and ivst and ivspra 0: a stem of 4 scores 4+0+0-0+1 = 5. With
                // ivspra 1 the doublet and loop term is floored at 0 and the +1 is cancelled.
                const std::int64_t score = p.flagIst * stem + p.flagIvst * s
                                           + std::max<std::int64_t>(0, p.flagIvspra * (loopWeight + s))
                                           - p.flagIvspra + 1;
                helix += countedScore(p, score, stem);
            }
        }
    }
    result.helixSum = helix;
    // The weighted hairpin total per start position, further divided by popcf when doublet weights
    // are in use.
    result.lci = static_cast<double>(helix) / static_cast<double>(positions);
    if (p.flagIvspra == 1) {
        // This repeats the checkParameters rule, so geneHelicity never divides by 0 even when
        // called directly.
        if (p.popcf == 0)
            fail(" popcf=0: the helicity cannot be divided by it");
        result.lci /= p.popcf;
    }
    return result;
}

// Population statistics: squared deviations are divided by the count, not by the count minus 1. An
// empty list counts as size 1, which gives mean, variance and sigma of 0.
HelicitySpread helicitySpread(const std::vector<double>& lci)
{
    HelicitySpread spread;
    const double n = static_cast<double>(std::max<std::size_t>(lci.size(), 1));
    double sum = 0;
    for (double value : lci)
        sum += value;
    spread.mean = sum / n;
    double squares = 0;
    for (double value : lci)
        squares += (value - spread.mean) * (value - spread.mean);
    spread.variance = squares / n;
    spread.sigma = std::sqrt(spread.variance);
    const double m = spread.mean;
    const double s = spread.sigma;
    for (double value : lci) {
        // Counts are cumulative: with mean 10 and sigma 2, the value 5 counts under <=6, <=8 and
        // <=10. A value equal to the mean counts below and never above.
        const bool below[4] = {value <= m - 3 * s, value <= m - 2 * s, value <= m - s, value <= m};
        const bool above[4] = {value > m, value > m + s, value > m + 2 * s, value > m + 3 * s};
        for (std::size_t k = 0; k < 4; ++k) {
            spread.counts[k] += below[k] ? 1 : 0;
            spread.counts[4 + k] += above[k] ? 1 : 0;
        }
    }
    return spread;
}

std::string helicityHeaderLine(std::string_view header)
{
    std::string line(1, ' ');
    // The stored 108-column header is written after one leading blank, fitted to 80 columns.
    line += formatA(header, writtenHeaderWidth);
    return line;
}

std::string helicityValueLine(const GeneHelicity& gene)
{
    // te is always written as 0.
    return std::string(13, ' ') + " te=" + formatE(0.0, 17, 10) + " lci=" + formatE(gene.lci, 17, 10)
           + formatI(gene.helixSum, 10) + " nucl v orf=" + formatI(gene.analysedLength, 6);
}

// Parameters are checked before any table is opened, and every gene is scored and kept in memory
// before output starts.
void compute_local_helicity(const RunContext& context, const std::string& parameterFile)
{
    std::optional<FreeFormReader> parameters = FreeFormReader::open(context.configurationFile(parameterFile));
    if (!parameters)
        fail(" file <" + parameterFile + "> is not found!");
    const HelicityParameters p = readHelicityParameters(*parameters);
    checkParameters(p, parameterFile);

    std::unique_ptr<LineReader> in = LineReader::open(context.temporaryFile(p.inputName));
    if (!in)
        fail(" file <" + p.inputName + "> is not found!");
    std::unique_ptr<OutputFile> out = OutputFile::create(context.temporaryFile(p.outputName));
    if (!out)
        fail(" file <" + p.outputName + "> cannot be created");

    std::vector<std::string> headers;
    std::vector<GeneHelicity> genes;
    std::vector<double> lci;
    std::string line;
    std::string bases;
    // Each pass takes one header line, then that gene's sequence lines; the first line is taken as
    // the header without a test for '>'.
    while (in->next(line)) {
        headers.push_back(formatA(line, headerWidth));
        bases.clear();
        // Sequence lines until the separator, whose first character is blank; a table that ends
        // inside a gene ends the gene too.
        while (in->next(line)) {
            // The separator line is appended too before the break below ends the gene.
            bases += formatA(line, lettersPerLine);
            // An empty line also counts as a separator.
            if (line.empty() || line.front() == ' ')
                break;
        }
        genes.push_back(geneHelicity(p, bases));
        lci.push_back(genes.back().lci);
    }
    if (in->failed())
        fail(" file <" + p.inputName + "> could not be read");
    const HelicitySpread spread = helicitySpread(lci);

    for (std::size_t g = 0; g < genes.size(); ++g) {
        out->line(helicityHeaderLine(headers[g]));
        out->line(helicityValueLine(genes[g]));
    }
    out->line(freeLine({"from file:", formatA(p.inputName, 12)}));
    out->line(freeLine({"min stem=", freeNumber(p.minStem)}));
    out->line(freeLine({"max stem=", freeNumber(p.maxStem)}));
    out->line(freeLine({"min loop=", freeNumber(p.minLoop)}));
    out->line(freeLine({"max loop=", freeNumber(p.maxLoop)}));
    out->line(freeLine({"otstup ot nach=", freeNumber(p.offsetFromStart)}));
    out->line(freeLine({"otstup ot end =", freeNumber(p.offsetFromEnd)}));
    out->line(freeLine({"maxic=", freeNumber(p.maxic)}));
    out->line(freeLine({"kusok=", p.kusok}));
    out->line(freeLine({"flguch=", p.flguch}));
    out->line(freeLine({"tsmin=", freeNumber(p.tsmin), "tsmax=", freeNumber(p.tsmax)}));
    out->line(freeLine({"emat=", freeNumber(p.emat), "esig=", freeNumber(p.esig), "flag00=", p.flag00 ? "T" : "F"}));
    out->line(freeLine({"flag ist=", freeNumber(p.flagIst)}));
    out->line(freeLine({"flag ivst=", freeNumber(p.flagIvst)}));
    out->line(freeLine({"ivasa,ivesc", freeNumber(p.ivasa), freeNumber(p.ivesc)}));
    out->line(freeLine({"flag ivspra=", freeNumber(p.flagIvspra)}));
    out->line(freeLine({"ivesaa=", freeNumber(p.doublet[0]), "ivesat=", freeNumber(p.doublet[1]), "ivesta=",
                        freeNumber(p.doublet[2])}));
    out->line(freeLine({"ivesca=", freeNumber(p.doublet[3]), "ivesct=", freeNumber(p.doublet[4]), "ivesga=",
                        freeNumber(p.doublet[5])}));
    out->line(freeLine({"ivesgt=", freeNumber(p.doublet[6]), "ivescg=", freeNumber(p.doublet[7]), "ivesgc=",
                        freeNumber(p.doublet[8])}));
    out->line(freeLine({"ivesgg=", freeNumber(p.doublet[9])}));
    // maxpet is echoed as the number of loop weights actually held.
    out->line(freeLine({"popcf=", freeNumber(p.popcf), "maxpet=",
                        freeNumber(static_cast<std::int64_t>(p.loopWeights.size()))}));
    std::string weights;
    for (std::size_t i = 0; i < p.loopWeights.size(); ++i) {
        weights += formatI(p.loopWeights[i], 6);
        // Twelve weights per line, with the last line taking the rest; no weights at all writes
        // one empty line.
        if ((i + 1) % loopWeightsPerLine == 0 || i + 1 == p.loopWeights.size()) {
            out->line(weights);
            weights.clear();
        }
    }
    if (p.loopWeights.empty())
        out->line("");
    out->line(freeLine({std::string(41, '=')}));
    out->line(freeLine({"srednjaja spiralnost\" srlci=", freeNumber(spread.mean)}));
    out->line(freeLine({"disp spiralnosti=", freeNumber(spread.variance)}));
    out->line(freeLine({"sigma spiralnosti=", freeNumber(spread.sigma)}));
    static constexpr const char* countLabels[8] = {
        "indexov<srlci-3sig=", "indexov<srlci-2sig=", "indexov<srlci- sig=", "indexov<srlci     =",
        "indexov>srlci     =", "indexov>srlci+ sig=", "indexov>srlci+2sig=", "indexov>srlci+3sig="};
    // The eight counts follow the order of HelicitySpread::counts, below-mean thresholds first.
    for (std::size_t k = 0; k < 8; ++k)
        out->line(freeLine({countLabels[k], freeNumber(spread.counts[k])}));
    out->line("     ");
    if (!out->close())
        fail(" file <" + p.outputName + "> could not be written");
}

} // namespace quillerlib
