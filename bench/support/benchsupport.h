#pragma once

#include <QString>

class QTemporaryDir;

// What the benchmark programs that open real genomes share.

// Unpacks a gzipped file from tests/data into a file of its own; false when either cannot be used.
bool gunzipTo(const QString& from, const QString& to);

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
