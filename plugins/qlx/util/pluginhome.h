#pragma once

#include "qlx_util_global.h"

#include <QString>

class Settings;

namespace qlx::util {

// The folder a plug-in's engine runs in, holding the engine program and the plug-in's configuration
// file. Kept in the workspace's settings store under "plugin/" + name + "/home_dir", "/config" and
// "/exec"; the stored values win over the defaults given here. A shipped plug-in's home defaults to
// its own folder, so a fresh install finds it without asking; the user is asked for a folder only
// when the home lacks the engine or the configuration file (a moved or broken install).
class QLX_UTIL_EXPORT PluginHome {
public:
    // Stores the configuration and program names when the store has none yet, and flushes then.
    // configFile may be empty for a plug-in without one; defaultHome is the folder used while no
    // home was chosen (empty: the current folder).
    PluginHome(Settings* settings, const QString& name, const QString& program, const QString& configFile,
               const QString& defaultHome = QString());

    // "plugin/" + name.
    QString keyPrefix() const;
    // The absolute home folder: the chosen one, else the default.
    QString homeDir() const;
    // Null for a plug-in without a configuration file.
    QString configFileName() const;
    QString programFileName() const;
    QString configPath() const;
    QString programPath() const;

    // True when the home holds the engine program and a readable configuration file. Otherwise asks
    // the user, once per folder tried, for another folder, saying what the folder lacks; a chosen
    // folder that holds both is stored (flushed with the store). False when the user gives up.
    bool findHome();

    // Why program in folder cannot be started (missing, or not executable), translated, naming the
    // program and the folder; empty when it can.
    static QString engineProblem(const QString& folder, const QString& program);

private:
    // What folder lacks for this plug-in, one translated line each; empty when nothing.
    QString problemsIn(const QString& folder) const;
    QString stored(const QString& key) const;

    Settings* settings;
    QString name;
    QString program;
    QString configFile;
    QString defaultHome;
};

} // namespace qlx::util
