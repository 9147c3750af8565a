/*
 * Holds a sequence's bytes and type. It cuts out copies of ranges, counts bytes lazily, and
 * extracts regions with optional complementing, reversing and translation under the standard code.
 */
#include "sequenceimpl.h"

#include "proteintableimpl.h"

#include <openapi/dnatable.h>

#include <QtGlobal>

#include <algorithm>
#include <climits>

SequenceImpl::SequenceImpl(const QByteArray& bytes, int sequenceType)
    : bytes(bytes), sequenceType(sequenceType)
{
}

SequenceImpl::~SequenceImpl() = default;

Sequence* SequenceImpl::getSubsequence(int start, int length) const
{
    // Compared as "length > size - start" so that no sum can overflow.
    if (start < 0 || length < 0 || start > getLength() || length > getLength() - start)
        return nullptr;
    return new SequenceImpl(bytes.mid(start, length), sequenceType);
}

int SequenceImpl::getBaseCount(char c) const
{
    // An empty sequence answers 0 without building the counts.
    if (bytes.isEmpty())
        return 0;
    // The array is filled completely before it is moved into baseCounts, and call_once makes any
    // concurrent caller wait until then.
    std::call_once(countsOnce, [this] {
        auto counts = std::make_unique<int[]>(256);
        for (const char b : bytes)
            ++counts[static_cast<unsigned char>(b)];
        baseCounts = std::move(counts);
    });
    return baseCounts[static_cast<unsigned char>(c)];
}

bool SequenceImpl::extractRegion(QByteArray& out, int offset, int start, int end, bool complement,
                                 bool reverse, bool translate) const
{
    if (!(start < end && start >= 0 && end <= getLength()) || offset < 0)
        return false;
    const int n = end - start;
    // The result must stay addressable by int: offset 2,000,000,000 with 200,000,000 bytes fails.
    if (qint64(offset) + n > qint64(INT_MAX))
        return false;
    out.resize(offset + n);
    char* region = out.data() + offset;
    std::copy(bytes.constData() + start, bytes.constData() + end, region);
    if (complement)
        DNATable::complement(region, unsigned(n));

    if (translate && sequenceType == Nucleotides) {
        static const ProteinTableImpl standardCode;
        // Complemented and then reversed, the region is translated as the other strand read
        // forwards.
        if (complement)
            DNATable::reverse(region, unsigned(n));
        // Translation runs in place. The n / 3 letters overwrite the front of the region and the
        // leftover bases are cut off by the resize below.
        standardCode.translate(region, n, region, 0);
        out.resize(offset + n / 3);
        if (reverse)
            DNATable::reverse(out.data() + offset, unsigned(n / 3));
        return true;
    }
    // The copy is reversed when exactly one flag is set. Complement alone turns the complemented
    // copy into the reverse complement; both flags leave it in place.
    if (complement != reverse)
        DNATable::reverse(region, unsigned(n));
    return true;
}
