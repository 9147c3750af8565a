#pragma once

#include <openapi/featurevector.h>

#include <QByteArray>
#include <QString>

#include <optional>

class Workspace;

namespace qlx::carrel {

// One line of the operon engine's genes file: "name number strand start..end", where the strand
// letter 'l' means the complementary strand and the positions are the GenBank text's (first base 1,
// end inclusive).
struct GeneRecord {
    unsigned operon = 0;
    int start = 0;
    int end = 0;
    bool complement = false;
};

// Reads the gene records of a genes file one after another. The fields are separated by any white
// space, line breaks included, as the engine's reader of old did; reading stops for good at the first
// record that does not parse (a name with a blank in it, a damaged number), and the records before it
// stand. A last record that is complete but lacks its line break is kept.
class GeneRecordReader {
public:
    explicit GeneRecordReader(QByteArray text) : text(std::move(text)) {}
    std::optional<GeneRecord> next();

private:
    void skipSpace();
    bool readWord();
    bool readUnsigned(unsigned& value);
    bool readInt(int& value);

    QByteArray text;
    qsizetype pos = 0;
    bool failed = false;
};

// The operon being built from consecutive records with one operon number: the smallest start, the
// largest end, the strand of its first gene and the number of genes.
struct OperonRecord {
    unsigned operon = 0;
    int start = 0;
    int end = 0;
    bool complement = false;
    int genes = 0;
};

// Appends one "operon" feature, made by the workspace, per run of consecutive genes with one operon
// number in the genes file at path; genes whose start is not below their end are passed over. The
// features lie on the model's positions (0-based start, exclusive end) and carry the qualifiers "id",
// "length" and "num_gene". True when at least one feature was appended; a file that cannot be opened
// or holds no usable gene is reported in a warning box and gives false.
bool loadOperons(Workspace* workspace, const QString& path, FeatureVector& features);

} // namespace qlx::carrel
