#pragma once

#include <QString>

class FeatureProperties;
class Workspace;

// What the feature-editing dialogs need of a workspace beyond the open API: the per-key display
// properties that they show and store, and the help pages. The program's workspace offers it; the
// dialogs find it from the open-API workspace they are given, so that every opener (the workspace
// commands, the feature table, charts, the find dialog) needs nothing more than that workspace.
class FeatureEditingServices {
public:
    virtual ~FeatureEditingServices() = default;

    virtual FeatureProperties* getFeatureProperties() = 0;
    // Opens the manual page of the topic (a dialog's class name).
    virtual void showHelpTopic(const QString& topic) = 0;

    // The services of the workspace, or null for a workspace that offers none.
    static FeatureEditingServices* of(Workspace* workspace);
};
