#pragma once

#include <openapi/embeddedtask.h>

#include <QList>

// The workspace's list of the tasks that plug-ins offer. The tasks stay their plug-ins'; the host
// never runs them. A plug-in removes its tasks before it is deleted, so the list never outlives them.
class EmbeddedRegistryImpl : public EmbeddedRegistry {
public:
    void addTask(EmbeddedTask* task) override;
    void removeTask(EmbeddedTask* task) override;
    QList<EmbeddedTask*>& getTasks() override;

private:
    QList<EmbeddedTask*> tasks;
};
