#pragma once

#include <QIcon>

// The 16 x 16 pictures of the feature table's commands, painted once.
enum class FeatureTableIcon { Unload, Delete, Properties, AddColumn, RemoveColumn, CopyLocation, Save };

QIcon featureTableIcon(FeatureTableIcon which);
