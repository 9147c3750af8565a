/*
 * PluginHome keeps a plug-in's engine and configuration file names under plugin/<name> in a
 * settings store and finds the folder that holds them. Construction writes any name not yet stored
 * and flushes once; stored names win over the given ones. findHome takes the stored folder, else
 * the given default, without asking when it holds an executable engine and any named configuration
 * file; otherwise it alternates a warning and a directory chooser until a folder qualifies or the
 * user gives up, storing only a chosen folder. MemorySettings counts flushes;
 * RecordingPluginPrompts replays queued answers and records each prompt.
 */
#include <plugins/qlx/util/pluginhome.h>

#include <tests/plugins/qlx/testkit/enginehome.h>
#include <tests/plugins/qlx/testkit/memorysettings.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

using namespace qlx::util;

namespace {

// Keys are plugin/ followed by the name given to PluginHome.
const QString prefix = QStringLiteral("plugin/Consensus");

// A home holding the engine and the configuration file, as a shipped plug-in's folder does.
struct FullHome : EngineHome {
    // Set-up failures are recorded with EXPECT, so a home that failed to build shows up as a
    // failure in the test using it.
    FullHome()
    {
        EXPECT_TRUE(installEngine("vx_cons"));
        EXPECT_TRUE(writeFile("consensus.conf", "[CRP]\nwin=21\n"));
    }
};

TEST(PluginHome, FirstConstructionStoresNamesAndFlushes)
{
    MemorySettings settings;
    PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf");
    // One flush for two new keys: the constructor writes config and exec, then flushes once.
    EXPECT_EQ(settings.flushCount, 1);
    EXPECT_EQ(settings.flushed.value(prefix + "/config").toString(), "consensus.conf");
    EXPECT_EQ(settings.flushed.value(prefix + "/exec").toString(), "vx_cons");
    // Construction writes no home_dir.
    EXPECT_FALSE(settings.hasEntry(prefix + "/home_dir"));
    EXPECT_EQ(home.keyPrefix(), prefix);

    // Stored names win over the constructor's; nothing new is written, so nothing is flushed.
    settings.setString(prefix + "/exec", "vx_cons_custom");
    settings.flush();
    PluginHome again(&settings, "Consensus", "vx_cons", "consensus.conf", "/opt/velmora/plugins/consensus");
    // Still two: the first construction's flush and the explicit one; the second construction
    // finds both names stored and writes nothing.
    EXPECT_EQ(settings.flushCount, 2);
    EXPECT_EQ(again.programFileName(), "vx_cons_custom");
    // The path joins the default folder with the stored name, vx_cons_custom, not the
    // constructor's vx_cons.
    EXPECT_EQ(again.programPath(), "/opt/velmora/plugins/consensus/vx_cons_custom");
    EXPECT_EQ(again.configPath(), "/opt/velmora/plugins/consensus/consensus.conf");
}

TEST(PluginHome, WithoutConfigurationFileOnlyTheEngineCounts)
{
    MemorySettings settings;
    EngineHome dir;
    ASSERT_TRUE(dir.installEngine("ospelt2"));
    // A null configuration name is neither stored nor checked.
    PluginHome home(&settings, "ospelt", "ospelt2", QString(), dir.path());
    EXPECT_FALSE(settings.hasEntry("plugin/ospelt/config"));
    EXPECT_TRUE(home.configFileName().isNull());
    RecordingPluginPrompts prompts;
    EXPECT_TRUE(home.findHome());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST(PluginHome, ShippedHomeIsFoundWithoutAskingAndNotStored)
{
    MemorySettings settings;
    FullHome dir;
    PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf", dir.path());
    RecordingPluginPrompts prompts;
    EXPECT_TRUE(home.findHome());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(settings.hasEntry(prefix + "/home_dir"));
    // homeDir reports the default folder in absolute form even though it was never stored.
    EXPECT_EQ(home.homeDir(), QDir(dir.path()).absolutePath());
}

// Trace: the default folder fails, then each chooser answer is checked in turn; the engine-only
// folder and the non-executable one fail and the third qualifies, giving a warning and a chooser
// three times each, six prompts.
TEST(PluginHome, BrokenHomeAsksUntilAFolderHoldsBothFiles)
{
    MemorySettings settings;
    EngineHome broken;                 // neither file
    EngineHome engineOnly;             // the engine but no configuration
    ASSERT_TRUE(engineOnly.installEngine("vx_cons"));
    EngineHome notExecutable;          // both, but the engine may not run
    // writeFile gives no executable permission, unlike installEngine, so this folder holds both
    // names yet fails.
    ASSERT_TRUE(notExecutable.writeFile("vx_cons", "#!/bin/sh\n"));
    ASSERT_TRUE(notExecutable.writeFile("consensus.conf", "[CRP]\n"));
    FullHome good;
    PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf", broken.path());

    RecordingPluginPrompts prompts;
    for (int i = 0; i < 3; ++i)
        prompts.buttonAnswers.enqueue(QMessageBox::Ok);
    for (const QString& path : {engineOnly.path(), notExecutable.path(), good.path()})
        prompts.pathAnswers.enqueue(path);
    EXPECT_TRUE(home.findHome());

    ASSERT_EQ(prompts.shown.size(), 6);
    EXPECT_EQ(prompts.shown[0].kind, "message");
    EXPECT_EQ(prompts.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.shown[0].caption, "Can't locate Consensus home directory");
    EXPECT_TRUE(prompts.shown[0].text.endsWith("\n\nSearch Consensus home directory"));
    EXPECT_EQ(prompts.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(prompts.shown[1].kind, "directory");
    // The first chooser starts at no folder, not at the failed default.
    EXPECT_EQ(prompts.shown[1].start, QString());
    // Each later chooser starts in the folder chosen last.
    EXPECT_EQ(prompts.shown[3].start, engineOnly.path());
    EXPECT_EQ(prompts.shown[5].start, notExecutable.path());

    // The chosen home is stored, and left to the store's own flush.
    EXPECT_EQ(settings.getString(prefix + "/home_dir", QString()), QDir(good.path()).absolutePath());
    // flushed shows only what a flush wrote; setting home_dir does not flush.
    EXPECT_FALSE(settings.flushed.contains(prefix + "/home_dir"));
    EXPECT_EQ(home.configPath(), QDir(good.path()).absolutePath() + "/consensus.conf");
}

// The warning names each file the folder lacks, the folder, and why; in the program's catalogue
// language when that is installed.
TEST(PluginHome, WarningNamesTheEngineTheFolderAndTheReason)
{
    EngineHome noEngine;
    ASSERT_TRUE(noEngine.writeFile("consensus.conf", "[CRP]\n"));
    EngineHome notExecutable;
    ASSERT_TRUE(notExecutable.writeFile("vx_cons", "#!/bin/sh\n"));
    ASSERT_TRUE(notExecutable.writeFile("consensus.conf", "[CRP]\n"));
    EngineHome engineIsAFolder;
    ASSERT_TRUE(QDir(engineIsAFolder.path()).mkdir("vx_cons"));
    ASSERT_TRUE(engineIsAFolder.writeFile("consensus.conf", "[CRP]\n"));
    EngineHome empty;
    // Expected texts name the folder in absolute form.
    const auto abs = [](const EngineHome& home) { return QDir(home.path()).absolutePath(); };

    QTranslator russian;
    // The catalogue is loaded from the Qt resource system, so it must be built into the test
    // program.
    ASSERT_TRUE(russian.load(QStringLiteral(":/transl/vx_impl_ru.qm")));
    // Each home is held by reference and outlives the table. A folder named like the engine reads
    // as a missing engine, and with both files absent the configuration line comes before the
    // engine line.
    const struct {
        const char* what;
        const EngineHome& home;
        bool inRussian;
        QString caption;
        QString text;
    } cases[] = {
        {"engine missing", noEngine, false, "Can't locate Consensus home directory",
         "The engine program vx_cons is not in the folder " + abs(noEngine)
             + ".\n\nSearch Consensus home directory"},
        {"engine not executable", notExecutable, false, "Can't locate Consensus home directory",
         "The engine program vx_cons in the folder " + abs(notExecutable)
             + " is not executable.\n\nSearch Consensus home directory"},
        {"engine a folder", engineIsAFolder, false, "Can't locate Consensus home directory",
         "The engine program vx_cons is not in the folder " + abs(engineIsAFolder)
             + ".\n\nSearch Consensus home directory"},
        {"both missing", empty, false, "Can't locate Consensus home directory",
         "The configuration file consensus.conf is not in the folder " + abs(empty)
             + ".\nThe engine program vx_cons is not in the folder " + abs(empty)
             + ".\n\nSearch Consensus home directory"},
        {"engine missing, Russian", noEngine, true, "Не найдена рабочая папка модуля Consensus",
         "Программа vx_cons не найдена в папке " + abs(noEngine) + ".\n\nВыбрать рабочую папку модуля Consensus?"},
        {"engine not executable, Russian", notExecutable, true, "Не найдена рабочая папка модуля Consensus",
         "Программу vx_cons в папке " + abs(notExecutable)
             + " нельзя запустить: у файла нет права на выполнение.\n\nВыбрать рабочую папку модуля Consensus?"},
        {"both missing, Russian", empty, true, "Не найдена рабочая папка модуля Consensus",
         "Файл настроек consensus.conf не найден в папке " + abs(empty) + ".\nПрограмма vx_cons не найдена в папке "
             + abs(empty) + ".\n\nВыбрать рабочую папку модуля Consensus?"},
    };
    for (const auto& c : cases) {
        // Only the translated cases install the catalogue, right before construction and findHome,
        // so the caption and text are looked up through it.
        if (c.inRussian)
            QCoreApplication::installTranslator(&russian);
        MemorySettings settings;
        PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf", c.home.path());
        RecordingPluginPrompts prompts;
        // No answers are queued, so the single warning goes unanswered and findHome gives up.
        EXPECT_FALSE(home.findHome()) << c.what;
        // Removed before any ASSERT, so a failing case cannot leave the catalogue installed for
        // the cases and tests that follow.
        QCoreApplication::removeTranslator(&russian);
        ASSERT_EQ(prompts.shown.size(), 1) << c.what;
        EXPECT_EQ(prompts.shown[0].caption, c.caption) << c.what;
        EXPECT_EQ(prompts.shown[0].text, c.text) << c.what;
    }
}

// Each case gives up at a different prompt: at the first warning, at the first chooser, or at the
// second warning after choosing the same broken folder again; the counts of prompts shown follow
// from that.
TEST(PluginHome, GivingUpReturnsFalseAndStoresNothing)
{
    EngineHome broken;
    const struct {
        const char* what;
        QList<QMessageBox::StandardButton> buttons;
        QStringList paths;
        int shown;
    } cases[] = {
        {"cancel the warning", {QMessageBox::Cancel}, {}, 1},
        {"cancel the chooser", {QMessageBox::Ok}, {}, 2},
        {"cancel the second warning", {QMessageBox::Ok, QMessageBox::Cancel}, {broken.path()}, 3},
    };
    for (const auto& c : cases) {
        MemorySettings settings;
        PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf", broken.path());
        RecordingPluginPrompts prompts;
        for (auto button : c.buttons)
            prompts.buttonAnswers.enqueue(button);
        for (const QString& path : c.paths)
            prompts.pathAnswers.enqueue(path);
        EXPECT_FALSE(home.findHome()) << c.what;
        EXPECT_EQ(prompts.shown.size(), c.shown) << c.what;
        // Giving up stores no home, whatever was chosen before.
        EXPECT_FALSE(settings.hasEntry(prefix + "/home_dir")) << c.what;
    }
}

// A stored home_dir is used in preference to the default even when both folders qualify, and
// homeDir reports it before findHome runs.
TEST(PluginHome, StoredHomeWinsOverTheDefault)
{
    MemorySettings settings;
    FullHome stored;
    FullHome shipped;
    settings.setString(prefix + "/home_dir", stored.path());
    PluginHome home(&settings, "Consensus", "vx_cons", "consensus.conf", shipped.path());
    EXPECT_EQ(home.homeDir(), QDir(stored.path()).absolutePath());
    RecordingPluginPrompts prompts;
    EXPECT_TRUE(home.findHome());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
