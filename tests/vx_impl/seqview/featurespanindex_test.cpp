#include "../../util_dna/formats/testfiles.h"

#include <vx_impl/seqview/featurespanindex.h>

#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featureimpl.h>
#include <util_dna/featuresource.h>

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <memory>
#include <utility>
#include <vector>

namespace {

FeatureImpl* makeFeature(std::vector<std::unique_ptr<FeatureImpl>>& owner,
                         std::initializer_list<std::pair<int, int>> locations)
{
    auto feature = std::make_unique<FeatureImpl>();
    for (const auto& [start, end] : locations)
        feature->addLocation(start, end);
    owner.push_back(std::move(feature));
    return owner.back().get();
}

// What the index must return: every feature with a location reaching into [first, last], once each,
// in the order the features were added.
FeatureVector scanAll(const FeatureVector& features, int first, int last)
{
    FeatureVector result;
    for (Feature* feature : features)
        for (const FeatureLocation* location : feature->getLocations())
            if (location->getEnd() >= first && location->getStart() <= last) {
                result.append(feature);
                break;
            }
    return result;
}

} // namespace

TEST(FeatureSpanIndex, ReportsEachOverlappingFeatureOnceInInsertionOrder)
{
    std::vector<std::unique_ptr<FeatureImpl>> owner;
    Feature* source = makeFeature(owner, {{0, 100000}});
    Feature* joined = makeFeature(owner, {{100, 200}, {300, 400}});
    Feature* touchingLeft = makeFeature(owner, {{40, 50}});
    Feature* touchingRight = makeFeature(owner, {{70, 80}});
    Feature* far = makeFeature(owner, {{5000, 6000}});
    FeatureSpanIndex index;
    for (const auto& feature : owner)
        index.addFeature(feature.get());
    index.build();

    struct Case {
        int first;
        int last;
        FeatureVector expected;
    };
    const Case cases[] = {
        // A location that ends where the window starts still counts; one that starts after its last
        // position does not.
        {50, 69, {source, touchingLeft}},
        {51, 70, {source, touchingRight}},
        // Both locations of the joined feature reach into the window: reported once.
        {150, 350, {source, joined}},
        {200, 299, {source, joined}},
        {201, 299, {source}},
        {201, 300, {source, joined}},
        {5999, 7000, {source, far}},
        {200000, 300000, {}},
        {10, 9, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.query(c.first, c.last), c.expected) << c.first << ".." << c.last;

    index.clear();
    index.build();
    EXPECT_TRUE(index.query(0, 100000).isEmpty());
}

TEST(FeatureSpanIndex, AgreesWithAFullScanOnAWholeGenome)
{
    QTemporaryDir dir;
    const QString path = plainDataFile(QStringLiteral("NC_004463.gbk.gz"), dir);
    auto parts = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    ASSERT_TRUE(parts && !parts->isEmpty());
    std::unique_ptr<DNADocument> record(DNAUtils::openDocument(parts->first()));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->loadAll());
    auto* source = dynamic_cast<FeatureSource*>(record.get());
    ASSERT_NE(source, nullptr);
    const FeatureVector& features = source->getFeatures();
    ASSERT_GT(features.size(), 8000);
    const int length = record->getSequence()->getLength();

    FeatureSpanIndex index;
    for (Feature* feature : features)
        index.addFeature(feature);
    index.build();

    QRandomGenerator random(20261214);
    // Windows of every zoom level: single bases, the detailed view's, the levels from 1,000 bases up,
    // and the whole genome.
    const int widths[] = {1, 80, 1000, 3000, 27000, 243000, 2187000, length};
    for (int width : widths) {
        for (int i = 0; i < 40; ++i) {
            const int first = int(random.bounded(length - width + 1));
            const int last = first + width - 1;
            ASSERT_EQ(index.query(first, last), scanAll(features, first, last)) << first << ".." << last;
        }
    }
}
