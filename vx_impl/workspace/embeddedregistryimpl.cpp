/*
 * Keeps plug-in tasks in the order they were added; removing a task drops every copy of its
 * pointer.
 */
#include "embeddedregistryimpl.h"

void EmbeddedRegistryImpl::addTask(EmbeddedTask* task)
{
    tasks.append(task);
}

void EmbeddedRegistryImpl::removeTask(EmbeddedTask* task)
{
    tasks.removeAll(task);
}

QList<EmbeddedTask*>& EmbeddedRegistryImpl::getTasks()
{
    return tasks;
}
