/*
 * Tests the go-to-position and select-region dialogs by showing them, typing into their spin
 * boxes, clicking their buttons or pressing Return. A RecordingPrompts object holds a messages
 * list that the tests read in place of the dialogs' message boxes. The checks fix the dialogs'
 * object names and modality, the message ids of their labels, buttons and what's-this texts, and
 * starting values of 1. They also fix how a confirmed number outside 1 to the setLastPosition()
 * bound is refused: the dialog stays open, shows one message naming the typed value and the range,
 * and keeps the typed text.
 */
#include "../qtapplication.h"
#include "../shell/recordingprompts.h"

#include <vx_impl/widgets/gotodialog.h>
#include <vx_impl/widgets/selectregiondialog.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// The dialogs are shown without their own event loop, as a caller's exec() would show them, and driven
// through their widgets; no translator is installed, so every text reads as its message id.

TEST(GotoDialog, AsksForOnePositionOfAtLeastOne)
{
    // Default construction gives a modal dialog named after its class.
    GotoDialog dialog;
    EXPECT_EQ(dialog.objectName(), QLatin1String("GotoDialog"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("goto_caption"));
    EXPECT_EQ(dialog.lPosition->text(), QLatin1String("position_label"));
    EXPECT_EQ(dialog.lPosition->buddy(), dialog.sbPosition);
    EXPECT_EQ(dialog.sbPosition->whatsThis(), QLatin1String("spinbox_wit"));
    EXPECT_EQ(dialog.bGoto->text(), QLatin1String("goto_button"));
    EXPECT_EQ(dialog.bClose->text(), QLatin1String("cancel_button"));

    EXPECT_EQ(dialog.sbPosition->value(), 1);
    dialog.setLastPosition(5000);
    dialog.sbPosition->setValue(5000);
    // A Down key press steps the value by one, from 5000 to 4999.
    QTest::keyClick(dialog.sbPosition, Qt::Key_Down);
    EXPECT_EQ(dialog.sbPosition->value(), 4999);
}

// A number is typed whole and checked when confirmed; the box never cuts digits off it.
TEST(GotoDialog, ANumberOutsideTheSequenceIsRefusedWithItsRange)
{
    RecordingPrompts prompts;
    // The arguments are parent, name and modal; a non-modal dialog lets show() return at once, so
    // one dialog serves every case.
    GotoDialog dialog(nullptr, nullptr, false);
    dialog.setLastPosition(4641652);
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"5000000", false}, {"4641653", false}, {"0", false}, {"4641652", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.messages.clear();
        // An accepted case hides the dialog and leaves Accepted as its result, so each case resets
        // the result and shows the dialog again.
        dialog.setResult(0);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.sbPosition->setFocus();
        // Selecting all first makes the typed digits replace the previous case's text.
        dialog.sbPosition->selectAll();
        QTest::keyClicks(dialog.sbPosition, QLatin1String(c.typed));
        // The box shows every typed digit, 5000000 included, so the range is checked only when
        // Goto is clicked.
        EXPECT_EQ(dialog.sbPosition->text(), QLatin1String(c.typed));
        QTest::mouseClick(dialog.bGoto, Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages.isEmpty());
            EXPECT_EQ(dialog.sbPosition->value(), QByteArray(c.typed).toInt());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].caption, QLatin1String("goto_caption"));
        // The typed text fills %1, and the range 1 to 4641652 follows it in the message id.
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("position_out_of_range_%1_1_4641652").arg(QLatin1String(c.typed)));
        EXPECT_EQ(dialog.sbPosition->text(), QLatin1String(c.typed));
    }
}

TEST(GotoDialog, GotoAcceptsAndCloseRejects)
{
    // A name given to the constructor replaces the class name, and false makes the dialog
    // non-modal.
    GotoDialog dialog(nullptr, "workspace_goto", false);
    EXPECT_EQ(dialog.objectName(), QLatin1String("workspace_goto"));
    EXPECT_FALSE(dialog.isModal());
    dialog.show();
    // Goto accepts and hides the dialog; Close rejects it.
    QTest::mouseClick(dialog.bGoto, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    QTest::mouseClick(dialog.bClose, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(SelectRegionDialog, AsksForARegionAndItsStrand)
{
    SelectRegionDialog dialog;
    EXPECT_EQ(dialog.objectName(), QLatin1String("SelectRegionDialog"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("sel_region_caption"));
    EXPECT_EQ(dialog.cbComplement->text(), QLatin1String("complement_label"));
    EXPECT_EQ(dialog.cbComplement->whatsThis(), QLatin1String("complement_wit"));
    EXPECT_EQ(dialog.tlFrom->text(), QLatin1String("from_label"));
    EXPECT_EQ(dialog.sbFrom->whatsThis(), QLatin1String("from_wit"));
    EXPECT_EQ(dialog.tlTo->buddy(), dialog.sbTo);
    EXPECT_EQ(dialog.sbTo->whatsThis(), QLatin1String("to_wit"));
    EXPECT_EQ(dialog.pbSelect->text(), QLatin1String("select_button"));
    EXPECT_EQ(dialog.pbClose->text(), QLatin1String("close_button"));
    // Select is the default button, so Return in either spin box confirms through it.
    EXPECT_TRUE(dialog.pbSelect->isDefault());

    EXPECT_EQ(dialog.sbFrom->value(), 1);
    EXPECT_EQ(dialog.sbTo->value(), 1);
}

TEST(SelectRegionDialog, ABoundOutsideTheSequenceIsRefusedWithItsRange)
{
    RecordingPrompts prompts;
    SelectRegionDialog dialog(nullptr, nullptr, false);
    dialog.setLastPosition(1200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.sbFrom->setFocus();
    dialog.sbFrom->selectAll();
    QTest::keyClicks(dialog.sbFrom, QStringLiteral("10"));
    dialog.sbTo->setFocus();
    dialog.sbTo->selectAll();
    QTest::keyClicks(dialog.sbTo, QStringLiteral("13000"));
    // Return with To at 13000 is refused against 1 to 1200: the dialog stays open, keeps the text
    // and leaves focus on the box that failed.
    QTest::keyClick(dialog.sbTo, Qt::Key_Return);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("position_out_of_range_13000_1_1200"));
    EXPECT_EQ(dialog.sbTo->text(), QStringLiteral("13000"));
    EXPECT_EQ(dialog.focusWidget(), dialog.sbTo);

    // Typing at once, without selecting, ends at 1200 rather than appended digits, so the refusal
    // leaves the box ready to take a new value.
    QTest::keyClicks(dialog.sbTo, QStringLiteral("1200"));
    QTest::keyClick(dialog.sbTo, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.sbFrom->value(), 10);
    EXPECT_EQ(dialog.sbTo->value(), 1200);
}

TEST(SelectRegionDialog, ReturnPressesSelectAndAccepts)
{
    SelectRegionDialog dialog(nullptr, nullptr, false);
    dialog.setLastPosition(1000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.sbFrom->setFocus();
    // Return in the From box emits accepted exactly once, through the default button; Close then
    // emits rejected.
    QTest::keyClick(dialog.sbFrom, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.pbClose, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
}
