/*
 * Helpers shared by the benchmark programs. They unpack gzipped test data into a temporary folder,
 * turn QElapsedTimer readings into seconds or milliseconds, and take medians. They keep Qt
 * settings and debug lines away from the figures, and silence standard output by swapping file
 * descriptors. They also time Biopython's parse in a Python subprocess. runInChildren forks one
 * child per run: the child measures clock time, processor time and bytes read around the work and
 * sends them over a pipe, while the parent takes the child's peak memory from wait4 and reports
 * the median of each figure.
 */
#include "benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <zlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

bool gunzipTo(const QString& from, const QString& to)
{
    // gzread also passes through a file that is not gzipped unchanged, so a plain file under a .gz
    // name still unpacks.
    gzFile in = gzopen(QFile::encodeName(from).constData(), "rb");
    QFile out(to);
    if (in == nullptr || !out.open(QIODevice::WriteOnly)) {
        if (in != nullptr)
            gzclose(in);
        return false;
    }
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, n);
    gzclose(in);
    // gzread answers 0 at the end of the data and -1 on an error, so only a loop that ends on 0
    // counts as success.
    return n == 0;
}

QString unpackTestData(const char* dataDir, const QString& name, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(name);
    // For example, dataDir "tests/data" and name "NC_004463.gbk" read tests/data/NC_004463.gbk.gz
    // and write dir/NC_004463.gbk.
    if (gunzipTo(QString::fromLocal8Bit(dataDir) + QLatin1Char('/') + name + QStringLiteral(".gz"), path))
        return path;
    std::fprintf(stderr, "cannot unpack %s.gz from %s\n", qPrintable(name), dataDir);
    return QString();
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // After sorting, {1, 2, 3, 4} gives index 2, so 3. An empty vector would index past its end.
    return values[values.size() / 2];
}

void letEventsRun(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Each pass handles events for at most about 10 ms, so the clock is checked again often and
    // the wait overshoots ms only a little.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void dropDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The context is ignored. Warnings, criticals and fatals reach standard error with a newline
    // added.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void keepSettingsIn(const QTemporaryDir& dir)
{
    // Both scopes are redirected, so neither the user's settings nor the system's are read or
    // changed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
}

QuietStdout::QuietStdout()
{
    // Anything already buffered for the real standard output is flushed there first. The
    // destructor flushes again, so text written while quiet goes to /dev/null and not to the
    // restored stream.
    std::fflush(stdout);
    // saved holds a duplicate of the original standard output until the destructor puts it back
    // and closes it.
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

QuietStdout::~QuietStdout()
{
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

double biopythonParseSeconds(const QString& path)
{
    const QByteArray script =
        "import sys, time\n"
        "from Bio import SeqIO\n"
        "best = None\n"
        "for _ in range(3):\n"
        "    start = time.perf_counter()\n"
        "    records = list(SeqIO.parse(sys.argv[1], 'genbank'))\n"
        "    seconds = time.perf_counter() - start\n"
        "    best = seconds if best is None else min(best, seconds)\n"
        "print(best)\n";
    // The Python first on the path may be another than the system's, which the distribution's package
    // installs Biopython for.
    for (const QString& interpreter : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess python;
        python.start(interpreter, {QStringLiteral("-c"), QString::fromLatin1(script), path});
        // A run that fails, takes over ten minutes or prints no number falls through to the next
        // interpreter.
        if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            continue;
        bool ok = false;
        const double seconds = python.readAllStandardOutput().trimmed().toDouble(&ok);
        if (ok)
            return seconds;
    }
    return -1;
}

namespace {

// The bytes this process has read from files so far, as the system counts them.
double bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        // rchar counts every byte passed through read calls, including bytes served from the page
        // cache. A missing file or line gives 0.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return 0;
}

double processorSeconds(const rusage& usage)
{
    // User and system time are added together. The microsecond parts are summed separately, so
    // sums over a second still come out right.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

ChildRun runInChildren(const std::function<bool()>& work, int runs)
{
    std::vector<double> seconds, cpu, peak, readMb;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        if (pipe(fds) != 0)
            return ChildRun{};
        // Flushing before fork keeps buffered output from being written twice, once by each
        // process.
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            const double readBefore = bytesReadSoFar();
            QElapsedTimer timer;
            timer.start();
            const bool ok = work();
            // The order is clock seconds, processor seconds, bytes read. The parent reads them
            // back in the same order.
            double figures[3] = {double(timer.nsecsElapsed()) / 1e9, 0, bytesReadSoFar() - readBefore};
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            figures[1] = processorSeconds(after) - processorSeconds(before);
            const ssize_t written = write(fds[1], figures, sizeof figures);
            // _exit leaves the child without running the exit-time cleanup it inherited from the
            // parent. Status 1 marks work that answered false or a short write.
            _exit(ok && written == sizeof figures ? 0 : 1);
        }
        close(fds[1]);
        double figures[3] = {};
        // The parent closes its write end first, so this read sees end of file if the child dies
        // without writing.
        const ssize_t got = read(fds[0], figures, sizeof figures);
        close(fds[0]);
        int status = 0;
        rusage usage{};
        // wait4 gives this child's own usage, so ru_maxrss (kilobytes on Linux) is its peak alone.
        // Dividing by 1024 turns it into MB.
        wait4(pid, &status, 0, &usage);
        // Any one failed run makes the whole result not ok, with all figures zero.
        if (got != sizeof figures || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return ChildRun{};
        seconds.push_back(figures[0]);
        cpu.push_back(figures[1]);
        readMb.push_back(figures[2] / 1e6);
        peak.push_back(double(usage.ru_maxrss) / 1024.0);
    }
    ChildRun result;
    result.ok = true;
    result.seconds = median(seconds);
    result.cpuSeconds = median(cpu);
    result.peakMb = median(peak);
    result.readMb = median(readMb);
    return result;
}
