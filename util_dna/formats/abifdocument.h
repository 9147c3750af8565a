#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/util_dna_global.h>

class QFile;

// The called bases of an ABIF trace file (Applied Biosystems). Read only: the
// directory is read once, then only the bases of the second PBAS entry (the
// edited base calls) are loaded.
class UTIL_DNA_EXPORT ABIFDocument : public DNADocument {
public:
    explicit ABIFDocument(const QFileInfo& file);

    bool load() override;
    bool loadAll() override { return load(); }
    // Chromatograms carry no name.
    void loadName() override {}
    // Chromatograms are never written.
    bool saveAs(const QFileInfo& target, bool append) override;

    // What the directory told; the positions of entries that the file lacks
    // stay 0. Data of 4 bytes or fewer lies in an entry's offset field itself:
    // such an entry's offset is then the position of that field.
    qint64 getDirectoryOffset() const { return directoryOffset; }
    qint64 getDataOffset(int channel) const { return data[channel - 9]; }
    qint64 getFilterWheelOrderPos() const { return filterWheelOrder; }
    qint64 getBasesOffset() const { return basesOffset; }
    qint64 getPeaksOffset() const { return peaksOffset; }
    qint64 getSampleCount() const { return samples; }
    // -1 until the directory has been read.
    qint64 getBaseCount() const { return bases; }

private:
    bool readDirectory(QFile& f);
    void setCorrupted();

    qint64 directoryOffset = 0;
    // The 9th to 12th DATA entries: the four analysed trace channels.
    qint64 data[4] = {0, 0, 0, 0};
    qint64 filterWheelOrder = 0;
    qint64 basesOffset = 0;
    qint64 peaksOffset = 0;
    qint64 samples = -1;
    qint64 bases = -1;
};
