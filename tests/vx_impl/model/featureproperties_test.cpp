/*
 * Checks FeatureProperties, which keeps per-key visibility, on-translation placement and colour in
 * a Settings store. MemorySettings holds entries in a map and counts writes, so a test can inspect
 * exactly what was stored. recordWarning collects Qt warnings while it is installed. Several tests
 * write through one FeatureProperties and then build a second one over the same store to see what
 * it reads back.
 */
#include <gtest/gtest.h>

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/namecolor.h>

#include <openapi/settings.h>

#include <QCoreApplication>
#include <QMap>
#include <QSignalSpy>
#include <QVariant>

#include <memory>

namespace {

// A settings store that keeps everything in memory and lists every entry at once.
class MemorySettings : public Settings {
public:
    // Returns the names directly under key. For key /a, the entry /a/b is listed as b, but /a/b/c
    // is skipped because the rest still holds a slash.
    QStringList getEntryList(const QString& key) const override
    {
        QStringList names;
        const QString prefix = key + QLatin1Char('/');
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(QLatin1Char('/')))
                names.append(it.key().mid(prefix.size()));
        }
        return names;
    }
    bool hasEntry(const QString& key) const override { return values.contains(key); }
    bool removeEntry(const QString& key) override { return values.remove(key) > 0; }
    QString getString(const QString& key, const QString& d) const override { return values.value(key, d).toString(); }
    // Every setter counts a write, so a test can check that a call stored nothing.
    void setString(const QString& key, const QString& v) override { values[key] = v; ++writes; }
    bool getBool(const QString& key, bool d) const override { return values.value(key, d).toBool(); }
    void setBool(const QString& key, bool v) override { values[key] = v; ++writes; }
    int getInt(const QString& key, int d) const override { return values.value(key, d).toInt(); }
    void setInt(const QString& key, int v) override { values[key] = v; ++writes; }
    double getDouble(const QString& key, double d) const override { return values.value(key, d).toDouble(); }
    void setDouble(const QString& key, double v) override { values[key] = v; ++writes; }
    void flush() override {}

    QMap<QString, QVariant> values;
    int writes = 0;
};

// Filled by recordWarning; a test clears it before installing the handler.
QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings.append(text);
}

} // namespace

// Defaults: source is hidden, gene is visible, CDS and orf are on translation, and gene is not.
// The store receives true entries for source visibility and for both placements, but no colour
// entry, even though getColor answers fixed colours for CDS, source and variation.
TEST(FeatureProperties, AFreshStoreGetsTheDefaultsAndNoColourEntry)
{
    MemorySettings settings;
    FeatureProperties props(&settings);
    EXPECT_FALSE(props.isVisible(QStringLiteral("source")));
    EXPECT_TRUE(props.isVisible(QStringLiteral("gene")));
    EXPECT_TRUE(props.isOnTranslation(QStringLiteral("CDS")));
    EXPECT_TRUE(props.isOnTranslation(QStringLiteral("orf")));
    EXPECT_FALSE(props.isOnTranslation(QStringLiteral("gene")));
    EXPECT_TRUE(settings.values.value(QStringLiteral("/feature_props/visibility/source")).toBool());
    EXPECT_TRUE(settings.values.value(QStringLiteral("/feature_props/on_transl/CDS")).toBool());
    EXPECT_TRUE(settings.values.value(QStringLiteral("/feature_props/on_transl/orf")).toBool());
    EXPECT_TRUE(settings.getEntryList(FeatureProperties::colorGroup).isEmpty());
    EXPECT_EQ(props.getColor(QStringLiteral("CDS")), QColor(150, 255, 255));
    EXPECT_EQ(props.getColor(QStringLiteral("source")), QColor(160, 160, 164));
    EXPECT_EQ(props.getColor(QStringLiteral("variation")), QColor(255, 255, 155));
}

// Choices are written in the inner scope and read back by a fresh instance. Making source visible
// leaves no visibility entry for it, yet the next instance still reports source as visible.
TEST(FeatureProperties, ChoicesAgainstTheDefaultsSurviveTheNextStart)
{
    MemorySettings settings;
    {
        FeatureProperties props(&settings);
        props.setVisible(QStringLiteral("source"), true);
        props.setOnTranslation(QStringLiteral("CDS"), false);
        props.setOnTranslation(QStringLiteral("orf"), false);
        props.setColor(QStringLiteral("gene"), QColor(1, 2, 3));
        props.setColor(QStringLiteral("CDS"), QColor(4, 5, 6));
    }
    EXPECT_FALSE(settings.hasEntry(QStringLiteral("/feature_props/visibility/source")));
    FeatureProperties again(&settings);
    EXPECT_TRUE(again.isVisible(QStringLiteral("source")));
    EXPECT_FALSE(again.isOnTranslation(QStringLiteral("CDS")));
    EXPECT_FALSE(again.isOnTranslation(QStringLiteral("orf")));
    EXPECT_EQ(again.getColor(QStringLiteral("gene")), QColor(1, 2, 3));
    EXPECT_EQ(again.getColor(QStringLiteral("CDS")), QColor(4, 5, 6));
}

// A generated colour for an unknown key is stable across calls. Setting it back stores nothing and
// signals nothing.
TEST(FeatureProperties, SignalsOnlyOnARealChange)
{
    MemorySettings settings;
    FeatureProperties props(&settings);
    QSignalSpy colour(&props, &FeatureProperties::si_onColorChanged);
    QSignalSpy visibility(&props, &FeatureProperties::si_onVisibilityChanged);
    QSignalSpy placement(&props, &FeatureProperties::si_onPlacementChanged);

    const QColor generated = props.getColor(QStringLiteral("cds"));
    EXPECT_EQ(props.getColor(QStringLiteral("cds")), generated);
    const int writesBefore = settings.writes;
    props.setColor(QStringLiteral("cds"), generated);
    EXPECT_EQ(colour.count(), 0);
    EXPECT_EQ(settings.writes, writesBefore) << "a generated colour is not stored";

    // A key never asked before gives one colour signal whose old value is invalid; the new colour
    // is stored as #090909.
    props.setColor(QStringLiteral("never_asked"), QColor(9, 9, 9));
    ASSERT_EQ(colour.count(), 1);
    // Argument 1 of the colour signal is the old colour, argument 2 the new one.
    EXPECT_FALSE(colour.at(0).at(1).value<QColor>().isValid());
    EXPECT_EQ(colour.at(0).at(2).value<QColor>(), QColor(9, 9, 9));
    EXPECT_EQ(settings.values.value(QStringLiteral("/feature_props/color/never_asked")).toString(),
              QStringLiteral("#090909"));

    // Visibility and placement signal only when the new value differs from the current one, so
    // only the last two calls fire.
    props.setVisible(QStringLiteral("gene"), true);
    props.setOnTranslation(QStringLiteral("CDS"), true);
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_EQ(placement.count(), 0);
    props.setVisible(QStringLiteral("gene"), false);
    props.setOnTranslation(QStringLiteral("gene"), true);
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_EQ(visibility.at(0).at(0).toString(), QStringLiteral("gene"));
    EXPECT_FALSE(visibility.at(0).at(1).toBool());
    ASSERT_EQ(placement.count(), 1);
    EXPECT_TRUE(placement.at(0).at(1).toBool());
}

// A stored text that does not parse as a colour is read as yellow, with a warning that names the
// key and the text. The stored entry is left unchanged.
TEST(FeatureProperties, AStoredTextThatIsNoColourGivesYellowAndAWarning)
{
    MemorySettings settings;
    settings.values[QStringLiteral("/feature_props/color/gene")] = QStringLiteral("notacolour");
    warnings.clear();
    // The handler is installed only around the constructor, so the warning must come from loading.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    FeatureProperties props(&settings);
    qInstallMessageHandler(previous);
    EXPECT_EQ(props.getColor(QStringLiteral("gene")), QColor(255, 255, 0));
    EXPECT_TRUE(warnings.contains(QStringLiteral("Color is not valid: gene=notacolour")));
    EXPECT_EQ(settings.values.value(QStringLiteral("/feature_props/color/gene")).toString(),
              QStringLiteral("notacolour"));
}

// Slash, backslash and percent are percent-encoded in the entry name, so the key stays one entry
// and does not become a nested group: a/b\c%d becomes a%2Fb%5Cc%25d. decodeKey leaves a trailing %
// with nothing after it as it is.
TEST(FeatureProperties, KeysWithSlashesStayOneEntry)
{
    MemorySettings settings;
    const QString key = QStringLiteral("a/b\\c%d");
    {
        FeatureProperties props(&settings);
        props.setColor(key, QColor(7, 8, 9));
        props.setVisible(key, false);
    }
    EXPECT_TRUE(settings.getEntryList(FeatureProperties::colorGroup).contains(QStringLiteral("a%2Fb%5Cc%25d")));
    FeatureProperties again(&settings);
    EXPECT_EQ(again.getColor(key), QColor(7, 8, 9));
    EXPECT_FALSE(again.isVisible(key));
    EXPECT_EQ(FeatureProperties::decodeKey(QStringLiteral("50%")), QStringLiteral("50%"));
}

// With no stored or default colour, getColor matches generateColorForName, also for a
// 5000-character key. The failure message shows only the first 8 characters of the key.
TEST(FeatureProperties, AKeyWithoutColourGetsTheColourOfItsName)
{
    MemorySettings settings;
    FeatureProperties props(&settings);
    for (const QString& key : {QStringLiteral("A"), QStringLiteral("misc_binding"), QString(5000, QLatin1Char('z'))})
        EXPECT_EQ(props.getColor(key), generateColorForName(key)) << key.left(8).toStdString();
}

