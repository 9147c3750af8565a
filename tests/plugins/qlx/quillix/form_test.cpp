// The form's check of the temporary folder, played with the prompts a user would answer.
#include <plugins/qlx/quillix/cfdformquiller.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/plugins/qlx/testkit/recordingprompts.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace qlx::quillix;

TEST(QuillerForm, ChecksTheTemporaryFolder)
{
    QTemporaryDir temporary;
    QFile file(temporary.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = temporary.filePath("new folder");
    struct Case {
        QString text;
        QMessageBox::StandardButton answer;
        bool passes;
        QString caption;
        QString message;
    };
    const Case cases[] = {
        {"   ", QMessageBox::NoButton, false, "Temp directory is not specified", "Please, select temporary directory"},
        {file.fileName(), QMessageBox::NoButton, false, "Temp directory is not specified",
         file.fileName() + " is not a directory"},
        {missing, QMessageBox::Cancel, false, "Directory does not exist",
         "Directory \"" + missing + "\" does not exist.\nCreate it?"},
        {missing, QMessageBox::Ok, true, "Directory does not exist",
         "Directory \"" + missing + "\" does not exist.\nCreate it?"},
        {" " + temporary.path() + " ", QMessageBox::NoButton, true, QString(), QString()},
    };
    KitWorkspace workspace;
    RecordingPluginPrompts prompts;
    QDir configuration(temporary.path());
    QDir chosen(QStringLiteral("/nonexistent/start"));
    for (const Case& c : cases) {
        prompts.shown.clear();
        if (c.answer != QMessageBox::NoButton)
            prompts.buttonAnswers.enqueue(c.answer);
        const QString before = chosen.absolutePath();
        CfdFormQuiller form(&workspace, &chosen, &configuration, temporary.path());
        EXPECT_EQ(form.objectName(), "CfdFormQuiller");
        auto* line = form.findChild<QLineEdit*>("tmpDirLine");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), before);
        line->setText(c.text);
        EXPECT_EQ(form.validate(), c.passes) << qPrintable(c.text);
        if (c.caption.isEmpty()) {
            EXPECT_TRUE(prompts.shown.isEmpty());
        } else {
            ASSERT_EQ(prompts.shown.size(), 1) << qPrintable(c.text);
            EXPECT_EQ(prompts.shown[0].caption, c.caption);
            EXPECT_EQ(prompts.shown[0].text, c.message);
        }
        if (!c.passes) {
            EXPECT_EQ(chosen.absolutePath(), before);
            EXPECT_EQ(line->selectedText(), line->text());
        } else {
            EXPECT_EQ(chosen.absolutePath(), QDir(c.text.trimmed()).absolutePath());
        }
    }
    // Agreeing to create a folder makes nothing yet: the run makes it.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(QuillerForm, FolderThatCannotBeMadeEndsTheRunWithItsMessage)
{
    QTemporaryDir temporary;
    KitWorkspace workspace(QByteArray(100, 'a'));
    RecordingPluginPrompts prompts;
    QDir configuration(temporary.path());
    QDir chosen(temporary.filePath("missing parent/new folder"));
    CfdFormQuiller form(&workspace, &chosen, &configuration, temporary.path());
    FeatureVector features;
    EXPECT_FALSE(form.createFeatures(features));
    EXPECT_TRUE(features.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Can't create directory");
    EXPECT_EQ(prompts.shown[0].text, "Can't create directory \"" + chosen.absolutePath() + "\"");
}
