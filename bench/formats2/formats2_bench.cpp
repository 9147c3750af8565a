// Load times of the EMBL reader on a division file with a 2.2 Mb record, and
// of DMX result files of 10^5 and 10^6 matches (made here), whose single
// feature gets one location per match.

#include <benchsupport.h>

#include <util_dna/formats/dmxdocument.h>
#include <util_dna/formats/embldocument.h>

#include <openapi/sequence.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Unpacks the gzipped division into the temporary folder, times one scan for record boundaries,
// then times loading every record in full, with the record longer than 2,000,000 also timed on its
// own.
void emblFigures(const QString& data, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("hum1.dat"));
    // If unpacking fails, nothing is printed for EMBL, but main still goes on to the DMX figures.
    if (!gunzipTo(data + QStringLiteral("/embl/hum1.dat.gz"), path)) {
        std::fprintf(stderr, "formats2_bench: cannot unpack hum1.dat.gz\n");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    // The scan time is taken before the null check, and a null result ends the function with no
    // EMBL figures printed.
    const auto records = EMBLDocument::findRecords(QFileInfo(path), true, error, nullptr);
    const double scan = double(timer.nsecsElapsed()) / 1e6;
    if (!records)
        return;
    std::printf("embl hum1.dat record scan with lengths (%lld records): %.1f ms\n", qint64(records->size()), scan);
    qint64 bases = 0;
    qint64 features = 0;
    double biggest = 0;
    timer.restart();
    // Each record gets its own document, loaded completely. The per-record timer runs beside the
    // outer one, so the large record counts in the total and is also reported alone.
    for (const MultiDocPartRef& record : *records) {
        QElapsedTimer one;
        one.start();
        EMBLDocument doc(record);
        doc.loadAll();
        bases += doc.getSequence()->getLength();
        features += doc.getFeatures().size();
        // If no record passes the threshold, biggest stays 0 and the last line prints 0.0 ms.
        if (record.length > 2000000)
            biggest = double(one.nsecsElapsed()) / 1e6;
    }
    std::printf("embl hum1.dat load of every record (%lld bases, %lld features): %.1f ms\n", bases, features,
                double(timer.nsecsElapsed()) / 1e6);
    std::printf("embl BA000025 (2.23 Mb, header, features and sequence): %.1f ms\n", biggest);
}

// Writes a DMX file with edges match lines into the shared folder. It times the bare readDmxFile
// and, separately, building a DmxDocument from the same file, counting the locations of its first
// feature.
void dmxFigures(const QTemporaryDir& dir, int edges)
{
    const QString path = dir.filePath(QStringLiteral("m%1.dmx").arg(edges));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray text = "# FILE1=a.fa\n# FILE2=b.fa\n# SIZE1=200000000\n# SIZE2=200000000\n# W=20\n# K=2\n\n";
        for (int i = 0; i < edges; ++i)
            text += QByteArray::number(qint64(i) * 150) + ' ' + QByteArray::number((qint64(i) * 7919) % 100000000) + " 60\n";
        f.write(text);
    }
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<DmxData> data(readDmxFile(QFileInfo(path)));
    const double read = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    DmxDocument doc(QFileInfo(path), 0);
    // With no features, the count is 0 instead of indexing an empty list.
    const qsizetype locations = doc.getFeatures().isEmpty() ? 0 : doc.getFeatures()[0]->getLocations().size();
    const double build = double(timer.nsecsElapsed()) / 1e6;
    std::printf("dmx %d matches: readDmxFile %.1f ms, document with its feature (%lld locations) %.1f ms\n", edges,
                read, qint64(locations), build);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: formats2_bench TEST_DATA_DIR\n");
        return 1;
    }
    // One folder serves all three figures; hum1.dat, m100000.dmx and m1000000.dmx stay in it until
    // dir is destroyed as main returns.
    QTemporaryDir dir;
    emblFigures(QString::fromLocal8Bit(argv[1]), dir);
    dmxFigures(dir, 100000);
    dmxFigures(dir, 1000000);
    return 0;
}
