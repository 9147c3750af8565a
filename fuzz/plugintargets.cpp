// Fuzz entry points of the plug-ins' readers: the plug-ins' configuration files, the error tables, the
// engines' result tables, the site profiles and the translation index's result files.
#include "fuzzsupport.h"

#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/errortable.h>
#include <plugins/qlx/util/resulttablefile.h>
#include <plugins/qlx/profilescan/profilereader.h>
#include <plugins/qlx/quillix/quillerresults.h>

#include <QBuffer>

namespace {

// Copies the fuzzer's bytes into a QByteArray, which each target then hands to a QBuffer.
QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

int fuzzPluginConfig(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(bytesOf(data, size));
    buffer.open(QIODevice::ReadOnly);
    qlx::util::ConfigFile config;
    qlx::util::readConfig(buffer, config);
    // Site sections are derived from the parsed file, and reading the "win" value of each one
    // makes every section's lookup run.
    const qlx::util::SiteSections sites = qlx::util::toSiteSections(config);
    for (const QString& id : sites.siteIds())
        (void)sites.section(id).value(QStringLiteral("win")).size();
    return 0;
}

int fuzzErrorTable(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(bytesOf(data, size));
    buffer.open(QIODevice::ReadOnly);
    // Summing the sizes of each row's three fields makes every parsed string of every row get
    // touched.
    for (const qlx::util::ThresholdRow& row : qlx::util::readErrorTable(buffer))
        (void)(row.threshold.size() + row.fnRate.size() + row.fpRate.size());
    return 0;
}

int fuzzResultTable(const uint8_t* data, size_t size)
{
    // The same bytes are read twice: first as a file of integer rows, then from memory as rows of
    // words. The sum only keeps the values from going unread.
    qlx::util::ResultTableFile table(scratchFile(data, size, "txt"));
    long long sum = 0;
    const qlx::util::IntRows& rows = table.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int value : rows[i])
            sum += value;
    }
    QBuffer buffer;
    buffer.setData(bytesOf(data, size));
    buffer.open(QIODevice::ReadOnly);
    qlx::util::WordRows words;
    qlx::util::readWordRows(buffer, words);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const QByteArray& word : words[i])
            sum += word.size();
    }
    (void)sum;
    return 0;
}

int fuzzQuillerResults(const uint8_t* data, size_t size)
{
    QBuffer summary;
    summary.setData(bytesOf(data, size));
    summary.open(QIODevice::ReadOnly);
    // Each reader gets its own buffer over the bytes, because a buffer that one reader has
    // consumed would leave the next reader at its end.
    if (const std::optional<qlx::quillix::MrSummary> s = qlx::quillix::readMrSummary(summary))
        (void)(s->indexM + s->indexR);
    // Gene records are read once for each section number from 1 to 5, each time starting from the
    // first byte.
    for (int section = 1; section <= 5; ++section) {
        QBuffer genes;
        genes.setData(bytesOf(data, size));
        // Text mode turns \r\n into \n on reading, unlike the summary's buffer above.
        genes.open(QIODevice::ReadOnly | QIODevice::Text);
        std::vector<qlx::quillix::GeneIndexRecord> records;
        qlx::quillix::readGeneRecords(genes, section, records);
        for (const qlx::quillix::GeneIndexRecord& r : records)
            (void)(r.name.size() + r.key.size() + r.gene);
    }
    QBuffer numbers;
    numbers.setData(bytesOf(data, size));
    numbers.open(QIODevice::ReadOnly | QIODevice::Text);
    if (const std::optional<std::vector<quint32>> n = qlx::quillix::readCdsNumbers(numbers))
        (void)n->size();
    return 0;
}

int fuzzSiteProfile(const uint8_t* data, size_t size)
{
    qlx::profilescan::ProfileReader reader(scratchFile(data, size, "prf"));
    // A file the reader cannot open ends the run without a finding.
    if (!reader.open())
        return 0;
    // The predicate accepts whatever it is given, so the count should match the number of values
    // that next() yields below.
    const std::int64_t count = reader.countValues([](qint64) { return true; });
    float value = 0;
    double sum = 0;
    std::int64_t read = 0;
    while (reader.next(value)) {
        sum += value;
        ++read;
    }
    // The count and the reading must agree: the scan relies on it.
    if (read != count)
        __builtin_trap();
    (void)sum;
    return 0;
}
