/*
 * Exercises the main window without showing any dialog. The fixture's RecordingPrompts captures
 * messages and file choices. SetUp empties the per-user settings store, so every window starts
 * with no recent files, no geometry and no maximized flag. Tests either seed that store before
 * constructing a MainWindow or read it after one is destroyed, because the window loads its state
 * when built and writes it when closed. Others trigger actions and attach a FakeWorkspace to check
 * what it adds to menus, tool bars and the status bar, and what closing it removes. Expected texts
 * are compared literally, for example status_bar_ready.
 */
#include "../qtapplication.h"
#include "../tracecapture.h"
#include "fakeworkspace.h"
#include "recordingprompts.h"

#include <vx_impl/shell/globalactions.h>
#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/shell/settingsimpl.h>
#include <vx_impl/shell/toolbars.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// Names each menu-bar entry by its menu's object name, falling back to the action text for an
// entry with no menu, so tests compare names such as menuFile.
QStringList menuBarTitles(MainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles.append(a->menu() != nullptr ? a->menu()->objectName() : a->text());
    return titles;
}

// The File menu as a list of object names, "-" for separators and the text of unnamed entries.
QStringList fileMenuItems(MainWindow& w)
{
    QStringList items;
    for (QAction* a : w.getMenus()->getFileMenu()->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : !a->objectName().isEmpty() ? a->objectName() : a->text());
    return items;
}

// Returns the first File-menu action whose text starts with textStart, or null if there is none.
// Callers pass the trailing space, as in "&1 ", so the first recent entry is not confused with
// "&10 ".
QAction* fileMenuEntry(MainWindow& w, const QString& textStart)
{
    for (QAction* a : w.getMenus()->getFileMenu()->actions())
        if (a->text().startsWith(textStart))
            return a;
    return nullptr;
}

// Opens the native per-user store under the organization name and MainWindow's product name. This
// is the store the window reads at construction and writes on close, so tests use it to seed or
// inspect that state.
QSettings userStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(SettingsImpl::organizationName),
                     QString::fromLatin1(MainWindow::productName));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Clearing and syncing before each test keeps one test's recent files, geometry or maximized
    // flag from reaching the next test's window.
    void SetUp() override
    {
        QSettings store = userStore();
        store.clear();
        store.sync();
    }
    // A fixture member, so it is built before the test body's MainWindow and destroyed after it.
    // Every prompt the window raises is therefore recorded rather than shown.
    RecordingPrompts prompts;
};

} // namespace

// With no workspace attached, only File and Help are on the menu bar and Close is disabled. The
// File menu has no recent-file block because SetUp emptied the list.
TEST_F(MainWindowTest, WithoutAWorkspaceOnlyFileAndHelpAreShown)
{
    MainWindow w;
    EXPECT_EQ(menuBarTitles(w), (QStringList{QStringLiteral("menuFile"), QStringLiteral("menuHelp")}));
    EXPECT_EQ(fileMenuItems(w), (QStringList{QStringLiteral("globals.openFile"), QStringLiteral("globals.closeFile"),
                                            QStringLiteral("-"), QStringLiteral("globals.exit")}));
    EXPECT_FALSE(w.getGlobalActions()->getCloseAction()->isEnabled());
    QStringList help;
    for (QAction* a : w.getMenus()->getHelpMenu()->actions())
        help.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(help, (QStringList{QStringLiteral("globals.help"), QStringLiteral("-"), QStringLiteral("globals.about")}));

    // One flag per ToolBars::Role value in enum order, so the array assumes ToolBars::count is
    // five. Only two of the five bars are visible without a workspace.
    const bool shown[] = {true, false, false, false, true};
    for (int i = 0; i < ToolBars::count; ++i)
        EXPECT_EQ(!w.getToolBars()->getToolBar(ToolBars::Role(i))->isHidden(), shown[i]) << "tool bar " << i;
    EXPECT_EQ(w.getToolBars()->getToolBar(ToolBars::OpenToolBar)->actions(),
              QList<QAction*>{w.getGlobalActions()->getOpenAction()});
    EXPECT_EQ(w.getToolBars()->getToolBar(ToolBars::AboutToolBar)->actions(),
              QList<QAction*>{w.getGlobalActions()->getAboutAction()});
}

TEST_F(MainWindowTest, GlobalActionsCarryTheirNamesAndKeys)
{
    MainWindow w;
    const GlobalActions* g = w.getGlobalActions();
    // Each global action with its expected object name and shortcut. An empty QKeySequence means
    // the action must have no shortcut at all, as for Close and About.
    const struct {
        QAction* action;
        const char* name;
        QKeySequence key;
    } cases[] = {
        {g->getOpenAction(), "globals.openFile", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {g->getCloseAction(), "globals.closeFile", QKeySequence()},
        {g->getExitAction(), "globals.exit", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {g->getHelpAction(), "globals.help", QKeySequence(Qt::Key_F1)},
        {g->getAboutAction(), "globals.about", QKeySequence()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.action->shortcut(), c.key) << c.name;
        // Every action must carry some status tip; its wording is not checked.
        EXPECT_FALSE(c.action->statusTip().isEmpty()) << c.name;
    }
}

TEST_F(MainWindowTest, StatusBarStartsReadyWithNoSelection)
{
    MainWindow w;
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("status_bar_ready"));
    auto* label = w.statusBar()->findChild<QLabel*>(QStringLiteral("lsbSelection"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, w.getSelectionLabel());
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_no_selection"));
}

// Recent files are matched by absolute path but kept in the spelling given last, newest at the
// front.
TEST_F(MainWindowTest, RecentFilesKeepOneEntryPerAbsolutePathMostRecentFirst)
{
    QTemporaryDir dir;
    MainWindow w;
    const QString a = dir.filePath(QStringLiteral("a.gb"));
    const QString b = dir.filePath(QStringLiteral("b.gb"));
    w.addRecentFile(a);
    w.addRecentFile(b);
    // "sub/../a.gb" resolves to the same absolute path as a, so the older entry is dropped and the
    // new spelling moves to the front, giving [sub/../a.gb, b].
    w.addRecentFile(dir.filePath(QStringLiteral("sub/../a.gb")));
    EXPECT_EQ(w.getRecentFiles(), (QStringList{dir.filePath(QStringLiteral("sub/../a.gb")), b}));

    // Adds maxRecentFiles + 1 new names, f0 to f16 when the limit is 16 as the expectations
    // assume. With the two older entries that makes 19, and trimming from the oldest end leaves
    // f16 first and f1 last.
    for (int i = 0; i < MainWindow::maxRecentFiles + 1; ++i)
        w.addRecentFile(dir.filePath(QStringLiteral("f%1.fa").arg(i)));
    ASSERT_EQ(w.getRecentFiles().size(), MainWindow::maxRecentFiles);
    EXPECT_EQ(w.getLastRecentFile(), dir.filePath(QStringLiteral("f16.fa")));
    EXPECT_EQ(w.getRecentFiles().last(), dir.filePath(QStringLiteral("f1.fa")));
}

// Index 0 gives "&1 " and index 9 gives "&10 ". A 40-character path is kept whole, while a
// 41-character one is cut to its first 40 characters plus "...". An ampersand in the path is
// doubled so Qt shows it instead of taking it as a mnemonic marker.
TEST(RecentFileEntries, TextsNumberFromOneAndCutLongPaths)
{
    const QString forty(40, QLatin1Char('p'));
    const QString fortyOne(41, QLatin1Char('q'));
    EXPECT_EQ(GlobalActions::recentFileText(0, forty), QStringLiteral("&1 ") + forty);
    EXPECT_EQ(GlobalActions::recentFileText(1, fortyOne), QStringLiteral("&2 ") + fortyOne.left(40) + QStringLiteral("..."));
    EXPECT_TRUE(GlobalActions::recentFileText(9, QStringLiteral("/x.gb")).startsWith(QStringLiteral("&10 ")));
    EXPECT_EQ(GlobalActions::recentFileText(0, QStringLiteral("/R&D/x.gb")), QStringLiteral("&1 /R&&D/x.gb"));
}

TEST_F(MainWindowTest, RecentFilesAreRestoredAndListedInTheFileMenu)
{
    {
        QSettings store = userStore();
        // Restoring reads rf1 to rf10 and then rf12 although rf11 is missing, so a gap in the
        // numbering does not end the list: 11 entries in all.
        for (int n = 1; n <= 10; ++n)
            store.setValue(QStringLiteral("recent_files/rf%1").arg(n), QStringLiteral("/data/genome%1.gb").arg(n));
        store.setValue(QStringLiteral("recent_files/rf12"), QStringLiteral("/data/after_a_gap.gb"));
    }
    MainWindow w;
    ASSERT_EQ(w.getRecentFiles().size(), 11);
    EXPECT_EQ(w.getRecentFiles().last(), QStringLiteral("/data/after_a_gap.gb"));
    const QStringList items = fileMenuItems(w);
    // Open and Close, a separator, the 11 recent entries, a separator and Exit. Recent entries
    // have no object name, so fileMenuItems lists them by text.
    ASSERT_EQ(items.size(), 2 + 1 + 11 + 2);
    EXPECT_EQ(items.at(2), QStringLiteral("-"));
    EXPECT_EQ(items.at(3), QStringLiteral("&1 /data/genome1.gb"));
    // Index 3 holds the first recent entry, so index 12 holds the tenth, numbered "&10".
    EXPECT_EQ(items.at(12), QStringLiteral("&10 /data/genome10.gb"));
    EXPECT_EQ(items.at(14), QStringLiteral("-"));
    EXPECT_EQ(items.at(15), QStringLiteral("globals.exit"));
}

// A recent entry for a missing file shows a warning naming it and calls no open road, yet the
// entry stays in the list. An existing file reaches the open road with its absolute path.
TEST_F(MainWindowTest, RecentEntriesOpenExistingFilesAndWarnAboutMissingOnes)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.fa"));
    QFile f(present);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        QSettings store = userStore();
        store.setValue(QStringLiteral("recent_files/rf1"), present);
        store.setValue(QStringLiteral("recent_files/rf2"), dir.filePath(QStringLiteral("gone.fa")));
    }
    MainWindow w;
    QStringList opened;
    // Replacing the open road lets the test see which file the window would open without loading
    // anything.
    w.setOpenRoad([&](MainWindow&, const QFileInfo& file) { opened.append(file.absoluteFilePath()); });

    fileMenuEntry(w, QStringLiteral("&2 "))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("file_not_found"));
    EXPECT_EQ(prompts.messages.first().text,
              QStringLiteral("file_not_found : \"%1\"").arg(dir.filePath(QStringLiteral("gone.fa"))));
    EXPECT_EQ(w.getRecentFiles().size(), 2);

    fileMenuEntry(w, QStringLiteral("&1 "))->trigger();
    EXPECT_EQ(opened, QStringList{present});
}

TEST_F(MainWindowTest, OpenCommandStartsAtTheLastRecentFile)
{
    MainWindow w;
    w.addRecentFile(QStringLiteral("/data/last.gb"));
    QStringList opened;
    w.setOpenRoad([&](MainWindow&, const QFileInfo& file) { opened.append(file.filePath()); });

    // The first trigger finds chosenFiles empty, so the dialog returns an empty name and nothing
    // is opened; the second returns /data/chosen.fa. Both dialogs start at the last recent file.
    w.getGlobalActions()->getOpenAction()->trigger();
    EXPECT_TRUE(opened.isEmpty());
    prompts.chosenFiles.append(QStringLiteral("/data/chosen.fa"));
    w.getGlobalActions()->getOpenAction()->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("/data/chosen.fa")});
    EXPECT_EQ(prompts.fileDialogCaptions, (QStringList{QStringLiteral("file_open"), QStringLiteral("file_open")}));
    EXPECT_EQ(prompts.fileDialogStartPaths.first(), QStringLiteral("/data/last.gb"));
}

TEST_F(MainWindowTest, ClosingStoresRecentFilesAndGeometry)
{
    {
        MainWindow w;
        w.addRecentFile(QStringLiteral("/data/one.gb"));
        w.addRecentFile(QStringLiteral("/data/two.gb"));
        w.setGeometry(40, 50, 700, 520);
        w.show();
        w.close();
    }
    QSettings store = userStore();
    // rf1 holds the most recently added file, so two comes before one.
    EXPECT_EQ(store.value(QStringLiteral("recent_files/rf1")).toString(), QStringLiteral("/data/two.gb"));
    EXPECT_EQ(store.value(QStringLiteral("recent_files/rf2")).toString(), QStringLiteral("/data/one.gb"));
    EXPECT_EQ(store.value(QStringLiteral("mainwindow/width")).toInt(), 700);
    EXPECT_EQ(store.value(QStringLiteral("mainwindow/height")).toInt(), 520);
    // The flag read at start-up was false and stayed so: an unchanged value is not written again.
    EXPECT_FALSE(store.contains(QStringLiteral("mainwindow/maximized")));

    // A new window reads the same store back, giving the same order and the same size.
    MainWindow next;
    EXPECT_EQ(next.getRecentFiles(), (QStringList{QStringLiteral("/data/two.gb"), QStringLiteral("/data/one.gb")}));
    EXPECT_EQ(next.geometry().size(), QSize(700, 520));
}

TEST_F(MainWindowTest, GeometryIsRestoredOnlyWhenEveryValueIsPositive)
{
    {
        QSettings store = userStore();
        // x is 0, so the rule that every value be positive rejects the whole stored geometry. The
        // window keeps its default size rather than 900 by 700.
        store.setValue(QStringLiteral("mainwindow/x"), 0);
        store.setValue(QStringLiteral("mainwindow/y"), 30);
        store.setValue(QStringLiteral("mainwindow/width"), 900);
        store.setValue(QStringLiteral("mainwindow/height"), 700);
    }
    MainWindow w;
    EXPECT_NE(w.geometry().size(), QSize(900, 700));
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowTest, AStoredMaximizedFlagMaximizesTheWindow)
{
    // The temporary QSettings is destroyed at the end of this statement, which writes the flag out
    // before the window reads it.
    userStore().setValue(QStringLiteral("mainwindow/maximized"), true);
    MainWindow w;
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

TEST(HelpPages, PathsFollowTheTopicInLowerCase)
{
    // An empty topic gives the index page under doc/rus. Any other topic becomes a lower-cased
    // file name under doc/rus/topics, so "FindDialog" maps to finddialog.html.
    EXPECT_EQ(MainWindow::helpPagePath(QStringLiteral("/opt/velmora/bin"), QString()),
              QStringLiteral("/opt/velmora/bin/doc/rus/index.html"));
    EXPECT_EQ(MainWindow::helpPagePath(QStringLiteral("/opt/velmora/bin"), QStringLiteral("FindDialog")),
              QStringLiteral("/opt/velmora/bin/doc/rus/topics/finddialog.html"));
}

TEST_F(MainWindowTest, HelpOpensAnExistingPageAndNamesAMissingOne)
{
    MainWindow w;
    const QString missing = MainWindow::helpPagePath(QCoreApplication::applicationDirPath(), QStringLiteral("NoSuchDialog"));
    // The page does not exist yet, so showHelp reports a Critical "error" message ending with the
    // full page path and opens nothing.
    w.getHelpInterface()->showHelp(QStringLiteral("NoSuchDialog"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("error"));
    EXPECT_EQ(prompts.messages.first().text, QStringLiteral("can_not_find_manual_page_") + missing);
    EXPECT_TRUE(prompts.openedFiles.isEmpty());

    // Creates the page beside the test executable, the base directory helpPagePath is given, so
    // the next call hands it to openLocalFile.
    const QString topicsDir = QCoreApplication::applicationDirPath() + QStringLiteral("/doc/rus/topics");
    ASSERT_TRUE(QDir().mkpath(topicsDir));
    const QString page = topicsDir + QStringLiteral("/finddialog.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    w.getHelpInterface()->showHelp(QStringLiteral("FindDialog"));
    EXPECT_EQ(prompts.openedFiles, QStringList{page});

    // When the open is reported as failed, a second message follows, captioned "Error" with a
    // capital letter, unlike the missing-page case.
    prompts.openSucceeds = false;
    w.getHelpInterface()->showHelp(QStringLiteral("FindDialog"));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages.last().caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("unable_to_open_a_web_browser."));
    // Removes the doc tree so later runs see the page missing again.
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/doc")).removeRecursively();
}

TEST_F(MainWindowTest, AnAttachedWorkspaceFillsMenusAndToolBarsUntilItCloses)
{
    MainWindow w;
    w.addRecentFile(QStringLiteral("/data/one.gb"));
    FakeProteinTable table({});
    // The open road: leading entries first, then the workspace adds its own, then it is attached.
    w.getGlobalActions()->addHeadActions();
    // Created with new and parented to the window. Closing deletes it, which the destroyed counter
    // checks.
    auto* workspace = new FakeWorkspace(&w, "ACGT", &table);
    QAction* saveEntry = w.getMenus()->getFileMenu()->addAction(QStringLiteral("workspace save"));
    workspace->selectionImpl()->addCopyActions(w.getMenus()->getEditMenu(), true);
    const int destroyedBefore = FakeWorkspace::destroyed;
    w.attachWorkspace(workspace);

    EXPECT_TRUE(w.hasWorkspace());
    EXPECT_EQ(menuBarTitles(w), (QStringList{QStringLiteral("menuFile"), QStringLiteral("menuEdit"), QStringLiteral("menuHelp")}));
    // The workspace's own entry ends up between Open and Close, and the Edit menu it filled
    // appears on the menu bar only while it is attached.
    EXPECT_EQ(fileMenuItems(w), (QStringList{QStringLiteral("globals.openFile"), saveEntry->text(),
                                            QStringLiteral("globals.closeFile"), QStringLiteral("-"),
                                            QStringLiteral("&1 /data/one.gb"), QStringLiteral("-"),
                                            QStringLiteral("globals.exit")}));
    EXPECT_TRUE(w.getGlobalActions()->getCloseAction()->isEnabled());
    for (int i = 0; i < ToolBars::count; ++i)
        EXPECT_FALSE(w.getToolBars()->getToolBar(ToolBars::Role(i))->isHidden()) << "tool bar " << i;

    // An action added here must be gone after close, which shows the workspace tool bar is cleared
    // and not just hidden.
    w.getToolBars()->getToolBar(ToolBars::WorkspaceToolBar)->addAction(QStringLiteral("workspace command"));
    TraceCapture trace;
    w.getGlobalActions()->getCloseAction()->trigger();
    // Close first traces "close workspace" and then "workspace closed", and the workspace is
    // deleted exactly once.
    EXPECT_EQ(trace.take(), "close workspace\nworkspace closed\n");
    EXPECT_EQ(FakeWorkspace::destroyed, destroyedBefore + 1);
    EXPECT_FALSE(w.hasWorkspace());
    EXPECT_EQ(menuBarTitles(w), (QStringList{QStringLiteral("menuFile"), QStringLiteral("menuHelp")}));
    EXPECT_TRUE(w.getMenus()->getEditMenu()->actions().isEmpty());
    EXPECT_FALSE(w.getGlobalActions()->getCloseAction()->isEnabled());
    EXPECT_TRUE(w.getToolBars()->getToolBar(ToolBars::WorkspaceToolBar)->actions().isEmpty());
    // Only these three bars hide again; the other two stay visible.
    for (ToolBars::Role role : {ToolBars::WorkspaceToolBar, ToolBars::PluginsToolBar, ToolBars::GraphsToolBar})
        EXPECT_TRUE(w.getToolBars()->getToolBar(role)->isHidden()) << "tool bar " << role;

    // Calling closeWorkspace with nothing attached still produces the same two trace lines.
    w.closeWorkspace();
    EXPECT_EQ(trace.take(), "close workspace\nworkspace closed\n");
}

TEST_F(MainWindowTest, TheStatusBarFollowsTheWorkspaceSelection)
{
    MainWindow w;
    FakeProteinTable table({});
    auto* workspace = new FakeWorkspace(&w, QByteArray(100, 'A'), &table);
    w.attachWorkspace(workspace);
    SelectionImpl* selection = workspace->selectionImpl();
    FakeDocument document;
    FakeFeature single(&document, false, {{4, 9}});
    FakeFeature joined(&document, true, {{0, 3}, {6, 9}, {20, 30}});
    QLabel* label = w.getSelectionLabel();

    // Regions are zero-based with an exclusive end and shown one-based, so 0..10 reads "1_10". The
    // complement flag only changes the word in the text.
    selection->setRegion(0, 10, false, false);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_sequence_direct_1_10"));
    selection->setRegion(0, 10, true, false);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_sequence_complement_1_10"));
    // The single feature's range {4, 9} is shown one-based as "5_9".
    selection->setFeature(&single, true);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_feature_5_9"));
    // Part index 1 of the joined feature is {6, 9}, shown as "7_9" and numbered as part 2 of its 3
    // parts.
    selection->selectFeature(&joined, false, 1);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_feature_7_9_part_2_3"));
    selection->setFeature(nullptr, false);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_no_selection"));
    // An empty region such as 5..5 reads as no selection, just like a cleared feature.
    selection->setRegion(5, 5, false, false);
    EXPECT_EQ(label->text(), QStringLiteral("selection_status_no_selection"));
}

TEST_F(MainWindowTest, ASelectionChangedWhileTheWorkspaceClosesLeavesNoStaleText)
{
    MainWindow w;
    FakeProteinTable table({});
    auto* workspace = new FakeWorkspace(&w, QByteArray(100, 'A'), &table);
    w.attachWorkspace(workspace);
    SelectionImpl* selection = workspace->selectionImpl();
    selection->setRegion(0, 10, false, false);
    // The hook changes the selection while the workspace is being destroyed. After closeWorkspace
    // the label must still read no selection rather than the region text.
    workspace->onDestroy = [selection] { selection->setRegion(20, 30, false, false); };
    w.closeWorkspace();
    EXPECT_EQ(w.getSelectionLabel()->text(), QStringLiteral("selection_status_no_selection"));
}
