#pragma once

#include <QIcon>

// The small 16 x 16 pictures of the slider bar's buttons and the position dialogs, painted once.
enum class ViewIcon { Up, Minus, Plus, Down, Position };

QIcon viewIcon(ViewIcon which);
