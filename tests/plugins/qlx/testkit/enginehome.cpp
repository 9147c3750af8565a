/*
 * Fills the temporary home. installEngine copies in the fake engine named by QLX_FAKE_ENGINE_PATH
 * under a program name and makes it owner-executable. setScript stores that program's script
 * beside it as program.script.
 */
#include "enginehome.h"

#include <QFile>

EngineHome::EngineHome() = default;

bool EngineHome::installEngine(const QString& program)
{
    const QString target = filePath(program);
    // QFile::copy does not overwrite an existing file, so a reinstall removes the old copy first.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(QLX_FAKE_ENGINE_PATH), target))
        return false;
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool EngineHome::setScript(const QString& program, const QString& script)
{
    return writeFile(program + QStringLiteral(".script"), script.toLatin1());
}

bool EngineHome::writeFile(const QString& name, const QByteArray& content)
{
    QFile file(filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray EngineHome::readFile(const QString& name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
