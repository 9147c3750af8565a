/*
 * Tests SequenceImpl range checks, base counts and region extraction, then the load-on-demand
 * behaviour of DNADocument and FeaturedDocument, GenBankHeader copying and the features of
 * MultiPartDocument. Two in-memory subclasses replace file reading: they override the load and
 * header hooks and count their calls, so the tests can check that names, sequences and headers are
 * read once and read again only after unload. MultiPartDocument lays its records end to end with a
 * fixed gap and makes one feature per record, refusing records whose positions would pass the int
 * range.
 */
#include <util_dna/dnadocument.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/multipartdocument.h>
#include <util_dna/sequenceimpl.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <climits>
#include <memory>

namespace {

TEST(SequenceImpl, SubsequenceRanges)
{
    const SequenceImpl seq(QByteArray("ACGTACGTAC"), SequenceImpl::Nucleotides);
    struct Case {
        int start;
        int length;
        const char* expected; // null: no subsequence
    };
    // A subsequence exists only when start >= 0, length >= 0 and start + length <= 10, so {10, 0}
    // is the empty tail; the INT_MAX and INT_MIN rows must give null even though start + length
    // does not fit in an int.
    const Case cases[] = {
        {0, 10, "ACGTACGTAC"}, {10, 0, ""},     {2, 3, "GTA"},         {9, 1, "C"},
        {9, 2, nullptr},       {-1, 2, nullptr}, {2, -1, nullptr},     {11, 0, nullptr},
        {5, INT_MAX, nullptr}, {INT_MAX, INT_MAX, nullptr}, {INT_MIN, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        // The subsequence is a new object deleted here by unique_ptr.
        std::unique_ptr<Sequence> sub(seq.getSubsequence(c.start, c.length));
        if (c.expected == nullptr) {
            EXPECT_EQ(sub, nullptr);
            continue;
        }
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(QByteArray(sub->getData(), sub->getLength()), QByteArray(c.expected));
        // The subsequence keeps the parent's sequence type.
        EXPECT_EQ(static_cast<SequenceImpl*>(sub.get())->getSequenceType(), SequenceImpl::Nucleotides);
    }
}

TEST(SequenceImpl, BaseCountsCoverEveryByteValue)
{
    QByteArray bytes("AACGT");
    // Each byte 0x80..0xFF is appended once, then 0xFF again, so these values must count 1 and 2,
    // which needs the char read as unsigned.
    for (int v = 0x80; v <= 0xFF; ++v)
        bytes.append(char(v));
    bytes.append(char(0xFF));
    const SequenceImpl seq(bytes, SequenceImpl::Other);
    EXPECT_EQ(seq.getBaseCount('A'), 2);
    EXPECT_EQ(seq.getBaseCount('T'), 1);
    EXPECT_EQ(seq.getBaseCount('N'), 0);
    EXPECT_EQ(seq.getBaseCount(char(0x80)), 1);
    EXPECT_EQ(seq.getBaseCount(char(0xFF)), 2);
    // An empty sequence counts 0 for any base.
    EXPECT_EQ(SequenceImpl(QByteArray(), 0).getBaseCount('A'), 0);
}

TEST(SequenceImpl, ExtractRegion)
{
    const SequenceImpl dna(QByteArray("ATGGCCTAA"), SequenceImpl::Nucleotides);
    struct Case {
        int start;
        int end;
        bool complement;
        bool reverse;
        bool translate;
        const char* expected;
    };
    // The complement flag gives the reverse complement (ATGGCC gives GGCCAT) and reverse flips the
    // order once more, so both together give the base-wise complement TACCGG. With translate,
    // reverse flips the amino letters (MA* becomes *AM), a trailing partial codon is dropped (0..5
    // gives M), and 3..4 is a single base.
    const Case cases[] = {
        {0, 6, false, false, false, "ATGGCC"},
        {0, 6, false, true, false, "CCGGTA"},
        {0, 6, true, false, false, "GGCCAT"},
        {0, 6, true, true, false, "TACCGG"},
        {0, 9, false, false, true, "MA*"},
        {0, 9, false, true, true, "*AM"},
        // Reverse complement GGCCAT reads G, H.
        {0, 6, true, false, true, "GH"},
        {0, 6, true, true, true, "HG"},
        {0, 5, false, false, true, "M"},
        {3, 4, false, false, false, "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QByteArray out("xy");
        // The second argument is where writing starts in out; 2 keeps "xy" and puts the region
        // after it.
        ASSERT_TRUE(dna.extractRegion(out, 2, c.start, c.end, c.complement, c.reverse, c.translate));
        EXPECT_EQ(out, QByteArray("xy") + c.expected);
    }

    // A protein is never translated; complement and reverse still apply as for text.
    const SequenceImpl protein(QByteArray("MKV"), SequenceImpl::AminoAcids);
    QByteArray out;
    ASSERT_TRUE(protein.extractRegion(out, 0, 0, 3, false, true, true));
    EXPECT_EQ(out, QByteArray("VKM"));
}

TEST(SequenceImpl, ExtractRegionRefusesBadRanges)
{
    const SequenceImpl dna(QByteArray("ACGT"), SequenceImpl::Nucleotides);
    // Each pair is refused: empty or inverted ranges, a negative start, an end past the 4 bases
    // and extreme ints; out must stay unchanged on failure.
    const int ranges[][2] = {{2, 2}, {3, 1}, {-1, 2}, {0, 5}, {INT_MIN, 2}, {0, INT_MAX}};
    for (const auto& r : ranges) {
        QByteArray out("keep");
        EXPECT_FALSE(dna.extractRegion(out, 0, r[0], r[1], false, false, false));
        EXPECT_EQ(out, QByteArray("keep"));
    }
    QByteArray out("keep");
    // A write position past out's size or below 0 is refused before anything is written.
    EXPECT_FALSE(dna.extractRegion(out, INT_MAX, 0, 4, false, false, false));
    EXPECT_FALSE(dna.extractRegion(out, -1, 0, 4, false, false, false));
    EXPECT_EQ(out, QByteArray("keep"));
}

// A document over an in-memory "file" that counts its reads.
class MemoryDocument : public DNADocument {
public:
    explicit MemoryDocument(const QByteArray& content)
        : DNADocument(5, QFileInfo(QStringLiteral("memory.seq")), 0, QString()), content(content)
    {
    }
    // Counts every call but builds the sequence only when none is loaded, so a repeated load adds
    // to loads without replacing the sequence.
    bool load() override
    {
        ++loads;
        if (!isLoaded())
            setLoadedSequence(new SequenceImpl(content, SequenceImpl::Nucleotides));
        return true;
    }
    void loadName() override
    {
        ++nameLoads;
        setSequenceName(QStringLiteral("mem"));
    }
    bool saveAs(const QFileInfo&, bool) override { return false; }

    QByteArray content;
    int loads = 0;
    int nameLoads = 0;
};

TEST(DNADocument, NameAndSequenceAreReadOnDemand)
{
    MemoryDocument doc(QByteArray("ACGT"));
    EXPECT_FALSE(doc.isLoaded());
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("mem"));
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("mem"));
    // Two getSequenceName calls read the name once, so the base class keeps it after the first.
    EXPECT_EQ(doc.nameLoads, 1);

    // isEmpty needs the sequence, so it causes the only load; getSequence afterwards reuses it.
    EXPECT_FALSE(doc.isEmpty());
    EXPECT_EQ(doc.loads, 1);
    Sequence* first = doc.getSequence();
    EXPECT_EQ(doc.loads, 1);
    EXPECT_EQ(QByteArray(first->getData(), first->getLength()), QByteArray("ACGT"));

    // After unload the next getSequence loads again from content.
    doc.unload();
    EXPECT_FALSE(doc.isLoaded());
    Sequence* second = doc.getSequence();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(QByteArray(second->getData(), second->getLength()), QByteArray("ACGT"));

    // Braces are needed: with parentheses, empty(QByteArray()) would declare a function.
    MemoryDocument empty{QByteArray()};
    EXPECT_TRUE(empty.isEmpty());
}

class MemoryFeaturedDocument : public FeaturedDocument {
public:
    // share chooses whether the sequence uses the caller's bytes directly or a copy, as the
    // pointer checks in the test show.
    MemoryFeaturedDocument(const QByteArray& bytes, bool share)
        : FeaturedDocument(2, QFileInfo(QStringLiteral("x.gb")), QStringLiteral("x"), bytes, 0, share)
    {
    }
    // Creates the header only once, with this document as its owner, and counts every call.
    bool readHeader() override
    {
        ++headerReads;
        if (header == nullptr)
            header = new GenBankHeader(this);
        return true;
    }
    bool load() override { return isLoaded(); }
    bool saveAs(const QFileInfo&, bool) override { return false; }
    int headerReads = 0;

protected:
    // Header parsing is routed to readHeader so any header read the base class makes is counted.
    bool parseHeader(LineReader&) override { return readHeader(); }
    void findSequenceStart(LineReader&) override { sequenceStart = -2; }
};

TEST(FeaturedDocument, BothNamesAndTheHeader)
{
    QByteArray bytes("ACGT");
    MemoryFeaturedDocument doc(bytes, true);
    EXPECT_EQ(doc.getName(), QStringLiteral("x"));
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("x"));
    EXPECT_EQ(doc.objectName(), QStringLiteral("featured_doc"));
    EXPECT_EQ(doc.getFileInfo().fileName(), QStringLiteral("x.gb"));
    EXPECT_EQ(doc.getSequence()->getData(), bytes.constData()); // shared

    MemoryFeaturedDocument copied(bytes, false);
    EXPECT_NE(copied.getSequence()->getData(), bytes.constData());

    EXPECT_FALSE(doc.hasHeader());
    // getHeader reads the header on demand through readHeader, once, with this document as owner.
    ASSERT_NE(doc.getHeader(), nullptr);
    EXPECT_EQ(doc.getHeader()->owner, &doc);
    EXPECT_EQ(doc.headerReads, 1);
    doc.releaseHeader();
    EXPECT_FALSE(doc.hasHeader());

    // setName changes both the document name and the sequence name.
    doc.setName(QStringLiteral("renamed"));
    EXPECT_EQ(doc.getName(), QStringLiteral("renamed"));
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("renamed"));

    // One error text shared by both parts.
    doc.errorText = QStringLiteral("oops");
    EXPECT_EQ(static_cast<FeatureSource&>(doc).errorText, static_cast<DNADocument&>(doc).errorText);
}

TEST(GenBankHeader, CopyReplacesTextsAndListsButKeepsOwnerAndLength)
{
    GenBankHeader src;
    src.definition = QStringLiteral("def");
    src.accession = QStringLiteral("X1");
    src.extraKeys.append({QStringLiteral("PROJECT"), QStringLiteral("p")});
    GenBankReference ref;
    ref.reference = QStringLiteral("1");
    ref.authors = QStringLiteral("A.");
    src.references.append(ref);
    src.length = 99;
    GenBankHeader target;
    target.comment = QStringLiteral("old");
    target.extraKeys.append({QStringLiteral("OLD"), QStringLiteral("o")});
    // Every text and list is overwritten, even those the source left empty, which clears
    // target.comment and the OLD key.
    target.copyFrom(&src);
    // A null source is ignored, keeping the values just copied.
    target.copyFrom(nullptr);
    EXPECT_EQ(target.definition, QStringLiteral("def"));
    EXPECT_EQ(target.comment, QString());
    ASSERT_EQ(target.extraKeys.size(), 1);
    EXPECT_EQ(target.extraKeys[0].key, QStringLiteral("PROJECT"));
    ASSERT_EQ(target.references.size(), 1);
    EXPECT_EQ(target.references[0].authors, QStringLiteral("A."));
    // length and owner are not copied, so the source's 99 does not reach the target.
    EXPECT_EQ(target.length, -1);
    EXPECT_EQ(target.owner, nullptr);
}

// Builds a record reference into multi.fa with the given record index, length and optional name.
MultiDocPartRef part(int index, int length, const QString& name)
{
    MultiDocPartRef p;
    p.file = QFileInfo(QStringLiteral("multi.fa"));
    p.index = index;
    p.length = length;
    p.name = name;
    return p;
}

TEST(MultiPartDocument, OneFeaturePerRecordAlongTheJoinedSequence)
{
    // Records are laid end to end with a gap of 10 (the last argument): the first covers 0..100
    // and the second starts at 100 + 10 = 110 and ends at 160.
    MultiPartDocument doc(QStringLiteral("contigs"), QStringLiteral("contig"),
                          {part(0, 100, QStringLiteral("first")), part(1, 50, QString())}, 10);
    EXPECT_EQ(doc.getName(), QStringLiteral("contigs"));
    EXPECT_EQ(doc.getFormatCode(), 0);
    EXPECT_EQ(doc.getFileInfo().fileName(), QStringLiteral("multi.fa"));
    const FeatureVector& fs = doc.getFeatures();
    ASSERT_EQ(fs.size(), 2);
    const int expected[2][2] = {{0, 100}, {110, 160}};
    for (int i = 0; i < 2; ++i) {
        const Feature* f = fs[i];
        EXPECT_EQ(f->getKey(), QStringLiteral("contig"));
        EXPECT_FALSE(f->isComplement());
        ASSERT_EQ(f->getLocations().size(), 1);
        EXPECT_EQ(f->getLocations()[0]->getStart(), expected[i][0]);
        EXPECT_EQ(f->getLocations()[0]->getEnd(), expected[i][1]);
        // Qualifiers number the records from 1 and give their lengths; partInfo is added only for
        // a named record.
        EXPECT_EQ(f->findQualifier(QStringLiteral("partNum"))->getValue(), QString::number(i + 1));
    }
    EXPECT_EQ(fs[0]->findQualifier(QStringLiteral("partLen"))->getValue(), QStringLiteral("100"));
    EXPECT_EQ(fs[1]->findQualifier(QStringLiteral("partLen"))->getValue(), QStringLiteral("50"));
    EXPECT_EQ(fs[0]->findQualifier(QStringLiteral("partInfo"))->getValue(), QStringLiteral("first"));
    EXPECT_EQ(fs[1]->findQualifier(QStringLiteral("partInfo")), nullptr);
}

TEST(MultiPartDocument, PositionsBeyondTheIntRangeAreRefused)
{
    QList<MultiDocPartRef> parts;
    for (int i = 0; i < 30; ++i)
        parts.append(part(i, 1000, QString()));
    // Record k starts at k * (1000 + 100000000) = k * 100001000, so record 21 ends at 2100022000
    // while record 22 would start at 2200022000, past INT_MAX.
    MultiPartDocument doc(QStringLiteral("big"), QStringLiteral("contig"), parts, 100000000);
    // Records 0 to 21 end below 2^31 - 1 with a gap of 10^8.
    EXPECT_EQ(doc.getFeatures().size(), 22);
    // Refused records are reported through errorText while the rest are still built.
    EXPECT_FALSE(doc.errorText.isEmpty());
    // start <= end in every kept feature shows that no position wrapped around.
    for (const Feature* f : doc.getFeatures())
        EXPECT_LE(f->getLocations()[0]->getStart(), f->getLocations()[0]->getEnd());
}

} // namespace
