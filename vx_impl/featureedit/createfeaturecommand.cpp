/*
 * Opens the create-feature dialog for the workspace, prefilling group and document when exactly
 * one row of the feature table is selected.
 */
#include "createfeaturecommand.h"

#include "createfeaturedialog.h"

#include <openapi/document.h>
#include <openapi/featuresview.h>
#include <openapi/group.h>
#include <openapi/workspace.h>

#include <QMainWindow>

void runCreateFeatureCommand(Workspace* workspace)
{
    // workspace is dereferenced without a check, so it must not be null.
    CreateFeatureDialog dialog(workspace, workspace->getMainWindow(), nullptr);
    FeaturesView* table = workspace->getFeaturesView();
    const QList<FeaturesView::Item*> rows = table != nullptr ? table->getSelectedItems() : QList<FeaturesView::Item*>();
    if (rows.size() == 1) {
        if (const Group* group = rows.first()->getGroup()) {
            // A group with no parent gives no group path.
            if (group->getParentGroup() != nullptr)
                dialog.initialGroupPath = CreateFeatureDialog::groupPath(group);
            const Document* document = group->getDocument();
            // The document name is prefilled only for a writable document.
            if (document != nullptr && !document->isReadOnly())
                dialog.initialDocumentName = document->getName();
        }
    }
    dialog.execute();
}
