// The translation index's result files read into the summary and into features: the summary values,
// the section a group reads, the gene lines, and the mapping of genes onto the workspace's CDS
// features by gene name or locus tag.
#include <plugins/qlx/quillix/quillerresults.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QBuffer>

using namespace qlx::quillix;

namespace {

// Gives the text to the summary reader as an in-memory device. It is opened without Text mode,
// unlike the gene-record and CDS-number readers.
std::optional<MrSummary> summaryOf(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readMrSummary(buffer);
}

// nullopt when the reader reports failure, for example when the requested section header is
// absent. Otherwise it returns the records the reader appended.
std::optional<std::vector<GeneIndexRecord>> recordsOf(const QByteArray& text, int section)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    std::vector<GeneIndexRecord> records;
    if (!readGeneRecords(buffer, section, records))
        return std::nullopt;
    return records;
}

// Renders qualifiers as name=value in their stored order, so comparisons check the order as well
// as the values.
QStringList qualifierList(const Feature* feature)
{
    QStringList out;
    for (const FeatureQualifier* q : feature->getQualifiers())
        out.append(q->getName() + QLatin1Char('=') + q->getValue());
    return out;
}

// A genes.out as the library writes it: five sections, the ribosomal-protein genes marked.
const QByteArray genesOut =
    " index=  1 A\n"
    "     1   123 ind= 0.12345E+01 /genr=\"rplB\"\n"
    "     2   456 ind= 0.10000E+07 /gene=\"thrL\"\n"
    "     3   789 ind= 0.50000E+00 /locus_tar=\"LEP_0001\"\n"
    "     4   790 ind= 0.25000D+00 /producr=\"hypothetical protein\"\n"
    "     5   791 ind= 0.75000E+00 /locus_tag=\"LEP_0002\"\n"
    " index=  2 Dz\n"
    "     1   123 ind= 0.20000E+00 /genr=\"rplB\"\n"
    " index=  3 ADz\n"
    "     1   123 ind= 0.30000E+00 /genr=\"rplB\"\n"
    " index=  4 Psi\n"
    "     1   123 ind= 0.40000E+00 /genr=\"rplB\"\n"
    "     2   124 ind= 0.40000D-01 /gene=\"rplC\"\n"
    "garbage line\n"
    "     3   125 ind= 0.90000E+00 /gene=\"rplD\"\n";

} // namespace

// The line holds the ribosomal gene count, the total, five M/R pairs and a 1-based group. The
// stored groupIndex is one less, and indexM/indexR come from that pair. Here group 4 gives
// groupIndex 3, m[3]=80 and r[3]=2.
TEST(MrSummaryRead, ValuesAndFailures)
{
    const std::optional<MrSummary> s =
        summaryOf(" 52    4288      73/ 2         61/ 3         59/ 4         80/ 2         78/ 2      4\n");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->riboGenesRecognized, 52u);
    EXPECT_EQ(s->genesTotal, 4288u);
    EXPECT_EQ(s->m, (std::array<qint32, 5>{73, 61, 59, 80, 78}));
    EXPECT_EQ(s->r, (std::array<qint32, 5>{2, 3, 4, 2, 2}));
    EXPECT_EQ(s->groupIndex, 3);
    EXPECT_EQ(s->indexM, 80);
    EXPECT_EQ(s->indexR, 2);
    // A negative index value is a number like any other.
    EXPECT_TRUE(summaryOf(" 1 5 -5/ 9 1/1 1/1 1/1 1/1 1").has_value());

    struct Case {
        const char* what;
        QByteArray text;
    };
    // A summary is rejected when it is empty, has asterisk-filled fields, has no group, has a
    // group outside 1..5, or has a pair without its slash.
    const Case failures[] = {
        {"empty", ""},
        {"overflowed count", "***       5      -5/**         79/ 0          0/ 0          0/ 0          0/ 0      1"},
        {"overflowed radius", " 52 4288 73/** 61/3 59/4 80/2 78/2 4"},
        {"no group", " 52 4288 73/2 61/3 59/4 80/2 78/2"},
        {"group 0", " 52 4288 73/2 61/3 59/4 80/2 78/2 0"},
        {"group 6", " 52 4288 73/2 61/3 59/4 80/2 78/2 6"},
        {"missing slash", " 52 4288 73 2 61/3 59/4 80/2 78/2 1"},
    };
    for (const Case& c : failures)
        EXPECT_FALSE(summaryOf(c.text).has_value()) << c.what;
}

TEST(GeneRecords, SectionOfTheGroupAndLineParsing)
{
    // The group counts A, Dz, Psi, ADz, APsi; the sections carry the index-type codes.
    EXPECT_EQ(geneSectionOfGroup(1), 1);
    EXPECT_EQ(geneSectionOfGroup(2), 2);
    EXPECT_EQ(geneSectionOfGroup(3), 4);
    EXPECT_EQ(geneSectionOfGroup(4), 3);
    EXPECT_EQ(geneSectionOfGroup(5), 5);

    // Section 1 holds five lines, but the /producr line yields no record, so four remain with
    // numbers 1, 2, 3 and 5. The /genr line is expected to read as key gene, and the /locus_tar
    // line as locus_tag.
    const auto first = recordsOf(genesOut, 1);
    ASSERT_TRUE(first.has_value());
    // The product-named line is skipped with its line, and reading goes on.
    ASSERT_EQ(first->size(), 4u);
    EXPECT_EQ((*first)[0].number, 1u);
    EXPECT_EQ((*first)[0].gene, 123u);
    EXPECT_EQ((*first)[2].gene, 789u);
    EXPECT_EQ((*first)[0].key, "gene");
    EXPECT_EQ((*first)[0].name, "\"rplB\"");
    // Mantissa times exponent: 0.12345E+01 gives 1.2345, and 0.10000E+07 gives 1e6.
    EXPECT_FLOAT_EQ((*first)[0].value, 1.2345f);
    EXPECT_FLOAT_EQ((*first)[1].value, 1e6f);
    EXPECT_EQ((*first)[2].key, "locus_tag");
    EXPECT_EQ((*first)[2].name, "\"LEP_0001\"");
    EXPECT_EQ((*first)[3].key, "locus_tag");
    EXPECT_EQ((*first)[3].number, 5u);
    EXPECT_EQ((*first)[3].gene, 791u);
    // A line without the gene's number is no record.
    const auto cut = recordsOf(" index=  1 A\n     1 ind= 0.1E+01 /gene=\"a\"\n", 1);
    ASSERT_TRUE(cut.has_value());
    EXPECT_TRUE(cut->empty());

    // Section 4 ends at the line that is no record; a D exponent is read as an exponent.
    const auto psi = recordsOf(genesOut, geneSectionOfGroup(3));
    ASSERT_TRUE(psi.has_value());
    ASSERT_EQ(psi->size(), 2u);
    EXPECT_EQ((*psi)[1].name, "\"rplC\"");
    EXPECT_FLOAT_EQ((*psi)[1].value, 0.04f);

    // genesOut has no section 5, so asking for it fails. A header alone, by contrast, is a valid,
    // empty section.
    EXPECT_FALSE(recordsOf(genesOut, 5).has_value());
    const auto empty = recordsOf(" index=  5 APsi\n", 5);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(GeneRecords, EeiTextHasSixSignificantDigits)
{
    // Six significant digits in %g style: 123456.7 rounds to 123457, and 0.00001 switches to
    // 1e-05.
    const std::pair<float, const char*> cases[] = {
        {1.2345f, "1.2345"}, {1e6f, "1e+06"}, {0.5f, "0.5"}, {123456.7f, "123457"},
        {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {-0.25f, "-0.25"}, {0.0f, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(eeiText(value), QString::fromLatin1(text)) << value;
}

std::optional<std::vector<quint32>> numbersOf(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return readCdsNumbers(buffer);
}

TEST(CdsNumbers, OneFeatureNumberALine)
{
    EXPECT_EQ(numbersOf("1\n2\n4\n"), (std::vector<quint32>{1, 2, 4}));
    EXPECT_EQ(numbersOf(""), std::vector<quint32>{});
    // A blank line, a non-number, zero, a negative number, or 99999999999 (beyond the 32-bit
    // range) makes the whole read fail.
    for (const char* bad : {"1\nx\n", "0\n", "-3\n", "1\n\n2\n", "99999999999\n"})
        EXPECT_FALSE(numbersOf(bad).has_value()) << bad;
}

struct OrfMapping : ::testing::Test {
    // A 2000-base sequence, so a feature spanning the whole sequence ends at 2000. In input order,
    // the CDS are 1 rplB (10), 2 LEP_0001 (200), 3 araC (600), 4 araC (710), 5 thrL (1000), 6 araC
    // (800) and 7 pseudo (1200).
    OrfMapping() : workspace(QByteArray(2000, 'a'))
    {
        // The CDS features as the GenBank input counts them: 1 to 4 here, 5 and 6 in the second
        // document; the lower-case cds and the gene are no CDS.
        Document* doc = workspace.createDocument(QStringLiteral("genome"));
        add(doc, "CDS", 10, 100, {{"gene", "\"rplB\""}, {"locus_tag", "\"b3317\""}});
        add(doc, "CDS", 200, 300, {{"locus_tag", "\"LEP_0001\""}, {"product", "\"50S ribosomal protein L2\""}});
        add(doc, "cds", 400, 500, {{"gene", "\"thrL\""}});
        add(doc, "gene", 10, 100, {{"gene", "\"rplB\""}});
        add(doc, "CDS", 600, 700, {{"gene", "\"araC\""}});
        add(doc, "CDS", 710, 790, {{"gene", "\"araC\""}});
        add(doc, "CDS", 1000, 1100, {{"gene", "\"thrL\""}});
        Document* second = workspace.createDocument(QStringLiteral("more"));
        add(second, "CDS", 800, 900, {{"gene", "\"araC\""}});
        add(second, "CDS", 1200, 1300, {{"gene", "\"pseudo\""}});
    }
    // The ORF and summary features belong to no document, so the test deletes them itself.
    ~OrfMapping() override { qDeleteAll(features); }

    void add(Document* doc, const char* key, int start, int end, const QList<std::pair<QString, QString>>& qualifiers)
    {
        Feature* f = workspace.createFeature(QString::fromLatin1(key), start, end, false);
        for (const auto& [name, value] : qualifiers)
            f->addQualifier(name, value);
        doc->addFeature(f, nullptr, false);
    }

    KitWorkspace workspace;
    FeatureVector features;
};

// Every gene goes onto the CDS its number leads to, whatever other CDS share its name; the library
// left CDS 5 (thrL) out of its table, so the genes from 5 on lead one CDS further.
TEST_F(OrfMapping, GenesGoOntoTheCdsTheirNumberLeadsTo)
{
    // A record's gene g leads to CDS cdsNumbers[g-1]. For example, record 1 has gene 5,
    // cdsNumbers[4] is 6, and CDS 6 at 800 is araC, so its ORF starts at 800.
    const std::vector<quint32> cdsNumbers = {1, 2, 3, 4, 6, 7, 999};
    const std::vector<GeneIndexRecord> records = {
        {1, 5, 0.5f, "gene", "\"araC\""},
        {2, 1, 1.2345f, "gene", "\"rplB\""},
        {3, 2, 0.25f, "locus_tag", "\"LEP_0001\""},
        {4, 4, 0.75f, "gene", "\"araC\""},
        {5, 3, 0.125f, "gene", "\"araC\""},
        {6, 6, 0.9f, "gene", "\"pseudo\""},
        {7, 1, 0.1f, "gene", "\"b3317\""},   // a locus tag is no gene name
        {8, 3, 0.2f, "gene", "\"thrL\""},    // CDS 3 is another gene
        {9, 7, 0.3f, "gene", "\"missing\""}, // no such CDS
        {10, 8, 0.4f, "gene", "\"rplB\""},   // no such gene
    };
    // Records 7 and 8 fail the name check on their CDS, record 9 reaches CDS 999, which does not
    // exist, and record 10 lies beyond the table. That leaves six ORFs, in record order.
    appendOrfFeatures(&workspace, records, cdsNumbers, features);
    ASSERT_EQ(features.size(), 6);
    const std::pair<int, const char*> expected[] = {
        {800, "0.5"}, {10, "1.2345"}, {200, "0.25"}, {710, "0.75"}, {600, "0.125"}, {1200, "0.9"},
    };
    for (qsizetype i = 0; i < features.size(); ++i) {
        EXPECT_EQ(features[i]->getKey(), "ORF");
        EXPECT_EQ(features[i]->getDocument(), nullptr);
        EXPECT_EQ(features[i]->getLocations().first()->getStart(), expected[i].first) << i;
        EXPECT_EQ(features[i]->findQualifier("eei")->getValue(), expected[i].second) << i;
    }
    // The ORF on CDS 1 carries that CDS's gene and locus_tag, in order, followed by eei.
    EXPECT_EQ(qualifierList(features[1]), (QStringList{"gene=\"rplB\"", "locus_tag=\"b3317\"", "eei=1.2345"}));
}

TEST_F(OrfMapping, SummaryFeatureSpansTheSequenceWithItsFifteenValues)
{
    const std::optional<MrSummary> s =
        summaryOf(" 52    4288      73/ 2         61/ 3         59/ 4         80/ 2         78/ 2      3\n");
    ASSERT_TRUE(s.has_value());
    Feature* summary = createSummaryFeature(&workspace, *s);
    ASSERT_NE(summary, nullptr);
    features.append(summary);
    EXPECT_EQ(summary->getKey(), "summary");
    EXPECT_FALSE(summary->isComplement());
    ASSERT_EQ(summary->getLocations().size(), 1);
    EXPECT_EQ(summary->getLocations().first()->getStart(), 0);
    EXPECT_EQ(summary->getLocations().first()->getEnd(), 2000);
    // Group 3 takes pair 3 (59/4) as index_M and index_R, and transl_group shows the 1-based
    // group.
    EXPECT_EQ(qualifierList(summary),
              (QStringList{"genes_total=4288", "ribo_genes_recognized=52", "transl_group=3", "index_M=59", "index_R=4",
                           "M1_codon_usage=73", "R1=2", "M2_length_of_secondary_structures=61", "R2=3",
                           "M3_energy_of_secondary_structures=59", "R3=4", "M4_cod_usage_and_length_of_sec_struct=80",
                           "R4=2", "M5_cod_usage_and_energy_of_sec_struct=78", "R5=2"}));
    // The report lists the same fifteen values in the same order as the summary qualifiers, under
    // readable labels.
    EXPECT_EQ(reportText(*s),
              "Quiller successfully finished!\nGenes total: 4288\nRibo genes recognized: 52\nTranslation group: 3\n"
              "Index M: 59\nIndex R: 4\nM1 (codon usage): 73\nR1: 2\nM2 (length of secondary structures): 61\nR2: 3\n"
              "M3 (energy of secondary structures): 59\nR3: 4\nM4 (codon usage and length of secondary structures): 80\n"
              "R4: 2\nM5 (codon usage and energy of secondary structures): 78\nR5: 2");
}
