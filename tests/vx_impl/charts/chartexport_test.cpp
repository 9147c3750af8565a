/*
 * Checks the chart export helpers: CSV text from series, export names built from a document, a
 * graph name and the visible stretch, file endings and picture formats, and writes that must leave
 * an existing file untouched when they fail. seriesOf turns plain value lists into GraphData
 * series whose storage is held by the caller. collectDebug gathers the debug trace that name
 * building emits, so each row can check whether a warning line appeared. SmallFileLimit lowers the
 * process file-size limit for its lifetime, which makes a write fail part-way through.
 */
#include <vx_impl/charts/chartexport.h>

#include <openapi/graphalgorithm.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

#include <cfloat>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Each inner list becomes one GraphData that is appended to owner, and its raw pointer is
// returned. The pointers stay valid as long as owner lives, so series from earlier calls in the
// same test survive later ones.
std::vector<GraphData*> seriesOf(const std::vector<std::vector<float>>& values,
                                 std::vector<std::unique_ptr<GraphData>>& owner)
{
    std::vector<GraphData*> series;
    for (const std::vector<float>& v : values) {
        owner.push_back(std::make_unique<GraphData>(0, Qt::red, QStringLiteral("s"), 0));
        owner.back()->values = v;
        series.push_back(owner.back().get());
    }
    return series;
}

// This list is shared by collectDebug and the naming test, which clears it before each row so that
// a row sees only its own trace lines.
QStringList debugLines;

void collectDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    debugLines.append(message);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as a visible marker rather than as empty, so a lost file
    // cannot pass a comparison against empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Files may not grow past a few bytes while it lives, so that writing fails half-way even for root,
// whom no permission stops.
class SmallFileLimit {
public:
    explicit SmallFileLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignoring it makes the
        // write return an error instead, which is the failure under test.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        // Only the soft limit is lowered and the hard limit is kept, which lets the destructor
        // raise it back.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit()
    {
        // The limit is restored before the old handler returns, so the default SIGXFSZ action is
        // never in place while the small limit still holds.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace

TEST(ChartExport, CsvHasOneRowPerColumnAndOneFieldPerSeries)
{
    std::vector<std::unique_ptr<GraphData>> owner;
    // A column without a value keeps the no-value marker, written as the number it is.
    EXPECT_EQ(ChartExport::csvText(seriesOf({{1.0f, 2.25f, FLT_MIN}, {0.5f, 3.0f, 7.0f}}, owner)),
              QByteArray("1,0.5\n2.25,3\n1.17549e-38,7\n"));
    // printf's %g with six significant digits.
    EXPECT_EQ(ChartExport::csvText(seriesOf({{12.3456789f, 1234567.0f, 0.00001f, -42.5f, 0.0f}}, owner)),
              QByteArray("12.3457\n1.23457e+06\n1e-05\n-42.5\n0\n"));
    // Rows follow the first series; a shorter one is never read past its end.
    EXPECT_EQ(ChartExport::csvText(seriesOf({{1, 2, 3}, {4}}, owner)), QByteArray("1,4\n2,\n3,\n"));
    // With no series there are no rows at all, not even an empty line.
    EXPECT_TRUE(ChartExport::csvText({}).isEmpty());
}

TEST(ChartExport, NamesMadeFromTheDocumentTheGraphAndTheVisibleStretch)
{
    struct Row {
        const char* file;
        const char* suffix;
        const char* base;
        bool warned;
    };
    const Row rows[] = {
        {"/data/NC_000913.gbk", "GC Content", "NC_000913_gbk_GC Content", false},
        {"/data/seq.fasta", "Karlin: R(A,T)", "seq_fasta_Karlin_ R(A_T)", true},
        // A run of separators becomes one underscore; a slash never reaches the name.
        {"/data/seq.fasta", "a;:b..c/|d,e", "seq_fasta_a_b_c_d_e", true},
        {"/data/archive.v2.gb", "AT Deviation (A-T)/(A+T)", "archive_v2_gb_AT Deviation (A-T)_(A+T)", true},
        {"", "GC Content", "doc_GC Content", false},
    };
    // The line is a trace, written only when asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.charts.debug=true"));
    // qInstallMessageHandler returns the handler it replaces, and the test puts that handler back
    // once the rows are checked.
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    for (const Row& row : rows) {
        debugLines.clear();
        // An empty path gives a default QFileInfo, and the last row expects the name to start with
        // "doc" in that case.
        const QFileInfo file = row.file[0] != 0 ? QFileInfo(QLatin1String(row.file)) : QFileInfo();
        EXPECT_EQ(ChartExport::buildExportFileName(file, QLatin1String(row.suffix)), QLatin1String(row.base));
        if (row.warned)
            EXPECT_EQ(debugLines, QStringList(QStringLiteral("CHART: Invalid file name suffix") + QLatin1String(row.suffix)));
        else
            EXPECT_TRUE(debugLines.isEmpty()) << row.suffix;
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // The visible start of 1000 is written as 1001 and the end of 2000 is kept as it is, joined to
    // the base by two underscores: "__1001_2000".
    EXPECT_EQ(ChartExport::suggestedPath(QStringLiteral("."), QStringLiteral("NC_000913_gbk_GC Content"), 1000, 2000),
              QStringLiteral("./NC_000913_gbk_GC Content__1001_2000"));
    EXPECT_EQ(ChartExport::suggestedPath(QStringLiteral("/tmp/out"), QStringLiteral("seq_fasta_x"), 0, 500),
              QStringLiteral("/tmp/out/seq_fasta_x__1_500"));
}

TEST(ChartExport, FileEndingsDecideExtensionAndPictureFormat)
{
    EXPECT_EQ(ChartExport::withCsvExtension(QStringLiteral("/t/a.CSV")), QStringLiteral("/t/a.CSV"));
    EXPECT_EQ(ChartExport::withCsvExtension(QStringLiteral("/t/a")), QStringLiteral("/t/a.csv"));
    EXPECT_EQ(ChartExport::withCsvExtension(QStringLiteral("/t/a.txt")), QStringLiteral("/t/a.txt.csv"));

    const std::pair<const char*, const char*> formats[] = {
        {"chart.bmp", "BMP"}, {"chart.JPG", "JPG"}, {"chart.PNG", "PNG"}, {"chart.png", "PNG"},
        {"chart.gif", nullptr}, {"chart.jpeg", nullptr}, {"chart", nullptr},
    };
    // A null result means the ending names no supported picture format: gif, jpeg and an absent
    // ending all give null.
    for (const auto& [name, format] : formats) {
        const char* got = ChartExport::pictureFormat(QLatin1String(name));
        if (format == nullptr)
            EXPECT_EQ(got, nullptr) << name;
        else
            EXPECT_STREQ(got, format) << name;
    }

    const std::pair<const char*, const char*> entries[] = {
        {"BMP files (*.bmp)", ".bmp"}, {"Файлы PNG (*.png)", ".png"}, {"CSV file (*.csv)", ".csv"},
        {"All files (*)", ""}, {"no pattern", ""},
    };
    for (const auto& [entry, ending] : entries)
        EXPECT_EQ(ChartExport::filterEnding(QString::fromUtf8(entry)), QLatin1String(ending)) << entry;
}

TEST(ChartExport, AFailedWriteLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("chart.csv"));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ChartExport::WriteError error;
    // These writes run before any limit is set and give each file known old contents to compare
    // against afterwards.
    ASSERT_TRUE(ChartExport::writeFile(csv, "old\n", error));
    ASSERT_TRUE(ChartExport::writeFile(png, "old picture", error));

    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    {
        // At 64 bytes the 4096-byte CSV and the 300×150 bitmap both pass the limit partway through
        // writing.
        const SmallFileLimit limit(64);
        EXPECT_FALSE(ChartExport::writeFile(csv, QByteArray(4096, '7'), error));
        // opening is false here because the file was made and the failure came while writing, not
        // on open.
        EXPECT_FALSE(error.opening);
        EXPECT_FALSE(error.text.isEmpty());
        EXPECT_FALSE(ChartExport::writePicture(png, image, "BMP", error));
        EXPECT_FALSE(error.opening);
    }
    EXPECT_EQ(readAll(csv), QByteArray("old\n"));
    EXPECT_EQ(readAll(png), QByteArray("old picture"));
    // No half-written file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A folder that does not exist: nothing can be made.
    EXPECT_FALSE(ChartExport::writeFile(dir.filePath(QStringLiteral("none/chart.csv")), "x", error));
    // A missing folder makes the failure happen on open, which the error reports through opening.
    EXPECT_TRUE(error.opening);

    // Once writing works the file is replaced whole.
    EXPECT_TRUE(ChartExport::writeFile(csv, "1,2\n", error));
    EXPECT_EQ(readAll(csv), QByteArray("1,2\n"));
}
