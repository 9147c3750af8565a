#pragma once

#include <util_dna/util_dna_global.h>

#include <QFileInfo>
#include <QString>

#include <memory>

class QSaveFile;

// A file of several records written all or nothing. While it is open, every document saved to its target
// with append (saveAs(target, true)) writes into one temporary file, which takes the target's place only
// at commit: a full disk, a size limit or a stopped program leaves the old file as it was, never a file
// cut after some of the records. Saves to other files, and saves without append, are not affected.
// One open file per target and thread.
class UTIL_DNA_EXPORT RecordsSaveFile {
public:
    explicit RecordsSaveFile(const QFileInfo& target);
    // Without a commit the temporary file is discarded.
    ~RecordsSaveFile();
    RecordsSaveFile(const RecordsSaveFile&) = delete;
    RecordsSaveFile& operator=(const RecordsSaveFile&) = delete;

    bool open();
    // Puts the written records in place; false when any write failed or the file could not be replaced.
    bool commit();

    // True when both names lead to one existing file (same device and inode): links, bind mounts and
    // other aliases included, which comparing paths misses.
    static bool sameFile(const QFileInfo& first, const QFileInfo& second);

private:
    QString path;
    std::unique_ptr<QSaveFile> saveFile;
};
