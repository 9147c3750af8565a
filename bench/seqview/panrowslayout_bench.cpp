// Placing features into the panoramic view's rows at whole-genome sizes: every feature of a real
// genome annotation, and 10^5 made-up features that overlap one another heavily, as a plug-in adding
// predicted genes or repeats would. Taking them all out again times the removal road (rows emptied
// one after another, each compacted at once) that closing a document or hiding a key takes.

#include <benchsupport.h>
#include <vx_impl/seqview/panrowslayout.h>

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/featureimpl.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 5;

double millisecondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Times {
    double placeMs = 1e300;
    double removeMs = 1e300;
    int rows = 0;
    double bytesPerFeature = 0;
};

// Best of several runs, each on a fresh layout.
Times timeLayout(const std::vector<Feature*>& features)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        const std::size_t heapBefore = mallinfo2().uordblks;
        PanRowsLayout layout;
        QElapsedTimer timer;
        timer.start();
        for (Feature* f : features)
            layout.addFeature(f, f->getKey());
        layout.compact();
        best.placeMs = std::min(best.placeMs, millisecondsSince(timer));
        best.rows = layout.getRowCount();
        best.bytesPerFeature = double(mallinfo2().uordblks - heapBefore) / double(features.size());

        timer.restart();
        for (Feature* f : features)
            layout.removeFeature(f);
        best.removeMs = std::min(best.removeMs, millisecondsSince(timer));
        if (layout.getRowCount() != 0) {
            std::fprintf(stderr, "rows left after removing every feature\n");
            return Times{};
        }
    }
    return best;
}

// Genes of 1-4 kb every 50 bases, a tenth of them joined from two parts, under three keys: each
// base is covered by about forty features of a key, so first fit looks at many rows.
std::vector<std::unique_ptr<FeatureImpl>> overlappingFeatures(int n)
{
    const QString keys[] = {QStringLiteral("CDS"), QStringLiteral("gene"), QStringLiteral("repeat_region")};
    std::vector<std::unique_ptr<FeatureImpl>> features;
    features.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        auto f = std::make_unique<FeatureImpl>();
        f->setKey(keys[i % 3]);
        const int start = i * 50;
        const int length = 1000 + (i * 7919) % 3000;
        if (i % 10 == 0) {
            f->addLocation(start, start + length / 3);
            f->addLocation(start + length / 2, start + length);
        } else {
            f->addLocation(start, start + length);
        }
        features.push_back(std::move(f));
    }
    return features;
}

void report(const char* what, std::size_t count, const Times& t)
{
    std::printf("panrowslayout_place_%s_%zu_features: %.1f ms (%d rows, %.0f bytes a feature)\n", what, count,
                t.placeMs, t.rows, t.bytesPerFeature);
    std::printf("panrowslayout_remove_%s_%zu_features: %.1f ms\n", what, count, t.removeMs);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: panrowslayout_bench TEST_DATA_DIR\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
    auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
    if (featured == nullptr || !doc->loadAll()) {
        std::fprintf(stderr, "cannot load NC_004463.gbk\n");
        return 1;
    }
    const FeatureVector& genome = featured->getFeatures();
    report("NC_004463", std::size_t(genome.size()), timeLayout(std::vector<Feature*>(genome.begin(), genome.end())));

    const auto made = overlappingFeatures(100000);
    std::vector<Feature*> overlapping;
    for (const auto& f : made)
        overlapping.push_back(f.get());
    report("overlapping", overlapping.size(), timeLayout(overlapping));
    return 0;
}
