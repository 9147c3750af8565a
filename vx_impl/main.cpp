/*
 * Creates the Qt application and runs it with named embedded data.
 */
#include "shell/programentry.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return runVelmora(app, findEmbeddedData(QString::fromLatin1(catalogueName)));
}
