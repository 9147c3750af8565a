#pragma once

#include "util_dna_global.h"

#include <openapi/sequence.h>

#include <QByteArray>

#include <memory>
#include <mutex>

// Sequence data: one letter per base or residue. The bytes never change after
// construction, which is what lets the base counts be kept once built.
class UTIL_DNA_EXPORT SequenceImpl : public Sequence {
public:
    // Sequence type codes.
    enum Type { Nucleotides = 0, AminoAcids = 1, Other = 2 };

    // Shares bytes (implicitly shared, copied on write).
    SequenceImpl(const QByteArray& bytes, int sequenceType);
    ~SequenceImpl() override;

    int getLength() const override { return int(bytes.size()); }
    const char* getData() const override { return bytes.constData(); }
    // A copy of [start, start + length) with the same type; null for a range
    // that does not lie inside the sequence. The caller owns the result.
    Sequence* getSubsequence(int start, int length) const override;

    int getSequenceType() const { return sequenceType; }
    const QByteArray& getBytes() const { return bytes; }

    // Number of bytes equal to c. All 256 counts are made in one pass on the
    // first call (safe from any thread) and kept.
    int getBaseCount(char c) const;

    // Copies [start, end) into out at offset (out grows to fit), then:
    // complement alone gives the reverse complement, reverse alone the reversed
    // text, both the complement read along the given strand; with translate a
    // nucleotide region becomes its translation under the standard code, read on
    // the complementary strand when complement is set and reversed afterwards
    // when reverse is set. False, with out unchanged, for a bad range.
    bool extractRegion(QByteArray& out, int offset, int start, int end, bool complement,
                       bool reverse, bool translate) const;

private:
    QByteArray bytes;
    int sequenceType;
    mutable std::once_flag countsOnce;
    mutable std::unique_ptr<int[]> baseCounts;
};
