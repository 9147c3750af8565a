// The plug-ins the loader tests load: one source built once per kind. The well-behaved kind
// registers a graph-algorithm factory, an embedded task and an action in the Tools menu and on the
// plug-in tool bar, and takes them back when deleted; the others fail in one way each, or forget to
// take back what they registered.
#include <openapi/embeddedtask.h>
#include <openapi/graphalgorithm.h>
#include <openapi/settings.h>
#include <openapi/velmoraplugin.h>
#include <openapi/workspace.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <stdexcept>

#ifdef PLUGIN_HANGS_ON_LOAD
#include <unistd.h>
#endif

#ifdef PLUGIN_CALLS_UNDEFINED
// Defined nowhere: the library cannot be bound.
extern "C" void vxplugin_test_undefined_function();
#endif

namespace {

#ifdef PLUGIN_HANGS_ON_LOAD
// Never returns from its initialiser, so whatever loads it never gets it.
const int hang = [] {
    for (;;)
        pause();
    return 0;
}();
#endif

class FlatGraph : public GraphAlgorithm {
public:
    FlatGraph(Workspace* workspace, QObject* parent)
        : GraphAlgorithm(parent, workspace, "Flat", "", "")
    {
    }

    void calculate(const WindowParams& params, std::vector<GraphData*>& result) override
    {
        result.push_back(new GraphData(params.count, getGraphColor(0), getName(), 0));
    }
};

class FlatGraphFactory : public GraphAlgorithmFactory {
public:
    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) override
    {
        return new FlatGraph(workspace, parent);
    }

private:
    QString name = QStringLiteral(PLUGIN_NAME " graph");
    QIcon icon;
};

class CountingTask : public EmbeddedTask {
public:
    const QString& getName() const override { return name; }
    QWidget* getWidget() override { return nullptr; }
    bool validate() override { return true; }
    bool execute() override { return true; }

private:
    QString name = QStringLiteral(PLUGIN_NAME " task");
};

class LoaderTestPlugin : public QObject, public VelmoraPlugin {
public:
    explicit LoaderTestPlugin(Workspace* workspace)
        : workspace(workspace)
    {
        // What the current folder was while the plug-in set up, for the tests to read. Texts left with
        // the host are copies: a literal's characters would go with the library.
        workspace->setProperty(PLUGIN_NAME "_setup_dir", QDir::currentPath());
        workspace->setProperty(PLUGIN_NAME "_setup_documents", static_cast<int>(workspace->getDocuments().size()));
        if (Settings* settings = workspace->getSettings())
            workspace->setProperty(PLUGIN_NAME "_setup_mark",
                                   settings->getString(QStringLiteral("/plugins/loading/%1")
                                                           .arg(QCoreApplication::applicationPid()),
                                                       QString()));
        factoryId = workspace->registerGraphAlgorithmFactory(&factory);
        if (EmbeddedRegistry* registry = workspace->getEmbeddedRegistry())
            registry->addTask(&task);
        // Parented to the main window, not to the plug-in: the plug-in deletes it itself, or forgets.
        action = new QAction(QStringLiteral(PLUGIN_NAME " action"), workspace->getMainWindow());
        action->setObjectName(QStringLiteral(PLUGIN_NAME "_action"));
        // Running the action also registers a second task: one the host did not see arrive at set-up.
        connect(action, &QAction::triggered, action, [this] {
            this->workspace->setProperty(PLUGIN_NAME "_ran", this->workspace->property(PLUGIN_NAME "_ran").toInt() + 1);
            if (EmbeddedRegistry* registry = this->workspace->getEmbeddedRegistry())
                registry->addTask(&lateTask);
        });
        if (QMenu* tools = workspace->getToolsMenu())
            tools->addAction(action);
        if (QToolBar* toolBar = workspace->getPluginsToolBar())
            toolBar->addAction(action);
#ifdef PLUGIN_THROWS
        throw std::runtime_error("cannot set up");
#endif
    }

    ~LoaderTestPlugin() override
    {
        workspace->setProperty("destroyed", workspace->property("destroyed").toStringList() << QString::fromLatin1(PLUGIN_NAME));
#ifndef PLUGIN_FORGETS
        if (factoryId != 0)
            workspace->unregisterGraphAlgorithmFactory(factoryId);
        if (EmbeddedRegistry* registry = workspace->getEmbeddedRegistry()) {
            registry->removeTask(&task);
            registry->removeTask(&lateTask);
        }
        delete action;
#endif
    }

    const QString& getName() const override { return name; }
    const QString& getVersion() const override { return version; }
    const QString& getDescription() const override { return description; }

private:
    Workspace* workspace;
    FlatGraphFactory factory;
    CountingTask task;
    CountingTask lateTask;
    int factoryId = 0;
    QAction* action = nullptr;
    QString name = QStringLiteral(PLUGIN_NAME);
    QString version = QStringLiteral("2.0 <beta>");
    QString description = QStringLiteral("Registers a flat graph, a task & an action");
};

} // namespace

#ifndef PLUGIN_NO_INSTANTIATE
VX_PLUGIN_ENTRY VelmoraPlugin* vxplugin_instantiate(Workspace* workspace)
{
#ifdef PLUGIN_CALLS_UNDEFINED
    vxplugin_test_undefined_function();
#endif
#ifdef PLUGIN_RETURNS_NULL
    Q_UNUSED(workspace);
    return nullptr;
#else
    return new LoaderTestPlugin(workspace);
#endif
}
#endif

#ifndef PLUGIN_NO_VERSION
VX_PLUGIN_ENTRY const char* vxplugin_open_api_version_str()
{
#ifdef PLUGIN_VERSION
    return PLUGIN_VERSION;
#else
    return VX_OPENAPI_VERSION;
#endif
}
#endif
