/*
 * Exercises WorkspaceImpl through a fixture that builds a fresh MainWindow and a workspace over
 * the NC_005816.gb record before each test and destroys both afterwards. Document saving goes to a
 * lambda that only records names, so the close and unload paths can be checked without touching
 * disk. The prompts member is given scripted answers, and it records the questions and button
 * lists it was shown. The tests cover document announcements and naming, save questions on close
 * and unload, selection cleanup, bounds on sequence data, the embedded registry, feature creation,
 * view placement, and the temporary FASTA and GenBank writers with their failure rules.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "workspaceprompts.h"

#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panrowslayout.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/workspace/embeddedregistryimpl.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/lasterrortext.h>
#include <openapi/sequence.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featuresource.h>
#include <util_dna/sequenceimpl.h>

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A minimal EmbeddedTask for the registry test, where only its identity matters: it has no widget
// and reports success from validate and execute.
class FakeTask : public EmbeddedTask {
public:
    const QString& getName() const override { return name; }
    QWidget* getWidget() override { return nullptr; }
    bool validate() override { return true; }
    bool execute() override { return true; }
    QString name = QStringLiteral("task");
};

class WorkspaceTest : public ::testing::Test {
protected:
    // Some tests call SetUp again partway through. The old workspace is reset first so it is
    // destroyed while the window it was built on still exists; only then is that window replaced.
    void SetUp() override
    {
        workspace.reset();
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
        // Records each saved document's name, with '!' appended when a message was requested, and
        // reports success so that closing or unloading continues. For example, an unload that
        // saves "edited" records "edited!".
        workspace->setDocumentSaver([this](Document* doc, bool showMessage) {
            saved.append(doc->getName() + (showMessage ? QStringLiteral("!") : QString()));
            return true;
        });
    }
    // The workspace goes before its window. Several tests have already reset it, and resetting an
    // empty pointer does nothing.
    void TearDown() override
    {
        workspace.reset();
        mainWindow.reset();
    }

    // A writable document holding count features, and therefore modified.
    Document* modifiedDocument(const QString& name, int count)
    {
        Document* doc = workspace->createDocument(name);
        // Feature i spans i*10 to i*10+5, and odd i are on the complement strand. With count 2,
        // the second feature sits at 10..15 and is written later as complement(11..15).
        for (int i = 0; i < count; ++i)
            doc->addFeature(workspace->createFeature(QStringLiteral("gene"), i * 10, i * 10 + 5, i % 2 == 1), nullptr,
                            false);
        return doc;
    }

    WorkspacePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
    // Names recorded by the saver in call order. SetUp does not clear this list, so tests that
    // call SetUp again clear it themselves.
    QStringList saved;
};

} // namespace

// The record is 9609 bases long, and the window caption is expected to hold both the file path and
// that length. Features keyed "source" start hidden.
TEST_F(WorkspaceTest, ConstructionGivesTheSequenceTheCaptionAndNoDocument)
{
    ASSERT_NE(workspace->getSequence(), nullptr);
    EXPECT_EQ(workspace->getSequence()->getLength(), 9609);
    EXPECT_TRUE(workspace->getDocuments().isEmpty());
    EXPECT_TRUE(workspace->allDocumentsEmpty());
    EXPECT_EQ(workspace->objectName(), QStringLiteral("WorkspaceImpl"));
    const QString caption = mainWindow->windowTitle();
    EXPECT_TRUE(caption.contains(workspace->getFile().absoluteFilePath())) << qPrintable(caption);
    EXPECT_TRUE(caption.contains(QStringLiteral("9609"))) << qPrintable(caption);
    EXPECT_NE(workspace->getProteinTable(), nullptr);
    EXPECT_EQ(workspace->getToolsMenu(), mainWindow->getMenus()->getToolsMenu());
    EXPECT_NE(workspace->getFeatureProperties(), nullptr);
    EXPECT_FALSE(workspace->getFeatureProperties()->isVisible(QStringLiteral("source")));
    EXPECT_NE(workspace->findChild<QObject*>(QStringLiteral("proteins_tables_mgr")), nullptr);
}

TEST_F(WorkspaceTest, DocumentsAreAnnouncedAfterAddingAndBeforeRemoving)
{
    // Sizes are pushed positive on add and negative on removal. The expected {1, 2, -2} shows that
    // the list already holds a new document when it is announced, and still holds a leaving one
    // when its removal is announced.
    QList<int> seenSizes;
    // Listened to as a plug-in does: through the open-API interface.
    Workspace* ws = workspace.get();
    QObject::connect(ws, &Workspace::si_onDocumentAdded, [&seenSizes, ws](Document* doc) {
        seenSizes.append(int(ws->getDocuments().size()));
        EXPECT_EQ(ws->getDocuments().constLast(), doc);
    });
    QObject::connect(ws, &Workspace::si_onDocumentRemoving, [&seenSizes, ws](Document* doc) {
        seenSizes.append(-int(ws->getDocuments().size()));
        EXPECT_TRUE(ws->getDocuments().contains(doc));
    });
    Document* a = workspace->createDocument(QStringLiteral("Alpha"));
    Document* b = workspace->createDocument(QStringLiteral("beta"));
    EXPECT_EQ(workspace->getDocument(QStringLiteral("Alpha")), a);
    EXPECT_EQ(workspace->getDocument(QStringLiteral("alpha")), nullptr) << "names compare exactly";
    EXPECT_TRUE(workspace->unloadDocument(a, false));
    EXPECT_EQ(seenSizes, (QList<int>{1, 2, -2}));
    EXPECT_EQ(workspace->getDocuments(), (QList<Document*>{b}));
    EXPECT_FALSE(workspace->unloadDocument(a, false)) << "a document the workspace no longer holds";
    // After unloading, the test deletes a itself. Destroying the workspace then announces only b,
    // which adds the final -1.
    delete a;
    workspace.reset();
    EXPECT_EQ(seenSizes, (QList<int>{1, 2, -2, -1}));
}

TEST_F(WorkspaceTest, WritableNamesLeaveOutReadOnlyDocuments)
{
    workspace->createDocument(QStringLiteral("one"));
    auto parts = DNAUtils::findDocumentParts(QFileInfo(dataPath(QStringLiteral("genbank/arab1.gb"))), true, nullptr);
    std::unique_ptr<DNADocument> record(DNAUtils::openDocument(parts->first()));
    auto* loaded = dynamic_cast<FeatureSource*>(record.get());
    ASSERT_NE(loaded, nullptr);
    // The read-only flag is expected to pass to the document built from this source. That is why
    // getDocumentNames(true) leaves it out while getDocumentNames(false) keeps the load order.
    loaded->setReadOnly(true);
    Document* annotation = workspace->addDocument(loaded);
    EXPECT_TRUE(loaded->getFeatures().isEmpty()) << "the features moved into the new document";
    EXPECT_EQ(annotation->getFeatures().size(), 19);
    workspace->createDocument(QStringLiteral("three"));
    EXPECT_EQ(workspace->getDocumentNames(false),
              (QStringList{QStringLiteral("one"), annotation->getName(), QStringLiteral("three")}));
    EXPECT_EQ(workspace->getDocumentNames(true), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
    EXPECT_FALSE(workspace->allDocumentsEmpty());
}

TEST_F(WorkspaceTest, CloseQuestionsFollowTheAnswers)
{
    // answers index into the buttons yes, no, no-for-all and cancel. Case {2} stops at the first
    // question and saves nothing. Case {0, 2} saves d1, then stops at d2. Case {1, 0, 1} skips d1,
    // saves d2 and skips d3. The clean document is never asked about.
    struct Case {
        QList<int> answers;
        int questions;
        QStringList saved;
    };
    const QList<Case> cases = {
        {{2}, 1, {}},
        {{0, 2}, 2, {QStringLiteral("d1")}},
        {{1, 0, 1}, 3, {QStringLiteral("d2")}},
    };
    for (const Case& c : cases) {
        // prompts is a fixture member that outlives SetUp. Its questions are cleared here, and its
        // button lists at the end of the loop, so each case counts only its own prompts.
        SetUp();
        modifiedDocument(QStringLiteral("d1"), 1);
        workspace->createDocument(QStringLiteral("clean"));
        modifiedDocument(QStringLiteral("d2"), 1);
        modifiedDocument(QStringLiteral("d3"), 1);
        prompts.questions.clear();
        prompts.choices = c.answers;
        QSignalSpy removing(workspace.get(), &WorkspaceImpl::si_onDocumentRemoving);
        // Destroying the workspace triggers the close questions. Names are saved without '!', so
        // no message is requested on this path.
        workspace.reset();
        EXPECT_EQ(prompts.questions.size(), c.questions);
        EXPECT_EQ(saved, c.saved);
        // All four documents are announced as leaving, including the clean one and any that were
        // not saved.
        EXPECT_EQ(removing.count(), 4) << "every document leaves, saved or not";
        ASSERT_FALSE(prompts.questions.isEmpty());
        EXPECT_EQ(prompts.questions.first().caption, QStringLiteral("save_changes_caption"));
        EXPECT_EQ(prompts.questions.first().text, QStringLiteral("save_changes_in_document_d1_text"));
        EXPECT_EQ(prompts.choiceButtons.last(), (QStringList{QStringLiteral("save_changes_yes"),
                                                              QStringLiteral("save_changes_no"),
                                                              QStringLiteral("save_changed_no_for_all"),
                                                              QStringLiteral("save_changes_cancel_close")}));
        saved.clear();
        prompts.choiceButtons.clear();
    }
}

TEST_F(WorkspaceTest, CancelAtACloseQuestionKeepsEveryDocument)
{
    modifiedDocument(QStringLiteral("d1"), 1);
    modifiedDocument(QStringLiteral("d2"), 1);
    QSignalSpy removing(workspace.get(), &WorkspaceImpl::si_onDocumentRemoving);
    // Yes to the first, then Escape.
    prompts.choices = {0};
    // askToSaveAll reports false on cancel and removes nothing. The save already made for d1 is
    // not undone.
    EXPECT_FALSE(workspace->askToSaveAll());
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(saved, QStringList{QStringLiteral("d1")}) << "what was saved before the Cancel stays saved";
    EXPECT_EQ(workspace->getDocuments().size(), 2);
    EXPECT_EQ(removing.count(), 0);

    // Answered to the end, the questions are not put again when the workspace goes.
    prompts.choices = {1, 1};
    EXPECT_TRUE(workspace->askToSaveAll());
    workspace.reset();
    // Two questions came from each askToSaveAll call, and the destruction adds none, though both
    // documents are still removed.
    EXPECT_EQ(prompts.questions.size(), 4);
    EXPECT_EQ(removing.count(), 2);
}

TEST_F(WorkspaceTest, ClosingWithoutModifiedDocumentsAsksNothing)
{
    workspace->createDocument(QStringLiteral("clean"));
    workspace.reset();
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(WorkspaceTest, UnloadingAsksAndCancelKeepsTheDocument)
{
    Document* doc = modifiedDocument(QStringLiteral("edited"), 2);
    ASSERT_TRUE(doc->isDirty());
    QSignalSpy removing(workspace.get(), &WorkspaceImpl::si_onDocumentRemoving);
    // For unloading, the last button is cancel_unload, and answer 2 picks it. The unload is
    // refused and the document stays.
    prompts.choices = {2};
    EXPECT_FALSE(workspace->unloadDocument(doc, true));
    EXPECT_EQ(removing.count(), 0);
    EXPECT_TRUE(workspace->getDocuments().contains(doc));
    EXPECT_EQ(prompts.choiceButtons.last().last(), QStringLiteral("save_changes_cancel_unload"));

    prompts.choices = {0};
    // Answer 0 saves with a message requested, which is shown by the "!" suffix, and then unloads.
    // Ownership of doc passes back to the test, which deletes it.
    EXPECT_TRUE(workspace->unloadDocument(doc, true));
    EXPECT_EQ(saved, QStringList{QStringLiteral("edited!")});
    EXPECT_EQ(removing.count(), 1);
    delete doc;
}

TEST_F(WorkspaceTest, RemovingTheSelectedFeaturesDocumentKeepsTheRegion)
{
    Document* doc = modifiedDocument(QStringLiteral("marked"), 2);
    Selection* selection = workspace->getSelection();
    selection->setFeature(doc->getFeatures().first(), false);
    selection->setRegion(100, 200, false, false);
    ASSERT_TRUE(selection->hasFeature());
    // Answer 1 unloads without saving. The selected feature belonged to the leaving document and
    // is dropped, while the region 100 to 200 stays selected.
    prompts.choices = {1};
    ASSERT_TRUE(workspace->unloadDocument(doc, true));
    EXPECT_FALSE(selection->hasFeature());
    EXPECT_TRUE(selection->hasRegion());
    EXPECT_EQ(selection->getStart(), 100);
    delete doc;
}

TEST_F(WorkspaceTest, SequenceDataIsHandedOutOnlyInsideTheSequence)
{
    // Valid positions run from 0 to the length inclusive. So 9609 gives the one-past-end pointer,
    // while 9610 and -1 give null.
    EXPECT_EQ(workspace->getSequenceData(0), workspace->getSequence()->getData());
    EXPECT_EQ(workspace->getSequenceData(9609), workspace->getSequence()->getData() + 9609);
    EXPECT_EQ(workspace->getSequenceData(9610), nullptr);
    EXPECT_EQ(workspace->getSequenceData(-1), nullptr);
}

TEST_F(WorkspaceTest, EmbeddedRegistryListsWhatWasAddedAndStartsEmpty)
{
    FakeTask a, b;
    EmbeddedRegistry* registry = workspace->getEmbeddedRegistry();
    // The registry keeps duplicates. Removing a task it never held changes nothing, and removing a
    // clears both of its entries, leaving only b.
    registry->addTask(&a);
    registry->addTask(&b);
    registry->addTask(&a);
    EXPECT_EQ(registry->getTasks(), (QList<EmbeddedTask*>{&a, &b, &a}));
    FakeTask never;
    registry->removeTask(&never);
    EXPECT_EQ(registry->getTasks().size(), 3);
    registry->removeTask(&a);
    EXPECT_EQ(registry->getTasks(), (QList<EmbeddedTask*>{&b}));
    // getTasks hands out the registry's own list, so clearing it empties the registry.
    registry->getTasks().clear();
    EXPECT_TRUE(registry->getTasks().isEmpty()) << "the list itself, not a copy";

    registry->addTask(&a);
    // a is still registered with the old workspace. The new workspace from SetUp starts with an
    // empty registry.
    SetUp();
    EXPECT_TRUE(workspace->getEmbeddedRegistry()->getTasks().isEmpty());
}

TEST_F(WorkspaceTest, FreeFeaturesAndStandardKeys)
{
    // Positions of -1 give a feature with no locations that still keeps its complement flag. A
    // feature made this way belongs to no document, so the test owns and deletes it.
    std::unique_ptr<Feature> bare(workspace->createFeature(QStringLiteral("misc_feature"), -1, -1, true));
    EXPECT_EQ(bare->getKey(), QStringLiteral("misc_feature"));
    EXPECT_TRUE(bare->isComplement());
    EXPECT_TRUE(bare->getLocations().isEmpty());
    EXPECT_EQ(bare->getDocument(), nullptr);
    std::unique_ptr<Feature> one(workspace->createFeature(QStringLiteral("gene"), 0, 1, false));
    ASSERT_EQ(one->getLocations().size(), 1);
    EXPECT_EQ(one->getLocations().first()->getStart(), 0);
    EXPECT_EQ(one->getLocations().first()->getEnd(), 1);

    QStringList keys = workspace->standardFeatureKeys();
    // The checks fix the list's order: "-10_signal" first, "variation" last, and BLASTN_HIT
    // directly before CDS. Clearing the returned copy leaves the workspace's list at 37 keys.
    EXPECT_EQ(keys.size(), 37);
    EXPECT_EQ(keys.first(), QStringLiteral("-10_signal"));
    EXPECT_EQ(keys.last(), QStringLiteral("variation"));
    EXPECT_EQ(keys.indexOf(QStringLiteral("BLASTN_HIT")) + 1, keys.indexOf(QStringLiteral("CDS")));
    keys.clear();
    EXPECT_EQ(workspace->standardFeatureKeys().size(), 37);
}

TEST_F(WorkspaceTest, ViewsAndTableLiveInTheCentralWidgetAndFollowTheDocuments)
{
    ASSERT_NE(workspace->getPanoramicView(), nullptr);
    ASSERT_NE(workspace->getDetailedView(), nullptr);
    ASSERT_NE(workspace->getFeatureTable(), nullptr);
    EXPECT_EQ(workspace->getPanView(), workspace->getPanoramicView()->getAdapter());
    EXPECT_EQ(workspace->getDetView(), workspace->getDetailedView()->getAdapter());
    EXPECT_EQ(workspace->getFeaturesView(), workspace->getFeatureTable()->getFeaturesView());
    QWidget* panes = mainWindow->getCentralWidget()->getPaneContainer();
    ASSERT_NE(panes, nullptr);
    EXPECT_TRUE(panes->isAncestorOf(workspace->getPanoramicView()));
    EXPECT_TRUE(panes->isAncestorOf(workspace->getDetailedView()));

    modifiedDocument(QStringLiteral("genes"), 3);
    // One document gives one panoramic row and one top-level item in the feature table.
    EXPECT_EQ(workspace->getPanoramicView()->getRowsLayout()->getRowCount(), 1);
    EXPECT_EQ(workspace->getFeatureTable()->topLevelItemCount(), 1);

    // The panoramic view always shows what the detailed one shows.
    mainWindow->resize(900, 700);
    // The views only get real sizes once the window is shown and exposed, so the visible-range
    // checks below come after this.
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    QCoreApplication::processEvents();
    GSequenceView* det = workspace->getDetailedView();
    GSequenceView* pan = workspace->getPanoramicView();
    // Centering on 9000 in a 9609-base sequence puts the detailed window past 8000. The panoramic
    // range must contain the detailed one.
    det->centerOnPosition(9000);
    EXPECT_GT(det->getVisibleStart(), 8000);
    EXPECT_GE(det->getVisibleStart(), pan->getVisibleStart());
    EXPECT_LE(det->getVisibleStart() + det->getVisibleLength(), pan->getVisibleStart() + pan->getVisibleLength());

    QPointer<QWidget> panView = workspace->getPanoramicView();
    // Destroying the workspace deletes its views, which the QPointer shows, and leaves the central
    // widget without a pane container.
    workspace.reset();
    EXPECT_TRUE(panView.isNull());
    EXPECT_EQ(mainWindow->getCentralWidget()->getPaneContainer(), nullptr);
}

TEST_F(WorkspaceTest, WithoutAProviderNoDialogRunsAndTheFormIsDeleted)
{
    QPointer<QWidget> form = new QWidget();
    // With no provider passed, both dialog calls return false and delete the form they were given.
    // No dialog is run.
    EXPECT_FALSE(workspace->runCreateFeaturesDialog(form, nullptr, QString(), QString()));
    EXPECT_TRUE(form.isNull());
    form = new QWidget();
    EXPECT_FALSE(workspace->runCreateLocatedFeaturesDialog(form, nullptr, QString(), QString()));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(prompts.dialogsRun, 0);
}

TEST_F(WorkspaceTest, TemporarySequenceFiles)
{
    QTemporaryDir dir;
    const QString single = dir.filePath(QStringLiteral("single.fa"));
    ASSERT_TRUE(workspace->writeTemporarySequence(QFileInfo(single)));
    const QByteArray written = readFileBytes(single);
    EXPECT_TRUE(written.startsWith(">temporary\n"));
    // Sequence lines are 70 characters wide. The newline count is 1 for the header plus (9609 +
    // 69) / 70 = 138 lines, which is 139.
    EXPECT_EQ(written.split('\n').at(1).size(), 70);
    EXPECT_EQ(written.count('\n'), 1 + (9609 + 69) / 70);

    SequenceImpl a(QByteArray("ACGT"), 0), b(QByteArray("GG"), 0), c(QByteArray("T"), 0);
    const QString multi = writeTextFile(dir, QStringLiteral("multi.fa"), QByteArray(">old\nAAAA\n"));
    ASSERT_TRUE(workspace->writeTemporarySequences(QFileInfo(multi), {&a, &b, &c}));
    // Records are named TMP0, TMP1, TMP2 by their index in the list, and the old content of the
    // file is replaced.
    EXPECT_EQ(readFileBytes(multi), QByteArray(">TMP0\nACGT\n>TMP1\nGG\n>TMP2\nT\n"));
    // All or nothing: a failure after the first record leaves the old file whole.
    EXPECT_FALSE(workspace->writeTemporarySequences(QFileInfo(multi), {&a, nullptr, &c}));
    EXPECT_EQ(readFileBytes(multi), QByteArray(">TMP0\nACGT\n>TMP1\nGG\n>TMP2\nT\n"));
    {
        // So does a disk that fills up while the records, all still in the file's buffer, are put in place.
        const FileSizeLimit limit(12);
        EXPECT_FALSE(workspace->writeTemporarySequences(QFileInfo(multi), {&c, &b, &a}));
    }
    EXPECT_EQ(readFileBytes(multi), QByteArray(">TMP0\nACGT\n>TMP1\nGG\n>TMP2\nT\n"));
    // An empty list succeeds and removes the file instead of leaving an empty one.
    EXPECT_TRUE(workspace->writeTemporarySequences(QFileInfo(multi), {}));
    EXPECT_FALSE(QFile::exists(multi));
}

TEST_F(WorkspaceTest, TemporaryGenBankHoldsEveryDocumentsFeaturesInOrder)
{
    modifiedDocument(QStringLiteral("first"), 3);
    Document* second = modifiedDocument(QStringLiteral("second"), 2);
    second->getFeatures().first()->setKey(QStringLiteral("repeat_unit"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.gb"));
    ASSERT_TRUE(workspace->writeTemporaryGenBank(QFileInfo(path), false));
    const QByteArray text = readFileBytes(path);
    // The first document gives three gene features, and the second gives one more after its first
    // feature is renamed to repeat_unit, for four in all.
    EXPECT_EQ(text.count("\n     gene "), 4);
    EXPECT_EQ(text.count("\n     repeat_unit"), 1);
    // Documents are written in workspace order. So the second document's repeat_unit follows
    // complement(11..15) from the first document's second feature.
    EXPECT_GT(text.indexOf("repeat_unit"), text.indexOf("complement(11..15)"));
    // Without sequence data the file has no ORIGIN section, and passing true adds one. Writing
    // does not move features out of the documents.
    EXPECT_FALSE(text.contains("ORIGIN"));
    EXPECT_TRUE(text.startsWith("LOCUS       temporary")) << text.left(80).constData();
    ASSERT_TRUE(workspace->writeTemporaryGenBank(QFileInfo(path), true));
    EXPECT_TRUE(readFileBytes(path).contains("ORIGIN"));
    EXPECT_EQ(second->getFeatures().size(), 2) << "the workspace's documents keep their features";
}

// Plug-ins only learn that the file was not written; the reason, which names the feature to mend,
// waits for them in the thread's last error text, and a later success leaves no stale one behind.
TEST_F(WorkspaceTest, RefusedTemporaryGenBankLeavesTheWritersReason)
{
    Feature* f = modifiedDocument(QStringLiteral("first"), 1)->getFeatures().first();
    // A key containing a blank makes the writer refuse the whole file. The message names the key
    // and the feature's location text.
    f->setKey(QStringLiteral("misc feature"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.gb"));
    EXPECT_FALSE(workspace->writeTemporaryGenBank(QFileInfo(path), true));
    EXPECT_EQ(LastErrorText::get(),
              QStringLiteral("Can't save feature misc feature at %1: a feature key is one word, without blanks.")
                  .arg(f->getLocationText()));
    f->setKey(QStringLiteral("misc_feature"));
    EXPECT_TRUE(workspace->writeTemporaryGenBank(QFileInfo(path), true));
    // A successful write leaves the last error text null, so no stale reason is left behind.
    EXPECT_TRUE(LastErrorText::get().isNull());
}

TEST_F(WorkspaceTest, TemporaryFilesNeverWriteThroughALinkAndLiveInAPrivateFolder)
{
    QTemporaryDir dir;
    const QString victim = writeTextFile(dir, QStringLiteral("victim.txt"), QByteArray("keep me"));
    const QString link = dir.filePath(QStringLiteral("link.fa"));
    ASSERT_TRUE(QFile::link(victim, link));
    // All three writers refuse a path that is a symbolic link, including the empty-list call that
    // would otherwise remove the file. The link's target keeps its content.
    EXPECT_FALSE(workspace->writeTemporarySequence(QFileInfo(link)));
    EXPECT_FALSE(workspace->writeTemporaryGenBank(QFileInfo(link), true));
    EXPECT_FALSE(workspace->writeTemporarySequences(QFileInfo(link), {}));
    EXPECT_EQ(readFileBytes(victim), QByteArray("keep me"));

    const QString name = workspace->makeTemporaryFileName(QStringLiteral(".fa"));
    ASSERT_FALSE(name.isEmpty());
    // Each call gives a different name, and every name lies inside the workspace's temporary
    // folder.
    EXPECT_NE(name, workspace->makeTemporaryFileName(QStringLiteral(".fa")));
    const QString folder = workspace->getTemporaryDir();
    EXPECT_TRUE(name.startsWith(folder + QLatin1Char('/')));
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // The folder must grant no read or write permission to group or others.
    EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions());
    ASSERT_TRUE(workspace->writeTemporarySequence(QFileInfo(name)));
    // The folder is removed when its workspace is destroyed, along with the file written into it.
    workspace.reset();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the private folder goes with its workspace";
}
