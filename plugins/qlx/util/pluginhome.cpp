/*
 * Keeps a plug-in's home folder, configuration file name and program name in the settings store
 * under keys built from the plug-in's name, with the values given here as fallbacks. The
 * constructor fills in missing names once. homeDir and the path getters read the store on every
 * call, so a later change takes effect. findHome checks a folder for the engine and the
 * configuration file. While problems remain, it loops through a warning and a folder chooser from
 * PluginPrompts until a folder passes or the user gives up.
 */
#include "pluginhome.h"

#include "pluginprompts.h"

#include <openapi/settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qlx::util {

namespace {

const QString homeKey = QStringLiteral("/home_dir");
const QString configKey = QStringLiteral("/config");
const QString execKey = QStringLiteral("/exec");

QString tr(const char* text)
{
    // The context equals the class name, so these texts are translated under PluginHome's context.
    return QCoreApplication::translate("qlx::util::PluginHome", text);
}

} // namespace

PluginHome::PluginHome(Settings* settings, const QString& name, const QString& program, const QString& configFile,
                       const QString& defaultHome)
    : settings(settings), name(name), program(program), configFile(configFile), defaultHome(defaultHome)
{
    if (settings == nullptr)
        return;
    bool written = false;
    // Only empty stored values are filled, so names already in the store stay, and one flush
    // covers both writes.
    if (!configFile.isEmpty() && stored(configKey).isEmpty()) {
        settings->setString(keyPrefix() + configKey, configFile);
        written = true;
    }
    if (stored(execKey).isEmpty()) {
        settings->setString(keyPrefix() + execKey, program);
        written = true;
    }
    if (written)
        settings->flush();
}

QString PluginHome::keyPrefix() const
{
    return QStringLiteral("plugin/") + name;
}

QString PluginHome::stored(const QString& key) const
{
    // Without a store every key reads as empty, so each getter falls back to its default.
    return settings != nullptr ? settings->getString(keyPrefix() + key, QString()) : QString();
}

QString PluginHome::homeDir() const
{
    QString dir = stored(homeKey);
    if (dir.isEmpty())
        dir = defaultHome;
    // Never an empty home: paths built on it would land in the file-system root.
    return QDir(dir.isEmpty() ? QDir::currentPath() : dir).absolutePath();
}

QString PluginHome::configFileName() const
{
    // A plug-in built without a configuration file has no name for one, whatever the store holds.
    if (configFile.isEmpty())
        return QString();
    const QString name = stored(configKey);
    return name.isEmpty() ? configFile : name;
}

QString PluginHome::programFileName() const
{
    const QString name = stored(execKey);
    return name.isEmpty() ? program : name;
}

QString PluginHome::configPath() const
{
    return homeDir() + QLatin1Char('/') + configFileName();
}

QString PluginHome::programPath() const
{
    return homeDir() + QLatin1Char('/') + programFileName();
}

QString PluginHome::engineProblem(const QString& folder, const QString& program)
{
    // The program is looked up inside folder: with folder "eng" and program "run", the check is on
    // eng/run; an absolute program path ignores folder.
    const QFileInfo engine(QDir(folder), program);
    const QString where = QDir(folder).absolutePath();
    if (!engine.isFile())
        return tr("The engine program %1 is not in the folder %2.").arg(program, where);
    if (!engine.isExecutable())
        return tr("The engine program %1 in the folder %2 is not executable.").arg(program, where);
    return QString();
}

QString PluginHome::problemsIn(const QString& folder) const
{
    QStringList problems;
    const QString where = QDir(folder).absolutePath();
    if (!configFile.isEmpty()) {
        const QFileInfo config(QDir(folder), configFileName());
        if (!config.isFile())
            problems << tr("The configuration file %1 is not in the folder %2.").arg(configFileName(), where);
        else if (!config.isReadable())
            problems << tr("The configuration file %1 in the folder %2 cannot be read.").arg(configFileName(), where);
    }
    const QString engine = engineProblem(folder, programFileName());
    if (!engine.isEmpty())
        problems << engine;
    return problems.join(QLatin1Char('\n'));
}

bool PluginHome::findHome()
{
    QString directory = homeDir();
    bool chosen = false;
    QString startFolder;
    // Each pass checks one folder; only a folder the user picked is stored, so the default home is
    // never written to the store.
    for (;;) {
        const QString problems = problemsIn(directory);
        if (problems.isEmpty()) {
            if (chosen && settings != nullptr)
                settings->setString(keyPrefix() + homeKey, QDir(directory).absolutePath());
            return true;
        }
        const auto answer = PluginPrompts::instance().showMessage(
            QMessageBox::Warning, nullptr, tr("Can't locate %1 home directory").arg(name),
            problems + QStringLiteral("\n\n") + tr("Search %1 home directory").arg(name),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        const QString answerFolder = PluginPrompts::instance().getExistingDirectory(nullptr, QString(), startFolder);
        // The next chooser opens at the folder last picked; the first one opens with an empty
        // start folder.
        startFolder = answerFolder;
        // Cancelling the chooser ends the search just as Cancel on the warning does.
        if (answerFolder.isEmpty())
            return false;
        directory = answerFolder;
        chosen = true;
    }
}

} // namespace qlx::util
