#pragma once

#include "vx_openapi_global.h"

#include <QString>
#include <QStringList>

// The per-user settings store. Keys are slash-separated texts ("/plugins/list/consensus").
// Writes may be cached; they reach the persistent store when a user of the store calls flush().
class VX_OPENAPI_EXPORT Settings {
public:
    virtual ~Settings() = default;

    // The names of the entries directly below key.
    virtual QStringList getEntryList(const QString& key) const = 0;
    virtual bool hasEntry(const QString& key) const = 0;
    virtual bool removeEntry(const QString& key) = 0;
    virtual QString getString(const QString& key, const QString& defaultValue) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual bool getBool(const QString& key, bool defaultValue) const = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual int getInt(const QString& key, int defaultValue) const = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual double getDouble(const QString& key, double defaultValue) const = 0;
    virtual void setDouble(const QString& key, double value) = 0;
    virtual void flush() = 0;
};
