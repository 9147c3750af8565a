#pragma once

#include <openapi/embeddedtask.h>

#include <QList>

// The workspace's list of the tasks that plug-ins offer. The tasks stay their plug-ins'; the host
// never runs them. Whoever deletes a plug-in object takes its tasks out of the list first, so that
// nothing can call into a task whose plug-in is gone.
class EmbeddedRegistryImpl : public EmbeddedRegistry {
public:
    void addTask(EmbeddedTask* task) override;
    void removeTask(EmbeddedTask* task) override;
    QList<EmbeddedTask*>& getTasks() override;

private:
    QList<EmbeddedTask*> tasks;
};
