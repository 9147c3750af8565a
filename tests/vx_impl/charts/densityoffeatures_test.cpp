/*
 * Tests the density-of-features graph inside a real main window and workspace opened on a GenBank
 * test file. It compares counts per window against a brute-force count, scripts the key dialog
 * through WorkspacePrompts, and checks that edits inside the computed stretch raise one deferred
 * recompute signal. It also opens the chart through the workspace graph command. chooseKeys must
 * be called before anything that shows the key dialog, because its lambda both records what the
 * dialog offered and answers it.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/charts/ga_densityoffeatures.h>
#include <vx_impl/charts/graphalgorithmfactoryimpl.h>
#include <vx_impl/featuretable/selectfeaturekeysdialog.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featuresource.h>

#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Every location [s, e) of a feature of the key, window by window, the slow way.
std::vector<float> bruteForce(Workspace& workspace, const QString& key, const WindowParams& p)
{
    // There is one count per window, all starting at zero, so a layout with a count of 0 gives an
    // empty vector.
    std::vector<float> counts(std::size_t(p.count), 0);
    for (int i = 0; i < p.count; ++i) {
        // The arithmetic is done in 64 bits so that start + i·step cannot overflow. For example,
        // in layout {0, 7, 3, 3200} the last window starts at 9597.
        const qint64 w = qint64(p.start) + qint64(i) * p.step;
        for (const Document* doc : workspace.getDocuments()) {
            for (const Feature* f : doc->getFeatures()) {
                if (f->getKey() != key)
                    continue;
                // Windows and locations are half-open, so they overlap only if w < end and start <
                // w + size. With a window at 100, [99,100) fails the first test and [100,101)
                // counts; a split feature counts once per location.
                for (const FeatureLocation* l : f->getLocations())
                    counts[std::size_t(i)] += (w < l->getEnd() && l->getStart() < w + p.windowSize) ? 1 : 0;
            }
        }
    }
    return counts;
}

class DensityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                      mainWindow->getGlobalActions());
        // The saver reports success without writing anything, so workspace operations that save
        // documents need no real files.
        workspace->setDocumentSaver([](Document*, bool) { return true; });
        mainWindow->attachWorkspace(workspace);
    }

    void TearDown() override
    {
        // The dialog lambda is cleared before closing, so no dialog shown during close is answered
        // with a test's key choice.
        prompts.dialogAction = nullptr;
        mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    // The file's annotation, as the open road adds it.
    Document* addAnnotation()
    {
        auto parts = DNAUtils::findDocumentParts(QFileInfo(dataPath(QStringLiteral("NC_005816.gb"))), true, nullptr);
        std::unique_ptr<DNADocument> record(DNAUtils::openDocument(parts->first()));
        auto* loaded = dynamic_cast<FeatureSource*>(record.get());
        // The loaded record is made read-only before the workspace takes it.
        loaded->setReadOnly(true);
        return workspace->addDocument(loaded);
    }

    // The user picks these keys in the key dialog (none: cancels it).
    void chooseKeys(const QStringList& keys)
    {
        // offered and preselected are filled before the selection is changed, so preselected holds
        // what the graph itself set up.
        prompts.dialogAction = [this, keys](QDialog& dialog) {
            auto& chooser = dynamic_cast<SelectFeatureKeysDialog&>(dialog);
            offered.clear();
            preselected.clear();
            for (int row = 0; row < chooser.lbKeys->count(); ++row) {
                QListWidgetItem* item = chooser.lbKeys->item(row);
                offered.append(item->text());
                if (item->isSelected())
                    preselected.append(item->text());
                // The selection becomes exactly the requested keys; requested keys that the list
                // does not offer are ignored.
                item->setSelected(keys.contains(item->text()));
            }
            // An empty key list cancels the dialog.
            if (keys.isEmpty())
                dialog.reject();
            else
                dialog.accept();
        };
    }

    std::unique_ptr<GA_DensityOfFeatures> makeGraph(const QStringList& keys)
    {
        chooseKeys(keys);
        auto graph = std::make_unique<GA_DensityOfFeatures>(nullptr, workspace, "Density of Features", QString());
        // Initial selection is expected to succeed here because every caller passes at least one
        // key.
        EXPECT_TRUE(graph->selectInitialKeys());
        return graph;
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    QStringList offered;
    QStringList preselected;
};

TEST_F(DensityTest, CountsEqualABruteForceCountForEveryWindowLayout)
{
    addAnnotation();
    // The cases at the window edges: a location ending where a window starts or starting where one
    // ends touches neither; two locations of one feature count twice; "Stem_loop" is another key.
    Document* edges = workspace->createDocument(QStringLiteral("edges"));
    FeatureVector made;
    // These locations sit on window edges: [0,1), [99,100) and [100,101) around the boundary at
    // 100, and [250,300) around 250 and 300.
    for (auto [s, e] : {std::pair{250, 300}, {0, 1}, {99, 100}, {100, 101}, {9500, 9609}, {4000, 4001}})
        made.append(workspace->createFeature(QStringLiteral("stem_loop"), s, e, false));
    Feature* split = workspace->createFeature(QStringLiteral("stem_loop"), 1210, 1220, false);
    split->addLocation(1230, 1240);
    made.append(split);
    // "Stem_loop" differs from "stem_loop" only in case and spans the whole sequence. It must stay
    // out of the stem_loop series, which shows that keys are matched case-sensitively.
    made.append(workspace->createFeature(QStringLiteral("Stem_loop"), 0, 9609, false));
    edges->addFeatures(made, nullptr, false);

    const auto graph = makeGraph({QStringLiteral("CDS"), QStringLiteral("gene"), QStringLiteral("stem_loop")});
    EXPECT_EQ(offered.first(), QStringLiteral("CDS"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Stem_loop")));
    // Fields run start, window size, step, count. In the first layout window 3 is [150,250) and
    // misses [250,300), while windows 4 [200,300) and 5 [250,350) reach it.
    const WindowParams layouts[] = {
        {0, 100, 50, 190},   // overlapping windows; location [250, 300) reaches windows 4 and 5 only
        {0, 100, 20, 476},   {137, 1000, 250, 30}, {0, 7, 3, 3200},
        {40, 10, 100, 95},   // gaps between the windows
        {0, 9609, 1, 1},     {9000, 100, 50, 40}, // windows past the end of every feature
        {500, 50, 10, 0},
    };
    FeatureProperties* properties = workspace->getFeatureProperties();
    for (const WindowParams& p : layouts) {
        std::vector<GraphData*> series;
        graph->calculate(p, series);
        // There is one series per chosen key, in the order the keys were selected.
        ASSERT_EQ(series.size(), 3u);
        EXPECT_EQ(series[0]->color, properties->getColor(QStringLiteral("CDS")));
        EXPECT_EQ(series[1]->color, properties->getColor(QStringLiteral("gene")));
        EXPECT_EQ(series[0]->values, bruteForce(*workspace, QStringLiteral("CDS"), p))
            << p.start << " " << p.windowSize << " " << p.step << " " << p.count;
        EXPECT_EQ(series[1]->values, bruteForce(*workspace, QStringLiteral("gene"), p));
        EXPECT_EQ(series[2]->values, bruteForce(*workspace, QStringLiteral("stem_loop"), p));
        // calculate hands the new series to the caller, who deletes them.
        qDeleteAll(series);
    }
    // calculate appends to series instead of replacing it, so the second call's stem_loop series
    // is at index 5.
    std::vector<GraphData*> series;
    graph->calculate(WindowParams{0, 100, 50, 8}, series);
    graph->calculate(WindowParams{1200, 50, 50, 1}, series);
    // Traced from the edge features: [0,100) holds [0,1) and [99,100); [50,150) holds [99,100) and
    // [100,101); [100,200) holds one; [150,250) none; [200,300) and [250,350) each hold [250,300).
    EXPECT_EQ(series[2]->values, (std::vector<float>{2, 2, 1, 0, 1, 1, 0, 0}));
    // The window [1200,1250) covers both locations of the split feature, so it counts 2.
    EXPECT_EQ(series[5]->values, std::vector<float>{2});
    qDeleteAll(series);
}

TEST_F(DensityTest, KeyChoiceDecidesWhetherTheChartIsMade)
{
    GraphAlgorithmFactoryImpl factory(GraphAlgorithmFactoryImpl::DensityOfFeatures, "Density of Features", QIcon());
    // Nothing loaded: a note, no dialog, no graph.
    EXPECT_EQ(factory.createGraphAlgorithm(workspace, nullptr), nullptr);
    // With no features loaded, the factory shows one message and returns null without ever opening
    // the key dialog.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("no_features_loaded_text"));
    EXPECT_EQ(prompts.dialogsRun, 0);

    addAnnotation();
    // Cancelling the dialog also yields no graph, with the dialog run once.
    chooseKeys({});
    EXPECT_EQ(factory.createGraphAlgorithm(workspace, nullptr), nullptr);
    EXPECT_EQ(prompts.dialogsRun, 1);

    chooseKeys({QStringLiteral("gene")});
    std::unique_ptr<GraphAlgorithm> made(factory.createGraphAlgorithm(workspace, nullptr));
    auto* graph = qobject_cast<GA_DensityOfFeatures*>(made.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->getSelectedKeys(), QStringList{"gene"});
    EXPECT_FALSE(graph->allowsGraphColorOverride());

    // Later from the chart's menu: the current keys come preselected; cancelling keeps them, and the
    // chart is asked to recompute either way.
    QMenu menu;
    graph->onPopupMenuBuild(&menu);
    ASSERT_TRUE(menu.actions().contains(graph->getSelectFeatureKeysAction()));
    QSignalSpy changed(graph, &GraphAlgorithm::si_graphsChanged);
    chooseKeys({});
    graph->getSelectFeatureKeysAction()->trigger();
    EXPECT_EQ(preselected, QStringList{"gene"});
    EXPECT_EQ(graph->getSelectedKeys(), QStringList{"gene"});
    chooseKeys({QStringLiteral("CDS"), QStringLiteral("variation")});
    graph->getSelectFeatureKeysAction()->trigger();
    EXPECT_EQ(graph->getSelectedKeys(), (QStringList{"CDS", "variation"}));
    // There are two signals, one per trigger, because the cancelled choice also asks for a
    // recompute.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DensityTest, ChangesInRangeRecomputeOnceAfterABurstAndOthersDoNot)
{
    // The document exists before the graph, so the test shows that documents already open are
    // watched too.
    Document* before = workspace->createDocument(QStringLiteral("before"));
    before->addFeature(workspace->createFeature(QStringLiteral("CDS"), 10, 20, false), nullptr, false);
    const auto graph = makeGraph({QStringLiteral("CDS")});
    std::vector<GraphData*> series;
    // The last window starts at 1000 + 19·50 = 1950 and ends at 2050.
    graph->calculate(WindowParams{1000, 100, 50, 20}, series); // windows over [1000, 2050)
    qDeleteAll(series);
    QSignalSpy changed(graph.get(), &GraphAlgorithm::si_graphsChanged);
    // Waits for the expected recomputation (a loaded machine may fire the timer late), then a while
    // longer to see that no other follows.
    const auto settles = [&](int expected) {
        // qWaitFor polls for up to five seconds; the fixed wait after it gives any extra signal
        // time to show up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() >= expected; }, 5000));
        QTest::qWait(150);
        return changed.count() == expected;
    };

    // A document that was open before the graph: its edits count too.
    for (int i = 0; i < 3; ++i)
        before->addFeature(workspace->createFeature(QStringLiteral("CDS"), 1200 + i, 1300, false), nullptr, false);
    // Nothing fires at once: the three additions are gathered and give a single deferred signal.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(settles(1));

    // None of these three changes affects the result: a gene feature is not a chosen key, the CDS
    // at 5000 lies outside [1000,2050), and a colour change is for an unchosen key. So the count
    // stays at 1.
    before->addFeature(workspace->createFeature(QStringLiteral("gene"), 1200, 1300, false), nullptr, false);
    before->addFeature(workspace->createFeature(QStringLiteral("CDS"), 5000, 5100, false), nullptr, false);
    workspace->getFeatureProperties()->setColor(QStringLiteral("gene"), Qt::green);
    EXPECT_TRUE(settles(1));

    // A colour change for a chosen key changes the series colour, so it recomputes.
    workspace->getFeatureProperties()->setColor(QStringLiteral("CDS"), Qt::magenta);
    EXPECT_TRUE(settles(2));
    // A feature moved out of the stretch: the place it left changes.
    Feature* inside = before->getFeatures().at(1);
    inside->removeLocation(inside->getLocations().first());
    inside->addLocation(7000, 7100);
    EXPECT_TRUE(settles(3));

    // A document added later, and one removed.
    Document* later = addAnnotation();
    EXPECT_TRUE(settles(4));
    later->addFeature(workspace->createFeature(QStringLiteral("CDS"), 1900, 2000, false), nullptr, false);
    EXPECT_TRUE(settles(5));
    // Unloading does not delete the document, so the test deletes it after removal.
    ASSERT_TRUE(workspace->unloadDocument(before, false));
    delete before;
    EXPECT_TRUE(settles(6));
}

TEST_F(DensityTest, TheGraphCommandShowsOneSeriesPerKeyOnTheWholeGenome)
{
    addAnnotation();
    mainWindow->resize(1200, 900);
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    // The graph action at index 7 is expected to be the density chart's ChartAction.
    auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(7));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    chooseKeys({QStringLiteral("CDS"), QStringLiteral("gene")});
    action->setChecked(true);
    // QPointer turns null if the chart is destroyed, so later checks never touch a deleted object.
    QPointer<Chart> chart = action->getChart();
    ASSERT_NE(chart, nullptr);
    // QTRY_COMPARE keeps retrying until the series appear, because the chart fills them in after
    // the action is checked.
    QTRY_COMPARE(chart->getSeries().size(), 2u);
    EXPECT_GT(chart->getMaximum(), 0);

    chooseKeys({});
    action->setChecked(false);
    // Cancelling the key dialog when the chart is reopened leaves the action unchecked and makes
    // no chart.
    action->setChecked(true);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(action->getChart(), nullptr);
}

} // namespace
