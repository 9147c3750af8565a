/*
 * Keeps typed setting values in a per-key cache in front of a QSettings store, and every key is
 * normalized first. Getters look in the cache first. On a miss they parse the stored value, fall
 * back to the default when it does not parse, and cache whichever result they return. Setters go
 * through write, which queues a key only when its value really changes. flush copies the queued
 * values into the store and syncs it, while removeEntry syncs at once. A sync that fails leaves
 * the queued keys and the removal flag set for the next flush to retry.
 */
#include "settingsimpl.h"

#include <vx_impl/widgets/softassert.h>

#include <openapi/ownedtext.h>

#include <cmath>
#include <limits>

const char* const SettingsImpl::organizationName = "Korvane";

namespace {

constexpr const char* source = "SettingsImpl";

// Accepts a real bool or exactly "true" or "false", case-sensitive; anything else, such as "1" or
// "TRUE", clears *ok so the caller keeps its default.
bool readStoredBool(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    *ok = false;
    return false;
}

// Lists and maps are refused even where they convert to a string, so a key holding a list reads as
// the default in getString.
bool storedIsText(const QVariant& v)
{
    return v.typeId() != QMetaType::QStringList && v.typeId() != QMetaType::QVariantList
        && v.typeId() != QMetaType::QVariantMap && v.canConvert<QString>();
}

// Doubles compare with ordinary equality, so a NaN never equals itself and is always written.
bool sameTypedValue(const QVariant& a, const QVariant& b)
{
    // Differing types never match, so setInt(k, 1) over a cached double 1.0 counts as a change and
    // replaces the cached type.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return a.toDouble() == b.toDouble();
    case QMetaType::Int:
        return a.toInt() == b.toInt();
    case QMetaType::Bool:
        return a.toBool() == b.toBool();
    default:
        return a.toString() == b.toString();
    }
}

// NaN gives 0, values at or past int's limits clamp (3e9 gives 2147483647), and the rest truncate
// toward zero (-2.7 gives -2).
int truncateToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

} // namespace

SettingsImpl::SettingsImpl(const QString& productName)
    : productName(productName)
    , store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(organizationName), productName)
{
}

SettingsImpl::~SettingsImpl() = default;

// Trims, converts backslashes and drops one trailing slash: " a\b/ " becomes "a/b".
QString SettingsImpl::normalizeKey(const QString& key)
{
    QString k = key.trimmed();
    k.replace(QLatin1String("//"), QLatin1String("/"));
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    // Keys are kept in the caches and the store for the whole session, beyond any plug-in's library.
    return ownedText(k);
}

// Returns a pointer into the cache, valid until the map next changes, or null on a miss; a type
// mismatch is reported but the entry is still returned for the caller to convert.
const QVariant* SettingsImpl::cached(const QString& key, QMetaType::Type type, const char* condition) const
{
    const auto it = cachedSettings.constFind(key);
    if (it == cachedSettings.constEnd())
        return nullptr;
    if (it->typeId() != type)
        vxSoftAssertFailed(condition, source, __LINE__);
    return &*it;
}

QStringList SettingsImpl::getEntryList(const QString& key) const
{
    const QString k = normalizeKey(key);
    // Reads only the store, so keys set but not yet flushed are not listed; beginGroup and
    // endGroup must stay paired because the store is shared by every method.
    store.beginGroup(k);
    QStringList names = store.childKeys();
    store.endGroup();
    names.sort();
    return names;
}

bool SettingsImpl::hasEntry(const QString& key) const
{
    const QString k = normalizeKey(key);
    // A key a getter cached with its default counts as present even if the store never held it.
    return cachedSettings.contains(k) || store.contains(k);
}

bool SettingsImpl::removeEntry(const QString& key)
{
    const QString k = normalizeKey(key);
    // The queued change and the cache entry go first so a later flush cannot write the key back;
    // false means the store had no such key.
    changedKeys.remove(k);
    cachedSettings.remove(k);
    if (!store.contains(k))
        return false;
    store.remove(k);
    // A removal is written at once: the plug-in loader removes its loading mark right after a clean
    // load, and a mark left on disk by a later crash would make the next start skip a good plug-in.
    removalPending = true;
    // syncStore clears removalPending only on success, so after a failed write the next flush
    // syncs again even with no changed keys.
    syncStore();
    return true;
}

QString SettingsImpl::getString(const QString& key, const QString& defaultValue) const
{
    const QString k = normalizeKey(key);
    // A cached value of another type is converted: int 5 gives "5", double 0.1 gives "0.1" (at
    // most 15 significant digits), and bool gives "true" or "false".
    if (const QVariant* v = cached(k, QMetaType::QString, "v.type() == QVariant::String")) {
        switch (v->typeId()) {
        case QMetaType::Int:
            return QString::number(v->toInt());
        case QMetaType::Double:
            return QString::number(v->toDouble(), 'g', 15);
        case QMetaType::Bool:
            return v->toBool() ? QStringLiteral("true") : QStringLiteral("false");
        default:
            return v->toString();
        }
    }
    // The result is cached whether it came from the store or the default, so later reads of this
    // key no longer reach the store.
    QString result = defaultValue;
    const QVariant stored = store.value(k);
    if (stored.isValid() && storedIsText(stored))
        result = stored.toString();
    cachedSettings.insert(k, QVariant(ownedText(result)));
    return result;
}

void SettingsImpl::setString(const QString& key, const QString& value)
{
    write(normalizeKey(key), QVariant(ownedText(value)));
}

bool SettingsImpl::getBool(const QString& key, bool defaultValue) const
{
    const QString k = normalizeKey(key);
    // After the reported mismatch, a cached value that is not a bool reads as false.
    if (const QVariant* v = cached(k, QMetaType::Bool, "v.type() == QVariant::Bool"))
        return v->typeId() == QMetaType::Bool && v->toBool();
    bool result = defaultValue;
    const QVariant stored = store.value(k);
    if (stored.isValid()) {
        bool ok = false;
        const bool b = readStoredBool(stored, &ok);
        if (ok)
            result = b;
    }
    cachedSettings.insert(k, QVariant(result));
    return result;
}

void SettingsImpl::setBool(const QString& key, bool value)
{
    write(normalizeKey(key), QVariant(value));
}

int SettingsImpl::getInt(const QString& key, int defaultValue) const
{
    const QString k = normalizeKey(key);
    // Cached doubles are truncated and clamped; strings go through toInt, which gives 0 for text
    // like "12abc".
    if (const QVariant* v = cached(k, QMetaType::Int, "v.type() == QVariant::Int")) {
        switch (v->typeId()) {
        case QMetaType::Double:
            return truncateToInt(v->toDouble());
        case QMetaType::Bool:
            return v->toBool() ? 1 : 0;
        default:
            return v->toString().toInt();
        }
    }
    int result = defaultValue;
    const QVariant stored = store.value(k);
    if (stored.isValid()) {
        bool ok = false;
        // The stored value is parsed from its text, so "3.5" or an empty value fails and the
        // default is kept.
        const int i = stored.toString().toInt(&ok);
        if (ok)
            result = i;
    }
    cachedSettings.insert(k, QVariant(result));
    return result;
}

void SettingsImpl::setInt(const QString& key, int value)
{
    write(normalizeKey(key), QVariant(value));
}

double SettingsImpl::getDouble(const QString& key, double defaultValue) const
{
    const QString k = normalizeKey(key);
    if (const QVariant* v = cached(k, QMetaType::Double, "v.type() == QVariant::Double")) {
        switch (v->typeId()) {
        case QMetaType::Int:
            return v->toInt();
        case QMetaType::Bool:
            return v->toBool() ? 1.0 : 0.0;
        default:
            return v->toString().toDouble();
        }
    }
    double result = defaultValue;
    const QVariant stored = store.value(k);
    if (stored.isValid()) {
        bool ok = false;
        const double d = stored.toString().toDouble(&ok);
        if (ok)
            result = d;
    }
    cachedSettings.insert(k, QVariant(result));
    return result;
}

void SettingsImpl::setDouble(const QString& key, double value)
{
    write(normalizeKey(key), QVariant(value));
}

// An equal value of the same type does nothing, so repeated sets queue nothing; changedKeys maps
// each key to itself and serves as a set, so a key is queued once.
void SettingsImpl::write(const QString& k, const QVariant& value)
{
    const auto it = cachedSettings.constFind(k);
    if (it != cachedSettings.constEnd() && sameTypedValue(*it, value))
        return;
    cachedSettings.insert(k, value);
    changedKeys.insert(k, k);
}

void SettingsImpl::flush()
{
    if (changedKeys.isEmpty() && !removalPending)
        return;
    // Keys are written in sorted order, each taking its value from the cache.
    for (const QString& k : std::as_const(changedKeys)) {
        const auto itS = cachedSettings.constFind(k);
        if (itS == cachedSettings.constEnd()) {
            vxSoftAssertFailed("itS!=cachedSettings.end()", source, __LINE__);
            continue;
        }
        switch (itS->typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::Double:
            store.setValue(k, *itS);
            break;
        default:
            vxSoftAssertFailed("FALSE", source, __LINE__);
            break;
        }
    }
    // Queued keys are dropped only after a sync that succeeded.
    if (syncStore())
        changedKeys.clear();
}

bool SettingsImpl::syncStore()
{
    store.sync();
    if (store.status() != QSettings::NoError) {
        // The values stay cached and their keys and removals stay pending: the next flush writes them again.
        qWarning("SettingsImpl: the settings store %s could not be written; %d changed keys are kept",
                 qPrintable(store.fileName()), static_cast<int>(changedKeys.size()));
        return false;
    }
    removalPending = false;
    return true;
}
