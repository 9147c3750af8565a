#pragma once

#include "vx_openapi_global.h"

#include <QList>
#include <QString>

class QWidget;

// A named piece of work that a plug-in offers to run inside the host: a parameter form, a check
// of the parameters and the execution. It belongs to the plug-in object that registered it.
class VX_OPENAPI_EXPORT EmbeddedTask {
public:
    virtual ~EmbeddedTask() = default;

    virtual const QString& getName() const = 0;
    // The task's parameter form.
    virtual QWidget* getWidget() = 0;
    virtual bool validate() = 0;
    virtual bool execute() = 0;
};

// The workspace's list of embedded tasks, in order of registration; it does not own them.
class VX_OPENAPI_EXPORT EmbeddedRegistry {
public:
    virtual ~EmbeddedRegistry() = default;

    // Appends the task, again when it is listed already.
    virtual void addTask(EmbeddedTask* task) = 0;
    // Removes every entry equal to task.
    virtual void removeTask(EmbeddedTask* task) = 0;
    // The registry's list itself, not a copy.
    virtual QList<EmbeddedTask*>& getTasks() = 0;
};
