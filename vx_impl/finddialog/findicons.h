#pragma once

#include <QIcon>

// The 16 x 16 pictures of the find dialog, painted once: its window icon (a magnifying glass) and the
// arrows of the result entries, pointing right for matches on the direct strand and left for matches on
// the complementary strand.
enum class FindIcon { Window, Direct, Complement };

QIcon findIcon(FindIcon which);
