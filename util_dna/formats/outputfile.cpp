#include "outputfile_p.h"

#include <QHash>

namespace {
constexpr qsizetype kFlushSize = 1 << 20;

// Per thread: a writer on another thread never writes into a file it did not open.
QHash<QString, QIODevice*>& sharedTargets()
{
    thread_local QHash<QString, QIODevice*> targets;
    return targets;
}
} // namespace

void OutputFile::beginSharedTarget(const QString& path, QIODevice* device)
{
    sharedTargets().insert(path, device);
}

void OutputFile::endSharedTarget(const QString& path)
{
    sharedTargets().remove(path);
}

OutputFile::OutputFile(const QString& path, bool append) : path(path), append(append) {}

OutputFile::~OutputFile()
{
    // An uncommitted replacement is discarded; the old file stays.
    if (saveFile)
        saveFile->cancelWriting();
}

bool OutputFile::open()
{
    if (QIODevice* shared = append ? sharedTargets().value(path) : nullptr) {
        device = shared;
    } else if (append) {
        appendFile = std::make_unique<QFile>(path);
        if (!appendFile->open(QIODevice::WriteOnly | QIODevice::Append)) {
            error = appendFile->errorString();
            return false;
        }
        device = appendFile.get();
    } else {
        saveFile = std::make_unique<QSaveFile>(path);
        if (!saveFile->open(QIODevice::WriteOnly)) {
            error = saveFile->errorString();
            return false;
        }
        device = saveFile.get();
    }
    buffer.reserve(kFlushSize + 4096);
    return true;
}

void OutputFile::noteFailure(QByteArrayView rest)
{
    failed = true;
    // A write cut short (a full disk, a file-size limit) sets no reason of its own ("Unknown error"):
    // writing the rest once more meets the system's refusal, which names it.
    if (auto* file = qobject_cast<QFileDevice*>(device)) {
        if (!rest.isEmpty())
            file->write(rest.data(), rest.size());
        file->flush();
    }
    error = device->errorString();
}

bool OutputFile::flushBuffer()
{
    if (!failed && !buffer.isEmpty()) {
        const qint64 written = device->write(buffer);
        if (written != buffer.size())
            noteFailure(QByteArrayView(buffer).sliced(qBound<qint64>(0, written, buffer.size())));
    }
    // Emptied, not freed: the next chunk reuses the memory.
    buffer.resize(0);
    return !failed;
}

bool OutputFile::write(QByteArrayView bytes)
{
    if (failed)
        return false;
    if (bytes.size() >= kFlushSize) {
        // Large chunks go straight to the file rather than through the buffer.
        if (!flushBuffer())
            return false;
        const qint64 written = device->write(bytes.data(), bytes.size());
        if (written != bytes.size())
            noteFailure(bytes.sliced(qBound<qint64>(0, written, bytes.size())));
        return !failed;
    }
    buffer.append(bytes);
    if (buffer.size() >= kFlushSize)
        return flushBuffer();
    return true;
}

bool OutputFile::commit()
{
    if (!flushBuffer())
        return false;
    if (saveFile) {
        // The device keeps the last bytes in a buffer of its own, and commit() does not report a
        // failure to write them out (a full disk, a file-size limit): an explicit flush does.
        if (!saveFile->flush()) {
            noteFailure(QByteArrayView());
            return false;
        }
        const bool ok = saveFile->commit();
        if (!ok)
            error = saveFile->errorString();
        saveFile.reset();
        return ok;
    }
    // A shared target is put in place by its RecordsSaveFile, after the last record.
    if (appendFile && !appendFile->flush()) {
        noteFailure(QByteArrayView());
        return false;
    }
    return true;
}
