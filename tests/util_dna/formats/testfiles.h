#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zlib.h>

// Real files live in tests/data; gzipped ones are unpacked into a temporary
// folder of the test.
inline QString dataPath(const QString& relative)
{
    return QStringLiteral(VX_TEST_DATA_DIR "/") + relative;
}

inline QByteArray gunzipFile(const QString& path)
{
    QByteArray out;
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
    if (in == nullptr)
        return out;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    gzclose(in);
    return out;
}

// The path of a plain copy of a test file: the file itself, or its unpacked
// copy in dir when its name ends in ".gz".
inline QString plainDataFile(const QString& relative, const QTemporaryDir& dir)
{
    const QString path = dataPath(relative);
    if (!relative.endsWith(QLatin1String(".gz")))
        return path;
    QString name = relative.section(QLatin1Char('/'), -1);
    name.chop(3);
    const QString target = dir.filePath(name);
    if (!QFile::exists(target)) {
        QFile out(target);
        if (out.open(QIODevice::WriteOnly))
            out.write(gunzipFile(path));
    }
    return target;
}

inline QString writeTextFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

inline QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// While it lives, writing a file beyond maxBytes fails, as on a full disk;
// works for every user, root included.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The system's words for a write beyond the limit, which a failed save names.
    static QString reason() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// The bytes this process has read from files so far, as the system counts them; -1 when it cannot tell.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
