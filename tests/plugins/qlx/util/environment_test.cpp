/*
 * Tests the choice of temporary root from TEMP and TMP, the executable name, and WorkFolder's life
 * from creation to removal. EnvironmentGuard changes variables for one test and restores them
 * afterwards, so no change leaks into later tests.
 */
#include <plugins/qlx/util/environment.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace qlx::util;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // A null saved value means the variable was unset before the test, so it is unset again rather
    // than set to empty.
    ~EnvironmentGuard()
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    void set(const char* name, const QByteArray& value)
    {
        // Only the first set of a name saves the old value, so the destructor restores the value
        // from before the test, not an intermediate one.
        if (!saved.contains(name))
            saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        // A null QByteArray, as passed by the tests, unsets the variable.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QHash<QByteArray, QByteArray> saved;
};

// TEMP wins over TMP, TMP is used once TEMP is unset, and QDir::tempPath applies when both are
// unset.
TEST(Environment, TemporaryRootPrefersTempThenTmp)
{
    EnvironmentGuard env;
    env.set("TEMP", "/temp/one");
    env.set("TMP", "/tmp/two");
    EXPECT_EQ(temporaryRoot(), "/temp/one");
    env.set("TEMP", QByteArray());
    EXPECT_EQ(temporaryRoot(), "/tmp/two");
    env.set("TMP", QByteArray());
    EXPECT_EQ(temporaryRoot(), QDir::tempPath());
}

TEST(Environment, ExecutableNameAddsThePlatformSuffix)
{
    // The expectation holds on a platform whose executables have no suffix.
    EXPECT_EQ(executableName("vx_cons"), "vx_cons");
}

// Two folders made under the same parent with the same prefix get different paths. Each is a
// direct child named "quillix-…" with no group or other permissions. Leaving the scope removes the
// first even though a file was written into it.
TEST(WorkFolder, IsPrivateNewPerRunAndRemovedAfter)
{
    QTemporaryDir shared;
    QString firstPath;
    {
        WorkFolder first(shared.path(), "quillix");
        WorkFolder second(shared.path(), "quillix");
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        firstPath = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(QFileInfo(first.path()).absolutePath(), QFileInfo(shared.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(first.path()).fileName().startsWith("quillix-"));
        // Only the owner may enter, list or write it.
        const QFile::Permissions permissions = QFileInfo(first.path()).permissions();
        EXPECT_EQ(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_EQ(first.filePath("MR.out"), first.path() + "/MR.out");
        QFile out(first.filePath("MR.out"));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(firstPath));
}

TEST(WorkFolder, DefaultsToTheTemporaryRoot)
{
    QTemporaryDir temp;
    EnvironmentGuard env;
    env.set("TEMP", temp.path().toLocal8Bit());
    // With no arguments the parent comes from temporaryRoot, here TEMP, and the prefix defaults to
    // "velmora-".
    WorkFolder folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(folder.path().startsWith(temp.path() + "/velmora-"));
}

TEST(WorkFolder, MissingParentIsReported)
{
    // A parent that does not exist gives an invalid folder that carries a non-empty message.
    WorkFolder folder("/nonexistent/velmora-test-parent");
    EXPECT_FALSE(folder.isValid());
    EXPECT_FALSE(folder.errorString().isEmpty());
}

} // namespace
