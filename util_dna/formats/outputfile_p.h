#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

// The target of a writer. A replaced file is written through a temporary file
// that takes the target's place only when everything was written, so a failed
// save leaves the old file as it was. Appending writes to the file itself, or,
// while a RecordsSaveFile holds the target, into that file's temporary file.
class OutputFile {
public:
    OutputFile(const QString& path, bool append);
    ~OutputFile();

    // Appends to path go to device until endSharedTarget (RecordsSaveFile).
    static void beginSharedTarget(const QString& path, QIODevice* device);
    static void endSharedTarget(const QString& path);

    bool open();
    // Buffered; false once any write has failed.
    bool write(QByteArrayView bytes);
    // Writes what is buffered and puts the file in place.
    bool commit();
    // Why opening, writing or committing failed, in the system's words.
    QString errorString() const { return error; }
    // The message with that reason after it, when there is one.
    QString explained(const QString& message) const
    {
        return error.isEmpty() ? message : message + QStringLiteral(" (") + error + QLatin1Char(')');
    }

private:
    bool flushBuffer();
    // Marks the file failed and keeps the reason; rest is what the device did not take.
    void noteFailure(QByteArrayView rest);

    QString path;
    bool append;
    std::unique_ptr<QSaveFile> saveFile;
    std::unique_ptr<QFile> appendFile;
    QIODevice* device = nullptr;
    QByteArray buffer;
    bool failed = false;
    QString error;
};
