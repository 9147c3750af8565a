// The repeat-search chart on a whole genome (E. coli K-12, tests/data/NC_000913) with the dialog's
// default switches: the engine's own run, then switching the "Ospelt" chart on until it is drawn (the
// engine's run, the density table and the first computation and redraw), and the annotation of every
// density window and repeat row (the tables read, the features made and added to a document).

#include <benchsupport.h>
#include <silentprompts.h>

#include <plugins/qlx/ospelt/densitytable.h>
#include <plugins/qlx/ospelt/ospeltgraph.h>
#include <plugins/qlx/ospelt/repeatfeatureprovider.h>
#include <plugins/qlx/util/pluginprompts.h>

#include <vx_impl/charts/chart.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/group.h>
#include <openapi/settings.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace qlx::ospelt;

namespace {

constexpr int runs = 3;

// The user accepts the parameters dialog as it comes; any message is counted and the run fails.
class AcceptingPrompts : public qlx::util::PluginPrompts {
public:
    QMessageBox::StandardButton showMessage(QMessageBox::Icon, QWidget*, const QString&, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                            QMessageBox::StandardButton) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
        return QMessageBox::Cancel;
    }
    int execDialog(QDialog&) override { return QDialog::Accepted; }
    int messages = 0;
};

const QStringList defaultSwitches = {"-x20", "-y0", "-w10", "-m1", "-d", "-s", "-i", "-c"};

// The engine by itself, as the plug-in starts it, on the input the plug-in wrote; seconds, or a
// negative value when it failed.
double runEngineAlone(const QString& input, const QDir& folder)
{
    QProcess engine;
    engine.setWorkingDirectory(folder.path());
    engine.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    engine.start(QStringLiteral(OSPELT2_PATH), QStringList{input} + defaultSwitches);
    if (!engine.waitForFinished(-1) || engine.exitCode() != 0)
        return -1;
    return seconds(timer);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: ospelt_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    AcceptingPrompts pluginPrompts;
    qlx::util::PluginPrompts::install(&pluginPrompts);

    const QString genome = unpackTestData(argv[1], QStringLiteral("NC_000913.gbk"), dir);
    if (genome.isEmpty())
        return 1;
    const QDir home(dir.filePath(QStringLiteral("home")));
    const QDir alone(dir.filePath(QStringLiteral("alone")));
    QDir(dir.path()).mkpath(QStringLiteral("home"));
    QDir(dir.path()).mkpath(QStringLiteral("alone"));
    if (!QFile::copy(QStringLiteral(OSPELT2_PATH), home.filePath(QStringLiteral("ospelt2")))) {
        std::fprintf(stderr, "cannot place the engine\n");
        return 1;
    }

    int status = 0;
    double engineAlone = 0;
    double switchOn = 0;
    double redraw = 0;
    double writing = 0;
    double tableRead = 0;
    double annotate = 0;
    qsizetype densityCount = 0;
    qsizetype repeatCount = 0;
    int step = 0;
    {
        MainWindow mainWindow;
        {
            QuietStdout quiet;
            OpenRoad::openFile(mainWindow, QFileInfo(genome));
            mainWindow.resize(1600, 1000);
            mainWindow.show();
            letEventsRun(50);
        }
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        if (workspace == nullptr || workspace->getSequence() == nullptr) {
            std::fprintf(stderr, "NC_000913 did not open\n");
            return 1;
        }
        workspace->getSettings()->setString(QStringLiteral("plugin/ospelt/home_dir"), home.path());
        OspeltGraphAlgorithmFactory factory;
        const int id = workspace->registerGraphAlgorithmFactory(&factory);
        auto* action = qobject_cast<ChartAction*>(workspace->getWorkspaceActions()->getGraphAction(id));
        if (action == nullptr) {
            std::fprintf(stderr, "the chart was not registered\n");
            return 1;
        }
        QElapsedTimer writeTimer;
        writeTimer.start();
        workspace->writeTemporarySequence(QFileInfo(alone.filePath(QStringLiteral("written.seq"))));
        writing = seconds(writeTimer);
        // The machine may be shared: the best of a few runs of each after one that warms the caches up,
        // the engine alone on the very input that the plug-in wrote.
        QElapsedTimer timer;
        for (int run = -1; run < runs && status == 0; ++run) {
            QuietStdout quiet;
            action->setChecked(false);
            timer.start();
            action->setChecked(true);
            if (Chart* chart = action->getChart()) {
                // The new pane shows at the next turn of the event loop; a hidden chart computes nothing.
                while (!chart->isVisible() && timer.elapsed() < 60000)
                    QCoreApplication::processEvents();
                chart->repaint();
            }
            const double on = seconds(timer);
            switchOn = run <= 0 ? on : std::min(switchOn, on);
            const double engine = runEngineAlone(home.filePath(QStringLiteral("input_temp.seq")), alone);
            if (engine < 0 || action->getChart() == nullptr) {
                status = 1;
                break;
            }
            engineAlone = run <= 0 ? engine : std::min(engineAlone, engine);
        }
        if (Chart* chart = action->getChart()) {
            timer.start();
            emit chart->getAlgorithm()->si_graphsChanged();
            redraw = seconds(timer);
        }
        {
            DensityTableFile density(home.filePath(QStringLiteral("repeat_density.txt")));
            timer.start();
            density.load();
            tableRead = seconds(timer);
        }
        auto* graph = action->getChart() != nullptr ? qobject_cast<OspeltGraph*>(action->getChart()->getAlgorithm())
                                                    : nullptr;
        if (status != 0 || graph == nullptr || pluginPrompts.messages > 0) {
            std::fprintf(stderr, "the chart did not switch on\n");
            status = 1;
        } else {
            step = graph->windowStep();
            // What the create-features dialog does with the provider: validate, create, add to a document.
            DensityTableFile density(home.filePath(QStringLiteral("repeat_density.txt")));
            qlx::util::ResultTableFile repeats(home.filePath(QStringLiteral("repeat_table.txt")));
            QElapsedTimer timer;
            timer.start();
            RepeatFeatureProvider provider(workspace, graph->getParameters(), &density, &repeats);
            FeatureVector features;
            if (!provider.validate() || !provider.createFeatures(features)) {
                std::fprintf(stderr, "the annotation failed\n");
                status = 1;
            }
            Document* document = workspace->createDocument(QStringLiteral("ospelt"));
            document->addFeatures(features, document->getRootGroup()->getSubgroupByPath(QStringLiteral("OSPELT"), true),
                                  false);
            annotate = seconds(timer);
            densityCount = qsizetype(density.rows().size());
            repeatCount = qsizetype(repeats.rows().size());
        }
        QuietStdout quiet;
        action->setChecked(false);
        workspace->unregisterGraphAlgorithmFactory(id);
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    qlx::util::PluginPrompts::install(nullptr);
    if (status != 0)
        return status;
    // The engine's own time varies by seconds on a loaded machine, so the parts beyond it are also
    // timed one by one.
    std::printf("ospelt_bench NC_000913 default switches (best of %d): engine alone %.2f s; chart switched on and "
                "drawn %.2f s (window %d); beyond the engine %.3f s: writing the sequence file %.3f s, reading the "
                "density table %.3f s, computing and drawing the chart %.3f s\n",
                runs, engineAlone, switchOn, step, writing + tableRead + redraw, writing, tableRead, redraw);
    std::printf("ospelt_bench NC_000913 annotate %lld density windows and %lld repeat rows: %.3f s\n",
                static_cast<long long>(densityCount), static_cast<long long>(repeatCount), annotate);
    return 0;
}
