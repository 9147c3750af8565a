#pragma once

// The configuration files of the index stage named in "indexi9.fil": the settings file, the
// index-selection file and the stage's codon table.

#include <cstdint>
#include <string>
#include <vector>

namespace quillerlib {

class FreeFormReader;

struct HeaderTemplate {
    std::int32_t lpoz = 0;   // columns of the header record that must hold the template
    std::int32_t rpoz = 0;
    std::string text;
};

struct IndexSettings {
    std::string obuord;                  // "<da>...": training set by the filtered rate
    std::int32_t rml2 = 0;
    double wes1 = 0, wes0 = 0;           // weights of training and other genes
    std::string codAm;
    std::int32_t nachin = 0, ihvin = 0;  // codons left out at the 5' and 3' ends (gene times)
    std::int32_t nachh = 0, ihvh = 0;    // the same for the training counts
    double dolya = 0, x1 = 0, x2 = 0;
    std::int32_t nobuch = 0;             // training passes after the first
    std::string shbcmb;                  // "<and>" or "<or>"
    std::vector<HeaderTemplate> templates;
    std::string flgshb;                  // "vsepoz": templates anywhere in the header
    std::int32_t ido1 = 0, ido2 = 0;     // rank bounds of the training set
    double wes2 = 0;
    std::int32_t mindlf = 0;             // minimum codon count of a gene
    std::string eedd;                    // "<da>": templates exclude genes
    std::int32_t nam = 0, nco = 0, nco64 = 0;
    double cpr = 0;                      // divisor of the per-gene values written out
    std::string tipind;                  // weighting kind
    double atkoef = 0;
    double atrmin = 0, atrmn1 = 0, atrmax = 0, atmin = 0, atmax = 0, cofavt = 0;
    double zadmat = 0, zadsig = 0, cofmat = 0, cofsig = 0;
    double tsmin = 0, tsmax = 0;
    std::int32_t flag00 = 0;             // translocation-time model 0, 1 or 2
    double stm1 = 0, ttm1 = 0, stm2 = 0, ttm2 = 0;
    double emat = 0, esig = 0;
    double gmsdv = 0, gmmin = 0, gmmax = 0, gmeps = 0;
    std::string mrkflg;                  // "<da>": genes holding the marker words are the markers
    std::string mrkcmb;                  // "<and>" or "<or>"
    std::vector<std::string> markerWords;
    std::vector<std::pair<std::int32_t, std::int32_t>> rankWindows;
    std::vector<double> read27Values;    // normalised by their sum when it is not 0
};

struct IndexSelection {
    bool calculate[5] = {};              // index types A, Dz, ADz, Psi, APsi
    bool maximiseNachin = false;
    std::int32_t nachinFrom = 0, nachinTo = 0;
    bool maximiseIhvin = false;
    std::int32_t ihvinFrom = 0, ihvinTo = 0;
    bool maximiseAtrmn1 = false;
    double atrmn1From = 0, atrmn1To = 0;
    bool maximiseADz = false;
    double tsminFrom = 0, tsminTo = 0;
    double atminFrom = 0, atminTo = 0;
    bool maximiseAPsi = false;
};

struct IndexCodonClass {
    std::string codon;
    std::int32_t usable = 0;             // 0 or less: never counted
    std::string aminoAcid;
};

struct IndexCodonTable {
    std::vector<std::string> names;
    std::vector<IndexCodonClass> classes;
    std::vector<std::string> replacements;
    std::vector<std::string> codons;
};

// Each throws ConfigError on a missing or unreadable value.
IndexSettings readIndexSettings(FreeFormReader& in);
IndexSelection readIndexSelection(FreeFormReader& in);
IndexCodonTable readIndexCodonTable(FreeFormReader& in, std::int32_t nam, std::int32_t nco, std::int32_t nco64);

} // namespace quillerlib
