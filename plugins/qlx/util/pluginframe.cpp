/*
 * Builds a plug-in's action, places it in the workspace's plug-in tool bar and Tools menu, and
 * finds the folder of the library file that holds a given address.
 */
#include "pluginframe.h"

#include <openapi/workspace.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

#include <dlfcn.h>

namespace qlx::util {

PluginFrame::PluginFrame(const PluginContext& context, const QString& name, const QString& version,
                         const QString& description, const char* const* iconXpm)
    : workspace(context.workspace), name(name), version(version), description(description),
      pluginFolder(context.folder)
{
    action = new QAction(QIcon(QPixmap(iconXpm)), name, this);
    connect(action, &QAction::triggered, this, &PluginFrame::run);
    // The workspace may lack a tool bar or a Tools menu, so the action is added only where one
    // exists.
    if (QToolBar* toolBar = workspace->getPluginsToolBar())
        toolBar->addAction(action);
    if (QMenu* tools = workspace->getToolsMenu())
        tools->addAction(action);
}

PluginFrame::~PluginFrame() = default;

QString libraryFolder(const void* address)
{
    Dl_info info{};
    // Empty when dladdr cannot map the address to a loaded file or gives no file name.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace qlx::util
