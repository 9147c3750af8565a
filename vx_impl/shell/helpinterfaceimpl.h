#pragma once

#include "helpinterface.h"

class MainWindow;

class HelpInterfaceImpl : public HelpInterface {
public:
    explicit HelpInterfaceImpl(MainWindow* mainWindow);
    void showHelp(const QString& topic) override;

private:
    MainWindow* mainWindow;
};
