// One full redraw of the detailed view of a whole annotated genome at the base level, one level out
// (codon marks) and at the widest zoom, where the view is drawn without its letters and every feature
// is in the window. The first paint, which lays the view out and builds the feature index, is timed
// apart.

#include <benchsupport.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <silentprompts.h>
#include <vx_impl/widgets/sliderbar.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int runs = 20;

// Milliseconds of one redraw of the cached image and the copy to the draw area.
double redrawMs(DetView& view)
{
    QElapsedTimer timer;
    timer.start();
    view.requestRepaint(GSequenceView::RedrawContent);
    view.getDrawArea()->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

double bestRedrawMs(DetView& view)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, redrawMs(view));
    return best;
}

// The views' repaint trace lines go to the debug output, once per redraw.
void dropDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct Figures {
    double firstMs = 0, baseMs = 0, marksMs = 0, widestMs = 0;
    int width = 0, baseLength = 0, marksLength = 0, widestLength = 0;
};

// The view is centred on the middle of the genome, where features are dense.
Figures measure(WorkspaceImpl* workspace)
{
    QuietStdout quiet;
    Figures figures;
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* view = new DetView(workspace, workspace->getSelection(), workspace->getFeatureProperties(),
                             workspace->getSourceDocument(), &host);
    layout->addWidget(view);
    host.resize(1600, 400);
    QElapsedTimer timer;
    timer.start();
    host.show();
    QCoreApplication::processEvents();
    view->getDrawArea()->repaint();
    figures.firstMs = double(timer.nsecsElapsed()) / 1e6;
    view->centerOnPosition(view->getSequenceLength() / 2);
    figures.baseMs = bestRedrawMs(*view);
    figures.baseLength = view->getVisibleLength();
    figures.width = view->getDrawArea()->width();
    view->getSliderBar()->setValue(view->getSliderBar()->maxValue() - 1);
    figures.marksMs = bestRedrawMs(*view);
    figures.marksLength = view->getVisibleLength();
    view->getSliderBar()->setValue(1);
    figures.widestMs = bestRedrawMs(*view);
    figures.widestLength = view->getVisibleLength();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: detview_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebugMessages);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    const QString genome = QStringLiteral("NC_004463");
    const QString path = dir.filePath(genome + QStringLiteral(".gbk"));
    int status = 0;
    if (!gunzipTo(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + genome + QStringLiteral(".gbk.gz"), path)) {
        std::fprintf(stderr, "cannot unpack %s\n", qPrintable(genome));
        status = 1;
    } else {
        MainWindow mainWindow;
        {
            QuietStdout quiet;
            OpenRoad::openFile(mainWindow, QFileInfo(path));
        }
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        if (workspace == nullptr || prompts.messages > 0) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(genome));
            status = 1;
        } else {
            qsizetype features = 0;
            for (const Document* doc : workspace->getDocuments())
                features += doc->getFeatures().size();
            const Figures f = measure(workspace);
            const char* name = "detview_bench NC_004463";
            std::printf("%s first paint after showing, building the feature index (%lld features): %.2f ms\n", name,
                        static_cast<long long>(features), f.firstMs);
            std::printf("%s redraw at the base level (%d bases on %d px): %.2f ms\n", name, f.baseLength, f.width,
                        f.baseMs);
            std::printf("%s redraw one level out with codon marks (%d bases): %.2f ms\n", name, f.marksLength,
                        f.marksMs);
            std::printf("%s redraw at the widest zoom (%d bases): %.2f ms\n", name, f.widestLength, f.widestMs);
        }
        QuietStdout quiet;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return status;
}
