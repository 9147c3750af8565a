/*
 * Shapes an engine's output for a failure box: a tail of short lines for the message, the last
 * line that holds text as the stated cause, and a cut-down copy for the details.
 */
#include "enginefailure.h"

#include "pluginprompts.h"

#include <QStringList>

namespace qlx::util {

namespace {

// The details keep the end of an output larger than this.
constexpr qsizetype detailedOutput = 256 * 1024;

} // namespace

QString outputTail(const QString& output)
{
    QStringList lines = output.split(QLatin1Char('\n'));
    // The piece after a final line feed is no line, so "a\nb\n" counts as two lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString tail;
    if (lines.size() > shownOutputLines) {
        // Of 25 lines, the last 20 are kept after a "..." line.
        lines = lines.mid(lines.size() - shownOutputLines);
        tail = QStringLiteral("...\n");
    }
    for (const QString& line : std::as_const(lines)) {
        // Drops the CR of CR LF line ends.
        const QString text = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        tail += text.size() > shownOutputWidth ? text.left(shownOutputWidth) + QStringLiteral("...") : text;
        tail += QLatin1Char('\n');
    }
    return tail;
}

QString lastOutputLine(const QString& output)
{
    qsizetype end = output.size();
    while (end > 0) {
        // lastIndexOf gives -1 when there is no earlier line feed, so start becomes 0. For "a\nb\n
        // \n" the empty tail and the blank line are passed over and "b" is returned.
        const qsizetype start = output.lastIndexOf(QLatin1Char('\n'), end - 1) + 1;
        const QString line = output.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            return line.size() > shownOutputWidth ? line.left(shownOutputWidth) + QStringLiteral("...") : line;
        // Steps over the line feed; after the first line end becomes -1 and the loop stops.
        end = start - 1;
    }
    return QString();
}

void showEngineFailure(QMessageBox::Icon icon, const QString& caption, const QString& cause, const QString& statusText,
                       const QString& output)
{
    QString text;
    if (!cause.isEmpty())
        text = cause + QStringLiteral("\n\n");
    text += statusText + outputTail(output);
    QString details = output;
    if (output.size() > detailedOutput) {
        // Whole lines only: the kept part starts after the first line end within it.
        const QString kept = output.right(detailedOutput);
        // When the kept part holds no line feed, indexOf gives -1 and the whole kept part stays.
        details = QStringLiteral("...\n") + kept.mid(kept.indexOf(QLatin1Char('\n')) + 1);
    }
    PluginPrompts::instance().showDetailedMessage(icon, nullptr, caption, text, details);
}

} // namespace qlx::util
