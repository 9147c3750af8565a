#pragma once

#include "qlx_util_global.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace qlx::util {

class WorkFolder;

// Runs one engine program of a working folder as a separate process: an argument list (no shell
// ever takes part), the working folder as its current folder, standard error merged into the
// output, and a modal progress dialog whose Cancel stops the engine. Each prepare() makes a new
// process, so a run started right after a cancelled one is never hit by the old one's end, and the
// status and output of a run stay readable until the next prepare().
//
// Every run: prepare, start, waitWithProgress, then normalExit, exitStatus and readOutput.
class QLX_UTIL_EXPORT ProcessRunner {
public:
    // How Cancel stops the engine: at once, or by asking it to end and killing it when it has not
    // ended within two seconds. The grace runs on in the event loop: the wait returns at once, and the
    // run's status then reads as still running until the engine has ended.
    enum class CancelMode { Kill, TerminateThenKill };

    // program is a file name taken relative to the working folder, or an absolute path (an engine the
    // user located elsewhere).
    ProcessRunner(const QDir& workingDirectory, const QString& program);
    ~ProcessRunner();
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    // The progress dialog's label and object name; by default "Running <program> ..." and
    // "process_progress".
    void setProgressTexts(const QString& label, const QString& objectName);
    void setCancelMode(CancelMode mode);
    // The private folder the engine works in. An engine that outlives the runner within its grace
    // keeps the folder until it has ended: removed under a running engine, it could be left behind
    // with whatever the engine writes last.
    void setWorkFolder(WorkFolder& folder);

    // The absolute working folder joined with the program name; an absolute program as it is.
    QString programPath() const;

    // Replaces the process of an earlier run by a new, unstarted one with these arguments.
    void prepare(const QStringList& arguments);
    // Starts the prepared process with the host's environment and no standard input; false when
    // there is no process or it cannot be started (errorString() tells why).
    bool start();
    // Waits for the end under the progress dialog, in waits of at most 50 ms with the GUI's events
    // processed between them. True when the engine ended by itself; false when the user cancelled,
    // and the engine has then been killed or asked to end (see CancelMode).
    bool waitWithProgress();

    // True when the engine ran and ended normally (not killed, not crashed).
    bool normalExit() const;
    // The exit code of the ended engine; -1 when none ran or it still runs.
    int exitStatus() const;
    // All the engine wrote to its output and error streams; null when none ran or it still runs.
    QString readOutput();
    QString errorString() const;

private:
    bool isRunning() const;
    void collectOutput();
    void stopProcess();
    // Lets go of the process: one still within its grace after a cancel lives on until it has ended.
    void releaseProcess();

    std::unique_ptr<QProcess> process;
    QDir workingDirectory;
    WorkFolder* workFolder = nullptr;
    QString program;
    QString progressLabel;
    QString progressObjectName = QStringLiteral("process_progress");
    CancelMode cancelMode = CancelMode::Kill;
    bool started = false;
    bool terminateRequested = false;
    QByteArray output;
};

} // namespace qlx::util
