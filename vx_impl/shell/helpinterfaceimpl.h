/*
 * Implements the help interface through a main window pointer it does not own.
 */
#pragma once

#include <vx_impl/widgets/helpinterface.h>

class MainWindow;

class HelpInterfaceImpl : public HelpInterface {
public:
    explicit HelpInterfaceImpl(MainWindow* mainWindow);
    void showHelp(const QString& topic) override;

private:
    MainWindow* mainWindow;
};
