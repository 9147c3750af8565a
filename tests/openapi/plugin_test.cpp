#include "testworkspace.h"

#include <openapi/graphalgorithm.h>
#include <openapi/velmoraplugin.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QLibrary>

#include <cstring>
#include <memory>

namespace {

struct LoadedPlugin {
    LoadedPlugin() : library(QStringLiteral(VX_TEST_PLUGIN_PATH))
    {
        EXPECT_TRUE(QDir::isAbsolutePath(library.fileName()));
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        version = reinterpret_cast<VxPluginVersionFunction>(library.resolve("vxplugin_open_api_version_str"));
        instantiate = reinterpret_cast<VxPluginInstantiateFunction>(library.resolve("vxplugin_instantiate"));
    }

    QLibrary library;
    VxPluginVersionFunction version = nullptr;
    VxPluginInstantiateFunction instantiate = nullptr;
};

TEST(PluginLibrary, LoadsByAbsolutePathInstantiatesAndUnloads)
{
    const QString workingDirectory = QDir::currentPath();
    TestWorkspace workspace;
    LoadedPlugin plugin;
    ASSERT_NE(plugin.version, nullptr);
    ASSERT_NE(plugin.instantiate, nullptr);
    // The whole text including its terminating zero: "1.3.10" must not pass.
    EXPECT_EQ(std::memcmp(plugin.version(), VX_OPENAPI_VERSION, sizeof VX_OPENAPI_VERSION), 0);
    EXPECT_STREQ(plugin.version(), "1.3.1");

    VelmoraPlugin* object = plugin.instantiate(&workspace);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getName(), "testplugin");
    EXPECT_EQ(object->getVersion(), "0.1");
    EXPECT_FALSE(object->getDescription().isEmpty());
    ASSERT_EQ(workspace.factories.size(), 1);

    {
        // The plug-in's factory and algorithm work across the library boundary. The algorithm's
        // code lives in the plug-in, so it must be gone before the library is unloaded.
        GraphAlgorithmFactory* factory = workspace.factories.first();
        EXPECT_EQ(factory->getName(), "Flat graph");
        const std::unique_ptr<GraphAlgorithm> graph(factory->createGraphAlgorithm(&workspace, nullptr));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(qobject_cast<GraphAlgorithm*>(graph->qObject()), graph.get());
        std::vector<GraphData*> series;
        graph->calculate(WindowParams{0, 10, 10, 3}, series);
        ASSERT_EQ(series.size(), 1u);
        EXPECT_EQ(series[0]->values.size(), 3u);
        delete series[0];
    }

    // The host deletes the object through VelmoraPlugin before unloading the library; the
    // plug-in's destructor takes its registration back.
    delete object;
    EXPECT_EQ(workspace.unregisteredIds, QList<int>{1});
    EXPECT_TRUE(plugin.library.unload());
    EXPECT_FALSE(plugin.library.isLoaded());
    EXPECT_EQ(QDir::currentPath(), workingDirectory);
}

TEST(PluginLibrary, RefusedRegistrationReturnsNoObject)
{
    TestWorkspace workspace;
    workspace.refuseFactories = true;
    LoadedPlugin plugin;
    ASSERT_NE(plugin.instantiate, nullptr);
    EXPECT_EQ(plugin.instantiate(&workspace), nullptr);
    EXPECT_TRUE(workspace.factories.isEmpty());
    EXPECT_TRUE(workspace.unregisteredIds.isEmpty());
    EXPECT_TRUE(plugin.library.unload());
}

} // namespace
