#pragma once

#include <QIcon>

// The 16 x 16 picture of a plug-in: the management dialog's window icon and its list rows.
QIcon pluginIcon();
