#pragma once

#include <openapi/settings.h>

#include <QHash>
#include <QStringList>
#include <QVariant>

// A settings store in memory with the host's key rules (blanks trimmed, "//" and "\" read as "/", one
// trailing "/" dropped). Writes are pending until flush(), as in the host's store; tests read what
// was flushed and count the flushes.
class MemorySettings : public Settings {
public:
    static QString normalize(const QString& key);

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

    // What reached the persistent store, by normalised key.
    QHash<QString, QVariant> flushed;
    int flushCount = 0;

private:
    QVariant value(const QString& key) const;
    void set(const QString& key, const QVariant& value);

    QHash<QString, QVariant> pending;
};
