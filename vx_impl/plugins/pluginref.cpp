#include "pluginref.h"

#include <openapi/velmoraplugin.h>

#include <QAction>
#include <QLibrary>

#include <cstdio>

PluginRef::PluginRef(VelmoraPlugin* plugin, QLibrary* library)
    : plugin(plugin)
    , library(library)
{
}

PluginRef::~PluginRef()
{
    delete plugin;
    for (const QPointer<QAction>& action : std::as_const(actions))
        delete action.data();
    if (library != nullptr) {
        const bool unloaded = library->unload();
        std::printf("lib unload %d\n", unloaded ? 1 : 0);
        std::fflush(stdout);
        delete library;
    }
}
