#pragma once

#include <QString>
#include <QtGlobal>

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
