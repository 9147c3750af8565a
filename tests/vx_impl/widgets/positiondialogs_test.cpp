#include "../qtapplication.h"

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
    GotoDialog dialog;
    EXPECT_EQ(dialog.objectName(), QLatin1String("GotoDialog"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("goto_caption"));
    EXPECT_EQ(dialog.lPosition->text(), QLatin1String("position_label"));
    EXPECT_EQ(dialog.lPosition->buddy(), dialog.sbPosition);
    EXPECT_EQ(dialog.sbPosition->whatsThis(), QLatin1String("spinbox_wit"));
    EXPECT_EQ(dialog.bGoto->text(), QLatin1String("goto_button"));
    EXPECT_EQ(dialog.bClose->text(), QLatin1String("cancel_button"));

    dialog.sbPosition->setMaximum(5000);
    dialog.sbPosition->setValue(0);
    EXPECT_EQ(dialog.sbPosition->value(), 1);
    dialog.sbPosition->setValue(6000);
    EXPECT_EQ(dialog.sbPosition->value(), 5000);
    QTest::keyClick(dialog.sbPosition, Qt::Key_Down);
    EXPECT_EQ(dialog.sbPosition->value(), 4999);
}

TEST(GotoDialog, GotoAcceptsAndCloseRejects)
{
    GotoDialog dialog(nullptr, "workspace_goto", false);
    EXPECT_EQ(dialog.objectName(), QLatin1String("workspace_goto"));
    EXPECT_FALSE(dialog.isModal());
    dialog.show();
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
    EXPECT_TRUE(dialog.pbSelect->isDefault());

    for (QSpinBox* box : {dialog.sbFrom, dialog.sbTo}) {
        box->setMaximum(1200);
        box->setValue(-5);
        EXPECT_EQ(box->value(), 1);
        box->setValue(1201);
        EXPECT_EQ(box->value(), 1200);
    }
}

TEST(SelectRegionDialog, ReturnPressesSelectAndAccepts)
{
    SelectRegionDialog dialog(nullptr, nullptr, false);
    dialog.sbFrom->setMaximum(1000);
    dialog.sbTo->setMaximum(1000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.sbFrom->setFocus();
    QTest::keyClick(dialog.sbFrom, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.pbClose, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
}
