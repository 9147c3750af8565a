#include "pluginhome.h"

#include "pluginprompts.h"

#include <openapi/settings.h>

#include <QDir>
#include <QFileInfo>

namespace qlx::util {

namespace {

const QString homeKey = QStringLiteral("/home_dir");
const QString configKey = QStringLiteral("/config");
const QString execKey = QStringLiteral("/exec");

} // namespace

PluginHome::PluginHome(Settings* settings, const QString& name, const QString& program, const QString& configFile,
                       const QString& defaultHome)
    : settings(settings), name(name), program(program), configFile(configFile), defaultHome(defaultHome)
{
    if (settings == nullptr)
        return;
    bool written = false;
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

bool PluginHome::findHome()
{
    QString directory = homeDir();
    bool chosen = false;
    QString startFolder;
    for (;;) {
        const QFileInfo config(QDir(directory), configFileName());
        const QFileInfo engine(QDir(directory), programFileName());
        const bool configOk = configFile.isEmpty() || (config.isFile() && config.isReadable());
        if (configOk && engine.isFile() && engine.isExecutable()) {
            if (chosen && settings != nullptr)
                settings->setString(keyPrefix() + homeKey, QDir(directory).absolutePath());
            return true;
        }
        // These two texts are shown as they are, without translation.
        const auto answer = PluginPrompts::instance().showMessage(
            QMessageBox::Warning, nullptr, QStringLiteral("Can't locate %1 home directory").arg(name),
            QStringLiteral("Search %1 home directory").arg(name), QMessageBox::Ok | QMessageBox::Cancel,
            QMessageBox::Ok, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        const QString answerFolder = PluginPrompts::instance().getExistingDirectory(nullptr, QString(), startFolder);
        startFolder = answerFolder;
        if (answerFolder.isEmpty())
            return false;
        directory = answerFolder;
        chosen = true;
    }
}

} // namespace qlx::util
