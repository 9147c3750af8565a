#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QElapsedTimer;
class QTemporaryDir;

// What the benchmark programs that open real genomes share.

// Unpacks a gzipped file from tests/data into a file of its own; false when either cannot be used.
bool gunzipTo(const QString& from, const QString& to);

// Unpacks dataDir/name.gz (the benches are given tests/data) into dir as name and gives its path; an
// empty path after saying on standard error that it could not.
QString unpackTestData(const char* dataDir, const QString& name, const QTemporaryDir& dir);

// The time since the timer started, in seconds.
double seconds(const QElapsedTimer& timer);

// The same in milliseconds.
double milliseconds(const QElapsedTimer& timer);

// The middle value (the upper of the two middles for an even count); values must not be empty.
double median(std::vector<double> values);

// The peer: Biopython's GenBank parse of the file (SeqIO.parse, every record), timed inside its own
// process, the best of three parses with interpreter start and imports left out. Negative when Biopython
// is not installed.
double biopythonParseSeconds(const QString& path);

// What one run of a piece of work cost, measured in a child process of its own so that its peak memory
// and its reads are its own: clock and processor time, peak memory, and the bytes read from files.
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMb = 0;
    double readMb = 0;
};

// Runs work runs times, each in a fresh child process (the page cache stays warm), and gives the median
// of each figure; ok only when every run's work answered true.
ChildRun runInChildren(const std::function<bool()>& work, int runs = 3);

// Lets the event loop run for ms milliseconds: timers, layouts and paints.
void letEventsRun(int ms);

// A message handler that drops the program's debug lines, so they stay out of the figures, and passes
// on warnings and errors.
void dropDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The settings the program reads and writes are kept in dir, away from the user's own.
void keepSettingsIn(const QTemporaryDir& dir);

// While it lives, standard output goes nowhere: the program's trace lines stay out of the figures.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();

    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved;
};
