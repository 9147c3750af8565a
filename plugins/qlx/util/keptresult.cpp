#include "keptresult.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace qlx::util {

namespace {

constexpr qint64 copyBlock = 1 << 20;

// Another run keeping a result of the same name copies one profile at most; past this it is taken
// for stuck rather than waited for any longer.
constexpr int keepLockWaitMs = 30000;

void addSized(QCryptographicHash& hash, const QByteArray& bytes)
{
    hash.addData(QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
}

// Why writing out failed: a flush cut short by a full disk leaves the device without a reason of its
// own, while the system's is still at hand (errno is cleared before the flush).
QString writeFailure(const QFileDevice& file, int systemError)
{
    return systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString();
}

} // namespace

ResultStamp::ResultStamp() : hash(QCryptographicHash::Sha256) {}

void ResultStamp::add(const QByteArray& name, const QByteArray& value)
{
    addSized(hash, name);
    addSized(hash, value);
}

void ResultStamp::addFile(const QByteArray& name, const QString& path)
{
    addSized(hash, name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        hash.addData("missing");
        return;
    }
    hash.addData(QByteArray::number(file.size()) + ':');
    hash.addData(&file);
}

QByteArray ResultStamp::text() const
{
    return hash.result().toHex();
}

QString stampPath(const QString& resultPath)
{
    return resultPath + QStringLiteral(".sum");
}

bool stampMatches(const QString& resultPath, const QByteArray& stamp)
{
    if (!QFile::exists(resultPath))
        return false;
    QFile file(stampPath(resultPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(stamp.size() + 2).trimmed() == stamp;
}

bool keepResult(const QString& madePath, const QString& resultPath, const QByteArray& stamp, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    // Two runs that finish a result of the same name at once would otherwise each remove the stamp,
    // put their result in place and write their stamp, so that one run's stamp could stand beside the
    // other's result.
    const QString lockPath = resultPath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    errno = 0;
    if (!lock.tryLock(keepLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return fail(QStringLiteral("%1: another run is saving a result under this name").arg(resultPath));
        return fail(QStringLiteral("%1: %2").arg(lockPath, QString::fromLocal8Bit(std::strerror(errno))));
    }

    const QString stampFile = stampPath(resultPath);
    if (QFile::exists(stampFile) && !QFile::remove(stampFile))
        return fail(QStringLiteral("%1: cannot be replaced").arg(stampFile));

    QFile made(madePath);
    if (!made.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(madePath, made.errorString()));
    QSaveFile result(resultPath);
    if (!result.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(resultPath, result.errorString()));
    while (!made.atEnd()) {
        const QByteArray block = made.read(copyBlock);
        if (block.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(madePath, made.errorString()));
        errno = 0;
        if (result.write(block) != block.size()) {
            const QString why = writeFailure(result, errno);
            result.cancelWriting();
            return fail(QStringLiteral("%1: %2").arg(resultPath, why));
        }
    }
    // commit() puts a file in place even when writing out its last buffered bytes failed (a full
    // disk), so the flush is checked first.
    errno = 0;
    if (!result.flush()) {
        const QString why = writeFailure(result, errno);
        result.cancelWriting();
        return fail(QStringLiteral("%1: %2").arg(resultPath, why));
    }
    if (!result.commit())
        return fail(QStringLiteral("%1: %2").arg(resultPath, result.errorString()));

    QSaveFile stampOut(stampFile);
    const QByteArray stampLine = stamp + '\n';
    errno = 0;
    if (!stampOut.open(QIODevice::WriteOnly) || stampOut.write(stampLine) != stampLine.size() || !stampOut.flush()
        || !stampOut.commit()) {
        const QString why = QStringLiteral("%1: %2").arg(stampFile, writeFailure(stampOut, errno));
        stampOut.cancelWriting();
        // A result without its stamp is never reused; it is not left to look kept either.
        QFile::remove(resultPath);
        return fail(why);
    }
    return true;
}

} // namespace qlx::util
