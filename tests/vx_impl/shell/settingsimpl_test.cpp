/*
 * Tests SettingsImpl, a cache in front of a QSettings store. Keys are normalised, a key's first
 * read fixes its value, writes stay pending until flush, and writing the value already held
 * changes nothing. Removals reach the file at once, reads of another type convert and warn, and a
 * failed flush keeps its keys. Each test uses a new product name, so it gets its own store and
 * SettingsImpl, and store() opens a separate QSettings to see what actually reached the file. Qt
 * warnings are collected through a message handler so tests can count them.
 */
#include "../qtapplication.h"

#include <vx_impl/shell/settingsimpl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// Global because a Qt message handler is a plain function pointer that cannot reach fixture state.
QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only warnings are kept: the conversion and flush problems checked here arrive as warnings.
    if (type == QtWarningMsg)
        warnings.append(text);
}

class SettingsImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new product name per test keeps stores from earlier tests out of the way.
        product = QStringLiteral("SettingsTest %1").arg(++counter);
        settings = std::make_unique<SettingsImpl>(product);
        warnings.clear();
        // Installed after the SettingsImpl is built, so messages from its construction are not
        // recorded. TearDown restores the previous handler.
        previousHandler = qInstallMessageHandler(recordWarning);
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    // The persistent store as another process would see it.
    std::unique_ptr<QSettings> store() const
    {
        // A fresh QSettings per call reads the file as it stands.
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QString::fromLatin1(SettingsImpl::organizationName), product);
    }

    static inline int counter = 0;
    QString product;
    std::unique_ptr<SettingsImpl> settings;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

TEST(SettingsImplKeys, NormalisationFollowsTheFourSteps)
{
    // The cases fit this order. First trim spaces, then replace non-overlapping "//" by "/" in one
    // pass, so "///a" keeps "//a". Then turn backslashes into slashes, so "a\\/b" ends with two,
    // and finally drop a trailing slash, so "/" becomes empty. A leading slash is kept.
    const struct {
        const char* key;
        const char* normalised;
    } cases[] = {
        {" /plugins/list/ ", "/plugins/list"},
        {"//x//", "/x"},
        {"a\\b", "a/b"},
        {"/", ""},
        {"///a", "//a"},
        {"a\\/b", "a//b"},
        {"/mainwindow/x", "/mainwindow/x"},
        {"plugins/list/", "plugins/list"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsImpl::normalizeKey(QString::fromLatin1(c.key)), QString::fromLatin1(c.normalised)) << c.key;
}

TEST_F(SettingsImplTest, SpellingsOfOneKeyShareOneCachedValue)
{
    // " /grp/n/ ", "//grp//n" and "\\grp\\n" all normalise to "/grp/n".
    settings->setInt(QStringLiteral(" /grp/n/ "), 4);
    EXPECT_EQ(settings->getInt(QStringLiteral("//grp//n"), 0), 4);
    EXPECT_EQ(settings->getInt(QStringLiteral("\\grp\\n"), 0), 4);
    // Without the leading slash the cache holds another key.
    EXPECT_EQ(settings->getInt(QStringLiteral("grp/n"), 9), 9);
}

TEST_F(SettingsImplTest, FirstReadFixesTheValueUntilAWrite)
{
    // The first read caches its default of 5, and the later default of 7 is ignored. A read
    // default counts as an entry, but flush does not write it.
    EXPECT_EQ(settings->getInt(QStringLiteral("/x"), 5), 5);
    EXPECT_EQ(settings->getInt(QStringLiteral("/x"), 7), 5);
    EXPECT_TRUE(settings->hasEntry(QStringLiteral("/x")));
    settings->flush();
    EXPECT_FALSE(store()->contains(QStringLiteral("x")));
    EXPECT_FALSE(settings->hasEntry(QStringLiteral("/never_read")));
}

TEST_F(SettingsImplTest, WritesReachTheStoreOnlyOnFlush)
{
    store()->setValue(QStringLiteral("grp/n"), 1);
    store()->setValue(QStringLiteral("grp/sub/deep"), 1);
    settings->setInt(QStringLiteral("/grp/n"), 3);
    settings->setInt(QStringLiteral("/grp/m"), 4);
    // Before flush, getEntryList sees only the store. n is stored, m is only pending and sub is a
    // group, so the list is just n; after flush, m and n come back sorted.
    EXPECT_EQ(settings->getEntryList(QStringLiteral("/grp")), QStringList{QStringLiteral("n")});
    EXPECT_EQ(store()->value(QStringLiteral("grp/n")).toInt(), 1);

    settings->flush();
    EXPECT_EQ(settings->getEntryList(QStringLiteral("/grp/")), (QStringList{QStringLiteral("m"), QStringLiteral("n")}));
    EXPECT_EQ(store()->value(QStringLiteral("grp/n")).toInt(), 3);
}

TEST_F(SettingsImplTest, WritingTheValueAlreadyReadWritesNothing)
{
    store()->setValue(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(settings->getString(QStringLiteral("/k"), QString()), QStringLiteral("v"));
    // Setting the value just read is not a change, so flush leaves the other writer's text in
    // place.
    settings->setString(QStringLiteral("/k"), QStringLiteral("v"));
    store()->setValue(QStringLiteral("k"), QStringLiteral("changed elsewhere"));
    settings->flush();
    EXPECT_EQ(store()->value(QStringLiteral("k")).toString(), QStringLiteral("changed elsewhere"));
}

TEST_F(SettingsImplTest, RemovalCancelsAPendingWriteAndAllowsTheSameTextAgain)
{
    store()->setValue(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(settings->getString(QStringLiteral("/k"), QString()), QStringLiteral("v"));
    settings->setString(QStringLiteral("/pending"), QStringLiteral("p"));
    // removeEntry reports false for a key known only from a pending write and true for one read
    // from the store. The pending write is cancelled and never reaches the store.
    EXPECT_FALSE(settings->removeEntry(QStringLiteral("/pending")));
    EXPECT_TRUE(settings->removeEntry(QStringLiteral("/k")));
    EXPECT_FALSE(settings->hasEntry(QStringLiteral("/k")));

    // After removal, the same text counts as a change again and is written.
    settings->setString(QStringLiteral("/k"), QStringLiteral("v"));
    settings->flush();
    EXPECT_EQ(store()->value(QStringLiteral("k")).toString(), QStringLiteral("v"));
    EXPECT_FALSE(store()->contains(QStringLiteral("pending")));
}

TEST_F(SettingsImplTest, HostAndPluginSpellingsNameOneStoredEntry)
{
    settings->setString(QStringLiteral("/plugins/list/ospelt"), QStringLiteral("/opt/ospelt.vxp"));
    settings->flush();
    // A second SettingsImpl on the same product reads the entry by the spelling without the
    // leading slash and lists it under a group given with a trailing slash.
    SettingsImpl pluginView(product);
    EXPECT_EQ(pluginView.getString(QStringLiteral("plugins/list/ospelt"), QString()), QStringLiteral("/opt/ospelt.vxp"));
    EXPECT_EQ(pluginView.getEntryList(QStringLiteral("/plugins/list/")), QStringList{QStringLiteral("ospelt")});
}

TEST_F(SettingsImplTest, CachedValuesOfAnotherTypeAreConvertedAndLogged)
{
    settings->setInt(QStringLiteral("/i"), 1);
    // A read of another type converts the value and logs a warning naming the expected type. The
    // parenthesised tail is taken from the message itself, so only the text before it is checked.
    EXPECT_FALSE(settings->getBool(QStringLiteral("/i"), true));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("ASSERT: \"v.type() == QVariant::Bool\" in SettingsImpl (%1)")
                                    .arg(warnings.first().section(QLatin1Char('('), -1).chopped(1)));

    settings->setBool(QStringLiteral("/b"), true);
    // Each cross-type read below logs once, eight in all. true becomes 1 and "true", -2.7
    // truncates to -2, and "2.5" reads as 2.5 but as int 0, not the default 9.
    EXPECT_EQ(settings->getInt(QStringLiteral("/b"), 0), 1);
    EXPECT_EQ(settings->getString(QStringLiteral("/b"), QString()), QStringLiteral("true"));
    settings->setDouble(QStringLiteral("/d"), -2.7);
    EXPECT_EQ(settings->getInt(QStringLiteral("/d"), 0), -2);
    EXPECT_EQ(settings->getString(QStringLiteral("/d"), QString()), QStringLiteral("-2.7"));
    settings->setString(QStringLiteral("/s"), QStringLiteral("2.5"));
    EXPECT_EQ(settings->getDouble(QStringLiteral("/s"), 0), 2.5);
    EXPECT_EQ(settings->getInt(QStringLiteral("/s"), 9), 0);
    settings->setInt(QStringLiteral("/n"), 42);
    EXPECT_EQ(settings->getString(QStringLiteral("/n"), QString()), QStringLiteral("42"));
    EXPECT_EQ(warnings.size(), 8);
}

TEST_F(SettingsImplTest, StoredTextsThatAreNoValueOfTheTypeGiveTheDefault)
{
    auto s = store();
    s->setValue(QStringLiteral("n"), QStringLiteral("abc"));
    s->setValue(QStringLiteral("b"), QStringLiteral("maybe"));
    s->setValue(QStringLiteral("d"), QStringLiteral("1.5x"));
    s->sync();
    // A stored text that does not parse gives the caller's default. A cached value of another type
    // converts to 0 instead, as "2.5" did above.
    EXPECT_EQ(settings->getInt(QStringLiteral("/n"), 4), 4);
    EXPECT_TRUE(settings->getBool(QStringLiteral("/b"), true));
    EXPECT_EQ(settings->getDouble(QStringLiteral("/d"), 0.25), 0.25);
}

TEST_F(SettingsImplTest, EveryTypeRoundTripsThroughTheStore)
{
    settings->setString(QStringLiteral("/t/s"), QStringLiteral("a text, with = signs"));
    settings->setInt(QStringLiteral("/t/i"), -17);
    settings->setBool(QStringLiteral("/t/b"), true);
    settings->setDouble(QStringLiteral("/t/d"), 0.1);
    settings->flush();

    SettingsImpl next(product);
    EXPECT_EQ(next.getString(QStringLiteral("/t/s"), QString()), QStringLiteral("a text, with = signs"));
    EXPECT_EQ(next.getInt(QStringLiteral("/t/i"), 0), -17);
    EXPECT_TRUE(next.getBool(QStringLiteral("/t/b"), false));
    // 0.1 is compared exactly, so the round trip must keep every bit of the double.
    EXPECT_EQ(next.getDouble(QStringLiteral("/t/d"), 0), 0.1);
}

TEST_F(SettingsImplTest, NotANumberIsNeverTakenForAnUnchangedValue)
{
    settings->setDouble(QStringLiteral("/nan"), std::nan(""));
    settings->flush();
    store()->setValue(QStringLiteral("nan"), QStringLiteral("changed elsewhere"));
    // NaN never equals itself, so this write is not taken for an unchanged value and overwrites
    // the other writer's text.
    settings->setDouble(QStringLiteral("/nan"), std::nan(""));
    settings->flush();
    EXPECT_NE(store()->value(QStringLiteral("nan")).toString(), QStringLiteral("changed elsewhere"));
}

TEST_F(SettingsImplTest, AFailedFlushKeepsItsKeysForTheNextFlush)
{
    const QString fileName = store()->fileName();
    ASSERT_TRUE(QDir().mkpath(fileName)); // a folder where the store's file must go: every write fails

    settings->setString(QStringLiteral("/recent_files/rf1"), QStringLiteral("/data/a.gb"));
    // The flush warns and no file appears.
    settings->flush();
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_FALSE(QFileInfo(fileName).isFile());

    ASSERT_TRUE(QDir(fileName).removeRecursively());
    // No new write comes before this flush, yet it stores the key kept from the failed one.
    settings->flush();
    EXPECT_EQ(store()->value(QStringLiteral("recent_files/rf1")).toString(), QStringLiteral("/data/a.gb"));
}

// Another process reads the file, not this process's pending changes, so the file's bytes are checked.
TEST_F(SettingsImplTest, ARemovalReachesTheFileAtOnce)
{
    const QString fileName = store()->fileName();
    store()->setValue(QStringLiteral("plugins/loading/mark"), QStringLiteral("4711"));
    store()->sync();
    const auto fileText = [&] {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(fileText().contains("4711"));

    // There is no flush: the file's bytes lose the value at once.
    EXPECT_TRUE(settings->removeEntry(QStringLiteral("/plugins/loading/mark")));
    EXPECT_FALSE(fileText().contains("4711"));
}

// A plug-in's literal keys and values point into its library, which is unloaded long before the
// store is flushed or closed: the store keeps copies of its own. The buffer overwritten below stands
// for the unloaded library.
TEST_F(SettingsImplTest, KeepsNoTextOfTheCaller)
{
    char16_t key[] = u"plugin/kit/config";
    char16_t value[] = u"kit.conf";
    char16_t fallback[] = u"fallback";
    // fromRawData wraps the buffer without copying, so these strings alias the arrays.
    const auto foreign = [](const char16_t* text, qsizetype size) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(text), size);
    };
    // 17 and 8 are the character counts of the key and value, without the terminating zero.
    settings->setString(foreign(key, 17), foreign(value, 8));
    EXPECT_EQ(settings->getString(foreign(u"plugin/kit/other", 16), foreign(fallback, 8)), "fallback");
    // Overwriting everything but the terminator spoils any string still aliasing these buffers.
    // The reads below pass only if the store copied the key, the value and the fallback it cached
    // at the first read.
    std::fill(std::begin(key), std::end(key) - 1, u'x');
    std::fill(std::begin(value), std::end(value) - 1, u'x');
    std::fill(std::begin(fallback), std::end(fallback) - 1, u'x');

    EXPECT_EQ(settings->getString(QStringLiteral("plugin/kit/config"), QString()), "kit.conf");
    EXPECT_EQ(settings->getString(QStringLiteral("plugin/kit/other"), QString()), "fallback");
    settings->flush();
    EXPECT_EQ(store()->value(QStringLiteral("plugin/kit/config")).toString(), "kit.conf");
}
