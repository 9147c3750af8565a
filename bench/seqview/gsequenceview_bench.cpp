// What the sequence views cost on a whole annotated genome: building the position index of the
// features, and for the panoramic and the detailed view of the opened genome, collecting the features
// of the visible range and one full redraw, at the widest zoom level and at the base level.

#include <benchsupport.h>
#include <vx_impl/seqview/featurespanindex.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/gsequenceview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/seqview/panview.h>
#include <silentprompts.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each figure is the median of 20 runs, which is the 11th smallest value (index 10).
constexpr int runs = 20;

struct Figures {
    double collect;
    double redraw;
    // The largest count over the runs, unlike collect and redraw, which are medians.
    qsizetype features;
};

// Collecting and redrawing at the view's current zoom level, at windows spread over the genome.
Figures measure(GSequenceView& view)
{
    std::vector<double> collect;
    std::vector<double> redraw;
    qsizetype features = 0;
    const int length = view.getSequenceLength();
    for (int run = 0; run < runs; ++run) {
        // Run r starts the window at length × r / runs. For a 1,000,000-base genome, run 7 starts
        // at 350,000. The qint64 keeps length × 19 from overflowing int.
        view.setVisibleStart(int(qint64(length) * run / runs), false);
        QElapsedTimer timer;
        timer.start();
        view.collectVisibleFeatures();
        collect.push_back(milliseconds(timer));
        // The count is read only after the timer has been taken, so it stays out of the collect
        // time.
        features = std::max(features, view.getCollectedFeatures().size());
        // The content is marked for redrawing before the timed repaint, and that repaint is what
        // the report calls a full redraw.
        view.requestRepaint(GSequenceView::RedrawContent);
        timer.restart();
        // QWidget::repaint paints at once rather than scheduling a paint, so the timer covers the
        // whole paint.
        view.getDrawArea()->repaint();
        redraw.push_back(milliseconds(timer));
    }
    return {median(collect), median(redraw), features};
}

} // namespace

int main(int argc, char** argv)
{
    // Widgets can then be created and painted without a display. A platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: gsequenceview_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    // Debug lines are dropped so they stay out of the printed figures.
    qInstallMessageHandler(dropDebugLines);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    // The prompts are installed before the open, so any message it raises is counted. They are
    // uninstalled only after the main window has been destroyed.
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    int status = 0;
    {
        MainWindow mainWindow;
        {
            QuietStdout quiet;
            OpenRoad::openFile(mainWindow, QFileInfo(path));
        }
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        // An open that raised any message is treated as failed even when a workspace exists.
        if (workspace == nullptr || prompts.messages > 0) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return 1;
        }
        qsizetype total = 0;
        for (const Document* document : workspace->getDocuments())
            total += document->getFeatures().size();

        double indexBuild = 0;
        int indexedLocations = 0;
        {
            // What every change of the documents' features costs at the next redraw.
            std::vector<double> builds;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                // A fresh index each run times adding every feature and building from empty.
                FeatureSpanIndex index;
                for (const Document* document : workspace->getDocuments())
                    for (Feature* feature : document->getFeatures())
                        index.addFeature(feature);
                index.build();
                builds.push_back(milliseconds(timer));
                // Every run indexes the same features, so the last run's count stands for all of
                // them.
                indexedLocations = index.getLocationCount();
            }
            indexBuild = median(builds);
        }
        // The size is locations × bytesPerLocation / 1024. For example, 10,000 locations at 16
        // bytes each would print 156 KiB.
        std::printf("gsequenceview_bench NC_004463 position index build (%lld features, %d locations, %.0f KiB): "
                    "%.2f ms\n",
                    static_cast<long long>(total), indexedLocations,
                    double(indexedLocations) * double(FeatureSpanIndex::bytesPerLocation) / 1024.0, indexBuild);

        {
            QuietStdout quiet;
            // The window is shown at a fixed size so the draw areas have real widths.
            // processEvents lets the show and layout happen before anything is measured.
            mainWindow.resize(1600, 1000);
            mainWindow.show();
            QCoreApplication::processEvents();
        }
        GSequenceView* views[] = {workspace->getPanoramicView(), workspace->getDetailedView()};
        const char* names[] = {"panoramic", "detailed"};
        for (int i = 0; i < 2; ++i) {
            GSequenceView* view = views[i];
            Figures widest{};
            Figures base{};
            int widestLength = 0;
            int baseLength = 0;
            {
                QuietStdout quiet;
                SliderBar* slider = view->getSliderBar();
                // Slider value 1 is reported as the widest zoom and maxValue as the base level.
                // The repaint after each change runs outside the timed runs.
                slider->setValue(1);
                view->getDrawArea()->repaint();
                widest = measure(*view);
                // Read after measure, this is the visible length at the last window position.
                widestLength = view->getVisibleLength();
                slider->setValue(slider->maxValue());
                view->getDrawArea()->repaint();
                base = measure(*view);
                baseLength = view->getVisibleLength();
            }
            std::printf("gsequenceview_bench NC_004463 %s view %d px, widest zoom (%d bases): collect %.3f ms "
                        "(%lld features), full redraw %.2f ms\n",
                        names[i], view->getDrawArea()->width(), widestLength, widest.collect,
                        static_cast<long long>(widest.features), widest.redraw);
            std::printf("gsequenceview_bench NC_004463 %s view, base level (%d bases): collect %.3f ms "
                        "(%lld features), full redraw %.2f ms\n",
                        names[i], baseLength, base.collect, static_cast<long long>(base.features), base.redraw);
        }
        QuietStdout quiet;
        // The workspace is closed while output is quiet, before the main window is destroyed at
        // the end of the scope.
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return status;
}
