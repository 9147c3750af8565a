/*
 * Replays every stored fuzz input through the reader entry point it belongs to, as one
 * parameterised test instance per target. Each instance reads the regressions folder and then the
 * seeds folder for its target name, and expects the entry to return zero for each file. A folder
 * that does not exist yields no files, and so no checks.
 */
#include "fuzzsupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <string>

// Every input that once made a reader crash, hang or trip a sanitizer is kept
// in fuzz/regressions/<target>/ and replayed here; the hand-made seeds of
// fuzz/seeds/<target>/ go through the same entry points.
namespace {

// Pairs a folder name with the entry point its files are fed to. The name also becomes the
// instance suffix, so each name must be unique and a valid test name.
struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"genbank", fuzzGenBank},
    {"embl", fuzzEMBL},
    {"fasta", fuzzFasta},
    {"raw", fuzzRaw},
    {"scf", fuzzSCF},
    {"abif", fuzzABIF},
    {"dmx", fuzzDmx},
    {"featuretable", fuzzFeatureTable},
    {"parselocation", fuzzParseLocation},
    {"parsequalifiertext", fuzzParseQualifierText},
    {"detectformat", fuzzDetectFormat},
    {"roads", fuzzRoads},
    {"pluginconfig", fuzzPluginConfig},
    {"errortable", fuzzErrorTable},
    {"resulttable", fuzzResultTable},
    {"quillerresults", fuzzQuillerResults},
    {"siteprofile", fuzzSiteProfile},
};

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, KeptInputsRunClean)
{
    for (const char* folder : {"regressions", "seeds"}) {
        const QString dir = QStringLiteral(VX_FUZZ_DIR "/%1/%2").arg(QLatin1String(folder), QLatin1String(GetParam().name));
        QDirIterator it(dir, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            // An unreadable file stops the whole instance instead of being skipped.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
            const QByteArray bytes = f.readAll();
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
