// What the plug-ins keep between runs (profiles with the stamp of what they were made from) and how
// an engine's failure is put in a box that fits the screen.
#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/keptresult.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <future>
#include <sys/resource.h>

using namespace qlx::util;

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray stampOf(const QList<QPair<QByteArray, QByteArray>>& values)
{
    ResultStamp stamp;
    for (const auto& [name, value] : values)
        stamp.add(name, value);
    return stamp.text();
}

TEST(ResultStamp, TellsApartWhatAResultWasMadeFrom)
{
    const QByteArray base = stampOf({{"sequence", "ACGT"}, {"number", "2"}});
    EXPECT_EQ(base, stampOf({{"sequence", "ACGT"}, {"number", "2"}}));
    EXPECT_NE(base, stampOf({{"sequence", "ACGA"}, {"number", "2"}}));
    EXPECT_NE(base, stampOf({{"sequence", "ACGT"}, {"number", "3"}}));
    // Names and values cannot slide into each other.
    EXPECT_NE(stampOf({{"ab", "c"}}), stampOf({{"a", "bc"}}));

    QTemporaryDir dir;
    ResultStamp withFile;
    withFile.addFile("motifs", dir.filePath("site.mot"));
    const QByteArray missing = withFile.text();
    ASSERT_TRUE(writeFile(dir.filePath("site.mot"), ""));
    ResultStamp withEmptyFile;
    withEmptyFile.addFile("motifs", dir.filePath("site.mot"));
    EXPECT_NE(withEmptyFile.text(), missing);
}

TEST(KeptResult, IsPutInPlaceWithItsStampAndMatchesOnlyThatStamp)
{
    QTemporaryDir work;
    QTemporaryDir kept;
    const QString made = work.filePath("profile.prf");
    const QString result = kept.filePath("genome_Consensus_CRP.prf");
    ASSERT_TRUE(writeFile(made, "1.0\n2.0\n"));

    EXPECT_FALSE(stampMatches(result, "abc"));
    // A result of the same name without a stamp, made by hand or by an older run, is no match.
    ASSERT_TRUE(writeFile(result, "9.0\n"));
    EXPECT_FALSE(stampMatches(result, "abc"));

    QString error;
    ASSERT_TRUE(keepResult(made, result, "abc", &error)) << qPrintable(error);
    EXPECT_EQ(readFile(result), "1.0\n2.0\n");
    EXPECT_TRUE(stampMatches(result, "abc"));
    EXPECT_FALSE(stampMatches(result, "abd"));
    EXPECT_FALSE(stampMatches(result, "ab"));

    // A result that cannot be written leaves a message and no stamp of it.
    EXPECT_FALSE(keepResult(made, kept.filePath("no such folder/x.prf"), "abc", &error));
    EXPECT_TRUE(error.contains("no such folder")) << qPrintable(error);
    EXPECT_FALSE(QFile::exists(stampPath(kept.filePath("no such folder/x.prf"))));
    // Nor does a made result that went away: the old stamp goes, so the old result is made again.
    EXPECT_FALSE(keepResult(work.filePath("gone.prf"), result, "abc", &error));
    EXPECT_FALSE(stampMatches(result, "abc"));
}

// Files of this process cannot grow past the limit while it lives, as on a nearly full disk: writes
// stop short and then fail (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST(KeptResult, AResultCutShortByAFullDiskIsNotKept)
{
    QTemporaryDir work;
    QTemporaryDir kept;
    // The sizes of a whole profile that met a full disk: a first block of 1 MiB fits, the rest does not.
    const QString made = work.filePath("profile.prf");
    ASSERT_TRUE(writeFile(made, QByteArray(1064576, '7')));
    const QString result = kept.filePath("genome_Consensus_FNR.prf");
    ASSERT_TRUE(writeFile(result, "old profile\n"));
    ASSERT_TRUE(writeFile(stampPath(result), "old\n"));

    QString error;
    bool keptIt = true;
    {
        const FileSizeLimit limit(1052672);
        keptIt = keepResult(made, result, "abc", &error);
    }
    EXPECT_FALSE(keptIt);
    EXPECT_TRUE(error.startsWith(result + ": ")) << qPrintable(error);
    EXPECT_TRUE(error.contains("large")) << qPrintable(error); // the system's "File too large"
    // Neither the cut-short result nor any stamp stands; the old result is no longer taken for kept.
    EXPECT_EQ(readFile(result), "old profile\n");
    EXPECT_FALSE(QFile::exists(stampPath(result)));
    EXPECT_FALSE(stampMatches(result, "abc"));
    EXPECT_FALSE(stampMatches(result, "old"));
    EXPECT_EQ(QDir(kept.path()).entryList(QDir::Files), QStringList{"genome_Consensus_FNR.prf"});
}

TEST(KeptResult, AKeepWaitsForAnotherKeepOfTheSameResult)
{
    QTemporaryDir work;
    QTemporaryDir kept;
    const QString made = work.filePath("profile.prf");
    const QString result = kept.filePath("genome.prf");
    ASSERT_TRUE(writeFile(made, "1.0\n"));

    // Another run holds the keep of this name: the keep neither interleaves its result and stamp with
    // that run's nor gives up at once, and it finishes once the other run is done.
    QLockFile other(result + ".lock");
    ASSERT_TRUE(other.lock());
    QString error;
    std::future<bool> keeping = std::async(std::launch::async, [&] { return keepResult(made, result, "abc", &error); });
    EXPECT_EQ(keeping.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_FALSE(QFile::exists(result));
    other.unlock();
    EXPECT_TRUE(keeping.get()) << qPrintable(error);
    EXPECT_TRUE(stampMatches(result, "abc"));
    EXPECT_EQ(QDir(kept.path()).entryList(QDir::Files), (QStringList{"genome.prf", "genome.prf.sum"}));
}

TEST(EngineFailure, TheBoxShowsTheLastLinesOfALongOutput)
{
    QString output;
    for (int line = 1; line <= 333; ++line)
        output += QStringLiteral(" len_line=%1\n").arg(line);
    const QStringList tail = outputTail(output).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(tail.size(), shownOutputLines + 1);
    EXPECT_EQ(tail.first(), "...");
    EXPECT_EQ(tail.last(), " len_line=333");
    EXPECT_EQ(tail[1], " len_line=314");

    EXPECT_EQ(outputTail("one\r\ntwo\n"), "one\ntwo\n");
    EXPECT_EQ(outputTail(""), "");
    const QString wide = outputTail(QString(1000, 'x'));
    EXPECT_EQ(wide, QString(shownOutputWidth, 'x') + "...\n");

    EXPECT_EQ(lastOutputLine("reading\nzarup1: the model is not supplied\n\n  \n"), "zarup1: the model is not supplied");
    EXPECT_EQ(lastOutputLine("\n\n"), "");
}

} // namespace
