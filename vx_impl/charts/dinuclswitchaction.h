#pragma once

#include <QAction>

// One dinucleotide of the relative-abundance chart's submenu; it carries its two letters.
class DinuclSwitchAction : public QAction {
public:
    DinuclSwitchAction(char first, char second, QObject* parent)
        : QAction(QString(QLatin1Char(first)) + QLatin1Char(' ') + QLatin1Char(second), parent)
        , first(first)
        , second(second)
    {
        setCheckable(true);
    }

    const char first;
    const char second;
};
