/*
 * Checks the program's start-up path. This covers runVelmora with a catalogue that cannot be
 * loaded, the SIGXFSZ disposition it sets, lookups of embedded data, and how openFirstFile chooses
 * what to open from the command line. It also covers the StartupDialog offered when no file is
 * named. The fixture builds one MainWindow whose open road only records paths, so tests see what
 * would be opened without loading anything. RecordingPrompts stands in for message boxes, file
 * dialogs and the modal run of the dialog, whose dialogAction clicks its buttons. Some tests call
 * the dialog's slots directly to reach states a click cannot.
 */
#include "../qtapplication.h"
#include "recordingprompts.h"

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/programentry.h>
#include <vx_impl/shell/settingsimpl.h>
#include <vx_impl/shell/startupdialog.h>

#include <openapi/settings.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>

namespace {

// Members are built in declaration order, so prompts is installed before window exists. Members
// are destroyed in reverse order, so prompts also outlives it.
class ProgramEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(SettingsImpl::organizationName),
                        QString::fromLatin1(MainWindow::productName));
        store.clear();
        // Every file the window would open is appended to opened instead.
        window.setOpenRoad([this](MainWindow&, const QFileInfo& file) { opened.append(file.filePath()); });
    }

    // Writes a one-record FASTA text so the path names an existing, non-empty file.
    QString makeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(">s\nACGT\n");
        return path;
    }

    // Reads the first-column text of each top-level row, in list order.
    QStringList rows(const StartupDialog& dialog) const
    {
        QStringList texts;
        for (int i = 0; i < dialog.recentFilesList()->topLevelItemCount(); ++i)
            texts.append(dialog.recentFilesList()->topLevelItem(i)->text(0));
        return texts;
    }

    QTemporaryDir dir;
    RecordingPrompts prompts;
    MainWindow window;
    QStringList opened;
};

} // namespace

TEST(ProgramEntry, ACatalogueThatCannotBeLoadedEndsWithInternalError)
{
    QApplication* app = qApp;
    // Both an empty and a junk catalogue must give exit code 2, the single stdout line "internal
    // error" and no top-level widget left behind.
    for (const QByteArray& catalogue : {QByteArray(), QByteArray("not a catalogue at all, just bytes")}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(runVelmora(*app, catalogue), 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "internal error\n");
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "no window is created";
    }
}

// Under a file-size limit (ulimit -f) the system ends a process that writes past it by SIGXFSZ; the
// program ignores it, so that a save fails with its reason and the program goes on.
TEST(ProgramEntry, TheProgramIgnoresTheFileSizeSignal)
{
    // Resetting to the default first means the check below sees what runVelmora set, even though
    // the empty catalogue makes it fail. The old disposition is restored at the end.
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runVelmora(*qApp, QByteArray()), 2);
    // The captured error line is discarded; capturing only keeps it out of the test output.
    testing::internal::GetCapturedStdout();
    struct sigaction now {};
    // With a null new action, sigaction only reports the current one.
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::signal(SIGXFSZ, previous);
}

TEST(ProgramEntry, EmbeddedDataIsFoundByItsExactName)
{
    EXPECT_TRUE(findEmbeddedData(QStringLiteral("transl/no_such_catalogue.qm")).isEmpty());
    EXPECT_TRUE(findEmbeddedData(QStringLiteral("")).isEmpty());
}

TEST_F(ProgramEntryTest, TheFirstArgumentIsOpenedWhenItIsAnExistingFile)
{
    const QString file = makeFile(QStringLiteral("genome.fa"));
    const struct {
        // Only the second argument is looked at. Later arguments are ignored, a directory is
        // refused, and when the second argument names a missing file, a valid file after it is not
        // tried.
        QStringList arguments;
        QStringList opened;
    } cases[] = {
        {{QStringLiteral("Velmora"), file}, {file}},
        {{QStringLiteral("Velmora"), file, QStringLiteral("ignored")}, {file}},
        {{QStringLiteral("Velmora"), dir.path()}, {}},
        {{QStringLiteral("Velmora"), dir.filePath(QStringLiteral("missing.fa")), file}, {}},
    };
    for (const auto& c : cases) {
        opened.clear();
        testing::internal::CaptureStderr();
        openFirstFile(window, c.arguments);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, c.opened) << qPrintable(c.arguments.join(QLatin1Char(' ')));
        // A bad argument is named in one line on standard error; a good one says nothing.
        if (c.opened.isEmpty()) {
            EXPECT_NE(said.find(c.arguments.at(1).toStdString()), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ProgramEntryTest, WithoutAnArgumentTheSwitchedOffDialogOpensNothing)
{
    // With the switch set, runStartupDialog returns an empty file info, and openFirstFile with
    // only the program name opens nothing.
    window.getSettings()->setBool(StartupDialog::neverShowKey(), true);
    EXPECT_EQ(StartupDialog::neverShowKey(), QStringLiteral("/startup/never_show_startup_dialog"));
    EXPECT_TRUE(runStartupDialog(&window).filePath().isEmpty());
    openFirstFile(window, {QStringLiteral("Velmora")});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ProgramEntryTest, TheNeverShowBoxIsStoredHoweverTheDialogEnds)
{
    const QString file = makeFile(QStringLiteral("recent.fa"));
    window.addRecentFile(file);
    // The checked box is stored even though Close ends the dialog without a file.
    prompts.dialogAction = [](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QCheckBox*>(QStringLiteral("neverShowCB"))->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    };
    openFirstFile(window, {QStringLiteral("Velmora")});
    EXPECT_EQ(prompts.dialogsRun, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(window.getSettings()->getBool(StartupDialog::neverShowKey(), false));

    // Switched off, the dialog is not offered again.
    openFirstFile(window, {QStringLiteral("Velmora")});
    // The dialog count stays at 1: the switched-off dialog was not run again.
    EXPECT_EQ(prompts.dialogsRun, 1);

    window.getSettings()->setBool(StartupDialog::neverShowKey(), false);
    // Opening the preselected row opens the recent file. The unchecked box is stored as false,
    // which the default of true in the check below would otherwise hide.
    prompts.dialogAction = [](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("openSelButton"))->click();
    };
    openFirstFile(window, {QStringLiteral("Velmora")});
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_FALSE(window.getSettings()->getBool(StartupDialog::neverShowKey(), true));
}

TEST_F(ProgramEntryTest, TheDialogListsRecentFilesMostRecentFirst)
{
    window.addRecentFile(QStringLiteral("/data/older.gb"));
    window.addRecentFile(QStringLiteral("/data/newer.gb"));
    StartupDialog dialog(&window);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("startup_dialog"));
    // Rows run newest first. The first row is current and selected, so Open is enabled at once,
    // and the dialog is at least 426 by 282.
    EXPECT_EQ(rows(dialog), (QStringList{QStringLiteral("/data/newer.gb"), QStringLiteral("/data/older.gb")}));
    EXPECT_TRUE(dialog.openSelectedButton()->isEnabled());
    EXPECT_EQ(dialog.recentFilesList()->currentItem(), dialog.recentFilesList()->topLevelItem(0));
    EXPECT_TRUE(dialog.recentFilesList()->topLevelItem(0)->isSelected());
    EXPECT_GE(dialog.width(), 426);
    EXPECT_GE(dialog.height(), 282);

    // With no current row, the open button is disabled.
    dialog.sl_currentChanged(nullptr);
    EXPECT_FALSE(dialog.openSelectedButton()->isEnabled());
}

TEST_F(ProgramEntryTest, WithoutRecentFilesTheOpenButtonIsDisabled)
{
    StartupDialog dialog(&window);
    EXPECT_EQ(dialog.recentFilesList()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.openSelectedButton()->isEnabled());
    // Called directly while the button is disabled, the slot neither accepts nor picks a file.
    dialog.sl_openSelectedClicked();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getResultFile().filePath().isEmpty());
}

TEST_F(ProgramEntryTest, AMissingRecentFileIsReportedAndTakenOutOfTheList)
{
    const QString present = makeFile(QStringLiteral("present.fa"));
    const QString gone = dir.filePath(QStringLiteral("gone.gb"));
    window.addRecentFile(present);
    window.addRecentFile(gone);
    StartupDialog dialog(&window);
    dialog.show();

    // The preselected row is gone.gb, the most recent entry. Opening it warns and removes only
    // that row from the dialog; the window's list of two and the dialog's visibility are left
    // alone.
    dialog.openSelectedButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("file_not_found"));
    EXPECT_EQ(prompts.messages.first().text, QStringLiteral("file_not_found : \"%1\"").arg(gone));
    EXPECT_EQ(rows(dialog), QStringList{present});
    EXPECT_EQ(window.getRecentFiles().size(), 2) << "the main window's list is not changed";
    EXPECT_TRUE(dialog.isVisible());

    // Double-clicking the remaining row accepts with its path.
    dialog.sl_doubleClicked(dialog.recentFilesList()->topLevelItem(0), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getResultFile().filePath(), present);
}

TEST_F(ProgramEntryTest, RemovingTheLastMissingRowClosesTheDialogEmpty)
{
    window.addRecentFile(dir.filePath(QStringLiteral("gone.gb")));
    StartupDialog dialog(&window);
    dialog.show();
    // With its only row removed, the dialog closes itself as rejected with no file.
    dialog.sl_openSelectedClicked();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getResultFile().filePath().isEmpty());
}

TEST_F(ProgramEntryTest, AnotherFileIsTakenAsChosenAndACancelledChoiceKeepsTheDialog)
{
    window.addRecentFile(QStringLiteral("/data/last.gb"));
    StartupDialog dialog(&window);
    dialog.show();
    // No file is queued, so the file dialog counts as cancelled. It started at the last recent
    // file, and the start-up dialog stays open.
    dialog.findChild<QPushButton*>(QStringLiteral("anotherButton"))->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.fileDialogStartPaths, QStringList{QStringLiteral("/data/last.gb")});
    EXPECT_EQ(prompts.fileDialogCaptions, QStringList{QStringLiteral("file_open")});

    // The chosen path need not exist to be accepted.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("not_yet_there.gb"))};
    dialog.findChild<QPushButton*>(QStringLiteral("anotherButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getResultFile().filePath(), dir.filePath(QStringLiteral("not_yet_there.gb")));
}

TEST_F(ProgramEntryTest, TheCloseButtonEndsWithoutAFile)
{
    window.addRecentFile(makeFile(QStringLiteral("a.fa")));
    StartupDialog dialog(&window);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getResultFile().filePath().isEmpty());
}
