#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>

class Settings;

// The display properties of features per feature key, one object per workspace: the colour a key is
// drawn in, whether features of the key are shown at all, and whether the detailed view places them
// on the translation rows. Every change is written to the settings store at once and announced by a
// signal, emitted only when the value really changes, so that every view redraws.
//
// A key is stored as one settings key segment: "/", "\" and "%" in a key are percent-encoded, since
// the store would otherwise read them as nested groups and never list the key again.
class FeatureProperties : public QObject {
    Q_OBJECT
public:
    // Settings keys; each entry below them is named after a feature key.
    static const QString colorGroup;
    static const QString visibilityGroup;
    static const QString onTranslationGroup;
    // Marks a store in which the default flags have been applied once.
    static const QString defaultsAppliedKey;

    explicit FeatureProperties(Settings* settings);

    // The key's colour; a key without one gets a colour derived from its text, kept for the run.
    QColor getColor(const QString& key);
    void setColor(const QString& key, const QColor& color);
    // False only for a key stored as hidden.
    bool isVisible(const QString& key) const;
    void setVisible(const QString& key, bool visible);
    // True only for a key stored as drawn on the translation.
    bool isOnTranslation(const QString& key) const;
    void setOnTranslation(const QString& key, bool on);

    static QString encodeKey(const QString& key);
    static QString decodeKey(const QString& segment);

signals:
    void si_onColorChanged(const QString& key, QColor oldColor, QColor newColor);
    void si_onPlacementChanged(const QString& key, bool onTranslation);
    void si_onVisibilityChanged(const QString& key, bool visible);

private:
    bool setFlag(const QString& group, QMap<QString, bool>& map, const QString& key, bool value);

    QMap<QString, QColor> colors;
    QMap<QString, bool> onTranslation;
    QMap<QString, bool> hidden;
    Settings* settings;
};
