// What the charts cost on a whole genome: switching a chart on (for the Karlin graphs this counts the
// whole sequence once), and one recomputation with its redraw at the widest zoom and over a 10 kb
// view, for GC content, GC skew and the two Karlin graphs.

#include <benchsupport.h>
#include <silentprompts.h>
#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/graphalgorithm.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 15;

void dropDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the event loop run for ms milliseconds: timers, layouts and paints.
void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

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
    SilentPrompts prompts;
    Prompts::install(&prompts);
    const QString path = dir.filePath(QStringLiteral("NC_004463.gbk"));
    if (!gunzipTo(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/NC_004463.gbk.gz"), path)) {
        std::fprintf(stderr, "cannot unpack NC_004463\n");
        return 1;
    }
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
            wait(50);
        }
        PanView* pan = workspace->getPanoramicView();
        pan->getSliderBar()->setValue(1);
        wait(50);
        const int length = pan->getSequenceLength();
        // GC content, GC skew, relative abundance, Karlin signature difference.
        for (int id : {1, 4, 5, 6}) {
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
                wait(300);
                emit pan->si_positionChanged(0, length);
                wait(300);
                widest = recompute(*chart);
                widestCalculate = calculate(*chart);
                widestWindow = chart->getWindowSize();
                emit pan->si_positionChanged(length / 2, 10000);
                wait(300);
                narrow = recompute(*chart);
                std::fflush(stdout);
            }
            std::printf("chart_bench NC_004463 %s (chart %d px): switch on %.2f ms; recompute and redraw at the "
                        "widest zoom (%d bases, window %d) %.2f ms (of which the algorithm %.2f ms), over 10 kb (window %d) %.2f ms\n",
                        qPrintable(action->text()), chart->drawWidth(), switchOn, length, widestWindow, widest,
                        widestCalculate,
                        chart->getWindowSize(), narrow);
            action->setChecked(false);
        }
        QuietStdout quiet;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return 0;
}
