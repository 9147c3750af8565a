/*
 * Routes Qt log messages into a list while an instance lives: the constructor installs a static
 * handler and records itself in a function-local static slot, and the destructor restores the
 * earlier handler and clears the slot. Only the newest instance collects, and ending a nested one
 * leaves the slot null.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warning lines written while it lives.
class MessageCapture {
public:
    MessageCapture() { previous = qInstallMessageHandler(&MessageCapture::handler); current() = this; }
    ~MessageCapture()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }

    QStringList lines;

    int count(const QString& line) const { return int(lines.count(line)); }
    bool anyStartsWith(const QString& prefix) const
    {
        for (const QString& l : lines) {
            if (l.startsWith(prefix))
                return true;
        }
        return false;
    }

private:
    static MessageCapture*& current()
    {
        static MessageCapture* c = nullptr;
        return c;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (current() != nullptr)
            current()->lines.append(msg);
    }

    QtMessageHandler previous = nullptr;
};
