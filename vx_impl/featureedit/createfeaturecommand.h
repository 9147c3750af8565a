#pragma once

class Workspace;

// The workspace's create-feature command: the create-feature dialog in create mode over the main
// window, its document and group preset from the feature table's one selected row (the row's group
// unless it is a root group, the group's document unless it is read-only).
void runCreateFeatureCommand(Workspace* workspace);
