#include "configfile.h"

#include <QIODevice>

namespace qlx::util {

void readConfig(QIODevice& device, ConfigFile& out)
{
    ConfigFile read;
    QByteArray current;
    while (!device.atEnd()) {
        QByteArray line = device.readLine();
        if (line.isEmpty() && device.atEnd())
            break;
        const qsizetype comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        // The white space removed is blank, tab, line feed, carriage return, vertical tab and form feed.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.size() >= 2 && line.startsWith('[')) {
            // An unclosed bracket is ignored and the options that follow stay in the current section.
            if (line.endsWith(']'))
                current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // An empty name or value is stored as it stands, as the engines' files have always been read.
        read.sections[current][line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    out = std::move(read);
}

OptionMap optionMapFromText(const QString& text)
{
    OptionMap options;
    const QStringList parts = text.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() >= 2)
            options.insert(pieces.at(0), pieces.at(1));
    }
    return options;
}

const OptionMap& SiteSections::emptyOptions()
{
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
        options.insert(QStringLiteral("id"), name);
        for (auto option = section.value().cbegin(); option != section.value().cend(); ++option)
            options.insert(QString::fromLatin1(option.key()), QString::fromLatin1(option.value()));
        options.insert(QStringLiteral("step"), QStringLiteral("1"));
        sites.insert(name, options);
    }
    return sites;
}

} // namespace qlx::util
