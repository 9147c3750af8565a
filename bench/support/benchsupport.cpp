#include "benchsupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

bool gunzipTo(const QString& from, const QString& to)
{
    gzFile in = gzopen(QFile::encodeName(from).constData(), "rb");
    QFile out(to);
    if (in == nullptr || !out.open(QIODevice::WriteOnly)) {
        if (in != nullptr)
            gzclose(in);
        return false;
    }
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, n);
    gzclose(in);
    return n == 0;
}

void keepSettingsIn(const QTemporaryDir& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
}

QuietStdout::QuietStdout()
{
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

QuietStdout::~QuietStdout()
{
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}
