// What the charts cost on a whole genome: switching a chart on (for the Karlin graphs this counts the
// whole sequence once), and one recomputation with its redraw at the widest zoom and over a 10 kb
// view, for GC content, GC skew, the two Karlin graphs and the density of CDS and tRNA features;
// then GC-rich windows of 1000 bases at a step of 100 over the whole genome turned into features.

#include <benchsupport.h>
#include <silentprompts.h>
#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/charts/ga_gccontent.h>
#include <vx_impl/charts/graphrangecontentprovider.h>
#include <vx_impl/featuretable/selectfeaturekeysdialog.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/graphalgorithm.h>
#include <openapi/sequence.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 15;

// The algorithm alone over the windows of the chart's last computation.
double calculate(Chart& chart)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        std::vector<GraphData*> series;
        QElapsedTimer timer;
        timer.start();
        chart.getAlgorithm()->calculate(chart.getLastWindowParams(), series);
        times.push_back(milliseconds(timer));
        qDeleteAll(series);
    }
    return median(times);
}

// One recomputation and redraw, as the algorithm's change signal starts it.
double recompute(Chart& chart)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        emit chart.getAlgorithm()->si_graphsChanged();
        times.push_back(milliseconds(timer));
    }
    return median(times);
}

// Chooses the feature keys of the density graph as a user would in its key dialog.
class KeyChoosingPrompts : public SilentPrompts {
public:
    int execDialog(QDialog& dialog) override
    {
        if (auto* keys = qobject_cast<SelectFeatureKeysDialog*>(&dialog)) {
            for (int row = 0; row < keys->lbKeys->count(); ++row) {
                QListWidgetItem* item = keys->lbKeys->item(row);
                item->setSelected(chosen.contains(item->text()));
            }
            return QDialog::Accepted;
        }
        return SilentPrompts::execDialog(dialog);
    }
    QStringList chosen{QStringLiteral("CDS"), QStringLiteral("tRNA")};
};

// Hands the regions found to the create-features dialog.
class RegionList : public CFDLocationProvider {
public:
    bool validate() override { return true; }
    bool getLocations(std::vector<CFDRegion>& out) override
    {
        out = regions;
        return true;
    }
    std::vector<CFDRegion> regions;
};

// Creates the features through the create-features dialog, into a new document.
class CreatingPrompts : public SilentPrompts {
public:
    int execDialog(QDialog& dialog) override
    {
        if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbDocument")))
            combo->setEditText(QStringLiteral("ranges"));
        return QDialog::Accepted;
    }
};

// GC content of 1000-base windows at a step of 100 over the whole genome, the windows of at least
// 65 % GC turned into regions and then into features in a new document.
void rangeToFeatures(WorkspaceImpl& workspace)
{
    const int length = workspace.getSequence()->getLength();
    GA_GCContent gc('G', 'C', nullptr, &workspace, QStringLiteral("GC Content"), QString());
    const WindowParams windows = *GraphRangeContentProvider::windowsFor(0, length, length, 1000, 100);
    std::vector<double> scanTimes;
    RegionList found;
    for (int run = 0; run < runs; ++run) {
        found.regions.clear();
        QElapsedTimer timer;
        timer.start();
        GraphRangeContentProvider::scan(gc, windows, 65.0f, 100.0f, 0, length, {}, found.regions);
        scanTimes.push_back(milliseconds(timer));
    }
    CreatingPrompts creating;
    Prompts::install(&creating);
    QElapsedTimer timer;
    timer.start();
    workspace.runCreateLocatedFeaturesDialog(nullptr, &found, QStringLiteral("GC Content"),
                                             QStringLiteral("graph_range"));
    const double create = milliseconds(timer);
    const Document* ranges = workspace.getDocument(QStringLiteral("ranges"));
    std::printf("chart_bench NC_004463 range to features, GC content >= 65 %% in windows of 1000 step 100 over the "
                "whole genome (%d windows): scan %.2f ms, %d regions; creating the features %.2f ms (%lld made)\n",
                windows.count, median(scanTimes), int(found.regions.size()), create,
                ranges != nullptr ? qint64(ranges->getFeatures().size()) : 0LL);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebugLines);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    KeyChoosingPrompts prompts;
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    {
        MainWindow mainWindow;
        {
            QuietStdout quiet;
            OpenRoad::openFile(mainWindow, QFileInfo(path));
        }
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        if (workspace == nullptr || prompts.messages > 0) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return 1;
        }
        {
            QuietStdout quiet;
            mainWindow.resize(1600, 1000);
            mainWindow.show();
            letEventsRun(50);
        }
        PanView* pan = workspace->getPanoramicView();
        pan->getSliderBar()->setValue(1);
        letEventsRun(50);
        const int length = pan->getSequenceLength();
        // GC content, GC skew, relative abundance, Karlin signature difference, density of features.
        for (int id : {1, 4, 5, 6, 7}) {
            auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(id));
            double switchOn = 0;
            double widest = 0;
            double narrow = 0;
            double widestCalculate = 0;
            int widestWindow = 0;
            Chart* chart = nullptr;
            {
                QuietStdout quiet;
                QElapsedTimer timer;
                timer.start();
                action->setChecked(true);
                switchOn = milliseconds(timer);
                chart = action->getChart();
                letEventsRun(300);
                emit pan->si_positionChanged(0, length);
                letEventsRun(300);
                widest = recompute(*chart);
                widestCalculate = calculate(*chart);
                widestWindow = chart->getWindowSize();
                emit pan->si_positionChanged(length / 2, 10000);
                letEventsRun(300);
                narrow = recompute(*chart);
                std::fflush(stdout);
            }
            std::printf("chart_bench NC_004463 %s (chart %d px, %d series): switch on %.2f ms; recompute and redraw at the "
                        "widest zoom (%d bases, window %d) %.2f ms (of which the algorithm %.2f ms), over 10 kb (window %d) %.2f ms\n",
                        qPrintable(action->text()), chart->drawWidth(), int(chart->getSeries().size()), switchOn, length, widestWindow, widest,
                        widestCalculate,
                        chart->getWindowSize(), narrow);
            action->setChecked(false);
        }
        rangeToFeatures(*workspace);
        Prompts::install(&prompts);
        QuietStdout quiet;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return 0;
}
