#pragma once

#include <QLabel>
#include <QSpinBox>
#include <QString>
#include <QWidget>

// Plug-in forms are built in code with the object names their translations and tests find them by.
namespace qlx::util {

inline QSpinBox* namedSpinBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

inline QLabel* namedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace qlx::util
