#include "spindleplugin.h"

#include "formdialog.h"
#include "seqgenform.h"
#include "subsequencegenerator.h"

#include <plugins/qlx/util/pluginprompts.h>

#include <openapi/workspace.h>

#include <QFileInfo>
#include <QMainWindow>

#include <memory>

namespace qlx::spindle {

namespace {

// 13 x 13: a strand with a window cut out of it above one of its ends.
const char* const spindleIcon[] = {
    "13 13 3 1",
    ". c None",
    "# c #1f5f9f",
    "o c #c04020",
    ".............",
    "..ooooo......",
    "..o...o......",
    "..ooooo......",
    ".............",
    "......o......",
    ".....ooo.....",
    ".............",
    "#############",
    "#############",
    ".............",
    ".............",
    ".............",
};

} // namespace

SpindlePlugin::SpindlePlugin(const util::PluginContext& context)
    : PluginFrame(context, tr("Spindle"), QStringLiteral("1.0"),
                  tr("Generates subsequences using parts of 3', 5' ORFs or Operons"), spindleIcon)
{
}

SpindlePlugin::~SpindlePlugin()
{
    // Nothing may call into the task once the plug-in is gone; the host may have taken it out already.
    if (taskRegistered)
        if (EmbeddedRegistry* registry = getWorkspace()->getEmbeddedRegistry())
            registry->removeTask(this);
    // A form that no one took over would be left behind.
    if (!taskForm.isNull() && taskForm->parent() == nullptr)
        delete taskForm.data();
}

bool SpindlePlugin::finishLoading()
{
    // A host without a task registry still has the command.
    if (EmbeddedRegistry* registry = getWorkspace()->getEmbeddedRegistry()) {
        registry->addTask(this);
        taskRegistered = true;
    }
    return true;
}

QWidget* SpindlePlugin::getWidget()
{
    if (taskForm.isNull())
        taskForm = new SeqGenForm(getWorkspace());
    return taskForm.data();
}

bool SpindlePlugin::validate()
{
    return !taskForm.isNull() && taskForm->check();
}

bool SpindlePlugin::execute()
{
    if (taskForm.isNull())
        return false;
    SeqGenForm* form = taskForm.data();
    taskForm.clear();
    return generateAndSave(getWorkspace(), *form, QFileInfo(form->getOutputPath()));
}

void SpindlePlugin::run()
{
    auto* form = new SeqGenForm(getWorkspace());
    // The dialog takes the form over and deletes it with itself.
    auto dialog = std::make_unique<FormDialog>(form, form, getWorkspace()->getMainWindow());
    if (!form->prepare())
        return;
    if (util::PluginPrompts::instance().execDialog(*dialog) == QDialog::Accepted)
        generateAndSave(getWorkspace(), *form, QFileInfo(form->getOutputPath()));
}

} // namespace qlx::spindle
