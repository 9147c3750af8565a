// The shipped site configurations and error tables, read as the plug-ins read them: every site
// names a window the scan can use and an error table that reads as rows whose FN rate rises and FP
// rate falls with the threshold.
#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/errortable.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>

using namespace qlx::util;

namespace {

// VX_SITE_DATA_DIR is a macro given to the compiler; each plug-in's configuration and error tables
// sit in a subfolder of this directory named after the plug-in.
const QDir dataDir(QStringLiteral(VX_SITE_DATA_DIR));

// Reads <plugin>/<plugin>.conf (for example consensus/consensus.conf) into a ConfigFile and
// converts it to site sections. A failed open is recorded with the plug-in's name, but EXPECT does
// not return, so reading still goes on.
SiteSections readSites(const QString& plugin)
{
    QFile file(dataDir.filePath(plugin + '/' + plugin + ".conf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << plugin.toStdString();
    ConfigFile config;
    readConfig(file, config);
    return toSiteSections(config);
}

double number(const QString& text, bool* allOk)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    *allOk = *allOk && ok;
    return value;
}

TEST(ShippedSites, ConfigurationsNameUsableSitesAndTheirTables)
{
    // consensus and matrix have 8 sites each, carrying engine numbers and sequence names; morvik
    // has 17 sites and neither field.
    const struct {
        const char* plugin;
        int sites;
        bool engineNumbers;
    } plugins[] = {{"consensus", 8, true}, {"matrix", 8, true}, {"morvik", 17, false}};
    for (const auto& p : plugins) {
        SCOPED_TRACE(p.plugin);
        const QString plugin = QString::fromLatin1(p.plugin);
        const SiteSections sites = readSites(plugin);
        ASSERT_EQ(sites.size(), p.sites);
        QSet<int> numbers;
        for (auto it = sites.all().cbegin(); it != sites.all().cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const OptionMap& site = it.value();
            // The window width and the centre are read as integers; the centre is a 0-based index
            // into the window.
            const int win = site.value("win").toInt();
            const int centre = site.value("center").toInt();
            EXPECT_GT(win, 0);
            // A width of 21 allows centres 0 to 20.
            EXPECT_TRUE(centre >= 0 && centre < win);
            // Each site's id field must repeat the name of its own section.
            EXPECT_EQ(site.value("id"), it.key());
            // The site's part of a feature key: "CN_" + site + "_" + threshold within 15 characters.
            EXPECT_LE(it.key().size(), 6);
            if (p.engineNumbers) {
                // The numbers go into a set, so a duplicate collapses: with 8 sites, a repeated
                // number leaves fewer than 8 members and the set comparison below fails.
                numbers.insert(site.value("number").toInt());
                EXPECT_FALSE(site.value("seq_name").isEmpty());
            }
            // The error_table path is relative to the plug-in's folder, not to the data root.
            EXPECT_TRUE(QFile::exists(dataDir.filePath(plugin + '/' + site.value("error_table"))));
        }
        if (p.engineNumbers) {
            EXPECT_EQ(numbers, QSet<int>({1, 2, 3, 4, 5, 6, 7, 8}));
        }
    }
}

// Every .ert file in the three folders is checked: at least 3 rows, no problem reported, numeric
// fields, rates inside [0, 1] with FP strictly below 1, and a threshold that rises strictly from
// row to row.
TEST(ShippedSites, ErrorTablesRiseInFnAndFallInFpWithTheThreshold)
{
    int tables = 0;
    for (const QString& plugin : {QStringLiteral("consensus"), QStringLiteral("matrix"), QStringLiteral("morvik")}) {
        const QDir dir(dataDir.filePath(plugin));
        for (const QString& name : dir.entryList({QStringLiteral("*.ert")}, QDir::Files)) {
            SCOPED_TRACE((plugin + '/' + name).toStdString());
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            const ThresholdTable table = readErrorTable(file);
            ASSERT_GE(table.size(), 3);
            // An accepted table gives an empty problem text; comparing as std::string prints the
            // problem if the table is refused.
            EXPECT_EQ(errorTableProblem(table, name).toStdString(), "");
            bool ok = true;
            for (qsizetype i = 0; i < table.size(); ++i) {
                const double threshold = number(table[i].threshold, &ok);
                const double fn = number(table[i].fnRate, &ok);
                const double fp = number(table[i].fpRate, &ok);
                EXPECT_TRUE(fn >= 0 && fn <= 1 && fp >= 0 && fp < 1) << i;
                if (i == 0)
                    continue;
                EXPECT_GT(threshold, table[i - 1].threshold.toDouble()) << i;
                EXPECT_GE(fn, table[i - 1].fnRate.toDouble()) << i;
                EXPECT_LE(fp, table[i - 1].fpRate.toDouble()) << i;
            }
            EXPECT_TRUE(ok);
            ++tables;
        }
    }
    // The number of .ert files must equal the 8 + 8 + 17 = 33 sites counted in the test above.
    EXPECT_EQ(tables, 8 + 8 + 17);
}

// A shipped table with one field emptied and its tab left in place: the row's other fields would move
// left and read as a threshold of 0.461 (the FN rate) with rates that look right.
TEST(ShippedSites, AnEmptiedFieldOfARealTableIsNamed)
{
    QFile file(dataDir.filePath("consensus/FNR.ert"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray whole = file.readAll();
    // Each case blanks one field by replacing a byte pattern. The first removes a line's first
    // field, the second a middle field, the third the last field before a newline. Each leaves one
    // row with 3 fields.
    const struct {
        QByteArray from;
        QByteArray to;
        const char* problem;
    } cases[] = {
        {"\n-0.036\t", "\n\t", "FNR.ert, line 3: the row has 3 fields where the table's other rows have 4."},
        {"\t0.551\t", "\t\t", "FNR.ert, line 4: the row has 3 fields where the table's other rows have 4."},
        {"\t4.57e-05\t8.27e-06\n", "\t4.57e-05\t\n",
         "FNR.ert, line 11: the row has 3 fields where the table's other rows have 4."},
    };
    for (const auto& c : cases) {
        // The pattern must occur once, so only one row changes and the line number in the expected
        // message is fixed.
        ASSERT_EQ(whole.count(c.from), 1) << c.from.constData();
        QBuffer damaged;
        // replace changes its object in place, so it works on a copy and the next case starts from
        // the whole file again.
        damaged.setData(QByteArray(whole).replace(c.from, c.to));
        ASSERT_TRUE(damaged.open(QIODevice::ReadOnly | QIODevice::Text));
        // The message names the table by the name passed in here, not by its path on disk.
        EXPECT_EQ(errorTableProblem(readErrorTable(damaged), "FNR.ert").toStdString(), c.problem);
    }
}

} // namespace
