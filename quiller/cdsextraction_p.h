#pragma once

// Stage 1: coding-sequence extraction. Pass 1 parses the lower-cased GenBank copy into features and
// the sequence; pass 2 selects features, cuts their regions and writes the coding-sequence table.
// Keywords, columns, qualifier names and selection rules all come from "param.fil".

#include "runcontext_p.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillerlib {

class FreeFormReader;

inline constexpr const char* cdsParameterFileName = "param.fil";

// A text expected at fixed columns of a line.
struct ColumnText {
    std::string text;
    int first = 1;
    int last = 1;
    bool matches(std::string_view line) const;
};

struct FeatureKey {
    ColumnText key;
    std::int64_t extension5 = 0;
    std::int64_t extension3 = 0;
};

struct ForbiddenPattern {
    int step = 1;
    std::string text;
};

enum class RegionMode { Joined, OneUnit, ExonIntron, IntronExon };
enum class WrittenEnd { FivePrime, ThreePrime };
enum class OperonTag {
    None,
    NotLastInOperon,
    NotFirstInOperon,
    SingleGeneOperon,
    EndOfOperon2,
    EndOfOperon1,
    StartOfOperon1,
    InsideOperon,
    StartOfOperon2,
};

struct DistanceWindow {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    bool holds(std::int64_t distance) const { return distance >= minimum && distance <= maximum; }
};

struct CdsParameters {
    std::string jobListName;
    std::vector<FeatureKey> featureKeys;
    ColumnText continuation;
    std::vector<ColumnText> qualifiers;
    ColumnText lengthKeyword;
    int patternLeftMargin = 0;
    int patternRightMargin = 0;
    std::vector<ForbiddenPattern> forbiddenPatterns;
    char qualifierMark = '/';
    int firstCoordinate = 1;        // 1: exons, 2: introns
    std::string strands;            // two letters, each 'r' or 'l'
    int minimumPairs = 1;
    RegionMode regionMode = RegionMode::Joined;
    std::int64_t minExon = 0, maxExon = 0, minIntron = 0, maxIntron = 0;
    int unitNumber = 1;             // the exon or intron of the single-unit modes
    WrittenEnd writtenEnd = WrittenEnd::FivePrime;
    std::int64_t writtenLength = 0;
    ColumnText sequenceStart;
    int sequenceSkip = 5;
    ColumnText alternativeStart;
    int alternativeSkip = 0;
    int startFirst = 1, startLast = 0;
    std::vector<std::string> startTexts;
    int endFirst = 1, endLast = 0;
    std::vector<std::string> endTexts;
    OperonTag operonTag = OperonTag::None;
    DistanceWindow firstWindow;     // record 31
    DistanceWindow lastWindow;      // record 32
    std::int64_t farDistance = 0;
};

// Throws ConfigError on a missing or unusable value.
CdsParameters readCdsParameters(FreeFormReader& in);

struct CdsJob {
    std::string headerPrefix;
    std::string outputName;
};

std::vector<CdsJob> readJobList(FreeFormReader& in);

// Strand letter and coordinates of a location text: "l" when it holds "complement"; a coordinate is a
// run of digits that begins with 1 to 9.
struct ParsedLocation {
    char strand = 'r';
    std::vector<std::int64_t> coordinates;
};
ParsedLocation parseLocation(std::string_view text);

// Skip width of a sequence file from its first sequence line: the first letter after the position
// number stands at skip width + 6. Keeps the configured width when the line shows none in 0..6.
int skipWidthOf(std::string_view firstSequenceLine, int configured);

struct CdsFeature {
    std::string header;
    char strand = 'r';
    std::vector<std::int64_t> coordinates;
};

// The sequence with circular access: positions 1..length, and up to 1001 bases beyond either end
// taken from the other end.
class CircularSequence {
public:
    static constexpr std::int64_t margin = 1001;
    explicit CircularSequence(std::string bases) : m_bases(std::move(bases)) {}
    std::int64_t length() const { return static_cast<std::int64_t>(m_bases.size()); }
    bool covers(std::int64_t from, std::int64_t to) const;
    // Bases from..to (inclusive); the range must be covered.
    void append(std::string& out, std::int64_t from, std::int64_t to) const;

private:
    std::string m_bases;
};

struct CutRegion {
    std::string bases;
    std::int64_t headerLeft = 0;
    std::int64_t headerRight = 0;
    std::int64_t operonFirst = 0;   // outer coordinates after the extensions
    std::int64_t operonLast = 0;
};

// Applies selection tests 1 to 9 to one feature and cuts its region; nothing when a test drops it.
// outsideSequence is set when the region reaches further beyond the sequence ends than the circular
// margin allows.
std::optional<CutRegion> selectAndCut(const CdsParameters& parameters, const CircularSequence& sequence,
                                      CdsFeature feature, std::int64_t extension5,
                                      std::int64_t extension3, bool* outsideSequence = nullptr);

struct OperonNeighbour {
    char strand;
    std::int64_t first;
    std::int64_t last;
};

// Whether the middle gene m, between its stored neighbours p and n, stands where the tag asks.
bool operonTagHolds(const CdsParameters& parameters, const OperonNeighbour& p, const OperonNeighbour& m,
                    const OperonNeighbour& n, std::int64_t extension5, std::int64_t extension3);

void reverseComplement(std::string& bases);

// Stage 1: returns 0, or the result code 1 to 4.
std::int32_t read_genbank_cds(const RunContext& context);

} // namespace quillerlib
