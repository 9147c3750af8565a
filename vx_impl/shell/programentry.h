#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindow;
class QApplication;
class QTranslator;

// The name under which the translation catalogue is compiled into the program.
inline constexpr const char* catalogueName = "transl/vx_impl_ru.qm";

// A block of data compiled into the program, by name; empty when there is none.
QByteArray findEmbeddedData(const QString& name);

// Loads Qt's own Russian catalogue (its file dialogs, message-box buttons and context menus) from Qt's
// translations folder; false when it is not installed, and then those texts stay English.
bool loadQtCatalogue(QTranslator& translator);

// The file chosen in the start-up dialog; empty when nothing was chosen or the dialog is switched off.
QFileInfo runStartupDialog(MainWindow* mainWindow);

// Opens the file named by the first argument after the program name when it exists and is not a
// directory; without an argument, the file chosen in the start-up dialog. Further arguments are
// ignored, and a bad first argument opens nothing, with one line naming it on standard error and no
// dialog.
void openFirstFile(MainWindow& mainWindow, const QStringList& arguments);

// The program after its application object exists: ignores SIGXFSZ, so that a file-size limit fails a
// save with its reason instead of ending the program; installs the catalogue (printing "internal
// error" and answering 2 when it is no catalogue) and Qt's own beside it when there is one, shows the main window with openRoad as the way it
// opens files, opens the first file and runs the event loop.
int runVelmora(QApplication& app, const QByteArray& catalogue,
               std::function<void(MainWindow&, const QFileInfo&)> openRoad = {});
