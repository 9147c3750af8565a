/*
 * Exercises three shell dialogs without ever returning to the event loop. For WaitDialog it checks
 * the override-cursor stack, the kept message and painting before the call returns; for LogDialog,
 * how error markup is shown; for AboutDialog, its labels and size. overrideCursorDepth measures
 * Qt's override cursor stack and leaves it as it found it, and PaintRecorder logs the label's text
 * at each paint, so the tests can check what was actually drawn.
 */
#include "../qtapplication.h"

#include <vx_impl/shell/aboutdialog.h>
#include <vx_impl/shell/logdialog.h>
#include <vx_impl/shell/waitdialog.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

namespace {

int overrideCursorDepth()
{
    // Pops every override cursor while counting, then pushes them back; prepend puts the deepest
    // cursor first, so the replay rebuilds the stack in its original order.
    int depth = 0;
    QList<QCursor> popped;
    while (QApplication::overrideCursor() != nullptr) {
        popped.prepend(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    for (const QCursor& c : popped)
        QApplication::setOverrideCursor(c);
    return depth;
}

// What a widget showed each time it was painted; for a label, its text.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QLabel* label)
        : label(label)
    {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label && event->type() == QEvent::Paint)
            painted.append(label->text());
        // Returning false lets the label paint as usual; the filter only records its text at that
        // moment.
        return false;
    }

    QLabel* label;
    QStringList painted;
};

} // namespace

TEST(WaitDialog, EachShowPushesOneCursorAndEachHidePopsIt)
{
    // The cross cursor makes the depth 1; two showWait calls push two wait cursors for 3, and one
    // hideWait leaves 2 with a wait cursor on top.
    QApplication::setOverrideCursor(Qt::CrossCursor); // somebody else's cursor, below the dialog's
    {
        WaitDialog wait;
        wait.showWait(QStringLiteral("reading"));
        wait.showWait(QStringLiteral("loading"));
        EXPECT_EQ(overrideCursorDepth(), 3);
        wait.hideWait();
        EXPECT_EQ(overrideCursorDepth(), 2);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // Closing the window while the work runs neither closes it nor pops a cursor.
        EXPECT_FALSE(wait.close());
        EXPECT_EQ(overrideCursorDepth(), 2);
        wait.hideWait();
        wait.hideWait();
        // Two shows were matched by three hides, and the third must not pop the cross cursor
        // below, so the depth stays at 1.
        EXPECT_EQ(overrideCursorDepth(), 1);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);

        // Shown again just before the dialog goes out of scope, so the check after the block tells
        // whether destruction gives its cursor back.
        wait.showWait(QString());
    }
    EXPECT_EQ(overrideCursorDepth(), 1) << "a dialog destroyed while shown gives back its cursor";
    QApplication::restoreOverrideCursor();
}

TEST(WaitDialog, AnEmptyMessageKeepsThePreviousOne)
{
    WaitDialog wait;
    EXPECT_EQ(wait.objectName(), QStringLiteral("WaitDialogBase"));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Please wait..."));
    wait.showWait(QString());
    // The default text is wrapped in centred paragraph markup, while a message that is set is kept
    // verbatim, and an empty one leaves the last text in place.
    EXPECT_EQ(wait.message(), QStringLiteral("<p align=\"center\">Please wait...</p>"));
    wait.setMessage(QStringLiteral("load_file_reading_file_information"));
    wait.setMessage(QString());
    EXPECT_EQ(wait.message(), QStringLiteral("load_file_reading_file_information"));
    EXPECT_TRUE(wait.isVisible());
    wait.hideWait();
    EXPECT_FALSE(wait.isVisible());
}

TEST(WaitDialog, IsOnScreenWithItsMessageBeforeTheCallerBlocks)
{
    // Nothing here returns to the event loop, as nothing does in the callers while they read a file:
    // whatever the dialog shows must be shown by the time showWait or setMessage returns.
    WaitDialog wait;
    // The label is found by its object name, so renaming it in the form makes this test fail.
    auto* label = wait.findChild<QLabel*>(QStringLiteral("lMessage"));
    ASSERT_NE(label, nullptr);
    PaintRecorder recorder(label);
    for (const QString& message : {QStringLiteral("load_file_reading_file_information"),
                                   QStringLiteral("wait_loading_file")}) {
        recorder.painted.clear();
        wait.showWait(message);
        ASSERT_NE(wait.windowHandle(), nullptr);
        // Both exposure and the recorded paint must already hold when showWait returns, with no
        // event processing in between.
        EXPECT_TRUE(wait.windowHandle()->isExposed()) << qPrintable(message);
        EXPECT_TRUE(recorder.painted.contains(message)) << qPrintable(message);
        wait.hideWait();
    }

    wait.showWait(QStringLiteral("load_file_reading_file_information"));
    recorder.painted.clear();
    wait.setMessage(QStringLiteral("reading_fasta_features_text 1 of 2"));
    // Changing the message on a dialog already shown paints exactly once, and with the new text.
    EXPECT_EQ(recorder.painted, QStringList{QStringLiteral("reading_fasta_features_text 1 of 2")});
    wait.hideWait();
}

TEST(LogDialog, ErrorElementsShowRedAndBold)
{
    LogDialog log;
    log.append(QStringLiteral("first <error>broken</error> line"));
    log.append(QStringLiteral("second line"));
    const QTextDocument* doc = log.log()->document();
    ASSERT_EQ(doc->blockCount(), 2);
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("first broken line"));
    bool sawError = false;
    for (auto it = doc->firstBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Each fragment must be red and heavier than normal exactly when it is the text inside the
        // error element, and the tags must not appear in the block's text.
        const bool error = f.text() == QStringLiteral("broken");
        sawError |= error;
        EXPECT_EQ(f.charFormat().foreground().color() == QColor(Qt::red), error) << qPrintable(f.text());
        EXPECT_EQ(f.charFormat().fontWeight() > QFont::Normal, error) << qPrintable(f.text());
    }
    EXPECT_TRUE(sawError);
    log.clear();
    EXPECT_TRUE(doc->isEmpty());
    EXPECT_TRUE(log.log()->isReadOnly());
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Log"));
}

TEST(AboutDialog, ShowsTheReleaseAndBothVersions)
{
    AboutDialog about;
    // fillLabels runs before the labels are read; the window must be at least 320 by 187, and each
    // label at least as wide as its size hint, so no text is clipped.
    about.fillLabels();
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lBuildDate"))->text(), QStringLiteral("about_build_date_Oct 18 2006"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lBuildNum"))->text(), QStringLiteral("about_build_num_1.3.6"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lOpenApiVersion"))->text(), QStringLiteral("about_openapi_ver_1.3.1"));
    about.show();
    EXPECT_GE(about.width(), 320);
    EXPECT_GE(about.height(), 187);
    for (const char* name : {"lBuildDate", "lBuildNum", "lOpenApiVersion", "lLogotype"}) {
        const QLabel* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_GE(label->width(), label->sizeHint().width()) << name << " is not cut";
    }
    about.findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    EXPECT_FALSE(about.isVisible());
}
