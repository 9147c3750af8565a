// The kit's own test plug-in: the frame, the home, the configuration and the engine runner in their
// smallest use. It registers a chart when it loads (and is refused when the workspace refuses it); its
// action runs the engine of its home with the sites of its configuration as
// arguments and shows the engine's status and output.
#include <plugins/qlx/util/configfile.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginframe.h>
#include <plugins/qlx/util/pluginhome.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>

#include <openapi/graphalgorithm.h>
#include <openapi/workspace.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

namespace qlx::kit {

namespace {

// 16 x 16, two colours: a frame with a cross.
const char* const kitIcon[] = {
    "16 16 2 1",
    ". c None",
    "# c #205080",
    "################",
    "#..............#",
    "#.#..........#.#",
    "#..#........#..#",
    "#...#......#...#",
    "#....#....#....#",
    "#.....#..#.....#",
    "#......##......#",
    "#......##......#",
    "#.....#..#.....#",
    "#....#....#....#",
    "#...#......#...#",
    "#..#........#..#",
    "#.#..........#.#",
    "#..............#",
    "################",
};

// A chart of zeros: enough to show a registration that the plug-in must take back.
class FlatGraph : public GraphAlgorithm {
public:
    // Hands the base its parent and workspace with the name "Kit graph" and two empty strings,
    // passed as they stand.
    FlatGraph(Workspace* workspace, QObject* parent) : GraphAlgorithm(parent, workspace, "Kit graph", "", "") {}
    // Appends exactly one series of params.count values in the first graph colour; the new
    // GraphData is not kept here, so whoever fills `result` owns it.
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override
    {
        result.push_back(new GraphData(params.count, getGraphColor(0), getName(), 0));
    }
};

// Both getters return references to members, so the factory must outlive anyone still holding its
// name or icon; KitPlugin keeps it as a member for that reason.
class FlatGraphFactory : public GraphAlgorithmFactory {
public:
    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    // Every call makes a fresh FlatGraph that the caller owns; the factory keeps no list of what
    // it made.
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) override
    {
        return new FlatGraph(workspace, parent);
    }

private:
    QString name = QStringLiteral("Kit graph");
    // Default-constructed, so the chart's icon stays null.
    QIcon icon;
};

} // namespace

// Registers the chart factory once loading finishes and takes it back in its destructor; its
// action reads the configuration, runs the engine found by `home` and reports the outcome in one
// message.
class KitPlugin : public util::PluginFrame {
    Q_OBJECT
public:
    // `home` is built after the PluginFrame base, so folder() already answers here; the home takes
    // the workspace settings, the key "KitPlugin", the platform's name for fake_engine and the
    // config file name.
    explicit KitPlugin(const util::PluginContext& context)
        : PluginFrame(context, tr("KitPlugin"), tr("1.0"),
                      tr("Runs program \"%1\" and creates features from program's output").arg(tr("KitPlugin")),
                      kitIcon),
          home(context.workspace->getSettings(), QStringLiteral("KitPlugin"), util::executableName(QStringLiteral("fake_engine")),
               QStringLiteral("kitplugin.conf"), folder())
    {
    }

    // Only a successful registration is undone. The factory member is still alive here, because
    // members are destroyed after this body runs.
    ~KitPlugin() override
    {
        if (graphId != 0)
            getWorkspace()->unregisterGraphAlgorithmFactory(graphId);
    }

    // A zero id means the workspace refused the factory; returning false then makes the whole
    // plug-in load fail.
    bool finishLoading() override
    {
        graphId = getWorkspace()->registerGraphAlgorithmFactory(&graphFactory);
        return graphId != 0;
    }

public slots:
    // Each step that fails ends the run with at most one message: no home, unreadable config,
    // engine not started, waiting abandoned, or abnormal exit. Only a normal exit reaches the
    // final report, whatever its status.
    void run() override
    {
        // No message of its own here when no home is found.
        if (!home.findHome())
            return;
        auto& prompts = util::PluginPrompts::instance();
        const QString caption = getName() + QStringLiteral(" error");
        QFile configFile(home.configPath());
        if (!configFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            prompts.showMessage(QMessageBox::Critical, nullptr, caption, tr("Can't open config!"));
            return;
        }
        util::ConfigFile config;
        util::readConfig(configFile, config);
        // Only the site ids go to the engine; the rest of the configuration is read but not used
        // by this action.
        const QStringList sites = util::toSiteSections(config).siteIds();

        // The engine runs with the home folder as its working folder, which is why the test's args
        // file shows that folder on its first line.
        util::ProcessRunner runner(QDir(home.homeDir()), home.programFileName());
        // The first argument is the workspace file's name alone (for example "NC_005816.gb"),
        // followed by the site ids in the order siteIds() gives them.
        runner.prepare(QStringList{getWorkspace()->getFile().fileName()} + sites);
        if (!runner.start()) {
            prompts.showMessage(QMessageBox::Critical, nullptr, caption,
                                tr("Can't start %1").arg(runner.programPath()));
            return;
        }
        // A false result ends the run silently, with no status shown.
        if (!runner.waitWithProgress())
            return;
        // A crash is reported before the status is looked at, since an abnormal exit has no
        // meaningful status.
        if (!runner.normalExit()) {
            prompts.showMessage(QMessageBox::Critical, nullptr, tr("Error"), tr("%1 terminated abnormally.")
                                                                                 .arg(home.programFileName()));
            return;
        }
        // Even a nonzero status is shown as information; the message carries the status and the
        // engine's whole standard output.
        prompts.showMessage(QMessageBox::Information, nullptr, getName(),
                            tr("Engine exit status is %1.\nEngine output:\n%2")
                                .arg(runner.exitStatus())
                                .arg(runner.readOutput()));
    }

private:
    util::PluginHome home;
    FlatGraphFactory graphFactory;
    // Zero means the factory is not registered, which the destructor relies on.
    int graphId = 0;
};

} // namespace qlx::kit

QLX_PLUGIN(qlx::kit::KitPlugin)

#include "kitplugin.moc"
