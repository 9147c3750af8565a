#pragma once

#include "qlx_util_global.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QIODevice;

namespace qlx::util {

// A configuration file of INI form as read: section name -> option name -> value, all as the
// file's bytes, sorted by byte order. Options before the first section line belong to the section
// with the empty name.
struct ConfigFile {
    QMap<QByteArray, QMap<QByteArray, QByteArray>> sections;
    // The file line (from 1) each option was last set on, so that a bad value can be pointed at.
    QMap<QByteArray, QMap<QByteArray, int>> lines;

    int lineOf(const QByteArray& section, const QByteArray& name) const
    {
        return lines.value(section).value(name);
    }
};

// Checks values of a configuration as they are read, before anything is run with them. Each check
// that fails records its problem, naming the file, the line and the value, unless an earlier one
// failed; problem() is the first.
class QLX_UTIL_EXPORT ConfigCheck {
public:
    ConfigCheck(const ConfigFile& config, const QString& path) : config(config), path(path) {}

    // The option is a whole decimal number from minimum to maximum; an absent option passes unless
    // it is required. The number, or fallback when it is absent or bad.
    qint64 wholeNumber(const QByteArray& section, const QByteArray& name, qint64 minimum, qint64 maximum,
                       bool required, qint64 fallback = 0);
    // The option is a finite decimal number; an absent option passes unless it is required.
    double realNumber(const QByteArray& section, const QByteArray& name, bool required);

    bool ok() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

private:
    // The option's value; nothing (and, when required, a problem) when the section lacks it.
    bool present(const QByteArray& section, const QByteArray& name, bool required);
    void fail(const QByteArray& section, const QByteArray& name, const QString& what);

    const ConfigFile& config;
    QString path;
    QString problem_;
};

// Reads the whole device (lines of any length; "#" starts a comment; "[name]" starts a section; the
// first "=" parts name from value) and replaces out's content with what was read. Reports nothing:
// a device that yields no line gives an empty configuration.
QLX_UTIL_EXPORT void readConfig(QIODevice& device, ConfigFile& out);

// The options of one site. Reading an absent option gives an empty text.
using OptionMap = QMap<QString, QString>;

// The option map of a text of name=value pairs joined by "|"; a part without "=" adds nothing.
QLX_UTIL_EXPORT OptionMap optionMapFromText(const QString& text);

// The sites of a configuration, by section name: each section's options with "id" (the section name
// unless the file gives one) and "step" (always "1").
class QLX_UTIL_EXPORT SiteSections {
public:
    bool isEmpty() const { return sections.isEmpty(); }
    qsizetype size() const { return sections.size(); }
    const QMap<QString, OptionMap>& all() const { return sections; }
    void insert(const QString& name, const OptionMap& options) { sections.insert(name, options); }
    void clear() { sections.clear(); }

    // The section's options; the shared empty map for a section that does not exist.
    const OptionMap& section(const QString& name) const;
    // The section's options for changing them; null for a section that does not exist, so that no
    // write ever reaches the shared empty map.
    OptionMap* findSection(const QString& name);
    // The "id" of every section, in the order of the section names.
    QStringList siteIds() const;

    static const OptionMap& emptyOptions();

private:
    QMap<QString, OptionMap> sections;
};

QLX_UTIL_EXPORT SiteSections toSiteSections(const ConfigFile& config);

} // namespace qlx::util
