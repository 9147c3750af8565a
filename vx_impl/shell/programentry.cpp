#include "programentry.h"

#include "mainwindow.h"
#include "startupdialog.h"

#include <vx_impl/widgets/prompts.h>

#include <openapi/settings.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <memory>

QByteArray findEmbeddedData(const QString& name)
{
    // The translator reads its catalogue in place, so each block must stay alive for the whole run.
    static QHash<QString, QByteArray> found;
    const auto it = found.constFind(name);
    if (it != found.constEnd())
        return *it;
    QFile resource(QStringLiteral(":/") + name);
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray data = resource.readAll();
    found.insert(name, data);
    return data;
}

bool loadQtCatalogue(QTranslator& translator)
{
    return translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QFileInfo runStartupDialog(MainWindow* mainWindow)
{
    Settings* settings = mainWindow->getSettings();
    if (settings->getBool(StartupDialog::neverShowKey(), false))
        return QFileInfo();
    StartupDialog dialog(mainWindow);
    Prompts::instance().execDialog(dialog);
    settings->setBool(StartupDialog::neverShowKey(), dialog.isNeverShowChecked());
    return dialog.getResultFile();
}

void openFirstFile(MainWindow& mainWindow, const QStringList& arguments)
{
    const QString fileName = arguments.size() > 1 ? arguments.at(1) : QString();
    const QFileInfo file = !fileName.isEmpty() ? QFileInfo(fileName) : runStartupDialog(&mainWindow);
    if (file.filePath().isEmpty())
        return;
    // No dialog at start-up for a bad argument, but not silence either: whoever typed it sees why nothing opened.
    if (!file.exists() || file.isDir()) {
        std::fprintf(stderr, "Velmora: %s: %s\n", qPrintable(file.filePath()),
                     file.isDir() ? "is a folder, not a file" : "no such file");
        return;
    }
    mainWindow.openFile(file);
}

int runVelmora(QApplication& app, const QByteArray& catalogue,
               std::function<void(MainWindow&, const QFileInfo&)> openRoad)
{
    // A file-size limit (ulimit -f) ends the process by this signal in the middle of a save. Ignored,
    // the write fails with "File too large" instead: the save reports it and the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    auto translator = std::make_unique<QTranslator>();
    if (catalogue.isEmpty()
        || !translator->load(reinterpret_cast<const uchar*>(catalogue.constData()), static_cast<int>(catalogue.size()))) {
        std::fputs("internal error\n", stdout);
        std::fflush(stdout);
        return 2;
    }
    // Installed first, so that our own catalogue is asked before it.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (loadQtCatalogue(*qtTranslator))
        QCoreApplication::installTranslator(qtTranslator.get());
    QCoreApplication::installTranslator(translator.get());
    auto mainWindow = std::make_unique<MainWindow>();
    mainWindow->setOpenRoad(std::move(openRoad));
    mainWindow->show();
    openFirstFile(*mainWindow, QCoreApplication::arguments());
    const int result = app.exec();
    mainWindow.reset();
    QCoreApplication::removeTranslator(translator.get());
    QCoreApplication::removeTranslator(qtTranslator.get());
    return result;
}
