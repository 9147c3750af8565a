#pragma once

#include <QStringList>

class Workspace;

// The distinct keys of every feature of every document of a workspace, in ascending order of character
// codes: what the key dialogs and the feature density graph offer.
QStringList collectFeatureKeys(Workspace* workspace);
