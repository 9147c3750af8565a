#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

// Collects the program's trace lines (its "velmora.*" logging categories) while it lives. Turned on, it
// asks for them as QT_LOGGING_RULES="velmora.*.debug=true" would; otherwise the rules stay as a user
// has them by default.
class TraceCapture {
public:
    explicit TraceCapture(bool on = true)
    {
        if (on)
            QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.debug=true"));
        previous = qInstallMessageHandler(&TraceCapture::handler);
        current() = this;
    }
    ~TraceCapture()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    QStringList lines;

    // Every line followed by a line feed, as the lines were once printed.
    std::string text() const
    {
        std::string all;
        for (const QString& line : lines)
            all += line.toStdString() + '\n';
        return all;
    }
    // Takes the lines collected so far.
    std::string take()
    {
        std::string all = text();
        lines.clear();
        return all;
    }

private:
    static TraceCapture*& current()
    {
        static TraceCapture* c = nullptr;
        return c;
    }
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (current() != nullptr && context.category != nullptr
            && QLatin1String(context.category).startsWith(QLatin1String("velmora.")))
            current()->lines.append(message);
    }

    QtMessageHandler previous = nullptr;
};
