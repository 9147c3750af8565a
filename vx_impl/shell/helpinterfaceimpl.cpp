/*
 * Forwards each help topic to the main window, which finds and opens its page.
 */
#include "helpinterfaceimpl.h"

#include "mainwindow.h"

HelpInterfaceImpl::HelpInterfaceImpl(MainWindow* mainWindow)
    : mainWindow(mainWindow)
{
}

void HelpInterfaceImpl::showHelp(const QString& topic)
{
    mainWindow->showHelpPage(topic);
}
