#pragma once

#include <plugins/qlx/util/pluginframe.h>

#include <openapi/embeddedtask.h>

#include <QPointer>
#include <QString>

namespace qlx::spindle {

class SeqGenForm;

// The subsequence generator: cuts windows around the ends of "orf" or "operon" features into a FASTA
// file. Its command opens the parameters form in a small dialog and, on OK, generates and saves. The
// same work is offered as an embedded task, registered with the workspace while the plug-in is
// loaded; the task's form is made on the first getWidget() and forgotten (not deleted: it belongs to
// whoever shows it) by execute().
class SpindlePlugin : public util::PluginFrame, public EmbeddedTask {
    Q_OBJECT
public:
    explicit SpindlePlugin(const util::PluginContext& context);
    ~SpindlePlugin() override;

    // Registers the embedded task with the workspace, when it keeps a task registry.
    bool finishLoading() override;

    // The plug-in's name, for the plug-in list and the task list alike.
    const QString& getName() const override { return PluginFrame::getName(); }
    QWidget* getWidget() override;
    // Both false until getWidget() has made the form: there is nothing yet to check or run.
    bool validate() override;
    bool execute() override;

public slots:
    void run() override;

private:
    QPointer<SeqGenForm> taskForm;
    bool taskRegistered = false;
};

} // namespace qlx::spindle
