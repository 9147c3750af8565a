/*
 * Reads INI-form configuration bytes into a ConfigFile, checks option values while keeping only
 * the first problem found, and turns sections into site option maps. readConfig fills a
 * ConfigFile; a ConfigCheck then reads numbers from it and points each problem at the file line
 * recorded for the option. toSiteSections adds "id" and "step" to each section's options.
 */
#include "configfile.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cmath>

namespace qlx::util {

namespace {

QString checkText(const char* text)
{
    return QCoreApplication::translate("qlx::util::ConfigCheck", text);
}

} // namespace

void readConfig(QIODevice& device, ConfigFile& out)
{
    // Filled apart and moved into out only at the end, so out's earlier content is replaced whole;
    // a device with no lines leaves out empty.
    ConfigFile read;
    QByteArray current;
    int lineNumber = 0;
    while (!device.atEnd()) {
        QByteArray line = device.readLine();
        // An empty read at the end means nothing was read, so no line is counted for it.
        if (line.isEmpty() && device.atEnd())
            break;
        // Counted before the blank and comment checks, so lineNumber stays equal to the file line
        // even after skipped lines.
        ++lineNumber;
        // Any "#" ends the line, even inside a value, so values can never hold "#".
        const qsizetype comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        // The white space removed is blank, tab, line feed, carriage return, vertical tab and form feed.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // "[]" selects the section with the empty name, the same one that holds options before the
        // first section; a lone "[" has no "=" and is skipped below.
        if (line.size() >= 2 && line.startsWith('[')) {
            // An unclosed bracket is ignored and the options that follow stay in the current section.
            if (line.endsWith(']'))
                current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // An empty name or value is stored as it stands, as the engines' files have always been read.
        const QByteArray name = line.left(equals).trimmed();
        // A repeated name keeps its last value and last line.
        read.sections[current][name] = line.mid(equals + 1).trimmed();
        read.lines[current][name] = lineNumber;
    }
    out = std::move(read);
}

bool ConfigCheck::present(const QByteArray& section, const QByteArray& name, bool required)
{
    if (config.sections.value(section).contains(name))
        return true;
    // Only the first problem is kept; later checks leave it as it is.
    if (required && ok())
        problem_ = checkText("%1: the section [%2] gives no %3.")
                       .arg(path, QString::fromLatin1(section), QString::fromLatin1(name));
    return false;
}

void ConfigCheck::fail(const QByteArray& section, const QByteArray& name, const QString& what)
{
    if (!ok())
        return;
    problem_ = checkText("%1, line %2: %3 = \"%4\" in [%5]: %6")
                   .arg(path)
                   .arg(config.lineOf(section, name))
                   .arg(QString::fromLatin1(name), QString::fromLatin1(config.sections.value(section).value(name)),
                        QString::fromLatin1(section), what);
}

qint64 ConfigCheck::wholeNumber(const QByteArray& section, const QByteArray& name, qint64 minimum, qint64 maximum,
                                bool required, qint64 fallback)
{
    if (!present(section, name, required))
        return fallback;
    bool isNumber = false;
    // Text that overflows qint64 does not count as a number, so it fails like any other bad value;
    // with a range from 1 to 100, "0" fails and fallback is returned.
    const qint64 value = config.sections.value(section).value(name).toLongLong(&isNumber, 10);
    if (!isNumber || value < minimum || value > maximum) {
        fail(section, name, checkText("not a whole number from %1 to %2.").arg(minimum).arg(maximum));
        return fallback;
    }
    return value;
}

double ConfigCheck::realNumber(const QByteArray& section, const QByteArray& name, bool required)
{
    if (!present(section, name, required))
        return 0;
    bool isNumber = false;
    const double value = config.sections.value(section).value(name).toDouble(&isNumber);
    // Infinite or NaN results are refused even when the conversion accepts them.
    if (!isNumber || !std::isfinite(value)) {
        fail(section, name, checkText("not a number."));
        return 0;
    }
    return value;
}

OptionMap optionMapFromText(const QString& text)
{
    OptionMap options;
    const QStringList parts = text.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Extra "=" pieces are dropped, unlike readConfig: "a=b=c" maps "a" to "b". A repeated
        // name keeps its last value, and names are not trimmed.
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() >= 2)
            options.insert(pieces.at(0), pieces.at(1));
    }
    return options;
}

const OptionMap& SiteSections::emptyOptions()
{
    // A function-local static, so one shared empty map is built once and every lookup of a missing
    // section returns that same map.
    static const OptionMap empty = optionMapFromText(QString());
    return empty;
}

const OptionMap& SiteSections::section(const QString& name) const
{
    const auto it = sections.constFind(name);
    return it != sections.constEnd() ? it.value() : emptyOptions();
}

OptionMap* SiteSections::findSection(const QString& name)
{
    const auto it = sections.find(name);
    return it != sections.end() ? &it.value() : nullptr;
}

QStringList SiteSections::siteIds() const
{
    QStringList ids;
    ids.reserve(sections.size());
    for (const OptionMap& options : sections)
        ids.append(options.value(QStringLiteral("id")));
    return ids;
}

SiteSections toSiteSections(const ConfigFile& config)
{
    SiteSections sites;
    for (auto section = config.sections.cbegin(); section != config.sections.cend(); ++section) {
        const QString name = QString::fromLatin1(section.key());
        OptionMap options;
        // Put in first so that an "id" from the file replaces it.
        options.insert(QStringLiteral("id"), name);
        for (auto option = section.value().cbegin(); option != section.value().cend(); ++option)
            options.insert(QString::fromLatin1(option.key()), QString::fromLatin1(option.value()));
        // Put in last, so a "step" in the file is always replaced by "1".
        options.insert(QStringLiteral("step"), QStringLiteral("1"));
        sites.insert(name, options);
    }
    return sites;
}

} // namespace qlx::util
