/*
 * Drives EditQualifiersDialog over a feature whose qualifiers are note=first, gene=abc and
 * note=second, inside the shared workspace fixture. Each test builds a dialog and checks its
 * initial fields. It then uses run() to have the recorded prompt fill the name and value and press
 * OK inside execDialog. Finally it checks the result code, createdQualifier and the feature's
 * qualifier list. Together the tests cover name checking, the replacement of a changed qualifier
 * by a new one at the end, targeting by name or by pointer, Return handling and a read-only
 * document.
 */
#include "editingworkspace.h"

#include <vx_impl/featureedit/editqualifiersdialog.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Texts = QList<QPair<QString, QString>>;

// Ids resolve in the dialog's own translation context, so each expectation matches whatever text
// the dialog shows for the same id.
QString tr(const char* id)
{
    return QCoreApplication::translate("EditQualifiersDialog", id);
}

class EditQualifiersDialogTest : public EditingWorkspaceTest {
protected:
    void SetUp() override
    {
        EditingWorkspaceTest::SetUp();
        document = workspace->createDocument(QStringLiteral("Notes"));
        feature = workspace->createFeature(QStringLiteral("gene"), 0, 10, false);
        feature->addQualifier(QStringLiteral("note"), QStringLiteral("first"));
        feature->addQualifier(QStringLiteral("gene"), QStringLiteral("abc"));
        feature->addQualifier(QStringLiteral("note"), QStringLiteral("second"));
        // The feature is added to the document so that the document's read-only flag governs edits
        // to it in the last test.
        document->addFeature(feature, nullptr, false);
    }

    // Runs the dialog: the user sets the name (unless null) and the value (unless null) and presses OK.
    int run(EditQualifiersDialog& dialog, const char* name, const char* value)
    {
        playUser<EditQualifiersDialog>(dialog, [name, value](EditQualifiersDialog& d) {
            if (name != nullptr)
                d.nameLE->setText(QString::fromUtf8(name));
            if (value != nullptr)
                d.valueEdit->setPlainText(QString::fromUtf8(value));
            d.okButton->click();
        });
        // playUser only arms the callback. The user's part runs once execDialog starts the modal
        // run, and execDialog's return value is the dialog's result code.
        return Prompts::instance().execDialog(dialog);
    }

    Document* document = nullptr;
    Feature* feature = nullptr;
};

TEST_F(EditQualifiersDialogTest, ANewQualifierNeedsAnAllowedName)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    // A blank name, a leading space, an inner space, a slash, an equals sign and quotes are all
    // refused. nullptr keeps the default name, which is refused too.
    const Case cases[] = {
        {nullptr, false},  {"", false},     {" product", false}, {"my note", false}, {"a/b", false},
        {"a=b", false},    {"\"a\"", false}, {"product", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the one-message check counts only this case's error.
        prompts.messages.clear();
        EditQualifiersDialog dialog(mainWindow.get(), feature, QString());
        EXPECT_EQ(dialog.nameLE->text(), tr("default_qname"));
        EXPECT_EQ(dialog.windowTitle(), tr("new_qualifier_caption"));
        EXPECT_EQ(dialog.okButton->text(), tr("create_button"));
        const int result = run(dialog, c.name, "\"a value\"");
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << (c.name ? c.name : "(default)");
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages.isEmpty());
            ASSERT_NE(dialog.createdQualifier, nullptr);
            EXPECT_EQ(feature->getQualifiers().last(), dialog.createdQualifier);
            EXPECT_EQ(dialog.createdQualifier->getValue(), QStringLiteral("\"a value\""));
        } else {
            ASSERT_EQ(prompts.messages.size(), 1);
            EXPECT_EQ(prompts.messages.first().caption, tr("invalid_qname_error_caption"));
            EXPECT_EQ(prompts.messages.first().text, tr("invalid_qname_error_text"));
            EXPECT_EQ(dialog.createdQualifier, nullptr);
            // Still three: a refused name adds nothing to the feature.
            EXPECT_EQ(feature->getQualifiers().size(), 3);
        }
    }
}

TEST_F(EditQualifiersDialogTest, AChangedQualifierMovesToTheEndAndAnUnchangedOneStays)
{
    // A vector of pointers, so the later comparison checks that the same qualifier objects remain
    // and not just equal texts.
    const FeatureQualifierVector before = feature->getQualifiers();
    {
        EditQualifiersDialog dialog(mainWindow.get(), feature, QStringLiteral("gene"));
        EXPECT_EQ(dialog.valueEdit->toPlainText(), QStringLiteral("abc"));
        // OK with the value untouched still returns Accepted, but it creates nothing and keeps
        // every qualifier in place.
        EXPECT_EQ(run(dialog, nullptr, nullptr), QDialog::Accepted);
        EXPECT_EQ(dialog.createdQualifier, nullptr);
        EXPECT_EQ(feature->getQualifiers(), before);
    }
    {
        EditQualifiersDialog dialog(mainWindow.get(), feature, QStringLiteral("gene"));
        EXPECT_EQ(run(dialog, nullptr, "xyz"), QDialog::Accepted);
        EXPECT_EQ(feature->getQualifiers().last(), dialog.createdQualifier);
    }
    // The old gene=abc is gone, and the new gene=xyz follows both notes.
    EXPECT_EQ(qualifiersOf(feature), (Texts{{"note", "first"}, {"note", "second"}, {"gene", "xyz"}}));
    {
        EditQualifiersDialog dialog(mainWindow.get(), feature, QStringLiteral("locus_tag"));
        EXPECT_EQ(dialog.nameLE->text(), QStringLiteral("locus_tag"));
        EXPECT_EQ(dialog.okButton->text(), tr("create_button")) << "a name the feature lacks makes a new one";
        EXPECT_EQ(run(dialog, nullptr, "b0001"), QDialog::Accepted);
    }
    EXPECT_EQ(qualifiersOf(feature).last(), (QPair<QString, QString>{"locus_tag", "b0001"}));
}

TEST_F(EditQualifiersDialogTest, TheQualifierPointedAtIsTheOneChanged)
{
    FeatureQualifier* firstNote = feature->getQualifiers().first();
    // This overload takes the qualifier itself, so the first note is edited even though another
    // qualifier shares its name.
    EditQualifiersDialog dialog(mainWindow.get(), feature, firstNote);
    EXPECT_EQ(dialog.valueEdit->toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(run(dialog, "remark", "first\nline"), QDialog::Accepted);
    EXPECT_EQ(qualifiersOf(feature), (Texts{{"gene", "abc"}, {"note", "second"}, {"remark", "first line"}}))
        << "a pasted line break becomes a blank";
}

TEST_F(EditQualifiersDialogTest, ReturnInTheValueAcceptsAndAReadOnlyFeatureStaysAsItIs)
{
    // Return and keypad Enter must each accept from the value field instead of inserting a line
    // break.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        EditQualifiersDialog dialog(mainWindow.get(), feature, QString());
        dialog.nameLE->setText(QStringLiteral("k%1").arg(int(key)));
        QTest::keyClick(dialog.valueEdit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_NE(dialog.createdQualifier, nullptr);
        EXPECT_FALSE(dialog.valueEdit->toPlainText().contains(QLatin1Char('\n')));
    }
    // Three original qualifiers plus one created per key.
    EXPECT_EQ(feature->getQualifiers().size(), 5);

    dynamic_cast<FeatureSource*>(document)->setReadOnly(true);
    const Texts before = qualifiersOf(feature);
    EditQualifiersDialog dialog(mainWindow.get(), feature, QStringLiteral("gene"));
    // The document of the feature is read-only, so both fields refuse input.
    EXPECT_TRUE(dialog.nameLE->isReadOnly());
    EXPECT_TRUE(dialog.valueEdit->isReadOnly());
    EXPECT_EQ(run(dialog, nullptr, nullptr), QDialog::Accepted);
    EXPECT_EQ(dialog.createdQualifier, nullptr);
    EXPECT_EQ(qualifiersOf(feature), before);
}

} // namespace
