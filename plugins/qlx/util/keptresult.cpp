#include "keptresult.h"

#include <QFile>
#include <QSaveFile>

namespace qlx::util {

namespace {

constexpr qint64 copyBlock = 1 << 20;

void addSized(QCryptographicHash& hash, const QByteArray& bytes)
{
    hash.addData(QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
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
        if (block.isEmpty() || result.write(block) != block.size()) {
            result.cancelWriting();
            return fail(QStringLiteral("%1: %2").arg(resultPath, result.errorString()));
        }
    }
    if (!result.commit())
        return fail(QStringLiteral("%1: %2").arg(resultPath, result.errorString()));

    QSaveFile stampOut(stampFile);
    if (!stampOut.open(QIODevice::WriteOnly) || stampOut.write(stamp + '\n') != stamp.size() + 1 || !stampOut.commit())
        return fail(QStringLiteral("%1: %2").arg(stampFile, stampOut.errorString()));
    return true;
}

} // namespace qlx::util
