// The trial helper as the program runs it, on its own: built apart from the loader's tests so that
// test.sh can run it in the Release build for the price of the open API alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Trial {
    int exitCode = -1;
    QByteArray output;
};

Trial tryLibrary(const QString& path)
{
    QProcess helper;
    helper.start(QStringLiteral(VX_PLUGIN_CHECK), {path});
    Trial trial;
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit)
        return trial;
    trial.exitCode = helper.exitCode();
    trial.output = helper.readAllStandardOutput();
    return trial;
}

// A plug-in that lies where its RUNPATH finds no open-API library relies on the copy the helper
// itself has loaded, as it relies on the program's; a file that is no library is answered with the
// loader's own words.
TEST(PluginCheck, LoadsAGoodPluginAwayFromTheBuildTreeAndNamesWhyOthersFail)
{
    QTemporaryDir away;
    ASSERT_TRUE(away.isValid());
    const QString good = away.filePath(QStringLiteral("good.vxp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_OPENAPI_TEST_PLUGIN), good));
    const QString text = away.filePath(QStringLiteral("notes.vxp"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'n'));
    }

    struct Case {
        const char* name;
        QString path;
        int exitCode;
        QByteArray output;
    };
    const Case cases[] = {
        {"good plug-in copied away", good, 0, "ok"},
        {"no library", text, 1, "invalid ELF header"},
        {"no file", away.filePath(QStringLiteral("missing.vxp")), 1, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trial trial = tryLibrary(c.path);
        EXPECT_EQ(trial.exitCode, c.exitCode) << trial.output.constData();
        EXPECT_TRUE(trial.output.contains(c.output)) << trial.output.constData();
    }
}

} // namespace
