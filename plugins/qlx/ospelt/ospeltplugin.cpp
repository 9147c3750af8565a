/*
 * Registers the plug-in's graph factory with the workspace, and on destruction unregisters it only
 * if registration returned a non-zero id.
 */
#include "ospeltplugin.h"

#include <openapi/workspace.h>

namespace qlx::ospelt {

OspeltPlugin::OspeltPlugin(const util::PluginContext& context)
    : workspace(context.workspace), name(tr("Ospelt")), version(tr("1.0")),
      description(tr("Runs program \"%1\" and creates features from program's output").arg(name)),
      factory(context.folder)
{
}

OspeltPlugin::~OspeltPlugin()
{
    if (factoryId != 0)
        workspace->unregisterGraphAlgorithmFactory(factoryId);
}

bool OspeltPlugin::registerGraphFactory()
{
    factoryId = workspace->registerGraphAlgorithmFactory(&factory);
    // A zero id means the workspace refused the factory.
    return factoryId != 0;
}

} // namespace qlx::ospelt
