#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

class MainWindow;
class QApplication;

// The name under which the translation catalogue is compiled into the program.
inline constexpr const char* catalogueName = "transl/vx_impl_ru.qm";

// A block of data compiled into the program, by name; empty when there is none.
QByteArray findEmbeddedData(const QString& name);

// The file chosen in the start-up dialog; empty when nothing was chosen or the dialog is switched off.
QFileInfo runStartupDialog(MainWindow* mainWindow);

// Opens the file named by the first argument after the program name when it exists and is not a
// directory; without an argument, the file chosen in the start-up dialog. Further arguments are
// ignored, and a bad first argument opens nothing without a message.
void openFirstFile(MainWindow& mainWindow, const QStringList& arguments);

// The program after its application object exists: installs the catalogue (printing "internal
// error" and answering 2 when it is no catalogue), shows the main window, opens the first file and
// runs the event loop.
int runVelmora(QApplication& app, const QByteArray& catalogue);
