/*
 * Computes a codon-based speed index for a set of genes, and its statistics from where the marker
 * genes rank. evaluate() drives it. It counts codon classes per gene within set windows, caching
 * the counts in the EvaluationState between calls, and adds a translocation time per gene from its
 * helicity. It then repeats a cycle: weight a training set, learn codon times from it when tipind
 * is ibs, turn each gene's mean codon time plus translocation time into a rate, rank the genes by
 * rate, and mark the fastest as the next training set. The cycle ends when the marks settle or the
 * pass limit set by nobuch is reached. From the final ranking it forms the codon rates, the
 * weighted codon frequencies, the index rasst and radius, and a leave-one-out mean and spread,
 * writing them to the log when one is given. Every failure throws StageFailure with
 * QUILLER_COMPUTATION_FAILED.
 */
#include "indexmodel_p.h"

#include "recordio_p.h"
#include "runcontext_p.h"

#include "quiller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quillerlib {

namespace {

// Below this the training set has no codons to learn from (the single-precision 1e-10).
constexpr double smallestTrainingSum = static_cast<double>(1e-10f);
// A gene whose gene time plus translocation time is not above this gets rate 0 in skor and skorf
// instead of a reciprocal.
constexpr double shortestGeneTime = 1e-10;
// Start value of the search for the smallest codon weight; if every weight is above it, the search
// ends at this value.
constexpr double largestWeight = 1e10;
// A Poisson sum of more terms than this comes from a helicity spread too narrow to mean anything.
constexpr std::int64_t longestPoissonSum = 1000000;

// Every computation failure leaves the stage with QUILLER_COMPUTATION_FAILED and the given text as
// its message line.
[[noreturn]] void fail(const std::string& line)
{
    throw StageFailure(QUILLER_COMPUTATION_FAILED, line);
}

void requireFinite(double value, const char* what)
{
    // Catches both infinities and NaN, so a value built from a zero divisor or a bad power stops
    // the stage here instead of spreading into later sums.
    if (!std::isfinite(value))
        fail(std::string(" ") + what + " is not a finite number: the settings do not suit this genome");
}

bool textIs(const std::string& text, std::string_view word)
{
    // The setting is compared as trimRight leaves it, character for character; there is no other
    // normalisation such as case folding.
    return trimRight(text) == word;
}

// Whether word stands in header at some column from 1 to lastStart; the header reads as blanks past its end.
bool foundFrom(std::string_view header, std::string_view word, std::size_t lastStart)
{
    // Positions past the header read as blanks, so a word ending in blanks can match at the
    // header's end: "abc " matches the header "xabc" at start 1.
    const auto letter = [&header](std::size_t i) { return i < header.size() ? header[i] : ' '; };
    // Start columns run 0 .. lastStart-1: with lastStart 1 only column 0 is tried, and with 0
    // nothing is. An empty word matches at the first column tried.
    for (std::size_t start = 0; start < lastStart; ++start) {
        std::size_t i = 0;
        while (i < word.size() && letter(start + i) == word[i])
            ++i;
        if (i == word.size())
            return true;
    }
    return false;
}

bool templateFound(const IndexSettings& s, const std::string& header, const HeaderTemplate& t)
{
    // Template width from its column pair: lpoz 5 and rpoz 12 give 7.
    const std::int32_t width = t.rpoz - t.lpoz;
    // With flgshb vsepoz the columns only limit how far the template may start: it is tried at
    // every start 0 .. 59-width, so a width of 60 or more never matches.
    if (textIs(s.flgshb, "vsepoz"))
        return width < 60 && foundFrom(header, t.text, static_cast<std::size_t>(60 - width));
    // Otherwise the template must start exactly at column lpoz, counted from 1; an lpoz below 1
    // never matches.
    if (t.lpoz < 1)
        return false;
    // The header is cut at index lpoz-1, clipped to its length, and the word is tried at the cut
    // alone: lpoz 5 means index 4. A header too short reads as blanks there.
    const std::size_t from = std::min<std::size_t>(header.size(), static_cast<std::size_t>(t.lpoz) - 1);
    return foundFrom(std::string_view(header).substr(from), t.text, 1);
}

// Only the exact text "<and>" selects the all-words combination, while isOr accepts any text that
// begins with "<or>"; any other setting makes both false.
bool isAnd(const std::string& combination)
{
    return combination == "<and>";
}

bool isOr(const std::string& combination)
{
    return combination.starts_with("<or>");
}

// Returns 1 when the gene takes part in the training weights and in skorf, and 0 when it does not.
// A gene with fewer than mindlf codons gets 0 whatever its header says.
int filterFlag(const IndexSettings& s, const IndexGene& gene)
{
    if (gene.codons < s.mindlf)
        return 0;
    std::size_t found = 0;
    for (const HeaderTemplate& t : s.templates)
        found += templateFound(s, gene.header, t) ? 1 : 0;
    // With no templates and "<and>", found and size are both 0, so every long enough gene counts
    // as matching.
    const bool all = isAnd(s.shbcmb) && found == s.templates.size();
    const bool any = found > 0 && isOr(s.shbcmb);
    // eedd "<da>" turns the selection round: matching genes are left out and all the others are
    // kept.
    if (s.eedd == "<da>")
        return all || any ? 0 : 1;
    return all || any ? 1 : 0;
}

// A marker word counts when it lies wholly within the first 60 header columns; empty words and
// words longer than 60 never count. "<and>" needs every word and "<or>…" at least one; an mrkflg
// other than "<da>" selects the genes that fail this test.
bool isMarker(const IndexSettings& s, const std::string& header)
{
    std::size_t found = 0;
    for (const std::string& word : s.markerWords) {
        if (!word.empty() && word.size() <= 60 && foundFrom(header, word, 61 - word.size()))
            ++found;
    }
    const bool holds = (isAnd(s.mrkcmb) && found == s.markerWords.size()) || (found > 0 && isOr(s.mrkcmb));
    return s.mrkflg == "<da>" ? holds : !holds;
}

// Counts of the codon classes at positions first .. last of the gene; their total goes to index 0.
void countClasses(const IndexGene& gene, std::int64_t first, std::int64_t last, ClassCounts& counts)
{
    // Index 0 gets the total of the counted codons and index c the count of class c; codons of
    // class 0 are skipped.
    counts.fill(0);
    // Positions are 1-based and clipped to 1 .. codons, so a window reaching past either end is
    // cut to the gene, and last below first counts nothing. classes[p-1] holds position p, so
    // classes needs at least codons entries.
    for (std::int64_t p = std::max<std::int64_t>(first, 1); p <= last && p <= gene.codons; ++p) {
        const std::uint8_t c = gene.classes[static_cast<std::size_t>(p - 1)];
        if (c != 0) {
            ++counts[c];
            ++counts[0];
        }
    }
}

// Rebuilds the table only when the gene count, the left-out ends or mindlf differ from those it
// was built with; the genes themselves are not compared, so the table is reused for any model with
// the same count and settings.
void refreshCounts(const IndexModel& model, std::int32_t leftOut5, std::int32_t leftOut3, ClassCountTable& table)
{
    const std::int32_t mindlf = model.settings.mindlf;
    if (table.genes.size() == model.genes.size() && table.leftOut5 == leftOut5 && table.leftOut3 == leftOut3
        && table.mindlf == mindlf)
        return;
    table.genes.resize(model.genes.size());
    for (std::size_t g = 0; g < model.genes.size(); ++g) {
        const IndexGene& gene = model.genes[g];
        // Genes of mindlf codons or fewer get all-zero counts. The others count positions
        // leftOut5+1 .. codons-leftOut3: 3 .. 97 for 100 codons with 2 and 3 left out. The 64-bit
        // arithmetic keeps large settings from overflowing.
        if (gene.codons > mindlf)
            countClasses(gene, std::int64_t{leftOut5} + 1, std::int64_t{gene.codons} - leftOut3, table.genes[g]);
        else
            table.genes[g].fill(0);
    }
    table.leftOut5 = leftOut5;
    table.leftOut3 = leftOut3;
    table.mindlf = mindlf;
}

bool rescalesGeneTimes(const std::string& tipind)
{
    // Every accepted kind; of these only ibs makes evaluate derive codon times, the others use the
    // times already in the state.
    for (const char* kind : {"bssngl", "itass", "bgamma", "agamma", "ibs", "pomrbs"}) {
        if (textIs(tipind, kind))
            return true;
    }
    return false;
}

std::string e12(double value)
{
    return formatE(value, 12, 5);
}

std::string e10(double value)
{
    return formatE(value, 10, 3);
}

// Heading block of the log: gene count, training sizes and weights, tipind, helicity source and
// translocation parameters.
void writeLogHeader(const IndexModel& model, OutputFile& log)
{
    const IndexSettings& s = model.settings;
    log.line(freeLine({std::string(46, '=')}));
    log.line(freeLine({"index type=", freeNumber(model.indexType)}));
    log.line(" is=" + formatI(static_cast<std::int64_t>(model.genes.size()), 6) + " ido1=" + formatI(s.ido1, 6)
             + " ido2=" + formatI(s.ido2, 6) + " wes0=" + e12(s.wes0) + " wes1=" + e12(s.wes1) + " wes2="
             + e12(s.wes2));
    log.line(" rml2=" + formatI(s.rml2, 4) + " tipind=" + formatA(s.tipind, 6) + " stem from:"
             + formatA(model.helicitySource, 12) + " tmin=" + e12(s.tsmin) + " tmax=" + e12(s.tsmax));
    log.line(" stm1=" + e10(s.stm1) + " ttm1=" + e10(s.ttm1) + " stm2=" + e10(s.stm2) + " ttm2=" + e10(s.ttm2));
}

// Echoes every setting in a fixed order, one group per line, after the index statistics.
void writeSettingsEcho(const IndexSettings& s, OutputFile& log)
{
    const auto n = [](double v) { return freeNumber(v); };
    const auto i = [](std::int32_t v) { return freeNumber(v); };
    log.line(freeLine({"rml2=", i(s.rml2)}));
    log.line(freeLine({"cod_am=", s.codAm}));
    log.line(freeLine({"nachin=", i(s.nachin), "ihvin=", i(s.ihvin)}));
    log.line(freeLine({"nachh=", i(s.nachh), "ihvh=", i(s.ihvh)}));
    log.line(freeLine({"dolya=", n(s.dolya)}));
    log.line(freeLine({"idshab=", freeNumber(static_cast<std::int64_t>(s.templates.size()))}));
    for (const HeaderTemplate& t : s.templates)
        log.line(freeLine({"lpoz=", i(t.lpoz), "rpoz=", i(t.rpoz), "shab=", t.text}));
    log.line(freeLine({"flgshb=", s.flgshb}));
    log.line(freeLine({"eedd=", s.eedd}));
    log.line(freeLine({"ido1=", i(s.ido1), "wes1=", n(s.wes1)}));
    log.line(freeLine({"ido2=", i(s.ido2), "wes2=", n(s.wes2)}));
    log.line(freeLine({"mindlf=", i(s.mindlf)}));
    log.line(freeLine({"nam=", i(s.nam), "nco=", i(s.nco), "nco64=", i(s.nco64)}));
    log.line(freeLine({"cpr=", n(s.cpr), "tipind=", s.tipind}));
    log.line(freeLine({"x1=", n(s.x1), "x2=", n(s.x2)}));
    log.line(freeLine({" atrmin=", n(s.atrmin)}));
    log.line(freeLine({" atrmn1=", n(s.atrmn1)}));
    log.line(freeLine({" atrmax=", n(s.atrmax)}));
    log.line(freeLine({" atmin=", n(s.atmin)}));
    log.line(freeLine({" atmax=", n(s.atmax)}));
    log.line(freeLine({"cofavt=", n(s.cofavt)}));
    log.line(freeLine({"zadmat=", n(s.zadmat)}));
    log.line(freeLine({"zadsig=", n(s.zadsig)}));
    log.line(freeLine({"cofmat=", n(s.cofmat)}));
    log.line(freeLine({"cofsig=", n(s.cofsig)}));
    log.line(freeLine({"tsmin=", n(s.tsmin), "tsmax=", n(s.tsmax), "flag00=", i(s.flag00)}));
    log.line(freeLine({"stm1=", n(s.stm1), "ttm1=", n(s.ttm1)}));
    log.line(freeLine({"stm2=", n(s.stm2), "ttm2=", n(s.ttm2)}));
    log.line(freeLine({"emat=", n(s.emat), "esig=", n(s.esig)}));
}

// Codon times learnt from the weighted training counts.
void deriveCodonTimes(const IndexSettings& s, const IndexCodonTable& table, const std::vector<double>& trainingSums,
                      std::vector<double>& times)
{
    // Only classes whose usable value is non-zero take part; the times of the other classes are
    // left as they were.
    const std::size_t nco = table.classes.size();
    const auto takesPart = [&table](std::size_t c) { return table.classes[c].usable != 0; };
    double usableSum = 0;
    for (const IndexCodonClass& c : table.classes)
        usableSum += c.usable;
    // saai, the sum of the training sums raised to x1, normalises each class share q below.
    double saai = 0;
    for (std::size_t c = 0; c < nco; ++c) {
        if (takesPart(c))
            saai += std::pow(trainingSums[c], s.x1);
    }
    requireFinite(saai, "the training sum saai");
    // An empty or almost empty training set stops the stage here, before any share is divided by
    // saai.
    if (saai < smallestTrainingSum)
        fail(freeLine({"tipind=ibs, obuch.viborka pusta: saai=", freeNumber(saai)}) + "\n"
             + freeLine({"vipolnenie programmi prekrascheno"}));
    std::vector<double> weights(nco, 0.0);
    double weightSum = 0;
    for (std::size_t c = 0; c < nco; ++c) {
        if (!takesPart(c))
            continue;
        const double q = std::pow(trainingSums[c], s.x1) / saai;
        // With negative x2 a class weighs its share q to the power x2, so rarer classes weigh
        // more: q 0.25 and x2 -1 give 4. Otherwise, or for a share of 0, the weight is dolya^x2,
        // which is the same for every class.
        weights[c] = s.x2 < 0 && q > 0 ? std::pow(q, s.x2) : std::pow(s.dolya, s.x2);
        weightSum += weights[c];
    }
    if (weightSum == 0 || !std::isfinite(weightSum))
        fail(" the codon weights sum to " + freeNumber(weightSum) + ": check dolya, x1 and x2");
    double smallest = largestWeight;
    for (std::size_t c = 0; c < nco; ++c) {
        if (takesPart(c)) {
            // Rescaled so the weights sum to usableSum. Each time below uses only the ratio to the
            // smallest weight, so this scaling leaves the times unchanged.
            weights[c] = usableSum * weights[c] / weightSum;
            smallest = std::min(smallest, weights[c]);
        }
    }
    if (smallest == 0)
        fail(" a codon weight is 0: the codon times cannot be scaled by it");
    for (std::size_t c = 0; c < nco; ++c) {
        if (!takesPart(c))
            continue;
        // The smallest weight gets atrmin and the others atrmin times their weight ratio: weights
        // 2, 4 and 8 give atrmin, 2·atrmin and 4·atrmin. The time is cut to atrmax and then raised
        // to atrmn1, so atrmn1 wins when it is above atrmax.
        double t = s.atrmin * weights[c] / smallest;
        if (t > s.atrmax)
            t = s.atrmax;
        if (t < s.atrmn1)
            t = s.atrmn1;
        requireFinite(t, "a codon time");
        times[c] = t;
    }
}

} // namespace

// The rate is the reciprocal of a straight line in the time: 0.04 at singlePointOne, rising
// 0.96/0.9 per unit. That time gives a rate near 25. The constants are single-precision roundings
// widened to double.
double codonRate(double codonTime)
{
    const double denominator = (codonTime - singlePointOne) * static_cast<double>(0.96f) / static_cast<double>(0.9f)
                               + static_cast<double>(0.04f);
    if (denominator == 0)
        fail(" a codon time of " + freeNumber(codonTime) + " has no rate");
    return 1.0 / denominator;
}

// Sorts values in ascending order and moves ids with them, so ids must have at least as many
// entries as values.
void exchangeSort(std::vector<double>& values, std::vector<std::int32_t>& ids)
{
    // The exchange sort leaves distinct values in ascending order; only the order of equal values
    // depends on its swaps. That order follows from the positions of the equal values and of the
    // smaller ones alone: a value x is moved only when it stands first in the unsorted rest, and then
    // behind the run of x values that comes before the next smaller value. So, walking the input, the
    // x values form a ring that turns by one for every smaller value met after its first x value.
    const std::size_t n = values.size();
    if (n < 2)
        return;
    // Input positions ordered by value. stable_sort keeps equal values in input order, which the
    // ring turns below rely on: each turn runs from one member's position to the next.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    // Counts of the values placed so far (all smaller than the current one) by input position.
    std::vector<std::int64_t> placed(n + 1, 0);
    // placed is a Fenwick tree over input positions, stored from index 1, where i & (~i + 1) is
    // the lowest set bit of i. place marks one position, and placedBefore counts the marked
    // positions below the one given.
    const auto place = [&placed, n](std::size_t position) {
        for (std::size_t i = position + 1; i <= n; i += i & (~i + 1))
            ++placed[i];
    };
    const auto placedBefore = [&placed](std::size_t position) {
        std::int64_t count = 0;
        for (std::size_t i = position; i > 0; i -= i & (~i + 1))
            count += placed[i];
        return count;
    };
    std::vector<double> sortedValues;
    std::vector<std::int32_t> sortedIds;
    sortedValues.reserve(n);
    sortedIds.reserve(n);
    std::vector<std::size_t> ring;
    // One group of equal values per pass. Groups come in ascending order, so every position placed
    // earlier holds a smaller value.
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        while (last < n && values[order[last]] == values[order[first]])
            ++last;
        ring.clear();
        std::size_t head = 0;
        const auto turn = [&](std::size_t from, std::size_t to) {
            // smaller counts the smaller values at input positions from .. to-1.
            const std::int64_t smaller = placedBefore(to) - placedBefore(from);
            head = (head + static_cast<std::size_t>(smaller)) % ring.size();
        };
        for (std::size_t k = first; k < last; ++k) {
            if (k > first)
                turn(order[k - 1] + 1, order[k]);
            ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(head), order[k]);
            ++head;
        }
        // After the last member, any smaller values left turn the ring once more, and the output
        // starts at the head. For 2, 1, 2 the ring takes position 0, turns once for the 1 (a
        // one-entry ring stays put), puts position 2 in front and reads from position 0.
        turn(order[last - 1] + 1, n);
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const std::size_t position = ring[(head + k) % ring.size()];
            sortedValues.push_back(values[position]);
            sortedIds.push_back(ids[position]);
        }
        // The group is placed only after its own ring is built, so the turns count strictly
        // smaller values.
        for (std::size_t k = first; k < last; ++k)
            place(order[k]);
        first = last;
    }
    values = std::move(sortedValues);
    ids = std::move(sortedIds);
}

// Mean and population standard deviation of helicity over the genes longer than mindlf, with the
// variance held at 0 or above against rounding. Psi returns mean+σ and 2σ, any other kind mean+2σ
// and 4σ: mean 5 and σ 1 give 6 and 2, or 7 and 4.
HelicityStatistics helicityStatistics(const IndexModel& model)
{
    double sum = 0;
    double squares = 0;
    std::int64_t count = 0;
    for (std::size_t g = 0; g < model.genes.size(); ++g) {
        if (model.genes[g].codons > model.settings.mindlf) {
            sum += model.helicity[g];
            squares += model.helicity[g] * model.helicity[g];
            ++count;
        }
    }
    if (count == 0)
        fail(" no gene is longer than mindlf: the helicity statistics cannot be formed");
    const double mean = sum / static_cast<double>(count);
    const double variance = std::max(0.0, squares / static_cast<double>(count) - mean * mean);
    const double sigma = std::sqrt(variance);
    if (model.kind == TranslocationKind::Psi)
        return {mean + sigma, 2 * sigma};
    return {mean + 2 * sigma, 4 * sigma};
}

// Sum over j = 0 .. k of e^-y·y^j/j!, the chance of at most k events in a Poisson law of mean y,
// formed by Horner's scheme from the top term down.
double poissonAtMost(double y, std::int64_t k)
{
    // No event at all: the sum is its j = 0 term alone. Taking 1 here would give every gene the shortest
    // time whenever the helicity spread is wider than its mean (emat / esig below 1), as it is for the
    // first 33 nucleotides of most genomes, and make the Dz index one constant.
    if (k <= 0)
        return std::exp(-y);
    // e^-y is split into k factors q = e^(-y/k), one multiplied in at each step, so it is never
    // formed whole where a large y would make it 0. For k = 1 the loop gives y·e^-y + e^-y.
    const double q = std::exp(-y / static_cast<double>(k));
    const double v = q * y;
    double p = 1;
    double t = 1;
    for (std::int64_t j = k; j >= 1; --j) {
        t *= q;
        p = v * p / static_cast<double>(j) + t;
    }
    return p;
}

// Series for the lower incomplete gamma function γ(a, u): the first term is e^-u·u^a/a and each
// next term is the last times u/(n+a). It adds at most floor(maxTerms) further terms. Once n
// reaches minTerms it stops at the first term below tolerance, without adding it. maxTerms below 1
// returns the first term alone.
double gammaSeries(double u, double a, double minTerms, double maxTerms, double tolerance)
{
    const double first = std::exp(-u) * std::pow(u, a) / a;
    if (maxTerms < 1)
        return first;
    const double lastTerm = std::floor(maxTerms);
    double sum = first;
    double term = first;
    for (double n = 1; n <= lastTerm; ++n) {
        term = u * term / (n + a);
        if (n >= minTerms && term < tolerance)
            break;
        sum += term;
    }
    return sum;
}

// One translocation time per gene from its helicity. It is 0 for genes of mindlf codons or fewer,
// for kind None, and for flag00 other than 0, 1 or 2.
void translocationTimes(const IndexModel& model, std::vector<double>& tts)
{
    const IndexSettings& s = model.settings;
    tts.assign(model.genes.size(), 0.0);
    if (model.kind == TranslocationKind::None)
        return;
    double c = 0;
    double alpha = 0;
    std::int64_t k = 0;
    double a = 0;
    double beta = 0;
    // flag00 0 fits t = tsmin + r/(1 + alpha·x^-c) through the points (stm1, ttm1) and (stm2,
    // ttm2). At x = stm1, alpha·x^-c equals q1-1 and t comes out as ttm1; at stm2 it equals q2 and
    // t is ttm2.
    if (s.flag00 == 0) {
        const double r = s.tsmax - s.tsmin;
        if (s.ttm1 == s.tsmin || s.ttm2 == s.tsmin || s.stm2 == 0)
            fail(" the reference points of the translocation model meet tsmin");
        const double q1 = r / (s.ttm1 - s.tsmin);
        const double q2 = r / (s.ttm2 - s.tsmin) - 1;
        const double ratio = q2 / (q1 - 1);
        const double stems = s.stm1 / s.stm2;
        if (q1 == 1 || !(ratio > 0) || !(stems > 0) || stems == 1)
            fail(" the reference points of the translocation model give no curve");
        c = std::log(ratio) / std::log(stems);
        alpha = std::pow(s.stm1, c) * (q1 - 1);
        requireFinite(alpha, "the translocation curve");
    } else if (s.flag00 == 1 || s.flag00 == 2) {
        if (s.esig == 0)
            fail(freeLine({"emat=", freeNumber(s.emat), "esig=", freeNumber(s.esig)}));
        const double z = s.emat / s.esig;
        // The negated test also stops on a NaN ratio. z² has to stay below longestPoissonSum,
        // since its whole part k sets the number of Poisson terms. emat 2 and esig 1 give z 2, k
        // 4, a 5 and beta 2.
        if (!(z * z < static_cast<double>(longestPoissonSum)))
            fail(" emat/esig=" + freeNumber(z) + ": the helicity spread is too narrow for the model");
        k = static_cast<std::int64_t>(z * z);
        a = z * z + 1;
        beta = s.emat / (s.esig * s.esig);
    } else {
        return;
    }
    for (std::size_t g = 0; g < model.genes.size(); ++g) {
        if (model.genes[g].codons <= s.mindlf)
            continue;
        const double x = model.helicity[g];
        double t = 0;
        if (s.flag00 == 0) {
            // A helicity of 0 or below takes tsmin directly, before pow would get a zero or
            // negative base.
            t = x <= 0 ? s.tsmin : s.tsmin + (s.tsmax - s.tsmin) / (1 + alpha * std::pow(x, -c));
        } else {
            const double y = beta * x;
            // flag00 1 takes p as the chance of at most k events at y = beta·x. flag00 2 takes 1 -
            // γ(a,y)/γ(a,gmsdv+y), and a y of 0 or below keeps p 1. t runs from tsmin at p 1 to
            // tsmax at p 0.
            double p = 1;
            if (s.flag00 == 1) {
                p = poissonAtMost(y, k);
            } else if (y > 0) {
                if (s.gmsdv + y <= 0)
                    fail(" gmsdv+y=" + freeNumber(s.gmsdv + y) + " is not positive");
                const double shifted = gammaSeries(s.gmsdv + y, a, s.gmmin, s.gmmax, s.gmeps);
                if (shifted == 0)
                    fail(" the gamma series of gmsdv+y is 0");
                p = 1 - gammaSeries(y, a, s.gmmin, s.gmmax, s.gmeps) / shifted;
            }
            t = p * s.tsmin + (1 - p) * s.tsmax;
        }
        requireFinite(t, "a translocation time");
        tts[g] = t;
    }
}

void evaluate(const IndexModel& model, EvaluationState& state, OutputFile* log)
{
    const IndexSettings& s = model.settings;
    const IndexCodonTable& table = model.codonTable;
    const std::size_t n = model.genes.size();
    const std::size_t nco = table.classes.size();
    // resize keeps the existing times and sets new classes to 0. Unless ibs derives new ones, the
    // times already in the state are used, and the frequency step near the end overwrites them.
    state.codonTimes.resize(nco, 0.0);

    // Two cached count tables: core, over the positions nachin/ihvin leave, gives the gene times;
    // training, over nachh/ihvh, feeds the codon training sums.
    refreshCounts(model, s.nachin, s.ihvin, state.core);
    refreshCounts(model, s.nachh, s.ihvh, state.training);
    const std::vector<ClassCounts>& core = state.core.genes;
    const std::vector<ClassCounts>& training = state.training.genes;
    translocationTimes(model, state.translocation);

    // Filter, weights and the training marks of the gene table.
    std::vector<int> filter(n);
    std::vector<int> marks(n);
    std::vector<double> weights(n);
    for (std::size_t g = 0; g < n; ++g) {
        filter[g] = filterFlag(s, model.genes[g]);
        marks[g] = model.genes[g].mark;
        // Start weight: wes1 for mark 1, wes0 for mark 0, and 0 for a gene with filter 0.
        weights[g] = filter[g] * (s.wes1 * marks[g] + s.wes0 * (1 - marks[g]));
    }

    if (!rescalesGeneTimes(s.tipind))
        fail(" tipind=" + s.tipind + " is none of the known weighting kinds");
    double usableSum = 0;
    for (const IndexCodonClass& c : table.classes)
        usableSum += c.usable;
    // Codon times are learnt again each pass only for ibs with a usable class and non-zero
    // atmax·atkoef. Otherwise every pass uses the same times and only the training marks change.
    const bool derive = textIs(s.tipind, "ibs") && usableSum != 0 && s.atmax * s.atkoef != 0;
    // obuord starting with "<da>" ranks the training set by skorf instead of skor, so genes with
    // filter 0 sit at rate 0.
    const bool byFilteredRate = s.obuord.starts_with("<da>");
    std::vector<double> geneTimes(n);
    std::vector<double> sortedFiltered;
    std::vector<std::int32_t> filteredOrder;
    std::vector<double> trainingSums(nco);
    for (std::int32_t pass = 0;; ++pass) {
        std::fill(trainingSums.begin(), trainingSums.end(), 0.0);
        for (std::size_t g = 0; g < n; ++g) {
            if (weights[g] == 0)
                continue;
            for (std::size_t c = 0; c < nco; ++c)
                trainingSums[c] += weights[g] * training[g][c + 1];
        }
        if (derive)
            deriveCodonTimes(s, table, trainingSums, state.codonTimes);
        for (std::size_t g = 0; g < n; ++g) {
            double sum = 0;
            // A gene's time is the mean codon time over its core codons; a gene with none keeps 0.
            if (core[g][0] != 0) {
                for (std::size_t c = 0; c < nco; ++c)
                    sum += core[g][c + 1] * state.codonTimes[c];
                sum /= core[g][0];
            }
            requireFinite(sum, "a gene time");
            geneTimes[g] = sum;
        }
        // Genes without counted codons have no time of their own and stay out of the mapping.
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        for (std::size_t g = 0; g < n; ++g) {
            if (core[g][0] != 0) {
                lowest = std::min(lowest, geneTimes[g]);
                highest = std::max(highest, geneTimes[g]);
            }
        }
        // Stretches the times so the lowest becomes atmin and the highest atmax: lowest 2, highest
        // 4, atmin 1 and atmax 3 give slope 1 and offset -1, so 3 maps to 2. When the counted
        // genes share one time, or none is counted, they stay as they are.
        if (lowest < highest) {
            const double slope = (s.atmax - s.atmin) / (highest - lowest);
            const double offset = (highest * s.atmin - lowest * s.atmax) / (highest - lowest);
            for (std::size_t g = 0; g < n; ++g) {
                if (core[g][0] != 0)
                    geneTimes[g] = slope * geneTimes[g] + offset;
            }
        }
        state.skor.assign(n, 0.0);
        state.skorf.assign(n, 0.0);
        state.skorOrder.resize(n);
        filteredOrder.resize(n);
        for (std::size_t g = 0; g < n; ++g) {
            // A total time not above shortestGeneTime gives rate 0 in both skor and skorf, so such
            // a gene ranks among the slowest.
            const double t = geneTimes[g] + state.translocation[g];
            if (t > shortestGeneTime) {
                state.skor[g] = 1 / t;
                state.skorf[g] = filter[g] / t;
            }
            // Ids are gene numbers counted from 1. After exchangeSort, rank n holds the fastest
            // gene.
            state.skorOrder[g] = static_cast<std::int32_t>(g + 1);
            filteredOrder[g] = static_cast<std::int32_t>(g + 1);
        }
        state.sortedSkor = state.skor;
        sortedFiltered = state.skorf;
        exchangeSort(state.sortedSkor, state.skorOrder);
        exchangeSort(sortedFiltered, filteredOrder);

        // The next training set: the fastest genes of this ranking.
        const std::vector<double>& rate = byFilteredRate ? sortedFiltered : state.sortedSkor;
        const std::vector<std::int32_t>& gene = byFilteredRate ? filteredOrder : state.skorOrder;
        const std::int64_t count = static_cast<std::int64_t>(n);
        const auto at = [&rate](std::int64_t rank) { return rate[static_cast<std::size_t>(rank - 1)]; };
        std::int64_t changes = 0;
        // Ranks up to count-ido1 are unmarked with weight wes0, and the ido1 fastest are marked.
        // Of those, ranks up to count-ido2 ramp by rate from wes0 toward wes1, and the ido2
        // fastest get wes1 plus up to wes2. For 10 genes, ido1 4 and ido2 2: ranks 1–6, 7–8 and
        // 9–10. A zero rate span gives wes1.
        for (std::int64_t rank = 1; rank <= count; ++rank) {
            const std::size_t g = static_cast<std::size_t>(gene[static_cast<std::size_t>(rank - 1)] - 1);
            int mark = 1;
            double weight = 0;
            if (rank <= count - s.ido1) {
                mark = 0;
                weight = filter[g] * s.wes0;
            } else if (rank <= count - s.ido2) {
                const double divisor = at(count - s.ido2 + 1) - at(count - s.ido1);
                weight = divisor == 0
                             ? filter[g] * s.wes1
                             : filter[g] * (s.wes0 + (s.wes1 - s.wes0) * (at(rank) - at(count - s.ido1)) / divisor);
            } else {
                const double divisor = at(count) - at(count - s.ido2);
                weight = divisor == 0 ? filter[g] * s.wes1
                                      : filter[g] * (s.wes1 + s.wes2 * (at(rank) - at(count - s.ido2)) / divisor);
            }
            changes += marks[g] != mark ? 1 : 0;
            marks[g] = mark;
            weights[g] = weight;
        }
        // Stops after a pass that changes no mark, or after pass nobuch, so there are at most
        // nobuch+1 passes. marks and weights then hold the last ranking's values.
        if (changes == 0 || pass + 1 > s.nobuch)
            break;
    }

    state.codonRates.resize(nco);
    // Rates come from the last pass's times, before codonTimes is overwritten below.
    for (std::size_t c = 0; c < nco; ++c)
        state.codonRates[c] = codonRate(state.codonTimes[c]);

    std::vector<double> frequencySums(nco, 0.0);
    for (std::size_t g = 0; g < n; ++g) {
        const IndexGene& gene = model.genes[g];
        // Counts each gene's training window with its final weight, so genes with filter 0 add
        // nothing.
        for (std::int64_t p = std::max<std::int64_t>(std::int64_t{s.nachh} + 1, 1); p <= gene.codons - s.ihvh; ++p) {
            const std::uint8_t c = gene.classes[static_cast<std::size_t>(p - 1)];
            if (c != 0)
                frequencySums[c - 1] += weights[g];
        }
    }
    double frequencyTotal = 0;
    for (double sum : frequencySums)
        frequencyTotal += sum;
    if (frequencyTotal == 0 || !std::isfinite(frequencyTotal))
        fail(" no weighted codon is left to count: the codon frequencies cannot be formed");
    for (std::size_t c = 0; c < nco; ++c)
        state.codonTimes[c] = frequencySums[c] * static_cast<double>(nco) / frequencyTotal;

    if (log)
        writeLogHeader(model, *log);

    // Markers and their ranks.
    std::vector<std::int64_t> markerRanks;
    std::vector<std::int64_t> windowCounts(s.rankWindows.size(), 0);
    std::int64_t rankSum = 0;
    // Ranks follow skor, not skorf, with rank n the fastest. A marker's rank goes into the sum and
    // into every window that contains it.
    for (std::size_t rank = 1; rank <= n; ++rank) {
        const IndexGene& gene = model.genes[static_cast<std::size_t>(state.skorOrder[rank - 1] - 1)];
        if (!isMarker(s, gene.header))
            continue;
        markerRanks.push_back(static_cast<std::int64_t>(rank));
        rankSum += static_cast<std::int64_t>(rank);
        for (std::size_t k = 0; k < s.rankWindows.size(); ++k) {
            const std::int64_t i = static_cast<std::int64_t>(rank);
            if (s.rankWindows[k].first <= i && i <= s.rankWindows[k].second)
                ++windowCounts[k];
        }
    }
    const double m = static_cast<double>(markerRanks.size());
    const double count = static_cast<double>(n);
    state.igenov = static_cast<std::int32_t>(markerRanks.size());
    // Passing this check means n - m > 0 and n ≥ 2, so every division below has a non-zero
    // divisor.
    if (markerRanks.empty() || markerRanks.size() == n)
        fail(" igenov=" + freeNumber(static_cast<std::int64_t>(markerRanks.size())) + " of "
             + freeNumber(static_cast<std::int64_t>(n))
             + " genes: with no marker gene, or every gene a marker, the index is not defined");
    const double sigma = static_cast<double>(rankSum);
    // rasst = (2·mean marker rank - (n+1))/(n-m). It is +1 when the markers hold the m fastest
    // ranks and -1 when they hold the m slowest. With n 10 and markers at 9 and 10, the sum 19
    // gives (19 - 11)/8 = 1.
    state.rasst = (2 * sigma / m - 1 - count) / (count - m);
    const double mu = (2 * sigma / m - (count + 1)) / (count - 1);
    double spread = 0;
    for (std::int64_t r : markerRanks) {
        // Scales each rank to -1 .. 1, rank 1 to -1 and rank n to +1. mu is the mean of these
        // scaled ranks and radius their population standard deviation.
        const double x = (2.0 * static_cast<double>(r - 1) - (count - 1)) / (count - 1);
        spread += (x - mu) * (x - mu);
    }
    state.radius = std::sqrt(spread / m);
    requireFinite(state.rasst, "the index value");
    requireFinite(state.radius, "the index radius");

    // The index without one marker at a time; with a single marker there is nothing to leave out.
    state.sredrs = 0;
    state.disprs = 0;
    if (markerRanks.size() > 1) {
        std::vector<double> without;
        for (std::int64_t r : markerRanks)
            without.push_back(((2 * (sigma - static_cast<double>(r)) / (m - 1) - 1) - count) / (count - m + 1));
        for (double d : without)
            state.sredrs += d / m;
        for (double d : without)
            state.disprs += (d - state.sredrs) * (d - state.sredrs) / m;
    }
    if (!log)
        return;
    // The log block shows the index, the radius, the marker counts per rank window, and the
    // leave-one-out spread with its 1, 2 and 3 sigma bands.
    const double sigrs = std::sqrt(state.disprs);
    log->line(" ");
    log->line(freeLine({"igenov=", freeNumber(state.igenov), "rasst=", freeNumber(state.rasst)}));
    log->line(freeLine({"radius=", freeNumber(state.radius)}));
    log->line(" ");
    for (std::size_t k = 0; k < s.rankWindows.size(); ++k)
        log->line(" l=" + formatI(s.rankWindows[k].first, 6) + " r=" + formatI(s.rankWindows[k].second, 6)
                  + " vsego genov=" + formatI(windowCounts[k], 6));
    log->line(" ");
    log->line(freeLine({"srednee rasst sredrs=", freeNumber(state.sredrs)}));
    log->line(freeLine({"disp          disprs=", freeNumber(state.disprs)}));
    log->line(freeLine({"stand otklon  sigrs =", freeNumber(sigrs)}));
    log->line(freeLine({"    2 sigma   sigrs2=", freeNumber(2 * sigrs)}));
    log->line(freeLine({"    3 sigma   sigrs3=", freeNumber(3 * sigrs)}));
    for (int k = 1; k <= 3; ++k) {
        const std::string label = k == 1 ? "sredrs-+sigrs =" : "sredrs-+sigrs" + std::to_string(k) + "=";
        log->line(freeLine({label, freeNumber(state.sredrs - k * sigrs), freeNumber(state.sredrs + k * sigrs)}));
    }
    log->line(" ");
    log->line(" ");
    log->line(" ");
    // The helicity source and the settings echo close the block.
    log->line(freeLine({"lci of frames from file ", model.helicitySource}));
    writeSettingsEcho(s, *log);
}

} // namespace quillerlib
