/*
 * Checks the key map that binds command names to key sequences: its stored text form, how keys
 * compare, and the dialog that edits it. The map is read from the stored settings when a workspace
 * opens and written back when the dialog's OK is pressed. Each fixture test builds a main window
 * and a workspace over a GenBank file, after first removing or setting the map entry in the
 * window's settings. The dialog is scripted through the prompts seam, which hands the running
 * dialog to a callback. Results are read back from the named actions and from the settings entry.
 */
#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/keyboardmapper.h>
#include <vx_impl/workspace/keyboardmapperdialog.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/settings.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <memory>

namespace {

// Ends both the name and the key of each pair in the stored text.
const QChar sep(0x0001);

// The text of one entry: ("a", "F1") gives a, separator, F1, separator.
QString pairText(const QString& name, const QString& key)
{
    return name + sep + key + sep;
}

class KeyboardMapperTest : public ::testing::Test {
protected:
    // A null string removes the settings entry, so each test starts with no stored map unless it
    // reopens.
    void SetUp() override { open(QString()); }
    void TearDown() override
    {
        // The workspace is closed while its window still exists, before the window itself is
        // destroyed.
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow.reset();
    }

    // A new main window and workspace over a store that holds the given key map.
    void open(const QString& storedMap)
    {
        // Reopening closes the old workspace first, so it is not left attached to a window that is
        // about to be replaced.
        if (mainWindow)
            mainWindow->closeWorkspace();
        mainWindow = std::make_unique<MainWindow>();
        Settings* settings = mainWindow->getSettings();
        // Null and empty differ here: null deletes the entry, while an empty string stores an
        // empty map.
        if (storedMap.isNull())
            settings->removeEntry(KeyboardMapper::dictionaryKey);
        else
            settings->setString(KeyboardMapper::dictionaryKey, storedMap);
        // Global commands such as globals.exit appear among the dialog's entries, so they are
        // added before the workspace and its mapper are made.
        mainWindow->getGlobalActions()->addHeadActions();
        workspace = new WorkspaceImpl(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                      mainWindow->getGlobalActions());
        mainWindow->attachWorkspace(workspace);
        mapper = workspace->getKeyboardMapper();
    }

    QString storedMap() const
    {
        // Null when no map is stored.
        return mainWindow->getSettings()->getString(KeyboardMapper::dictionaryKey, QString());
    }
    // Looks an action up by its object name anywhere below the main window; gives null if no
    // action has that name.
    QAction* command(const char* id) const { return mainWindow->findChild<QAction*>(QLatin1String(id)); }

    // Runs the mapper's dialog as the user would, through its own command.
    void runDialog(const std::function<void(KeyboardMapperDialog&)>& user)
    {
        // The callback holds user by reference, which lives only until this method returns, so the
        // dialog must run inside trigger(). The dynamic_cast on a reference throws std::bad_cast
        // if some other dialog comes up.
        prompts.dialogAction = [&user](QDialog& dialog) { user(dynamic_cast<KeyboardMapperDialog&>(dialog)); };
        mapper->getShowAction()->trigger();
    }

    static void choose(KeyboardMapperDialog& dialog, const QString& name)
    {
        // An ASSERT in a helper returns only from the helper, so after a failed match the test
        // goes on with the previous current item.
        const auto found = dialog.lbCommandsFound->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        dialog.lbCommandsFound->setCurrentItem(found.first());
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    WorkspaceImpl* workspace = nullptr;
    KeyboardMapper* mapper = nullptr;
};

} // namespace

TEST(KeyMap, TextIsPairsOfNameAndKeyEachClosedBySeparator)
{
    const std::vector<SShortCut> two = {{"workspace.goto", "Ctrl+G", true}, {"globals.help", "F1", true}};
    // Entries come out in list order, and the third field of each entry plays no part in the text.
    const QString text = KeyboardMapperDialog::composeDictionary(two);
    EXPECT_EQ(text, pairText("workspace.goto", "Ctrl+G") + pairText("globals.help", "F1"));

    struct Case {
        QString text;
        QStringList names; // name=key per entry
    };
    // Each case pairs a stored text with its parsed entries, written as name=key and in order; an
    // empty list means nothing is parsed.
    const Case cases[] = {
        {text, {"workspace.goto=Ctrl+G", "globals.help=F1"}},
        {QString(), {}},
        // A key without its closing separator loses the whole pair; an unpaired name goes too.
        {QStringLiteral("name") + sep + QStringLiteral("key"), {}},
        {pairText("a", "Ctrl+A") + QStringLiteral("b") + sep, {"a=Ctrl+A"}},
        // Empty tokens are entries like any other.
        {pairText("", "") + pairText("c", ""), {"=", "c="}},
    };
    for (const Case& c : cases) {
        QStringList parsed;
        for (const SShortCut& entry : KeyboardMapperDialog::parseDictionary(c.text)) {
            parsed.append(entry.name + QLatin1Char('=') + entry.key);
            EXPECT_FALSE(entry.available) << "availability is decided against the managed commands";
        }
        EXPECT_EQ(parsed, c.names) << qPrintable(c.text);
    }
}

TEST(KeyMap, KeysCompareAsCombinationsNotAsTexts)
{
    // Modifier order and letter case do not matter, but an extra modifier does; two empty keys
    // count as the same.
    EXPECT_TRUE(KeyboardMapperDialog::sameKey("Shift+Ctrl+F", "Ctrl+Shift+F"));
    EXPECT_TRUE(KeyboardMapperDialog::sameKey("ctrl+g", "Ctrl+G"));
    EXPECT_FALSE(KeyboardMapperDialog::sameKey("Ctrl+F", "Ctrl+Shift+F"));
    EXPECT_TRUE(KeyboardMapperDialog::sameKey("", ""));
}

TEST_F(KeyboardMapperTest, AnEmptyMapOffersTheBuiltInKeysAndOkStoresThemAll)
{
    // Fourteen managed commands, with the dialog's own show command first and createNewFeature
    // sixth.
    EXPECT_EQ(mapper->getActions().size(), 14);
    EXPECT_EQ(mapper->getActions().at(0)->objectName(), QStringLiteral("workspace.keyboardMapper.Show"));
    EXPECT_EQ(mapper->getActions().at(5)->objectName(), QStringLiteral("workspace.createNewFeature"));
    runDialog([](KeyboardMapperDialog& dialog) {
        QStringList entries;
        for (const SShortCut& entry : dialog.getEntries())
            entries.append(entry.name + QLatin1Char('=') + entry.key);
        // With nothing stored, the entries are the built-in keys: ten of them. globals.about is
        // listed among the fourteen commands but has no key, so it makes no entry.
        EXPECT_EQ(entries, (QStringList{"globals.exit=Alt+F4", "globals.help=F1", "globals.openFile=Ctrl+O",
                                        "workspace.createNewFeature=Ctrl+N", "workspace.selectRegion=Ctrl+R",
                                        "workspace.goto=Ctrl+G", "workspace.find=Ctrl+F",
                                        "workspace.focusPanView=Alt+1", "workspace.focusDetailedView=Alt+2",
                                        "workspace.focusFeatureTableView=Alt+3"}));
        EXPECT_EQ(dialog.lbCommandsFound->count(), 14);
        EXPECT_EQ(dialog.lbCommandsFound->currentRow(), 0) << "the first command is shown at once";
        EXPECT_EQ(dialog.lbCommandsFound->item(0)->text(), QStringLiteral("globals.about"));
        dialog.bOk->click();
    });
    // OK stores every entry, unchanged built-in keys included, in the same order: ten pairs,
    // starting with exit.
    EXPECT_TRUE(storedMap().startsWith(pairText("globals.exit", "Alt+F4")));
    EXPECT_EQ(KeyboardMapperDialog::parseDictionary(storedMap()).size(), 10u);
}

TEST_F(KeyboardMapperTest, TypedKeysNeedAModifierAndReadShiftCtrlAlt)
{
    runDialog([](KeyboardMapperDialog& dialog) {
        QLineEdit* edit = dialog.leNewShortCut;
        // Modifiers are written in the order Shift, Ctrl, Alt, whatever the keys held.
        QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("Shift+Ctrl+F"));
        QTest::keyClick(edit, Qt::Key_Q);
        EXPECT_EQ(edit->text(), QStringLiteral("Shift+Ctrl+F")) << "a key without modifier changes nothing";
        // A modifier key on its own makes no combination, so it also leaves the text alone.
        QTest::keyClick(edit, Qt::Key_Control, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("Shift+Ctrl+F"));
        QTest::keyClick(edit, Qt::Key_F5, Qt::AltModifier | Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("Ctrl+Alt+F5"));
        dialog.cancelSlot();
    });
}

TEST_F(KeyboardMapperTest, AKeyInUseNamesItsCommandAndCannotBeAssigned)
{
    // The only stored entry moves go-to off the built-in Ctrl+G seen in the empty-map test.
    open(pairText("workspace.goto", "Ctrl+Shift+G"));
    runDialog([](KeyboardMapperDialog& dialog) {
        choose(dialog, QStringLiteral("workspace.find"));
        // Choosing a command shows its current key, here the built-in Ctrl+F of find.
        EXPECT_EQ(dialog.leShortCutForCommand->text(), QStringLiteral("Ctrl+F"));
        // Typed, the same key reads Shift+Ctrl+G and is still the key of go to.
        QTest::keyClick(dialog.leNewShortCut, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(dialog.cbShortCutCurrentlyUsedBy->count(), 1);
        EXPECT_EQ(dialog.cbShortCutCurrentlyUsedBy->itemText(0), QStringLiteral("workspace.goto"));
        // Assign stays off while the typed key has a holder.
        EXPECT_FALSE(dialog.bAssign->isEnabled());
        // A command's own key counts as in use too.
        QTest::keyClick(dialog.leNewShortCut, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(dialog.cbShortCutCurrentlyUsedBy->itemText(0), QStringLiteral("workspace.find"));
        // Ctrl+Alt+K is held by no command, so the list empties and Assign turns on; assigning
        // then shows the key as find's key inside the dialog.
        QTest::keyClick(dialog.leNewShortCut, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(dialog.cbShortCutCurrentlyUsedBy->count(), 0);
        EXPECT_TRUE(dialog.bAssign->isEnabled());
        dialog.bAssign->click();
        EXPECT_EQ(dialog.leShortCutForCommand->text(), QStringLiteral("Ctrl+Alt+K"));
        dialog.bCancel->click();
    });
    // Cancel discards the assignment: find keeps Ctrl+F, and the stored text is still exactly the
    // one given, so opening with a map does not rewrite it.
    EXPECT_EQ(command("workspace.find")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F)) << "Cancel applies nothing";
    EXPECT_EQ(storedMap(), pairText("workspace.goto", "Ctrl+Shift+G"));
}

TEST_F(KeyboardMapperTest, ARemappedKeyIsStoredAppliedAndKeptForTheNextFile)
{
    runDialog([](KeyboardMapperDialog& dialog) {
        // The filter ignores case: GOTO leaves only workspace.goto, and that command is the one
        // that receives Ctrl+J below.
        dialog.leShowCommands->setText(QStringLiteral("GOTO"));
        ASSERT_EQ(dialog.lbCommandsFound->count(), 1);
        QTest::keyClick(dialog.leNewShortCut, Qt::Key_J, Qt::ControlModifier);
        dialog.bAssign->click();
        dialog.leShowCommands->setText(QStringLiteral("region"));
        // Changing the filter moves the current command to the match, selectRegion, so Remove acts
        // on it.
        ASSERT_EQ(dialog.currentCommand(), QStringLiteral("workspace.selectRegion"));
        dialog.bRemove->click();
        dialog.bOk->click();
    });
    EXPECT_EQ(command("workspace.goto")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_TRUE(command("workspace.selectRegion")->shortcut().isEmpty()) << "a removed entry leaves no key";
    const QString stored = storedMap();
    EXPECT_TRUE(stored.contains(pairText("workspace.goto", "Ctrl+J")));
    EXPECT_FALSE(stored.contains(QStringLiteral("workspace.selectRegion")));

    // Flushing makes the settings hold the new text before open() replaces the window that owns
    // them.
    mainWindow->getSettings()->flush();
    open(stored);
    EXPECT_EQ(command("workspace.goto")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J))
        << "the stored map holds for the commands of the next file";
    EXPECT_EQ(command("workspace.selectRegion")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R))
        << "a command without an entry has its built-in key again";
}

TEST_F(KeyboardMapperTest, ADamagedStoredMapLoadsWhatItCanAndKeepsTheRest)
{
    // Five pairs, each damaged in its own way: an unknown command, a key text that does not parse,
    // a script entry, a valid change, and a last pair missing its closing separator.
    const QString damaged = pairText("plugin.gone", "Ctrl+P") + pairText("workspace.find", "Ctrl+Nonsense+") +
                            pairText("scripts.workspace.goto", "Ctrl+Y") + pairText("globals.help", "Shift+F1") +
                            QStringLiteral("workspace.focusPanView") + sep + QStringLiteral("Alt+9");
    open(damaged);
    EXPECT_EQ(command("globals.help")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_TRUE(command("workspace.find")->shortcut().isEmpty()) << "a key text that does not parse binds nothing";
    // The script entry does not touch the command it names: go-to keeps Ctrl+G, while a separate
    // script shortcut takes Ctrl+Y.
    EXPECT_EQ(command("workspace.goto")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(command("workspace.focusPanView")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1))
        << "the cut-off pair is dropped";
    // The scripts. prefix is stripped from the command name in the script list.
    ASSERT_EQ(mapper->getScriptCommands(), QStringList{"workspace.goto"});
    EXPECT_EQ(mapper->getScriptShortcuts().at(0)->key(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    runDialog([](KeyboardMapperDialog& dialog) {
        // No row in the dialog offers a script entry for editing.
        for (int row = 0; row < dialog.lbCommandsFound->count(); ++row)
            EXPECT_FALSE(dialog.lbCommandsFound->item(row)->text().contains(QStringLiteral("scripts.")));
        dialog.bOk->click();
    });
    const QString stored = storedMap();
    // OK writes the entries it cannot edit back first, in their stored order, and the cut-off pair
    // with Alt+9 is lost.
    EXPECT_TRUE(stored.startsWith(pairText("plugin.gone", "Ctrl+P") + pairText("workspace.find", "Ctrl+Nonsense+") +
                                  pairText("scripts.workspace.goto", "Ctrl+Y") + pairText("globals.help", "Shift+F1")))
        << "unknown commands and script entries are stored again unchanged";
    EXPECT_FALSE(stored.contains(QStringLiteral("Alt+9")));
}

TEST_F(KeyboardMapperTest, TheMapperIsReachedFromTheOptionsMenu)
{
    QAction* show = command("workspace.keyboardMapper.Show");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(workspace->getOptionsMenu()->actions().contains(show));
    // Triggering the command runs the dialog once through the prompts seam, here with no callback
    // set.
    show->trigger();
    EXPECT_EQ(prompts.dialogsRun, 1);
}
