#include "processrunner.h"

#include "environment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

namespace qlx::util {

namespace {

// The longest the GUI waits for the process in one pass of the progress loop.
constexpr int pollMilliseconds = 50;
// How long an engine asked to end may take before it is killed.
constexpr int terminateGraceMilliseconds = 2000;

} // namespace

ProcessRunner::ProcessRunner(const QDir& workingDirectory, const QString& program)
    : workingDirectory(workingDirectory), program(program),
      progressLabel(QStringLiteral("Running ") + program + QStringLiteral(" ..."))
{
}

ProcessRunner::~ProcessRunner()
{
    releaseProcess();
}

void ProcessRunner::setProgressTexts(const QString& label, const QString& objectName)
{
    progressLabel = label;
    progressObjectName = objectName;
}

void ProcessRunner::setCancelMode(CancelMode mode)
{
    cancelMode = mode;
}

QString ProcessRunner::programPath() const
{
    if (QDir::isAbsolutePath(program))
        return program;
    return workingDirectory.absolutePath() + QLatin1Char('/') + program;
}

void ProcessRunner::prepare(const QStringList& arguments)
{
    releaseProcess();
    process = std::make_unique<QProcess>();
    started = false;
    output.clear();
    process->setWorkingDirectory(workingDirectory.absolutePath());
    process->setProgram(programPath());
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    terminateRequested = false;
}

bool ProcessRunner::start()
{
    if (!process || started)
        return false;
    process->start(QIODevice::ReadWrite);
    if (!process->waitForStarted())
        return false;
    // The engines read nothing from standard input; a closed one ends any read at once.
    process->closeWriteChannel();
    started = true;
    return true;
}

bool ProcessRunner::isRunning() const
{
    return process && process->state() != QProcess::NotRunning;
}

void ProcessRunner::collectOutput()
{
    if (process)
        output += process->readAll();
}

bool ProcessRunner::waitWithProgress()
{
    QProgressDialog dialog(progressLabel, QStringLiteral("Cancel"), 0, 100);
    dialog.setObjectName(progressObjectName);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* bar = new QProgressBar(&dialog);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    dialog.setBar(bar);
    dialog.setAutoReset(true);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(0);

    while (isRunning()) {
        // The bar fills, resets itself and starts again: it shows activity, not a fraction of the work.
        dialog.setValue(dialog.value() + 1);
        process->waitForFinished(pollMilliseconds);
        collectOutput();
        QCoreApplication::processEvents();
        if (dialog.wasCanceled()) {
            stopProcess();
            dialog.close();
            return false;
        }
    }
    collectOutput();
    dialog.close();
    return true;
}

void ProcessRunner::stopProcess()
{
    if (!isRunning())
        return;
    if (cancelMode == CancelMode::Kill) {
        process->kill();
        process->waitForFinished();
        collectOutput();
        return;
    }
    if (terminateRequested)
        return;
    // Waiting out the grace here would freeze the window for up to two seconds: the event loop kills
    // the engine instead, through a timer that goes with the process.
    terminateRequested = true;
    process->terminate();
    QProcess* asked = process.get();
    QTimer::singleShot(terminateGraceMilliseconds, asked, [asked] { asked->kill(); });
}

void ProcessRunner::setWorkFolder(WorkFolder& folder)
{
    workFolder = &folder;
}

void ProcessRunner::releaseProcess()
{
    stopProcess();
    if (!isRunning()) {
        process.reset();
        return;
    }
    // An engine still within its grace ends on its own or by the timer; its process then deletes
    // itself, and the application takes whatever is left when it quits first.
    QProcess* ending = process.release();
    ending->setParent(QCoreApplication::instance());
    QObject::connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
    if (workFolder != nullptr) {
        workFolder->setAutoRemove(false);
        const QString folder = workFolder->path();
        QObject::connect(ending, &QProcess::finished, [folder] { QDir(folder).removeRecursively(); });
    }
}

bool ProcessRunner::normalExit() const
{
    return started && !isRunning() && process->exitStatus() == QProcess::NormalExit;
}

int ProcessRunner::exitStatus() const
{
    if (!started || isRunning())
        return -1;
    return process->exitCode();
}

QString ProcessRunner::readOutput()
{
    if (!started || isRunning())
        return QString();
    collectOutput();
    return output.isEmpty() ? QStringLiteral("") : QString::fromLatin1(output);
}

QString ProcessRunner::errorString() const
{
    return process ? process->errorString() : QString();
}

} // namespace qlx::util
