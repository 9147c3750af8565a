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
        if (!appendFile->open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        device = appendFile.get();
    } else {
        saveFile = std::make_unique<QSaveFile>(path);
        if (!saveFile->open(QIODevice::WriteOnly))
            return false;
        device = saveFile.get();
    }
    buffer.reserve(kFlushSize + 4096);
    return true;
}

bool OutputFile::flushBuffer()
{
    if (!failed && !buffer.isEmpty() && device->write(buffer) != buffer.size())
        failed = true;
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
        if (device->write(bytes.data(), bytes.size()) != bytes.size())
            failed = true;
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
        const bool ok = saveFile->flush() && saveFile->commit();
        saveFile.reset();
        return ok;
    }
    // A shared target is put in place by its RecordsSaveFile, after the last record.
    return appendFile ? appendFile->flush() : true;
}
