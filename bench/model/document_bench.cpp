// Bulk edits of the editable document at whole-genome sizes, the memory one
// annotated feature costs, and the speed of the location parser.
#include <util_dna/featureimpl.h>
#include <util_dna/locationtext.h>
#include <vx_impl/model/documentimpl.h>

#include "genbanklocations.h"

#include <QByteArray>
#include <QList>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    // Elapsed steady-clock time as fractional milliseconds, so sub-millisecond edits still show.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t heapInUse()
{
    // Bytes in chunks currently allocated from the heap, as glibc's mallinfo2 reports them.
    // bytesPerFeature uses only differences of two readings.
    return mallinfo2().uordblks;
}

// A gene-like feature with the qualifiers a GenBank reader would give it; each
// text is a fresh string, as it would be when read from a file.
FeatureImpl* makeFeature(int i)
{
    auto* f = new FeatureImpl;
    f->setKey(QString::fromLatin1("CDS"));
    // Features sit 1000 apart and span 900, so none overlap: i = 2 gives 2000..2900, on the
    // complement strand only for odd i.
    const int start = i * 1000;
    f->addLocation(start, start + 900);
    f->setComplement(i % 2 == 1);
    // The width 5 with '0' fill pads the number: i = 42 gives "b00042".
    f->addQualifier(QString::fromLatin1("locus_tag"), QString::fromLatin1("\"b%1\"").arg(i, 5, 10, QLatin1Char('0')));
    f->addQualifier(QString::fromLatin1("gene"), QString::fromLatin1("\"gen%1\"").arg(i % 26 + 'A'));
    f->addQualifier(QString::fromLatin1("product"), QString::fromLatin1("\"hypothetical protein Y%1\"").arg(i));
    return f;
}

FeatureVector makeFeatures(int n)
{
    FeatureVector fs;
    // Reserving n slots up front keeps list growth out of the timed and measured work.
    fs.reserve(n);
    for (int i = 0; i < n; ++i)
        fs.append(makeFeature(i));
    return fs;
}

// Times of one bulk add and one bulk remove, with how many times each signal fired during them.
struct BulkTimes {
    double addMs;
    double removeMs;
    int addSignals;
    int removeSignals;
};

// Adds n features in one call, then removes every second one in one call. Lambdas connected to the
// two signals count their emissions in locals, which main checks.
BulkTimes timeBulkEdits(int n)
{
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createEmptyDocument(QString::fromLatin1("bench"), nullptr));
    int addSignals = 0;
    int removeSignals = 0;
    // Main requires each count to be exactly 1, so a bulk call that emitted once per feature fails
    // the run.
    QObject::connect(doc.get(), &FeatureSource::si_onFeaturesAdded, [&](const FeatureVector&) { ++addSignals; });
    QObject::connect(doc.get(), &FeatureSource::si_onFeaturesRemoving, [&](const FeatureVector&) { ++removeSignals; });

    const FeatureVector fs = makeFeatures(n);
    auto start = Clock::now();
    doc->addFeatures(fs, nullptr, false);
    const double addMs = millisecondsSince(start);

    FeatureVector half;
    half.reserve(n / 2);
    // Even indices only: for n = 10000 that is 5000 features, matching the reserve and the printed
    // n / 2.
    for (int i = 0; i < n; i += 2)
        half.append(fs[i]);
    start = Clock::now();
    doc->removeFeatures(half, true);
    const double removeMs = millisecondsSince(start);
    return {addMs, removeMs, addSignals, removeSignals};
}

double bytesPerFeature(int n)
{
    // The reading comes before the document exists, so the difference includes the document's own
    // fixed cost spread over n. The second reading is taken while the document still holds its
    // features.
    const std::size_t before = heapInUse();
    std::unique_ptr<DocumentImpl> doc(DocumentImpl::createEmptyDocument(QString::fromLatin1("bench"), nullptr));
    doc->addFeatures(makeFeatures(n), nullptr, false);
    const std::size_t after = heapInUse();
    return double(after - before) / n;
}

// Every location text of the genome annotation, parsed over and over.
double parsedTextsPerSecond(const QList<QByteArray>& texts)
{
    constexpr int rounds = 50;
    std::size_t locations = 0;
    std::size_t firstRound = 0;
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray& t : texts) {
            // A fresh feature per text, so locations from one parse never add to the next one's
            // count.
            FeatureImpl f;
            parseLocation(&f, t.constData(), int(t.size()));
            locations += std::size_t(f.getLocations().size());
        }
        // After the first pass, firstRound holds the locations one pass yields; every later pass
        // must yield the same.
        if (r == 0)
            firstRound = locations;
    }
    const double seconds = millisecondsSince(start) / 1000.0;
    // Fewer locations than texts in a pass, or a pass that differs from the first, makes the
    // function report 0 throughput instead of a figure.
    if (firstRound < std::size_t(texts.size()) || locations != firstRound * rounds) {
        std::fprintf(stderr, "parseLocation: some location texts did not parse\n");
        return 0.0;
    }
    // For example, 50 rounds of 10,000 texts in 0.5 s give 10^6 texts per second, printed as 1.00
    // M.
    return double(rounds) * double(texts.size()) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    for (const int n : {10000, 100000}) {
        const BulkTimes t = timeBulkEdits(n);
        if (t.addSignals != 1 || t.removeSignals != 1) {
            std::fprintf(stderr, "document bulk edits: expected one signal each, got %d and %d\n", t.addSignals,
                         t.removeSignals);
            return 1;
        }
        std::printf("document_bulk_add_%d_features: %.1f ms (1 signal)\n", n, t.addMs);
        std::printf("document_bulk_remove_%d_of_%d_features: %.1f ms (1 signal)\n", n / 2, n, t.removeMs);
    }
    std::printf("document_memory_per_feature_3_qualifiers_100000: %.0f bytes\n", bytesPerFeature(100000));
    // The parser figure needs the data folder argument; without one, the run ends after the
    // document figures with status 0.
    if (argc > 1) {
        const QByteArray path = QByteArray(argv[1]) + "/NC_000913.gbk.gz";
        const QList<QByteArray> texts = readGenBankLocations(path.constData());
        if (texts.isEmpty()) {
            std::fprintf(stderr, "parseLocation: cannot read %s\n", path.constData());
            return 1;
        }
        std::printf("parse_location_throughput_NC_000913_%lld_texts: %.2f M texts/s\n",
                    static_cast<long long>(texts.size()), parsedTextsPerSecond(texts) / 1e6);
    }
    return 0;
}
