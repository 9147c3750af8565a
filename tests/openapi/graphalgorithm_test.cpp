/*
 * Tests the defaults of the GraphAlgorithm base through a subclass that only computes a constant
 * series. It also tests how the colour list grows, and that si_graphsChanged is reachable through
 * the library's meta-object.
 */
#include <openapi/graphalgorithm.h>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Overrides nothing but calculate: everything else is the base's default.
class ConstantGraph : public GraphAlgorithm {
public:
    // Parent and workspace are both null; the strings are the name, suffix and details text that
    // the first test reads back.
    ConstantGraph() : GraphAlgorithm(nullptr, nullptr, "GC", "%", "(window)") {}

    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override
    {
        // The series has params.count values, all set to 1, and is handed to the caller, who must
        // delete it.
        auto* data = new GraphData(params.count, getGraphColor(0), getName(), 0);
        std::fill(data->values.begin(), data->values.end(), 1.0f);
        result.push_back(data);
    }

    // Reads the base's colors list directly, to see how far setGraphColor has grown it.
    unsigned colorCount() const { return static_cast<unsigned>(colors.size()); }
};

TEST(GraphAlgorithm, DefaultsLeaveTheChoicesToTheChart)
{
    ConstantGraph graph;
    EXPECT_EQ(graph.getName(), "GC");
    EXPECT_EQ(graph.getSuffix(), "%");
    EXPECT_EQ(graph.getDetailsText(), "(window)");
    EXPECT_EQ(graph.buildExportFileNameSuffix(), "GC");
    EXPECT_EQ(graph.getWorkspace(), nullptr);
    EXPECT_EQ(graph.parent(), nullptr);
    EXPECT_TRUE(graph.objectName().isEmpty());
    EXPECT_TRUE(graph.allowsGraphColorOverride());
    EXPECT_FALSE(graph.isConstAreaGraph());
    EXPECT_EQ(graph.getLineWidth(), 1u);
    EXPECT_TRUE(graph.needSliderBar());
    EXPECT_TRUE(graph.allowManualWindowMode());

    int windowSize = 7;
    int step = 3;
    EXPECT_FALSE(graph.updateWindowParams(windowSize, step));
    EXPECT_EQ(windowSize, 7);
    EXPECT_EQ(step, 3);

    const std::vector<float> values{1.0f, 2.0f};
    std::vector<float> out;
    EXPECT_FALSE(graph.fitToScreen(values, 5, 15, out, 0, 20, 100, FLT_MIN));
    EXPECT_TRUE(out.empty());

    std::vector<GraphData*> result;
    graph.calculate(WindowParams{0, 10, 5, 4}, result);
    ASSERT_EQ(result.size(), 1u);
    // Four values each of 1, in the first colour, which defaults to red.
    EXPECT_EQ(result[0]->values, std::vector<float>(4, 1.0f));
    EXPECT_EQ(result[0]->color, QColor(Qt::red));
    EXPECT_EQ(result[0]->name, "GC");
    delete result[0];

    // A negative count gives an empty series instead of failing.
    EXPECT_EQ(GraphData(-1, Qt::blue, "x", 1).values.size(), 0u);
    // ConstantGraph has no Q_OBJECT, so its meta-object is the base's exported one.
    EXPECT_STREQ(graph.metaObject()->className(), "GraphAlgorithm");
}

TEST(GraphAlgorithm, ColourArrayGrowsWithRedFill)
{
    const QColor red(Qt::red);
    const QColor green(Qt::green);
    const QColor blue(Qt::blue);
    struct Step {
        unsigned index;
        QColor color;
        QList<QColor> expected;
    };
    // Applied in order to one algorithm.
    const Step steps[] = {
        {3, blue, {red, red, red, blue}},
        {1, green, {red, green, red, blue}},
        {0, blue, {blue, green, red, blue}},
        {4, green, {blue, green, red, blue, green}},
        {6, blue, {blue, green, red, blue, green, red, blue}},
    };

    ConstantGraph graph;
    EXPECT_EQ(graph.colorCount(), 1u);
    EXPECT_EQ(graph.getGraphColor(0), red);
    EXPECT_EQ(graph.getGraphColor(5), red);
    // Setting an index past the end pads the gap with red, so index 6 on the five-colour list adds
    // red at 5 and blue at 6. An index inside the list replaces only that entry.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        graph.setGraphColor(step.index, step.color);
        ASSERT_EQ(graph.colorCount(), static_cast<unsigned>(step.expected.size()));
        for (unsigned i = 0; i < graph.colorCount(); ++i) {
            EXPECT_EQ(graph.getGraphColor(i), step.expected[i]) << i;
        }
        // Any index past the end reads as red.
        EXPECT_EQ(graph.getGraphColor(graph.colorCount()), red);
    }
}

TEST(GraphAlgorithm, SignalIsPartOfTheExportedMetaObject)
{
    ConstantGraph graph;
    int calls = 0;
    QObject::connect(&graph, &GraphAlgorithm::si_graphsChanged, [&calls] { ++calls; });
    emit graph.si_graphsChanged();
    EXPECT_EQ(calls, 1);
    // indexOfSignal takes the normalised signature and returns -1 when the signal is absent.
    EXPECT_GE(GraphAlgorithm::staticMetaObject.indexOfSignal("si_graphsChanged()"), 0);
}

} // namespace
