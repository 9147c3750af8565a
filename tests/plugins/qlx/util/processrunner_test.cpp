#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/processrunner.h>

#include <tests/plugins/qlx/testkit/enginehome.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace qlx::util;

namespace {

// Presses Cancel on the runner's progress dialog as soon as it shows, as a user would.
class CancelPresser {
public:
    explicit CancelPresser(const QString& objectName)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, objectName] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog != nullptr && dialog->objectName() == objectName && dialog->isVisible()) {
                    label = dialog->labelText();
                    modal = dialog->isModal();
                    dialog->cancel();
                    timer.stop();
                }
            }
        });
        timer.start(20);
    }
    QString label;
    bool modal = false;

private:
    QTimer timer;
};

struct RunnerFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(home.installEngine("engine"));
    }
    bool script(const QString& text) { return home.setScript("engine", text); }

    EngineHome home;
    ProcessRunner runner{QDir(home.path()), QStringLiteral("engine")};
};

TEST_F(RunnerFixture, RunsWithArgumentsInTheWorkingFolderWithoutAShell)
{
    ASSERT_TRUE(script("args args.txt\nprint done\nexit 3\n"));
    const QStringList arguments{"with blank", "$HOME", "a;b|c", "*", "", "quote\"d"};
    runner.prepare(arguments);
    ASSERT_TRUE(runner.start());
    EXPECT_TRUE(runner.waitWithProgress());
    EXPECT_TRUE(runner.normalExit());
    EXPECT_EQ(runner.exitStatus(), 3);
    EXPECT_EQ(runner.readOutput(), "done\n");
    EXPECT_EQ(runner.programPath(), QDir(home.path()).absolutePath() + "/engine");

    const QList<QByteArray> lines = home.readFile("args.txt").split('\n');
    ASSERT_EQ(lines.size(), arguments.size() + 2);
    EXPECT_EQ(QDir(QString::fromLocal8Bit(lines[0])).canonicalPath(), QDir(home.path()).canonicalPath());
    for (qsizetype i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(QString::fromLocal8Bit(lines[i + 1]), arguments[i]);
}

// An engine the user located elsewhere runs by its absolute path, still in the working folder.
TEST_F(RunnerFixture, AbsoluteProgramRunsInTheWorkingFolder)
{
    ASSERT_TRUE(script("args args.txt\n"));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ProcessRunner located{QDir(work.path()), home.filePath("engine")};
    EXPECT_EQ(located.programPath(), home.filePath("engine"));
    located.prepare({"x"});
    ASSERT_TRUE(located.start());
    EXPECT_TRUE(located.waitWithProgress());
    EXPECT_EQ(located.exitStatus(), 0);
    QFile args(QDir(work.path()).filePath("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(args.readLine().trimmed())).canonicalPath(), QDir(work.path()).canonicalPath());
}

TEST_F(RunnerFixture, ErrorStreamIsMergedInOrder)
{
    ASSERT_TRUE(script("print one\nerror two\nprint three\nerror four\nexit 0\n"));
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    EXPECT_TRUE(runner.waitWithProgress());
    EXPECT_EQ(runner.exitStatus(), 0);
    EXPECT_EQ(runner.readOutput(), "one\ntwo\nthree\nfour\n");
    // Reading again gives the same text.
    EXPECT_EQ(runner.readOutput(), "one\ntwo\nthree\nfour\n");
}

TEST_F(RunnerFixture, NoRunAnswersMinusOneAndNull)
{
    EXPECT_FALSE(runner.start());
    EXPECT_FALSE(runner.normalExit());
    EXPECT_EQ(runner.exitStatus(), -1);
    EXPECT_TRUE(runner.readOutput().isNull());
    runner.prepare({});
    EXPECT_EQ(runner.exitStatus(), -1);
    EXPECT_TRUE(runner.readOutput().isNull());
}

TEST_F(RunnerFixture, MissingOrNotExecutableProgramDoesNotStart)
{
    ProcessRunner missing(QDir(home.path()), "no_such_engine");
    missing.prepare({"x"});
    EXPECT_FALSE(missing.start());
    EXPECT_FALSE(missing.errorString().isEmpty());
    EXPECT_TRUE(missing.waitWithProgress());
    EXPECT_FALSE(missing.normalExit());
    EXPECT_EQ(missing.exitStatus(), -1);

    ASSERT_TRUE(home.writeFile("plain", "#!/bin/sh\nexit 0\n"));
    ProcessRunner plain(QDir(home.path()), "plain");
    plain.prepare({});
    EXPECT_FALSE(plain.start());
}

TEST_F(RunnerFixture, EndedEngineNeedsNoWaiting)
{
    ASSERT_TRUE(script("print quick\nwrite done.txt x\n"));
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    // Let it end before the wait begins.
    while (!QFile::exists(home.filePath("done.txt")))
        QThread::msleep(10);
    QThread::msleep(100);
    EXPECT_TRUE(runner.waitWithProgress());
    EXPECT_TRUE(runner.normalExit());
    EXPECT_EQ(runner.readOutput(), "quick\n");
}

TEST_F(RunnerFixture, CrashIsNoNormalExit)
{
    ASSERT_TRUE(script("print before\ncrash\n"));
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    EXPECT_TRUE(runner.waitWithProgress());
    EXPECT_FALSE(runner.normalExit());
    EXPECT_EQ(runner.readOutput(), "before\n");
}

TEST_F(RunnerFixture, CancelKillsTheEngineAndASecondRunFollowsAtOnce)
{
    ASSERT_TRUE(script("print started\nsleep 60000\nwrite late.txt too late\n"));
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    {
        CancelPresser user("process_progress");
        EXPECT_FALSE(runner.waitWithProgress());
        EXPECT_EQ(user.label, "Running engine ...");
        EXPECT_TRUE(user.modal);
    }
    // Killed, not waited for: the engine never got to its last command.
    EXPECT_FALSE(runner.normalExit());
    EXPECT_NE(runner.exitStatus(), -1);
    EXPECT_TRUE(home.readFile("late.txt").isEmpty());

    // The next run gets a process of its own, with none of the first run's output.
    ASSERT_TRUE(script("print second\nexit 4\n"));
    runner.prepare({});
    EXPECT_EQ(runner.exitStatus(), -1);
    ASSERT_TRUE(runner.start());
    EXPECT_TRUE(runner.waitWithProgress());
    EXPECT_TRUE(runner.normalExit());
    EXPECT_EQ(runner.exitStatus(), 4);
    EXPECT_EQ(runner.readOutput(), "second\n");
}

// Waits until the engine has said that it ignores requests to terminate.
void awaitReady(const EngineHome& home)
{
    while (!QFile::exists(home.filePath("ready.txt")))
        QThread::msleep(10);
}

// Processes the GUI's events until the run's status can be read, for at most ten seconds.
bool waitForTheEnd(const ProcessRunner& runner)
{
    QElapsedTimer clock;
    clock.start();
    while (runner.exitStatus() == -1 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return runner.exitStatus() != -1;
}

TEST_F(RunnerFixture, TerminateThenKillStopsAnEngineThatIgnoresTheRequest)
{
    ASSERT_TRUE(script("ignore-term\nwrite ready.txt x\nsleep 60000\nwrite late.txt too late\n"));
    runner.setCancelMode(ProcessRunner::CancelMode::TerminateThenKill);
    runner.setProgressTexts("Running Consensus...", "consensus_progress");
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    awaitReady(home);
    {
        CancelPresser user("consensus_progress");
        EXPECT_FALSE(runner.waitWithProgress());
        EXPECT_EQ(user.label, "Running Consensus...");
    }
    // The wait gave the window back at once; the kill follows through the event loop.
    EXPECT_EQ(runner.exitStatus(), -1);
    ASSERT_TRUE(waitForTheEnd(runner));
    EXPECT_FALSE(runner.normalExit());
    EXPECT_TRUE(home.readFile("late.txt").isEmpty());
}

// The grace is no wait of the window's: an engine that ends by itself within it is not waited for,
// and the window's events go on meanwhile.
TEST_F(RunnerFixture, CancelDoesNotHoldTheWindowDuringTheGrace)
{
    ASSERT_TRUE(script("ignore-term\nwrite ready.txt x\nsleep 1200\nwrite late.txt ended by itself\nexit 3\n"));
    runner.setCancelMode(ProcessRunner::CancelMode::TerminateThenKill);
    runner.prepare({});
    ASSERT_TRUE(runner.start());
    awaitReady(home);
    {
        CancelPresser user("process_progress");
        EXPECT_FALSE(runner.waitWithProgress());
    }
    EXPECT_TRUE(home.readFile("late.txt").isEmpty());
    int ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(10);
    ASSERT_TRUE(waitForTheEnd(runner));
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(runner.normalExit());
    EXPECT_EQ(runner.exitStatus(), 3);
    EXPECT_EQ(home.readFile("late.txt"), "ended by itself");
}

// A runner that goes while its engine is still within the grace leaves the engine to end by itself
// or by the timer, without waiting for it.
TEST_F(RunnerFixture, RunnerGoneDuringTheGraceStillEndsTheEngine)
{
    ASSERT_TRUE(home.installEngine("stubborn"));
    ASSERT_TRUE(home.setScript("stubborn", "ignore-term\nwrite ready.txt x\nsleep 60000\nwrite late.txt too late\n"));
    QProcess* ending = nullptr;
    QString workPath;
    {
        // The engine's work folder goes with the run, but not before the engine has ended.
        WorkFolder work;
        ASSERT_TRUE(work.isValid());
        workPath = work.path();
        ProcessRunner stubborn{QDir(home.path()), QStringLiteral("stubborn")};
        stubborn.setWorkFolder(work);
        stubborn.setCancelMode(ProcessRunner::CancelMode::TerminateThenKill);
        stubborn.prepare({});
        ASSERT_TRUE(stubborn.start());
        awaitReady(home);
        CancelPresser user("process_progress");
        EXPECT_FALSE(stubborn.waitWithProgress());
    }
    for (QObject* child : QCoreApplication::instance()->children()) {
        if (auto* process = qobject_cast<QProcess*>(child))
            ending = process;
    }
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(QFileInfo(workPath).isDir());
    const QPointer<QProcess> watched(ending);
    QElapsedTimer clock;
    clock.start();
    while (!watched.isNull() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(home.readFile("late.txt").isEmpty());
    EXPECT_FALSE(QFileInfo(workPath).exists());
}

} // namespace
