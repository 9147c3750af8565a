#pragma once

// Reading the translation index's result files and turning them into features: the genome summary of
// "MR.out" and the per-gene values of "genes.out".

#include <openapi/featurevector.h>

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QIODevice;
class Workspace;

namespace qlx::quillix {

// The values of "MR.out". Index values and radii are the library's numbers times 100, as written.
struct MrSummary {
    quint32 genesTotal = 0;
    quint32 riboGenesRecognized = 0;
    qint32 indexM = 0;
    qint32 indexR = 0;
    std::array<qint32, 5> m{};
    std::array<qint32, 5> r{};
    // The file's translation group minus 1, 0 to 4.
    quint16 groupIndex = 0;
};

// Null when a number is missing or unreadable, or when the translation group is outside 1 to 5.
std::optional<MrSummary> readMrSummary(QIODevice& in);

// The "genes.out" section that holds the index a translation group names. The groups count the
// indices in the summary's order (A, Dz, Psi, ADz, APsi) while the sections carry the index-type codes
// (A 1, Dz 2, ADz 3, Psi 4, APsi 5), so the groups 3 and 4 read the sections 4 and 3.
int geneSectionOfGroup(int group);

// One gene line of a "genes.out" section: its rank in the section, the gene's number in the library's
// table of coding sequences, the value and the name the line gives it. key is the qualifier the name
// came from ("gene" or "locus_tag"; the library writes them marked as "genr" and "locus_tar" for the
// ribosomal-protein genes); name is as written, quotes included.
struct GeneIndexRecord {
    quint32 number = 0;
    quint32 gene = 0;
    float value = 0.0f;
    QString key;
    QString name;
};

// The records of the section, up to the first line that is no record. Lines that name their gene by
// another qualifier are skipped. False when the section is not in the file.
bool readGeneRecords(QIODevice& in, int section, std::vector<GeneIndexRecord>& records);

// The value as the "eei" qualifier holds it: six significant digits, the shorter of plain and
// exponent notation, trailing zeros dropped.
QString eeiText(float value);

// The helper's "cdsnumbers.out": for each gene of the library's table, in order, the number (from 1) of
// the input's CDS feature it was cut from. Null when a line holds no such number.
std::optional<std::vector<quint32>> readCdsNumbers(QIODevice& in);

// One "ORF" clone with "eei" per record, made from the CDS feature its gene was cut from: cdsNumbers
// (readCdsNumbers) leads from the record's gene to the CDS features of the workspace counted as the
// GenBank input lists them (documents in order, then their features). Names repeat within a genome,
// so they only confirm the match: a record whose CDS does not carry its gene name (or locus tag, for a
// gene the library named so) gives nothing, as does a record without a CDS.
void appendOrfFeatures(Workspace* workspace, const std::vector<GeneIndexRecord>& records,
                       const std::vector<quint32>& cdsNumbers, FeatureVector& features);

// The feature that spans the whole sequence with the 15 summary values; null when the workspace has
// no sequence.
Feature* createSummaryFeature(Workspace* workspace, const MrSummary& summary);

// The text of the report box.
QString reportText(const MrSummary& summary);

} // namespace qlx::quillix
