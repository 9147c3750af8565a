/*
 * Parses the index stage's settings file, index-selection file and codon table from a
 * FreeFormReader, by position only. Most values follow a six-character label that is read and
 * dropped, and beginRead marks each place where a new read starts. The small helpers pair a label
 * with one value of a given kind. count and int16 reject counts and column numbers out of range
 * before they serve as loop bounds or text widths. Values the stage does not use are still read,
 * so later values stay aligned.
 */
#include "indexsettings_p.h"

#include "recordio_p.h"

namespace quillerlib {

namespace {

// Labels of the index stage are single words read as six-character texts.
void label(FreeFormReader& in)
{
    // The label's text is discarded; only its width matters, to stay in step with the value after
    // it.
    in.text(6);
}

std::int32_t labelled(FreeFormReader& in)
{
    label(in);
    return in.integer();
}

double labelledReal(FreeFormReader& in)
{
    label(in);
    return in.real();
}

std::string labelledText(FreeFormReader& in, std::size_t width)
{
    label(in);
    return in.text(width);
}

bool labelledLogical(FreeFormReader& in)
{
    label(in);
    return in.logical();
}

// Bounds a count read from the file, e.g. 61 templates against a limit of 60 throws, so no loop
// below runs on a negative or oversized count.
std::int32_t count(FreeFormReader& in, std::int32_t value, std::int32_t limit, const char* what)
{
    if (value < 0 || value > limit)
        throw ConfigError(in.name() + ": " + what + " must be 0 to " + std::to_string(limit));
    return value;
}

// Throws instead of wrapping, so a column number such as 70000 cannot turn silently into a small
// one.
std::int16_t int16(FreeFormReader& in, std::int32_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        throw ConfigError(in.name() + ": a column number is out of range");
    return static_cast<std::int16_t>(value);
}

} // namespace

IndexSettings readIndexSettings(FreeFormReader& in)
{
    IndexSettings s;
    in.beginRead();
    labelled(in);
    s.obuord = in.text(512);
    in.beginRead();
    s.rml2 = labelled(in);
    // Three labelled integers are read only to reach wes1.
    labelled(in);
    labelled(in);
    labelled(in);
    s.wes1 = labelledReal(in);
    s.wes0 = labelledReal(in);
    s.codAm = labelledText(in, 5);
    s.nachin = labelled(in);
    s.ihvin = labelled(in);
    s.nachh = labelled(in);
    s.ihvh = labelled(in);
    in.beginRead();
    s.dolya = labelledReal(in);
    s.x1 = labelledReal(in);
    s.x2 = labelledReal(in);
    s.nobuch = labelled(in);
    in.beginRead();
    // The template count is checked before it drives the loop below.
    const std::int32_t idshab = count(in, labelled(in), 60, "the number of templates");
    s.shbcmb = labelledText(in, 5);
    for (std::int32_t i = 0; i < idshab; ++i) {
        HeaderTemplate t;
        in.beginRead();
        t.lpoz = int16(in, labelled(in));
        t.rpoz = int16(in, labelled(in));
        // Columns lpoz..rpoz need 1 <= lpoz <= rpoz and a width of at most 60, e.g. 5..64 passes
        // with 60 columns but 5..65 throws; the width then sets how many characters of template
        // text are read.
        if (t.lpoz < 1 || t.rpoz < t.lpoz || t.rpoz - t.lpoz + 1 > 60)
            throw ConfigError(in.name() + ": a template's columns are not a range of at most 60");
        in.beginRead();
        t.text = labelledText(in, static_cast<std::size_t>(t.rpoz - t.lpoz + 1));
        s.templates.push_back(t);
    }
    in.beginRead();
    s.flgshb = labelledText(in, 6);
    // A label and five reals are read only to keep the position.
    label(in);
    for (int i = 0; i < 5; ++i)
        in.real();
    labelled(in);
    s.ido1 = labelled(in);
    s.ido2 = labelled(in);
    s.wes2 = labelledReal(in);
    s.mindlf = labelled(in);
    s.eedd = labelledText(in, 4);
    s.nam = labelled(in);
    s.nco = count(in, labelled(in), 64, "nco");
    s.nco64 = labelled(in);
    labelledText(in, 6);
    s.cpr = labelledReal(in);
    in.beginRead();
    s.tipind = in.text(6);
    in.beginRead();
    s.atkoef = in.real();
    // Two unlabelled reals, each on its own read, are skipped.
    for (int i = 0; i < 2; ++i) {
        in.beginRead();
        in.real();
    }
    // Six unlabelled values, each on its own read, filled in exactly this order.
    double* scales[] = {&s.atrmin, &s.atrmn1, &s.atrmax, &s.atmin, &s.atmax, &s.cofavt};
    for (double* value : scales) {
        in.beginRead();
        *value = in.real();
    }
    in.beginRead();
    s.zadmat = labelledReal(in);
    s.zadsig = labelledReal(in);
    s.cofmat = labelledReal(in);
    s.cofsig = labelledReal(in);
    in.beginRead();
    s.tsmin = labelledReal(in);
    s.tsmax = labelledReal(in);
    s.flag00 = labelled(in);
    s.stm1 = labelledReal(in);
    s.ttm1 = labelledReal(in);
    s.stm2 = labelledReal(in);
    s.ttm2 = labelledReal(in);
    s.emat = labelledReal(in);
    s.esig = labelledReal(in);
    s.gmsdv = labelledReal(in);
    s.gmmin = labelledReal(in);
    s.gmmax = labelledReal(in);
    s.gmeps = labelledReal(in);
    in.beginRead();
    s.mrkflg = labelledText(in, 4);
    const std::int32_t nmrk = count(in, labelled(in), 60, "the number of marker words");
    s.mrkcmb = labelledText(in, 5);
    for (std::int32_t i = 0; i < nmrk; ++i) {
        in.beginRead();
        // The length, at most 60, sets the width of the marker text on the following read.
        const std::int32_t length = count(in, labelled(in), 60, "a marker word's length");
        in.beginRead();
        s.markerWords.push_back(labelledText(in, static_cast<std::size_t>(length)));
    }
    in.beginRead();
    const std::int32_t nokn = count(in, labelled(in), 100, "the number of rank windows");
    for (std::int32_t i = 0; i < nokn; ++i) {
        in.beginRead();
        // The two bounds are read in separate statements so the left one comes first; the order in
        // which arguments of one call are evaluated is unspecified in C++.
        const std::int32_t left = in.integer();
        s.rankWindows.emplace_back(left, in.integer());
    }
    in.beginRead();
    // Here the count precedes its label, unlike the labelled values elsewhere; at most 99 weights
    // are allowed.
    const std::int32_t n = count(in, in.integer(), 99, "the number of weights");
    // An integer and a real, then three reads of an integer and a real, are skipped to reach the
    // weights.
    label(in);
    in.integer();
    label(in);
    in.real();
    label(in);
    for (int i = 0; i < 3; ++i) {
        in.beginRead();
        in.integer();
        label(in);
        in.real();
        label(in);
    }
    in.beginRead();
    double sum = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        s.read27Values.push_back(labelledReal(in));
        sum += s.read27Values.back();
    }
    // Scales the weights to sum to 1, e.g. 1, 1, 2 become 0.25, 0.25, 0.5; a zero sum leaves them
    // as read rather than dividing by zero.
    if (sum != 0) {
        for (double& value : s.read27Values)
            value /= sum;
    }
    return s;
}

// Reads the five calculate flags, each on its own read, then the search switches with their
// ranges. Two labelled logicals are read and discarded to hold the position.
IndexSelection readIndexSelection(FreeFormReader& in)
{
    IndexSelection s;
    for (bool& calculate : s.calculate) {
        in.beginRead();
        calculate = labelledLogical(in);
    }
    in.beginRead();
    // A lone label with no value sits on its own read.
    label(in);
    in.beginRead();
    s.maximiseNachin = labelledLogical(in);
    in.beginRead();
    s.nachinFrom = labelled(in);
    s.nachinTo = labelled(in);
    in.beginRead();
    s.maximiseIhvin = labelledLogical(in);
    in.beginRead();
    s.ihvinFrom = labelled(in);
    s.ihvinTo = labelled(in);
    in.beginRead();
    s.maximiseAtrmn1 = labelledLogical(in);
    in.beginRead();
    s.atrmn1From = labelledReal(in);
    s.atrmn1To = labelledReal(in);
    in.beginRead();
    labelledLogical(in);
    in.beginRead();
    s.maximiseADz = labelledLogical(in);
    in.beginRead();
    s.tsminFrom = labelledReal(in);
    s.tsminTo = labelledReal(in);
    in.beginRead();
    s.atminFrom = labelledReal(in);
    s.atminTo = labelledReal(in);
    in.beginRead();
    labelledLogical(in);
    in.beginRead();
    s.maximiseAPsi = labelledLogical(in);
    return s;
}

// Reads the codon table in five reads of three-character texts: nam names, nco amino-acid names
// that create the classes, codon and usable number per class, then nco64 replacements and nco64
// codons. The counts come from the settings file and are checked first because they drive the
// loops.
IndexCodonTable readIndexCodonTable(FreeFormReader& in, std::int32_t nam, std::int32_t nco, std::int32_t nco64)
{
    if (nam < 0 || nco < 0 || nco > 64 || nco64 < 0)
        throw ConfigError(in.name() + ": word counts out of range");
    IndexCodonTable table;
    in.beginRead();
    for (std::int32_t i = 0; i < nam; ++i)
        table.names.push_back(in.text(3));
    in.beginRead();
    for (std::int32_t i = 0; i < nco; ++i)
        table.classes.push_back({"", 0, in.text(3)});
    in.beginRead();
    // This pass fills the classes created just above, so its length follows nco; usable must fit
    // in 16 bits.
    for (IndexCodonClass& codonClass : table.classes) {
        codonClass.codon = in.text(3);
        codonClass.usable = int16(in, in.integer());
    }
    in.beginRead();
    for (std::int32_t i = 0; i < nco64; ++i)
        table.replacements.push_back(in.text(3));
    in.beginRead();
    for (std::int32_t i = 0; i < nco64; ++i)
        table.codons.push_back(in.text(3));
    return table;
}

} // namespace quillerlib
