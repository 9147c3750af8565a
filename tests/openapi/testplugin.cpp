// A plug-in as the host sees one: the two C entry points, a plug-in object that registers a
// graph-algorithm factory with the workspace and unregisters it when the host deletes it, and the
// refusal path that returns null.
#include <openapi/graphalgorithm.h>
#include <openapi/velmoraplugin.h>
#include <openapi/workspace.h>

#include <QIcon>

namespace {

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
    QString name = QStringLiteral("Flat graph");
    QIcon icon;
};

class TestPlugin : public QObject, public VelmoraPlugin {
public:
    explicit TestPlugin(Workspace* workspace)
        : workspace(workspace), factoryId(workspace->registerGraphAlgorithmFactory(&factory))
    {
    }

    ~TestPlugin() override
    {
        if (factoryId != 0) {
            workspace->unregisterGraphAlgorithmFactory(factoryId);
        }
    }

    bool isRegistered() const { return factoryId != 0; }

    const QString& getName() const override { return name; }
    const QString& getVersion() const override { return version; }
    const QString& getDescription() const override { return description; }

private:
    Workspace* workspace;
    FlatGraphFactory factory;
    int factoryId;
    QString name = QStringLiteral("testplugin");
    QString version = QStringLiteral("0.1");
    QString description = QStringLiteral("Registers one flat graph");
};

} // namespace

VX_PLUGIN_ENTRY VelmoraPlugin* vxplugin_instantiate(Workspace* workspace)
{
    // The cast goes through the meta-object that vx_openapi exports.
    if (qobject_cast<Workspace*>(workspace->qObject()) != workspace) {
        return nullptr;
    }
    auto* plugin = new TestPlugin(workspace);
    if (!plugin->isRegistered()) {
        delete plugin;
        return nullptr;
    }
    return plugin;
}

VX_PLUGIN_ENTRY const char* vxplugin_open_api_version_str()
{
    return VX_OPENAPI_VERSION;
}
