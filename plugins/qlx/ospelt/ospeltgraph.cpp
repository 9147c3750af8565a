/*
 * Draws a repeat-density graph for a workspace sequence and lets the user annotate repeats from
 * it. The factory builds an OspeltGraph and runs the engine at once: runEngine asks for
 * parameters, finds the engine's home folder, makes a private work folder, writes the sequence
 * there, runs ospelt2 under a progress dialog and loads the density table. Only after all of that
 * succeeds is `parameters` set. windowStep, calculate and annotate all treat a null `parameters`
 * as "no results yet". The popup menu's Annotate action passes both tables to a
 * RepeatFeatureProvider in the create-features dialog.
 */
#include "ospeltgraph.h"

#include "ospeltpropertiesdialog.h"
#include "repeatfeatureprovider.h"

#include <plugins/qlx/util/enginefailure.h>
#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginhome.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>

#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <climits>

namespace qlx::ospelt {

namespace {

// Workspace setting holding a user-chosen engine folder; when it is empty, the factory's default
// folder is used.
const QString homeDirKey = QStringLiteral("plugin/ospelt/home_dir");
const QString densityFileName = QStringLiteral("repeat_density.txt");
const QString repeatFileName = QStringLiteral("repeat_table.txt");
const QString inputFileName = QStringLiteral("input_temp.seq");

// 16 x 16, 8 colours: two copies of one stretch joined by an arc over a density step line.
const char* const graphIcon[] = {
    "16 16 8 1",
    ". c None",
    "a c #000000",
    "b c #1030C0",
    "c c #4060E0",
    "d c #C02020",
    "e c #E06060",
    "f c #808080",
    "g c #FFFFFF",
    "................",
    "....eeeeeeee....",
    "...e........e...",
    "..e..........e..",
    ".e............e.",
    ".e............e.",
    "dddd........dddd",
    "dddd........dddd",
    "................",
    "..........bbbb..",
    "bbbb......b..b..",
    "b..b..bbbbb..b..",
    "b..bbbb......bbc",
    "b............ccc",
    "aaaaaaaaaaaaaaaa",
    "f...f...f...f...",
};

QString program()
{
    return util::executableName(QStringLiteral("ospelt2"));
}

// A folder as an absolute path; an empty one stands for the current folder, never for the root.
QString absoluteFolder(const QString& folder)
{
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).absolutePath();
}

void critical(const QString& caption, const QString& text)
{
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, caption, text, QMessageBox::Ok,
                                                QMessageBox::Ok, QMessageBox::Ok);
}

// Puts the busy cursor up for one scope; the destructor restores it on every exit path, and since
// copying is forbidden it is restored exactly once.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Binary search over rows sorted by window start, for the first window whose last base reaches the
// centre of `start`. Example: step 10, rows starting 0, 10, 20, start 13 gives centre 18; row 0
// ends at 9, below 18, and row 10 ends at 19, so index 1. Empty rows count as starting before
// everything. 64-bit sums keep start plus step from overflowing.
std::size_t findFirstRow(const util::IntRows& rows, int start, int step)
{
    const qint64 centre = qint64(start) + step / 2;
    std::size_t low = 0;
    std::size_t high = rows.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const auto row = rows[middle];
        const qint64 windowStart = row.empty() ? qint64(INT_MIN) : qint64(row[0]);
        if (windowStart + step - 1 >= centre)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void fillDensityValues(const util::IntRows& rows, int start, int step, std::vector<float>& values)
{
    const std::size_t first = findFirstRow(rows, start, step);
    // Slots beyond the table's end, and rows with fewer than two fields, are set to 0.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t index = first + i;
        if (index >= rows.size()) {
            values[i] = 0.0f;
            continue;
        }
        const auto row = rows[index];
        values[i] = row.size() >= 2 ? float(row[1]) : 0.0f;
    }
}

// The tables first point into the home folder; each run moves them to that run's work folder.
OspeltGraph::OspeltGraph(Workspace* workspace, QObject* parent, const QString& defaultHome)
    : GraphAlgorithm(parent, workspace, QStringLiteral("Repeats Density"), QString(), QString()),
      defaultHome(defaultHome), home(absoluteFolder(getHomeDir())),
      densityTable(QDir(home).filePath(densityFileName)), repeatTable(QDir(home).filePath(repeatFileName))
{
}

OspeltGraph::~OspeltGraph() = default;

void OspeltGraph::onPopupMenuBuild(QMenu* menu)
{
    GraphAlgorithm::onPopupMenuBuild(menu);
    // The menu is made anew for every showing; its own action goes with it.
    auto* action = new QAction(QStringLiteral("Annotate..."), menu);
    action->setObjectName(QStringLiteral("ospeltAnnotateAction"));
    connect(action, &QAction::triggered, this, &OspeltGraph::annotate);
    menu->addAction(action);
}

int OspeltGraph::windowStep() const
{
    return parameters ? densityTable.windowStep(parameters->getWindowSize()) : 0;
}

bool OspeltGraph::updateWindowParams(int& windowSize, int& step)
{
    if (!parameters)
        return false;
    // Window size and step are both the density step, so the windows do not overlap and each graph
    // point is one row of the file.
    windowSize = step = windowStep();
    return true;
}

void OspeltGraph::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    auto* data = new GraphData(params.count, QColor(Qt::blue), QStringLiteral("Repeats density"), 1);
    if (parameters)
        fillDensityValues(densityTable.rows(), params.start, windowStep(), data->values);
    result.push_back(data);
}

// Each pixel column takes the window whose centre is nearest its base position. Example: bases 0
// to 1000 shown over 100 pixels gives 10 bases per pixel; column 5 maps to base 51. With centres 5
// to 995 over 100 windows the spacing is 10, so the index is (51 - 5 + 5) / 10 = 5.
bool OspeltGraph::fitToScreen(const std::vector<float>& source, int firstCenter, int lastCenter,
                              std::vector<float>& target, int visibleStart, int visibleEnd, int widthInPixels,
                              float noValue)
{
    // A zero or negative width adds nothing.
    if (widthInPixels <= 0)
        return true;
    const qint64 n = qint64(source.size());
    target.reserve(target.size() + std::size_t(widthInPixels));
    if (n == 0) {
        // With no source values, every column gets noValue.
        target.insert(target.end(), std::size_t(widthInPixels), noValue);
        return true;
    }
    const float span = float(visibleEnd - visibleStart);
    const float basesPerPixel = span / float(widthInPixels);
    const float pixelsPerBase = span > 0 ? float(widthInPixels) / span : 0.0f;
    // The distance between neighbouring window centres; with one window, or centres that coincide,
    // every column takes the first window.
    const qint64 spacing = n >= 2 ? (qint64(lastCenter) - firstCenter) / (n - 1) : 0;
    for (int i = 0; i < widthInPixels; ++i) {
        qint64 index = 0;
        if (spacing > 0) {
            const qint64 position =
                qint64((float(i) + 0.5f * pixelsPerBase) * basesPerPixel + float(visibleStart + 1));
            index = (position - firstCenter + spacing / 2) / spacing;
            // Columns before the first centre or past the last take the edge windows.
            index = std::clamp<qint64>(index, 0, n - 1);
        }
        target.push_back(source[std::size_t(index)]);
    }
    return true;
}

QString OspeltGraph::getHomeDir() const
{
    const Settings* settings = workspace != nullptr ? workspace->getSettings() : nullptr;
    const QString stored = settings != nullptr ? settings->getString(homeDirKey, QString()) : QString();
    // An empty stored setting counts as unset, so the default folder applies.
    return stored.isEmpty() ? defaultHome : stored;
}

QString OspeltGraph::workDirectory() const
{
    return work ? work->path() : QString();
}

void OspeltGraph::pointTablesAt(const QString& folder)
{
    densityTable.setPath(QDir(folder).filePath(densityFileName));
    repeatTable.setPath(QDir(folder).filePath(repeatFileName));
}

bool OspeltGraph::locateHomeDir()
{
    QString directory = absoluteFolder(getHomeDir());
    bool chosen = false;
    QString startFolder;
    for (;;) {
        // The loop repeats until the folder holds a usable engine. Cancelling the warning gives
        // up; cancelling the folder chooser asks again. Each time, the chooser starts from the
        // last folder picked.
        const QString problem = util::PluginHome::engineProblem(directory, program());
        if (problem.isEmpty())
            break;
        const auto answer = util::PluginPrompts::instance().showMessage(
            QMessageBox::Warning, nullptr, tr("Can't locate Ospelt home directory"),
            problem + QStringLiteral("\n\n") + tr("Search Ospelt home directory (with file %2)").arg(program()),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        const QString choice = util::PluginPrompts::instance().getExistingDirectory(nullptr, QString(), startFolder);
        startFolder = choice;
        if (choice.isEmpty())
            continue;
        directory = absoluteFolder(choice);
        chosen = true;
    }
    // Only a folder the user actually picked is saved and flushed; a default that already works is
    // never written back.
    if (chosen) {
        // runEngine has already checked that the workspace is non-null before it calls this.
        if (Settings* settings = workspace->getSettings()) {
            settings->setString(homeDirKey, directory);
            settings->flush();
        }
    }
    home = directory;
    return true;
}

QStringList OspeltGraph::buildEngineArguments(const IOspeltParams& values, const QString& inputPath)
{
    // Example: minimum length 10, 1 mismatch, window 100, with direct and inverted repeats chosen,
    // gives input, -x10, -y1, -w100, -m1, -d, -i.
    QStringList arguments{inputPath,
                          QStringLiteral("-x") + QString::number(values.getMinRepeatLength()),
                          QStringLiteral("-y") + QString::number(values.getMismatches()),
                          QStringLiteral("-w") + QString::number(values.getWindowSize()),
                          QStringLiteral("-m1")};
    if (values.isDirect())
        arguments << QStringLiteral("-d");
    if (values.isSymmetric())
        arguments << QStringLiteral("-s");
    if (values.isInverted())
        arguments << QStringLiteral("-i");
    if (values.isComplementary())
        arguments << QStringLiteral("-c");
    return arguments;
}

bool OspeltGraph::checkResultFiles()
{
    QStringList missing;
    // Both files are checked, so the message lists every missing path, one per line.
    for (const util::ResultTableFile* table : {static_cast<util::ResultTableFile*>(&densityTable), &repeatTable}) {
        const QFileInfo file(table->getPath());
        if (!file.exists())
            missing << file.absoluteFilePath();
    }
    if (missing.isEmpty())
        return true;
    critical(tr("Error"), tr("Can't find Ospelt result files: %1").arg(missing.join(QLatin1Char('\n'))));
    return false;
}

bool OspeltGraph::runEngine()
{
    // Cleared first, so stale rows from an earlier run are never read if this one fails.
    densityTable.reset();
    if (workspace == nullptr || workspace->getSequence() == nullptr) {
        critical(tr("Ospelt error"), tr("The workspace has no sequence to search for repeats."));
        return false;
    }

    OspeltPropertiesDialog dialog(workspace);
    if (util::PluginPrompts::instance().execDialog(dialog) != QDialog::Accepted)
        return false;
    // The dialog keeps OK disabled without a repeat type; a search for none would find nothing.
    if (!dialog.anyTypeChecked())
        return false;

    // The home folder is looked up once per graph; later runs reuse it.
    if (!homeLocated) {
        if (!locateHomeDir())
            return false;
        homeLocated = true;
    }
    // The engine's file names are fixed; a folder of this graph's own keeps two windows' runs apart.
    auto folder = std::make_unique<util::WorkFolder>(util::temporaryRoot(), QStringLiteral("ospelt"));
    if (!folder->isValid()) {
        critical(tr("Ospelt error"),
                 tr("Can't create a work folder in %1:\n%2").arg(util::temporaryRoot(), folder->errorString()));
        return false;
    }
    // The new folder replaces the old one only after it proves valid.
    work = std::move(folder);
    // The tables must point into the work folder before the run, since the result checks and the
    // load below read from there.
    pointTablesAt(work->path());
    runner = std::make_unique<util::ProcessRunner>(QDir(work->path()), QDir(home).filePath(program()));
    runner->setProgressTexts(tr("Searching repeats with Ospelt ..."), QStringLiteral("ospelt_progress"));

    const QString inputPath = QDir(work->path()).filePath(inputFileName);
    bool written = false;
    {
        WaitCursor wait;
        written = workspace->writeTemporarySequence(QFileInfo(inputPath));
    }
    if (!written) {
        critical(tr("Ospelt error"), tr("Can't save SEQ file to %1.").arg(inputPath));
        return false;
    }

    runner->prepare(buildEngineArguments(dialog, inputPath));
    if (!runner->start()) {
        critical(tr("Ospelt error"), tr("Can't launch Ospelt."));
        return false;
    }
    // A false result ends the run without a message from this method.
    if (!runner->waitWithProgress())
        return false;
    if (!runner->normalExit()) {
        critical(tr("Error"), tr("Ospelt terminated abnormally."));
        return false;
    }
    if (runner->exitStatus() != 0) {
        const QString output = runner->readOutput();
        // Shows the engine's last output line as the summary, with the exit status and the full
        // output as details.
        util::showEngineFailure(QMessageBox::Critical, tr("Error"), util::lastOutputLine(output),
                                tr("Ospelt exit status is %1.\nOspelt output:\n").arg(runner->exitStatus()), output);
        return false;
    }
    if (!checkResultFiles())
        return false;
    if (!densityTable.load()) {
        critical(tr("Error"), tr("Can't parse density table file.\n"));
        return false;
    }
    // Only the density table is loaded now; the repeat table is just reset here.
    repeatTable.reset();
    // Set last, so the graph only exposes parameters once every earlier step has succeeded.
    parameters = std::make_unique<OspeltParamsValues>(dialog);
    return true;
}

void OspeltGraph::annotate()
{
    // Before a successful run there is nothing to annotate.
    if (!parameters)
        return;
    // The provider lives on the stack and borrows both tables only for the length of the dialog
    // call.
    RepeatFeatureProvider provider(workspace, parameters.get(), &densityTable, &repeatTable);
    workspace->runCreateFeaturesDialog(nullptr, &provider, QStringLiteral("OSPELT"),
                                       QStringLiteral("Ospelt annotating"));
}

OspeltGraphAlgorithmFactory::OspeltGraphAlgorithmFactory(const QString& pluginFolder)
    : name(QStringLiteral("Ospelt")), pluginFolder(pluginFolder)
{
}

const QIcon& OspeltGraphAlgorithmFactory::getIcon() const
{
    // The icon is built from the pixmap data on first request and then reused.
    if (icon.isNull())
        icon = QIcon(QPixmap(graphIcon));
    return icon;
}

GraphAlgorithm* OspeltGraphAlgorithmFactory::createGraphAlgorithm(Workspace* workspace, QObject* parent)
{
    auto* graph = new OspeltGraph(workspace, parent, pluginFolder);
    // The engine runs as the graph is created; on cancel or failure the graph is deleted and null
    // is returned.
    if (graph->runEngine())
        return graph;
    delete graph;
    return nullptr;
}

} // namespace qlx::ospelt
