#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/util_dna_global.h>

#include <QFile>

#include <optional>

// The called bases of an SCF trace file. Read only: trace samples, quality
// values and peak positions are not loaded.
class UTIL_DNA_EXPORT SCFDocument : public DNADocument {
public:
    explicit SCFDocument(const QFileInfo& file);
    ~SCFDocument() override;

    bool load() override;
    bool loadAll() override { return load(); }
    // Chromatograms carry no name.
    void loadName() override {}
    // Chromatograms are never written.
    bool saveAs(const QFileInfo& target, bool append) override;

private:
    // The bases as stored, read from the start of the open file; nothing when
    // the header or the base section cannot be read.
    std::optional<QByteArray> readBases();
    std::optional<QByteArray> readBasesV2(qint64 count);
    std::optional<QByteArray> readBasesV3(qint64 count);

    // Opened afresh by every load; stays open until the next load.
    QFile device;
};
