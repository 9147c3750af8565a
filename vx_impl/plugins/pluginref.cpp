/*
 * Owns one loaded plug-in: destroying it deletes the plug-in object first, then its leftover
 * actions, and only then unloads and frees the library.
 */
#include "pluginref.h"

#include <vx_impl/widgets/tracelog.h>

#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QLibrary>

PluginRef::PluginRef(VelmoraPlugin* plugin, QLibrary* library)
    : plugin(plugin)
    , library(library)
{
}

PluginRef::~PluginRef()
{
    delete plugin;
    // An action already destroyed leaves its QPointer null, and deleting null does nothing.
    for (const QPointer<QAction>& action : std::as_const(actions))
        delete action.data();
    if (library != nullptr) {
        const bool unloaded = library->unload();
        qCDebug(lcPlugins, "lib unload %d", unloaded ? 1 : 0);
        delete library;
    }
}
