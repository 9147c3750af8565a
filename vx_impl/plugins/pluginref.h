#pragma once

#include <QList>
#include <QPointer>

class EmbeddedTask;
class QAction;
class QLibrary;
class VelmoraPlugin;

// One loaded plug-in: its object and its library, both owned. Destroying the reference deletes the
// object through VelmoraPlugin's virtual destructor, then deletes the actions the plug-in put in
// the Tools menu or on the plug-in tool bar and left behind (their slots may be code of the
// library), and only then unloads the library, printing "lib unload 1" (or 0 when the unload
// failed). What the plug-in registered with the workspace is taken back by the loader before.
struct PluginRef {
    PluginRef(VelmoraPlugin* plugin, QLibrary* library);
    ~PluginRef();

    PluginRef(const PluginRef&) = delete;
    PluginRef& operator=(const PluginRef&) = delete;

    VelmoraPlugin* plugin;
    QLibrary* library;
    // A function of the library, to tell the library's objects from the host's.
    const void* codeAnchor = nullptr;
    // What the plug-in registered while it set up: graph-factory ids, tasks, and the actions it added
    // to the Tools menu and the plug-in tool bar.
    QList<int> graphFactoryIds;
    QList<EmbeddedTask*> tasks;
    QList<QPointer<QAction>> actions;
};
