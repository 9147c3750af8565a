#pragma once

#include <QMap>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <openapi/settings.h>

// The per-user settings store of the whole run. Every value read or written is cached; writes reach
// the persistent store only when a user of the store calls flush() (removals at once), and a flush
// that the store refuses keeps its keys pending so that the next flush tries again instead of losing
// them.
class SettingsImpl : public Settings {
public:
    explicit SettingsImpl(const QString& productName);
    ~SettingsImpl();

    QStringList getEntryList(const QString& key) const override;
    bool hasEntry(const QString& key) const override;
    bool removeEntry(const QString& key) override;
    QString getString(const QString& key, const QString& defaultValue) const override;
    void setString(const QString& key, const QString& value) override;
    bool getBool(const QString& key, bool defaultValue) const override;
    void setBool(const QString& key, bool value) override;
    int getInt(const QString& key, int defaultValue) const override;
    void setInt(const QString& key, int value) override;
    double getDouble(const QString& key, double defaultValue) const override;
    void setDouble(const QString& key, double value) override;
    void flush() override;

    static QString normalizeKey(const QString& key);

    // The organisation under which the per-user store is kept.
    static const char* const organizationName;

private:
    const QVariant* cached(const QString& key, QMetaType::Type type, const char* condition) const;
    void write(const QString& key, const QVariant& value);
    bool syncStore();

    QString productName;
    // Reads fill the cache and may open the store, so the const reads of the interface change these.
    mutable QMap<QString, QVariant> cachedSettings;
    QMap<QString, QString> changedKeys;
    bool removalPending = false;
    mutable QSettings store;
};
