// The "Quiller graph": intervals laid out as tracks, and the features it reads.
#include <plugins/qlx/quillix/quillergraph.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>

#include <openapi/document.h>
#include <openapi/feature.h>

#include <tests/vx_impl/qtapplication.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace qlx::quillix;

namespace {

// Each track as a text: one character per value, '.' for 0 and the value's digit otherwise.
std::vector<std::string> tracksOf(std::vector<GraphData*> data)
{
    // Each GraphData is deleted after it is read, so callers hand over the tracks. Values are
    // truncated to an int for their digit.
    std::vector<std::string> out;
    for (GraphData* d : data) {
        std::string line;
        for (float v : d->values)
            line += v == 0.0f ? '.' : char('0' + int(v));
        out.push_back(line);
        // Every track carries the name "Quiller" and the colour red.
        EXPECT_EQ(d->name, "Quiller");
        EXPECT_EQ(d->color, QColor(Qt::red));
        delete d;
    }
    return out;
}

} // namespace

TEST(QuillerTracks, LayoutTable)
{
    // Windows of 10 bases every 10 bases from 0, 10 of them: value i stands for [10 i, 10 i + 10).
    const WindowParams params{0, 10, 10, 10};
    struct Case {
        const char* what;
        std::vector<OrfInterval> intervals;
        std::vector<std::string> tracks;
    };
    // A bar fills the windows whose start lies in [start, end): 10..40 fills windows 1 to 3,
    // 15..45 fills windows 2 to 4, and 80..200 is cut at window 9. In the reuse case, the bar with
    // value 3 (50..80) goes back into the first series, which the bar with value 1 (10..40) has
    // already left.
    const Case cases[] = {
        {"no interval: one series of zeros", {}, {".........."}},
        {"one bar", {{10, 40, 1}}, {".111......"}},
        {"a series is taken only by a bar that starts after its end", {{0, 30, 1}}, {"..........", "111......."}},
        {"overlapping equal values become one bar", {{10, 40, 2}, {30, 60, 2}}, {".22222...."}},
        {"touching equal values become one bar", {{10, 40, 2}, {40, 60, 2}}, {".22222...."}},
        {"overlapping different values: two series", {{10, 40, 1}, {30, 60, 2}}, {".111......", "...222...."}},
        {"touching different values: two series", {{10, 40, 1}, {40, 60, 2}}, {".111......", "....22...."}},
        {"a later bar reuses the series that ended first",
         {{10, 40, 1}, {20, 90, 2}, {50, 80, 3}},
         {".111.333..", "..2222222."}},
        {"shorter than two steps: not drawn", {{10, 29, 5}}, {".........."}},
        {"a bar past the last window is cut there", {{80, 200, 4}}, {"........44"}},
        {"a start between windows takes the next window", {{15, 45, 6}}, {"..666....."}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = tracksOf(layOutOrfTracks(c.intervals, params));
        EXPECT_EQ(got, c.tracks) << c.what;
    }
}

TEST(QuillerTracks, WritesStayInsideTheSeriesForAnyWindows)
{
    // Twenty windows from 1000. The intervals start before the first window and end past the last,
    // and two bars with value 3 overlap by one base. Every series must still have exactly 20
    // values.
    const WindowParams shifted{1000, 50, 7, 20};
    const std::vector<OrfInterval> intervals = {{900, 5000, 1}, {1000, 1200, 2}, {1130, 1140, 3}, {1139, 1400, 3}};
    std::vector<GraphData*> tracks = layOutOrfTracks(intervals, shifted);
    ASSERT_FALSE(tracks.empty());
    for (GraphData* t : tracks) {
        EXPECT_EQ(t->values.size(), 20u);
        delete t;
    }
    // With a window count of 0, every series is empty.
    const WindowParams none{0, 10, 10, 0};
    std::vector<GraphData*> empty = layOutOrfTracks({{0, 100, 1}}, none);
    for (GraphData* t : empty) {
        EXPECT_TRUE(t->values.empty());
        delete t;
    }
}

TEST(QuillerGraph, ReadsOrfFeaturesOfEveryDocument)
{
    KitWorkspace workspace(QByteArray(200, 'a'));
    const auto add = [&workspace](Document* doc, const char* key, int start, int end, const char* eei) {
        Feature* f = workspace.createFeature(QString::fromLatin1(key), start, end, false);
        if (eei != nullptr)
            f->addQualifier(QStringLiteral("eei"), QString::fromLatin1(eei));
        doc->addFeature(f, nullptr, false);
    };
    add(workspace.createDocument(QStringLiteral("one")), "ORF", 10, 40, "1.5");
    Document* two = workspace.createDocument(QStringLiteral("two"));
    add(two, "ORF", 50, 90, "2");
    add(two, "ORF", 100, 150, nullptr);   // no value: ignored
    add(two, "CDS", 100, 150, "3");       // not an ORF
    add(two, "ORF", 160, 190, "x");       // unreadable: 0, not drawn

    QuillerGraphAlgorithmFactory factory;
    EXPECT_EQ(factory.getName(), "Quiller");
    EXPECT_FALSE(factory.getIcon().isNull());
    // The graph is built with nullptr as the second argument and is owned here.
    std::unique_ptr<GraphAlgorithm> graph(factory.createGraphAlgorithm(&workspace, nullptr));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->getName(), "Quiller graph");
    EXPECT_EQ(graph->getDetailsText(), "Quiller");
    EXPECT_TRUE(graph->isConstAreaGraph());
    EXPECT_EQ(graph->getLineWidth(), 3u);

    std::vector<GraphData*> result;
    graph->calculate(WindowParams{0, 10, 10, 20}, result);
    // Tracks are merged by taking the largest value per window, so the check does not depend on
    // how the intervals were split into series.
    std::vector<float> drawn(20, 0.0f);
    for (GraphData* d : result) {
        for (std::size_t i = 0; i < d->values.size(); ++i)
            drawn[i] = std::max(drawn[i], d->values[i]);
        delete d;
    }
    // The ORF at 10..40 with value 1.5 fills windows 1 to 3, and the ORF at 50..90 with value 2
    // fills windows 5 to 8. The unreadable value reads as 0 and draws nothing.
    const std::vector<float> expected = {0, 1.5f, 1.5f, 1.5f, 0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(drawn, expected);
}

TEST(QuillerGraph, ARunTellsTheGraphsStillShownToReadAgain)
{
    KitWorkspace workspace(QByteArray(200, 'a'));
    QuillerGraphAlgorithmFactory factory;
    std::unique_ptr<GraphAlgorithm> shown(factory.createGraphAlgorithm(&workspace, nullptr));
    std::unique_ptr<GraphAlgorithm> closed(factory.createGraphAlgorithm(&workspace, nullptr));
    QSignalSpy shownSpy(shown.get(), &GraphAlgorithm::si_graphsChanged);
    closed.reset();   // a chart switched off deletes its graph: the factory must not reach it

    // Only the graph still alive receives the signal, exactly once.
    factory.refreshGraphs();
    EXPECT_EQ(shownSpy.count(), 1);
}
