#pragma once

#include <QColor>
#include <QString>

// The default colour of a feature key that has no stored colour: one of the 91 web-safe colours with
// at least one full component, chosen from the key's text, so equal keys always look alike.
QColor generateColorForName(const QString& name);
