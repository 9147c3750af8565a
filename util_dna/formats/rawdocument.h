#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/multidocpartref.h>
#include <util_dna/util_dna_global.h>

// A file whose whole content is one sequence (extension "chr").
class UTIL_DNA_EXPORT RawDocument : public DNADocument {
public:
    explicit RawDocument(const MultiDocPartRef& part);
    // For writing: a copy of bytes.
    RawDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType);

    bool load() override;
    // The file name without its directory.
    void loadName() override;
    bool saveAs(const QFileInfo& target, bool append) override;
};
