/*
 * Loads per-key colours and flags from the settings store into three maps once, colours starting
 * from a built-in table that stored colours override; getters then read only the maps, and setters
 * change map and store together before signalling. A flag lives as an entry's presence: a key is
 * hidden or on the translation only while its entry exists, and clearing the flag removes the
 * entry. Settings names go through encodeKey and decodeKey.
 */
#include "featureproperties.h"

#include <vx_impl/widgets/namecolor.h>

#include <openapi/settings.h>

#include <QList>

const QString FeatureProperties::colorGroup = QStringLiteral("/feature_props/color");
const QString FeatureProperties::visibilityGroup = QStringLiteral("/feature_props/visibility");
const QString FeatureProperties::onTranslationGroup = QStringLiteral("/feature_props/on_transl");
const QString FeatureProperties::defaultsAppliedKey = QStringLiteral("/feature_props/defaults_applied");

namespace {

struct DefaultColor {
    const char* key;
    QColor color;
};

const QList<DefaultColor>& defaultColors()
{
    // Built-in colours, used until a stored colour for the same key replaces them at load.
    static const QList<DefaultColor> table = {
        {"3'UTR", QColor(255, 205, 230)},        {"5'UTR", QColor(255, 105, 180)},
        {"CDS", QColor(150, 255, 255)},          {"exon", QColor(128, 128, 200)},
        {"mat_peptide", QColor(170, 255, 0)},    {"misc_feature", QColor(200, 250, 200)},
        {"polyA_signal", QColor(100, 100, 255)}, {"sig_peptide", QColor(0, 170, 127)},
        {"STS", QColor(0, 220, 220)},            {"repeat_region", QColor(204, 204, 255)},
        {"mRNA", QColor(140, 140, 140)},         {"rRNA", QColor(150, 250, 150)},
        {"tRNA", QColor(200, 250, 200)},         {"primer_bind", QColor(85, 170, 255)},
        {"promoter", QColor(200, 250, 200)},     {"terminator", QColor(200, 250, 200)},
        {"variation", QColor(255, 255, 155)},    {"source", QColor(Qt::gray)},
    };
    return table;
}

// Example: fullKey(colorGroup, "a/b") gives "/feature_props/color/a%2Fb".
QString fullKey(const QString& group, const QString& key)
{
    return group + QLatin1Char('/') + FeatureProperties::encodeKey(key);
}

} // namespace

FeatureProperties::FeatureProperties(Settings* settings)
    : settings(settings)
{
    for (const DefaultColor& entry : defaultColors())
        colors.insert(QString::fromLatin1(entry.key), entry.color);
    for (const QString& name : settings->getEntryList(colorGroup)) {
        const QString text = settings->getString(colorGroup + QLatin1Char('/') + name, QString());
        QColor color = QColor::fromString(text);
        const QString key = decodeKey(name);
        // An unreadable stored colour becomes yellow for this run; the store keeps the text.
        if (!color.isValid()) {
            qWarning("%s", qPrintable(QStringLiteral("Color is not valid: ") + key + QLatin1Char('=') + text));
            color = QColor(Qt::yellow);
        }
        colors.insert(key, color);
    }
    // The stored value is not read: an entry's presence alone sets the flag.
    for (const QString& name : settings->getEntryList(onTranslationGroup))
        onTranslation.insert(decodeKey(name), true);
    for (const QString& name : settings->getEntryList(visibilityGroup))
        hidden.insert(decodeKey(name), true);

    // The default flags are applied to a fresh store only, so that a user who shows "source" or takes
    // CDS off the translation finds it that way at the next start.
    if (settings->getBool(defaultsAppliedKey, false))
        return;
    // Only an empty map gets defaults: a store already holding one on-translation key gets neither
    // CDS nor orf. The setters store the defaults, and the marker stops a second application.
    if (onTranslation.isEmpty()) {
        setOnTranslation(QStringLiteral("CDS"), true);
        setOnTranslation(QStringLiteral("orf"), true);
    }
    if (hidden.isEmpty())
        setVisible(QStringLiteral("source"), false);
    settings->setBool(defaultsAppliedKey, true);
}

QColor FeatureProperties::getColor(const QString& key)
{
    const auto it = colors.constFind(key);
    if (it != colors.constEnd())
        return *it;
    // The derived colour is kept in the map but not stored, so it is derived again at the next
    // run.
    const QColor generated = generateColorForName(key);
    colors.insert(key, generated);
    return generated;
}

void FeatureProperties::setColor(const QString& key, const QColor& color)
{
    // A key never coloured yields an invalid old colour in the signal; setting the colour a key
    // already has, even a built-in one, stores nothing.
    const QColor old = colors.value(key, QColor());
    if (old == color)
        return;
    colors.insert(key, color);
    // name() gives #rrggbb, so any alpha is lost in the store.
    settings->setString(fullKey(colorGroup, key), color.name());
    emit si_onColorChanged(key, old, color);
}

bool FeatureProperties::isVisible(const QString& key) const
{
    return !hidden.value(key, false);
}

void FeatureProperties::setVisible(const QString& key, bool visible)
{
    if (setFlag(visibilityGroup, hidden, key, !visible))
        emit si_onVisibilityChanged(key, visible);
}

bool FeatureProperties::isOnTranslation(const QString& key) const
{
    return onTranslation.value(key, false);
}

void FeatureProperties::setOnTranslation(const QString& key, bool on)
{
    if (setFlag(onTranslationGroup, onTranslation, key, on))
        emit si_onPlacementChanged(key, on);
}

bool FeatureProperties::setFlag(const QString& group, QMap<QString, bool>& map, const QString& key, bool value)
{
    // Returns whether the flag changed. Example: setVisible("source", true) on a hidden source
    // passes false here, removes the entry from map and store, and returns true.
    if (map.value(key, false) == value)
        return false;
    const QString k = fullKey(group, key);
    if (value) {
        map.insert(key, true);
        settings->setBool(k, true);
    } else {
        map.remove(key);
        settings->removeEntry(k);
    }
    return true;
}

QString FeatureProperties::encodeKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        // Percent is encoded too, so a key holding "%2F" itself becomes "%252F" and decodes back
        // unchanged.
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString FeatureProperties::decodeKey(const QString& segment)
{
    QString out;
    out.reserve(segment.size());
    for (qsizetype i = 0; i < segment.size(); ++i) {
        const QStringView code = QStringView(segment).mid(i + 1, 2);
        // Only the three upper-case codes decode; "%41", a lower-case "%2f" or a trailing "%2"
        // stay as written.
        if (segment.at(i) == QLatin1Char('%') && code.size() == 2) {
            const QChar decoded = code == QLatin1String("25")   ? QLatin1Char('%')
                                  : code == QLatin1String("2F") ? QLatin1Char('/')
                                  : code == QLatin1String("5C") ? QLatin1Char('\\')
                                                                : QChar();
            if (!decoded.isNull()) {
                out += decoded;
                i += 2;
                continue;
            }
        }
        out += segment.at(i);
    }
    return out;
}
