/*
 * An in-memory Settings store with two hash maps. Every key is passed through normalize before
 * use. Writes go to pending, and reads look in pending before flushed, so a value reads back at
 * once. flush copies pending into flushed, clears pending and counts the call. All typed getters
 * share value() and give the caller's default when the key is in neither map.
 */
#include "memorysettings.h"

#include <QSet>

// Example: " a\\b//c/ " is trimmed, "\" becomes "/" to give "a/b//c/", runs of "/" collapse to
// "a/b/c/", and the trailing "/" is chopped to give "a/b/c". The loop is needed because one
// replace pass turns "///" into "//". After collapsing, at most one trailing "/" can remain.
QString MemorySettings::normalize(const QString& key)
{
    QString k = key.trimmed();
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.contains(QStringLiteral("//")))
        k.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    return k;
}

QVariant MemorySettings::value(const QString& key) const
{
    const QString k = normalize(key);
    // Pending shadows flushed, so an unflushed write hides the older flushed value of the same
    // key.
    const auto it = pending.constFind(k);
    return it != pending.constEnd() ? it.value() : flushed.value(k);
}

void MemorySettings::set(const QString& key, const QVariant& v)
{
    pending.insert(normalize(key), v);
}

QStringList MemorySettings::getEntryList(const QString& key) const
{
    // The trailing "/" keeps key "a" from matching "ab/x". With keys "a/b/c" and "a/d", listing
    // "a" gives "b" and "d", the first segment after the prefix.
    const QString prefix = normalize(key) + QLatin1Char('/');
    QSet<QString> names;
    // Both stores are scanned. The set merges a child that appears in both stores or under several
    // deeper keys, and the sort makes the order deterministic.
    for (const auto* store : {&pending, &flushed}) {
        for (auto it = store->cbegin(); it != store->cend(); ++it) {
            if (it.key().startsWith(prefix))
                names.insert(it.key().mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
        }
    }
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list;
}

bool MemorySettings::hasEntry(const QString& key) const
{
    return value(key).isValid();
}

bool MemorySettings::removeEntry(const QString& key)
{
    const QString k = normalize(key);
    pending.remove(k);
    // The key goes from both maps, but the result reports only flushed. Removing a key that was
    // only pending returns false.
    return flushed.remove(k) > 0;
}

QString MemorySettings::getString(const QString& key, const QString& defaultValue) const
{
    const QVariant v = value(key);
    // The stored variant is converted on read, so a value stored with setInt(5) reads back from
    // getString as "5".
    return v.isValid() ? v.toString() : defaultValue;
}

void MemorySettings::setString(const QString& key, const QString& v)
{
    set(key, v);
}

bool MemorySettings::getBool(const QString& key, bool defaultValue) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toBool() : defaultValue;
}

void MemorySettings::setBool(const QString& key, bool v)
{
    set(key, v);
}

int MemorySettings::getInt(const QString& key, int defaultValue) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toInt() : defaultValue;
}

void MemorySettings::setInt(const QString& key, int v)
{
    set(key, v);
}

double MemorySettings::getDouble(const QString& key, double defaultValue) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toDouble() : defaultValue;
}

void MemorySettings::setDouble(const QString& key, double v)
{
    set(key, v);
}

void MemorySettings::flush()
{
    // Pending values overwrite flushed ones of the same key. flushCount rises even when nothing
    // was pending.
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        flushed.insert(it.key(), it.value());
    pending.clear();
    ++flushCount;
}
