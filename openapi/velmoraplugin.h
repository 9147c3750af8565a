#pragma once

#include "vx_openapi_global.h"

#include <QString>

class Workspace;

// The main object of an analysis plug-in.
//
// Lifecycle: the host loads the plug-in library by absolute path and first calls
// vxplugin_open_api_version_str(); a text other than VX_OPENAPI_VERSION refuses the library.
// It then calls vxplugin_instantiate(workspace) on the GUI thread while the workspace holds no
// annotation document yet; the plug-in creates its object there and registers what it offers
// (graph-algorithm factories, menu actions, embedded tasks). When it cannot set itself up (for
// example the workspace refuses its graph-algorithm factory) it deletes what it made and returns
// null. From a non-null return on the host owns the object and deletes it through this virtual
// destructor before it unloads the library, so the destructor must undo every registration
// (unregister factories, remove tasks): no plug-in code may run after it. The plug-in may not
// rely on the process's current directory; it finds its files from its own library path.
class VX_OPENAPI_EXPORT VelmoraPlugin {
public:
    virtual ~VelmoraPlugin() = default;

    // The registration key ("/plugins/list/" + name) and the text of the management list.
    // The three texts are set when the object is made and never change.
    virtual const QString& getName() const = 0;
    virtual const QString& getVersion() const = 0;
    virtual const QString& getDescription() const = 0;
};

// The version every plug-in's vxplugin_open_api_version_str() must return, compared exactly.
inline constexpr char VX_OPENAPI_VERSION[] = "1.3.1";

// The two entry points every plug-in library exports by name with C linkage:
//   VX_PLUGIN_ENTRY VelmoraPlugin* vxplugin_instantiate(Workspace* workspace);
//   VX_PLUGIN_ENTRY const char* vxplugin_open_api_version_str();
#define VX_PLUGIN_ENTRY extern "C" Q_DECL_EXPORT
using VxPluginInstantiateFunction = VelmoraPlugin* (*)(Workspace* workspace);
using VxPluginVersionFunction = const char* (*)();
