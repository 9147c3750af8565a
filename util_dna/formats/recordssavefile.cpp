#include "recordssavefile.h"

#include "outputfile_p.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

RecordsSaveFile::RecordsSaveFile(const QFileInfo& target) : path(target.absoluteFilePath()) {}

RecordsSaveFile::~RecordsSaveFile()
{
    if (saveFile) {
        OutputFile::endSharedTarget(path);
        saveFile->cancelWriting();
    }
}

bool RecordsSaveFile::open()
{
    saveFile = std::make_unique<QSaveFile>(path);
    if (!saveFile->open(QIODevice::WriteOnly)) {
        saveFile.reset();
        return false;
    }
    OutputFile::beginSharedTarget(path, saveFile.get());
    return true;
}

bool RecordsSaveFile::commit()
{
    if (!saveFile)
        return false;
    OutputFile::endSharedTarget(path);
    // The device keeps the last records in a buffer of its own, and commit() takes a failure to
    // write them out (a full disk, a file-size limit) for success: an explicit flush reports it.
    if (!saveFile->flush())
        saveFile->cancelWriting();
    const bool ok = saveFile->commit();
    saveFile.reset();
    return ok;
}

bool RecordsSaveFile::sameFile(const QFileInfo& first, const QFileInfo& second)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first.absoluteFilePath()).constData(), &a) != 0
        || ::stat(QFile::encodeName(second.absoluteFilePath()).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
