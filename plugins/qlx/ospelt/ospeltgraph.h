#pragma once

// The "Repeats Density" chart of the repeat-search plug-in: for every engine window, the number of
// bases that repeats cover in it, as the engine ospelt2 counted them. The chart takes the engine's
// windows (size and step both the engine's histogram step) and cannot change them; "Annotate..." in
// the chart's context menu turns the engine's tables into features.

#include "densitytable.h"
#include "ospeltparams.h"

#include <plugins/qlx/util/resulttablefile.h>

#include <openapi/graphalgorithm.h>

#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qlx::util {
class ProcessRunner;
class WorkFolder;
}

namespace qlx::ospelt {

// The index of the first density row whose window reaches the centre of a chart window of size
// `step` starting at `start`: the first row r with r[0] + step - 1 >= start + step / 2. Rows follow
// each other window by window, so their starts only grow. rows.size() when there is none.
std::size_t findFirstRow(const util::IntRows& rows, int start, int step);

// Value i is field 1 of the row i places after the first row findFirstRow gives; 0 past the table's
// end or for a row without that field.
void fillDensityValues(const util::IntRows& rows, int start, int step, std::vector<float>& values);

// Lifecycle: made by the factory, which runs the engine (runEngine) before handing it to the chart; a
// graph whose run failed is deleted without ever being drawn. The engine runs in a private work folder
// of the graph, where its input and its two tables stay until the graph goes: "Annotate..." reads the
// tables of this graph's run, whatever other windows ran meanwhile, and the run needs no write access
// to the plug-in home. The chart owns it from then on and deletes
// it when the chart is switched off, which also happens when the plug-in unregisters its factory.
class OspeltGraph : public GraphAlgorithm {
    Q_OBJECT
public:
    // defaultHome: the folder that holds the engine while no home is stored in the settings (the
    // plug-in's own folder).
    OspeltGraph(Workspace* workspace, QObject* parent, const QString& defaultHome);
    ~OspeltGraph() override;

    void onPopupMenuBuild(QMenu* menu) override;
    unsigned getLineWidth() const override { return 2; }
    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override;
    bool updateWindowParams(int& windowSize, int& step) override;
    bool fitToScreen(const std::vector<float>& source, int firstCenter, int lastCenter, std::vector<float>& target,
                     int visibleStart, int visibleEnd, int widthInPixels, float noValue) override;
    bool needSliderBar() override { return false; }
    bool allowManualWindowMode() override { return false; }

    // Asks for the parameters, finds the engine, runs it over the workspace sequence and reads its
    // density table. False when any step fails or the user gives up; the step has told the user why.
    bool runEngine();

    // The stored home folder; defaultHome when none is stored.
    QString getHomeDir() const;
    // Finds the folder that holds the engine, asking the user for one while it is missing; a folder
    // the user chose is stored. False when the user gives up.
    bool locateHomeDir();
    bool checkResultFiles();
    static QStringList buildEngineArguments(const IOspeltParams& parameters, const QString& inputPath);

    // The window size and step the chart must use: the engine's histogram step, as it reports having
    // used it; 0 before a successful run.
    int windowStep() const;
    // The absolute folder that holds the engine (located at the engine run).
    const QString& homeDirectory() const { return home; }
    // The folder of the engine's input and tables; empty before a run.
    QString workDirectory() const;
    const IOspeltParams* getParameters() const { return parameters.get(); }

public slots:
    void annotate();

private:
    void pointTablesAt(const QString& folder);

    QString defaultHome;
    QString home;
    DensityTableFile densityTable;
    util::ResultTableFile repeatTable;
    std::unique_ptr<IOspeltParams> parameters;
    std::unique_ptr<util::WorkFolder> work;
    std::unique_ptr<util::ProcessRunner> runner;
    bool homeLocated = false;
};

class Q_DECL_EXPORT OspeltGraphAlgorithmFactory : public GraphAlgorithmFactory {
public:
    explicit OspeltGraphAlgorithmFactory(const QString& pluginFolder = QString());

    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override;
    // A graph whose engine run succeeded, or null.
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) override;

private:
    QString name;
    QString pluginFolder;
    // Made when first asked for: a factory may be built before the application can make pixmaps.
    mutable QIcon icon;
};

} // namespace qlx::ospelt
