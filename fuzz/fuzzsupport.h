#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// The readers' warning lines would drown the fuzzer's own output.
inline void silenceMessages()
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    Q_UNUSED(quiet);
}

// The readers read files: every input is written to one scratch file of the
// process, whose name carries the extension a reader may look at.
inline QString scratchFile(const uint8_t* data, size_t size, const char* suffix)
{
    const QString path = QDir::temp().filePath(QStringLiteral("velmora-fuzz-%1.%2")
                                                   .arg(QString::number(getpid()), QLatin1String(suffix)));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Record scans of a fuzzed file can list many records: opening each one is
// where the readers do their work, but a few are enough.
constexpr int kMaxRecordsOpened = 8;

// The entry points, one per reader; the fuzzer programs and the regression
// replay both call them.
int fuzzGenBank(const uint8_t* data, size_t size);
int fuzzEMBL(const uint8_t* data, size_t size);
int fuzzFasta(const uint8_t* data, size_t size);
int fuzzRaw(const uint8_t* data, size_t size);
int fuzzSCF(const uint8_t* data, size_t size);
int fuzzABIF(const uint8_t* data, size_t size);
int fuzzDmx(const uint8_t* data, size_t size);
int fuzzFeatureTable(const uint8_t* data, size_t size);
int fuzzParseLocation(const uint8_t* data, size_t size);
int fuzzParseQualifierText(const uint8_t* data, size_t size);
int fuzzDetectFormat(const uint8_t* data, size_t size);
// The roads the program reads a file by, which must agree on the same bytes; a disagreement aborts.
int fuzzRoads(const uint8_t* data, size_t size);
// The plug-in support library's readers.
int fuzzPluginConfig(const uint8_t* data, size_t size);
int fuzzErrorTable(const uint8_t* data, size_t size);
int fuzzResultTable(const uint8_t* data, size_t size);
int fuzzQuillerResults(const uint8_t* data, size_t size);
// The site plug-ins' profile reader.
int fuzzSiteProfile(const uint8_t* data, size_t size);
