#pragma once

#include <QIcon>

// The small 16 x 16 pictures of the feature-editing dialogs, painted once: the dialogs' window icon,
// the add-qualifier button, and the two placements of a key (on the sequence, on the translation).
enum class FeatureEditIcon { Window, AddQualifier, OnSequence, OnTranslation };

QIcon featureEditIcon(FeatureEditIcon which);
