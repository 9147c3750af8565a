/*
 * Drives ComponentManager against the system-scope settings store that commonData opens, with
 * RecordingPrompts recording every message, question and file dialog and feeding back scripted
 * answers and chosen files. SetUp clears the store before each test, so each one starts with no
 * component registered. The tests then plant paths in the store or answers in prompts, and check
 * both what was shown and what ended up stored.
 */
#include "../qtapplication.h"
#include "recordingprompts.h"

#include <vx_impl/shell/componentmanager.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

QSettings commonData()
{
    // Each call opens a new QSettings object on the store named by the manager's own constants, so
    // reads here see whatever was written to that store before.
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope,
                     QString::fromLatin1(ComponentManager::organizationName),
                     QString::fromLatin1(ComponentManager::storeName));
}

class ComponentManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings store = commonData();
        // This clears the real system-scope store on the machine, not a copy, and every test
        // relies on starting from it empty.
        store.clear();
    }
    // prompts is declared before manager, so it is constructed first and destroyed last.
    RecordingPrompts prompts;
    ComponentManager manager;
};

} // namespace

TEST_F(ComponentManagerTest, TheFirstRegisteredPathIsKept)
{
    // With the store empty, registering writes the test binary's own path; after another path is
    // planted, a second registration leaves that path as it is.
    manager.registerComponent(2);
    EXPECT_EQ(commonData().value(QStringLiteral("Velmora")).toString(), QCoreApplication::applicationFilePath());

    commonData().setValue(QStringLiteral("Velmora"), QStringLiteral("/opt/first/Velmora"));
    manager.registerComponent(2);
    EXPECT_EQ(commonData().value(QStringLiteral("Velmora")).toString(), QStringLiteral("/opt/first/Velmora"));
}

TEST_F(ComponentManagerTest, UnnamedAndUnregisteredComponentsAreNotRun)
{
    // With an empty store, the first run shows nothing at all, while the second shows exactly one
    // Error box saying the application is not installed.
    manager.runConverter();
    EXPECT_TRUE(prompts.messages.isEmpty());
    manager.runKelmara();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("Error"));
    EXPECT_TRUE(prompts.messages.first().text.startsWith(QStringLiteral("This application is either not installed")));
}

TEST_F(ComponentManagerTest, AStoredPathThatIsNoExecutableIsNeverRun)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("echo not a program\n");
    f.close();
    // The planted value names no executable and holds shell syntax; the test checks that it is
    // never run and never overwritten.
    commonData().setValue(QStringLiteral("Kelmara"), QStringLiteral("notes.txt; rm -rf ~"));

    // No: nothing happens. Yes: a non-executable choice asks again; a cancelled choice stops silently.
    manager.runKelmara();
    // Trace: the first run's question gets No. In the second, Yes opens a file dialog at an empty
    // path, the text file is chosen and is not executable, Yes to the third question opens a
    // dialog at that file, and with no file left the choice is cancelled, giving three questions
    // and two start paths.
    prompts.answers = {true, true};
    prompts.chosenFiles = {text};
    manager.runKelmara();
    EXPECT_EQ(prompts.questions.size(), 3);
    EXPECT_EQ(prompts.questions.at(2).text, QStringLiteral("This file isn't executable. Do you want to select another?"));
    EXPECT_EQ(prompts.fileDialogStartPaths, (QStringList{QString(), text}));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(commonData().value(QStringLiteral("Kelmara")).toString(), QStringLiteral("notes.txt; rm -rf ~"));
}

TEST_F(ComponentManagerTest, ALocatedExecutableIsStoredAndStartedDirectly)
{
    commonData().setValue(QStringLiteral("Kelmara2"), QStringLiteral("/no/such/program"));
    // The stored path does not exist; one Yes leads to choosing /bin/true, which replaces the old
    // value in the store, and no message box is shown.
    prompts.answers = {true};
    prompts.chosenFiles = {QStringLiteral("/bin/true")};
    manager.runComponent(4);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(commonData().value(QStringLiteral("Kelmara2")).toString(), QStringLiteral("/bin/true"));
}
