/*
 * Creates the Qt application and runs the program with its embedded catalogue data and
 * file-opening function.
 */
#include <vx_impl/shell/programentry.h>
#include <vx_impl/workspace/openroad.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return runVelmora(app, findEmbeddedData(QString::fromLatin1(catalogueName)), &OpenRoad::openFile);
}
