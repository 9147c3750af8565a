// The gene list of the operon engine turned into operon features: joins of consecutive genes, the
// strand of an operon's first gene, the shift to the model's positions and where reading stops.
#include <plugins/qlx/carrel/operonloader.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>
#include <tests/vx_impl/qtapplication.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using qlx::carrel::loadOperons;

namespace {

// An operon feature as "start end strand id length num_gene", start and end in the model's positions.
QString describe(const Feature* feature)
{
    // Each location adds its start and end, then l for the complement strand or r otherwise, then
    // name=value for each qualifier in the feature's order.
    QStringList parts;
    for (const FeatureLocation* location : feature->getLocations())
        parts << QString::number(location->getStart()) << QString::number(location->getEnd());
    parts << (feature->isComplement() ? QStringLiteral("l") : QStringLiteral("r"));
    for (const FeatureQualifier* qualifier : feature->getQualifiers())
        parts << qualifier->getName() + QLatin1Char('=') + qualifier->getValue();
    return feature->getKey() + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
}

// The content of one genes file, and the lines describe should give for the operons, in order.
struct GenesCase {
    const char* what;
    QByteArray genes;
    QStringList operons;
};

TEST(LoadOperons, GenesFilesBecomeOperonFeatures)
{
    // Worked case: gene 190..255 becomes 189..255, its start lowered by one, with length end minus
    // start, 66; genes 190..255 and 337..2799 of operon 1 give 189..2799 and length 2610. Genes
    // whose end is not after their start, such as 50..50 or 60..55, are left out of their operon.
    // An id that comes back after a different id starts a new feature carrying the same id.
    const GenesCase cases[] = {
        {"one gene", "thrL 1 r 190..255\n", {"operon 189 255 r id=1 length=66 num_gene=1"}},
        {"operons 1, 1, 2",
         "g1 1 r 190..255\ng2 1 r 337..2799\ng3 2 r 2801..3733\n",
         {"operon 189 2799 r id=1 length=2610 num_gene=2", "operon 2800 3733 r id=2 length=933 num_gene=1"}},
        {"the first gene's strand stands", "g4 3 l 5234..5530\ng5 3 r 5600..5700\n",
         {"operon 5233 5700 l id=3 length=467 num_gene=2"}},
        {"smallest start and largest end", "a 4 l 900..1000\nb 4 l 100..200\nc 4 l 300..400\n",
         {"operon 99 1000 l id=4 length=901 num_gene=3"}},
        {"first base", "a 1 r 1..3\n", {"operon 0 3 r id=1 length=3 num_gene=1"}},
        {"genes not ending after their start are passed over",
         "a 1 r 10..20\nb 1 r 50..50\nc 1 r 60..55\nd 1 r 30..40\n",
         {"operon 9 40 r id=1 length=31 num_gene=2"}},
        {"only consecutive genes join", "a 1 r 10..20\nb 2 r 30..40\nc 1 r 50..60\n",
         {"operon 9 20 r id=1 length=11 num_gene=1", "operon 29 40 r id=2 length=11 num_gene=1",
          "operon 49 60 r id=1 length=11 num_gene=1"}},
        {"a name with a blank ends the reading", "a 1 r 10..20\nmy gene 2 r 30..40\nc 3 r 50..60\n",
         {"operon 9 20 r id=1 length=11 num_gene=1"}},
        {"a damaged number ends the reading", "a 1 r 10..20\nb 2 r 30..99999999999\nc 3 r 50..60\n",
         {"operon 9 20 r id=1 length=11 num_gene=1"}},
        {"a last line without its line break is kept", "a 1 r 10..20\nb 2 l 30..40",
         {"operon 9 20 r id=1 length=11 num_gene=1", "operon 29 40 l id=2 length=11 num_gene=1"}},
        {"a cut last line is not", "a 1 r 10..20\nb 2 l 30..", {"operon 9 20 r id=1 length=11 num_gene=1"}},
        {"CR LF line ends", "a 1 r 10..20\r\nb 1 r 30..40\r\n", {"operon 9 40 r id=1 length=31 num_gene=2"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    KitWorkspace workspace;
    for (const GenesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same file; Truncate keeps a shorter content from ending in an
        // earlier case's bytes.
        const QString path = dir.filePath(QStringLiteral("genes_temp.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.genes);
        file.close();

        // Set up before the call so that any prompt the loader shows is caught and fails the case.
        RecordingPluginPrompts prompts;
        FeatureVector features;
        // True when features were added; every case here adds at least one.
        EXPECT_TRUE(loadOperons(&workspace, path, features));
        QStringList got;
        for (const Feature* feature : std::as_const(features))
            got << describe(feature);
        EXPECT_EQ(got, c.operons);
        EXPECT_TRUE(prompts.shown.isEmpty());
        // The features belong to the caller, which must delete them.
        qDeleteAll(features);
    }
}

TEST(LoadOperons, MissingOrUselessFilesAreReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    KitWorkspace workspace;
    // A null genes text means no file at all; %1 in the texts takes the path.
    const struct {
        const char* what;
        const char* genes; // null: no file
        const char* caption;
        const char* text;
    } cases[] = {
        {"no file", nullptr, "Brevin error", "Can't open file \"%1\""},
        {"empty file", "", "Not found", "Can't load operons from \"%1\""},
        {"no gene ends after its start", "a 1 r 10..10\nb 2 l 30..20\n", "Not found", "Can't load operons from \"%1\""},
        {"first line damaged", "a b c\nd 1 r 10..20\n", "Not found", "Can't load operons from \"%1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("genes_temp.txt"));
        // Removed first so the no-file case finds nothing left by an earlier case; the other cases
        // write it afresh.
        QFile::remove(path);
        if (c.genes != nullptr) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, before the loader reads it.
            file.write(c.genes);
        }
        RecordingPluginPrompts prompts;
        FeatureVector features;
        // Features already in the list are not the call's: it reports that it added none.
        features.append(workspace.createFeature(QStringLiteral("CDS"), 0, 3, false));
        EXPECT_FALSE(loadOperons(&workspace, path, features));
        // The feature already in the list stays, and nothing is added beside it.
        EXPECT_EQ(features.size(), 1);
        ASSERT_EQ(prompts.shown.size(), 1);
        // Each failure shows exactly one warning box.
        EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(prompts.shown[0].caption, c.caption);
        EXPECT_EQ(prompts.shown[0].text, QString::fromLatin1(c.text).arg(path));
        qDeleteAll(features);
    }
}

} // namespace
