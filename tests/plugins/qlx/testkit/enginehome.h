#pragma once

#include <QString>
#include <QTemporaryDir>

// A plug-in home in a temporary folder, with the fake engine installed under an engine's name and
// told what to do by a script beside it.
class EngineHome {
public:
    EngineHome();

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }

    // Copies the fake engine into the home as program (executable); false on failure.
    bool installEngine(const QString& program);
    // The engine's script, one command a line (see the fake engine's source).
    bool setScript(const QString& program, const QString& script);
    bool writeFile(const QString& name, const QByteArray& content);
    QByteArray readFile(const QString& name) const;

private:
    QTemporaryDir dir;
};
