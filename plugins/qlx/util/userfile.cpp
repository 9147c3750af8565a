/*
 * Decides whether a path the user named may be written, answering the user through boxes of
 * PluginPrompts.
 */
#include "userfile.h"

#include "pluginprompts.h"

#include <openapi/workspace.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace qlx::util {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("qlx::util::UserFile", source);
}

} // namespace

bool mayWriteUserFile(Workspace* workspace, QWidget* parent, const QString& path, bool askReplace)
{
    PluginPrompts& prompts = PluginPrompts::instance();
    const QFileInfo target(path);
    // Without a workspace this check is skipped; otherwise the workspace decides what counts as
    // its file.
    if (workspace != nullptr && workspace->isWorkspaceFile(target)) {
        prompts.showMessage(QMessageBox::Critical, parent, text("Error"),
                            text("%1 is open in the workspace: its documents were read from it, and writing "
                                 "over it would destroy them. Choose another name.")
                                .arg(path));
        return false;
    }
    // A path that does not exist is allowed, and so is any path when the caller does not ask.
    if (!askReplace || !target.exists())
        return true;
    // Only an explicit Yes allows the write; any other answer refuses.
    return prompts.showMessage(QMessageBox::Question, parent, text("Replace file"),
                               text("%1 already exists.\nDo you want to replace it?").arg(path),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace qlx::util
