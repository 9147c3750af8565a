#pragma once

#include <QString>

// How dialogs open the manual page of their topic (their class name); the workspace hands it out.
class HelpInterface {
public:
    virtual ~HelpInterface() = default;
    virtual void showHelp(const QString& topic) = 0;
};
