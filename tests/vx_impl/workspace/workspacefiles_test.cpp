/*
 * Tests saving and loading feature documents through a workspace opened in a real main window,
 * where a scripted prompts object answers every dialog, question and message box. Each test opens
 * a genome file and then drives one of several paths: WorkspaceFiles directly, the close or unload
 * question, selection saving in the detailed view, the plug-in interface, or the load-features
 * menu action. It then checks the files on disk, the document flags and what the prompts recorded.
 * Before each step a test fills the prompts fields: chosen files, filters and button choices are
 * taken in order, while captions, start paths, questions and messages are recorded for the checks.
 * The helpers build FASTA and GenBank text from reproducible random bases and flatten documents
 * into spans or description lines that can be compared.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "workspaceprompts.h"

#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/multidocopendialog.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspacefiles.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/group.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <util_dna/sequenceimpl.h>

#include <QAction>
#include <QCheckBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <random>

#include <unistd.h>

namespace {

// The two entries of the save dialog's filter, which saveFilter joins with ";;". A test passes one
// of them as the chosen filter, and withFilterExtension then appends that entry's extension.
const QString kGbEntry = QStringLiteral("Genbank files (*.gb)");
const QString kGbkEntry = QStringLiteral("Genbank files (*.gbk)");

// A sequence with no structure, reproducible.
QByteArray randomBases(qsizetype length, unsigned seed)
{
    // A fixed seed gives the same bases on every run, so expected spans and selections taken from
    // bases.mid stay valid. Each base is "ACGT" indexed by a draw modulo 4.
    std::mt19937 random(seed);
    QByteArray bases(length, 'A');
    for (char& c : bases)
        c = "ACGT"[random() % 4];
    return bases;
}

// Writes the header line, then the bases in lines of at most 60. For example, 130 bases become
// lines of 60, 60 and 10. Empty bases give the header line alone.
QByteArray fastaRecord(const QByteArray& header, const QByteArray& bases)
{
    QByteArray text = ">" + header + "\n";
    // Each chunk starts at a multiple of 60; mid clamps the last chunk to whatever is left.
    for (qsizetype i = 0; i < bases.size(); i += 60)
        text += bases.mid(i, 60) + "\n";
    return text;
}

// One GenBank record: a LOCUS line stating length, one gene per listed location, and the given bases
// (none: no sequence section).
QByteArray genBankRecord(const QByteArray& name, int length, const QList<QByteArray>& locations,
                         const QByteArray& bases = QByteArray())
{
    // Pads the name to 16 columns with at least one space, then right-justifies the stated length
    // in 12 columns. For example, "r1" gets 14 spaces and "second" gets 10, while a name of 16 or
    // more characters still gets one. The stated length need not match the bases, so tests without
    // bases use it to claim a sequence size.
    QByteArray text = "LOCUS       " + name + QByteArray(qMax(1, 16 - int(name.size())), ' ')
                      + QByteArray::number(length).rightJustified(12) + " bp    DNA     linear   BCT 01-JAN-2020\n";
    text += "DEFINITION  " + name + "\nFEATURES             Location/Qualifiers\n";
    // Each location string, such as "1..10" or "complement(20..30)", becomes one gene feature and
    // is copied verbatim.
    for (const QByteArray& location : locations)
        text += "     gene            " + location + "\n";
    if (!bases.isEmpty()) {
        text += "ORIGIN\n";
        // Each line holds a 1-based position right-justified in 9 columns, a space, then up to 60
        // lowercase bases. For example, the second line begins with "61".
        for (qsizetype i = 0; i < bases.size(); i += 60)
            text += QByteArray::number(i + 1).rightJustified(9) + ' ' + bases.mid(i, 60).toLower() + '\n';
    }
    // The terminator ends the record, so several records can be concatenated into one file, as the
    // joined-workspace and record-dialog tests do.
    text += "//\n";
    return text;
}

QString qualifierOf(const Feature* f, const char* name)
{
    const FeatureQualifier* q = f->findQualifier(QLatin1String(name));
    return q == nullptr ? QStringLiteral("<none>") : q->getValue();
}

QList<std::pair<int, int>> spansOf(const Document* doc)
{
    QList<std::pair<int, int>> spans;
    // Collects every location of every feature in document order. The tests expect 0-based starts
    // with exclusive ends: a GenBank "1..10" appears as {0, 10}.
    for (const Feature* f : doc->getFeatures()) {
        for (const FeatureLocation* l : f->getLocations())
            spans.append({l->getStart(), l->getEnd()});
    }
    return spans;
}

// Key, location text and qualifiers of every feature, in order: what a save must keep.
QStringList describe(const Document* doc)
{
    QStringList lines;
    for (const Feature* f : doc->getFeatures()) {
        // The key, a space, then "c" for a complement feature. For example, editedDocument's
        // features describe as "gene  10-50 /note=first, \"quoted\"" and "CDS c 100-400".
        QString line = f->getKey() + QLatin1Char(' ') + (f->isComplement() ? QStringLiteral("c") : QString());
        for (const FeatureLocation* l : f->getLocations())
            line += QStringLiteral(" %1-%2").arg(l->getStart()).arg(l->getEnd());
        for (const FeatureQualifier* q : f->getQualifiers())
            line += QStringLiteral(" /%1=%2").arg(q->getName(), q->getValue());
        lines.append(line);
    }
    return lines;
}

// Each test gets a fresh main window, a temporary directory and an empty prompts record. TearDown
// destroys the window explicitly, before the prompts and the directory go.
class WorkspaceFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->setOpenRoad(&OpenRoad::openFile);
    }
    void TearDown() override { mainWindow.reset(); }

    // Returns the window's workspace after the open, or null when none is held or it is not a
    // WorkspaceImpl. Tests assert on the result before using files() or workspace().
    WorkspaceImpl* open(const QString& path)
    {
        mainWindow->openFile(QFileInfo(path));
        return qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace());
    }
    // A workspace on a FASTA file of the given bases, without documents.
    WorkspaceImpl* openBases(const QByteArray& bases)
    {
        // The genome file is always dir/genome.fa; the selection test relies on that path as the
        // workspace file.
        return open(writeTextFile(dir, QStringLiteral("genome.fa"), fastaRecord("genome", bases)));
    }
    // Dereferences without a check, so it is only valid after a successful open.
    WorkspaceFiles& files() { return *workspace()->getWorkspaceFiles(); }
    WorkspaceImpl* workspace() { return qobject_cast<WorkspaceImpl*>(mainWindow->getWorkspace()); }
    // Collects the texts of all recorded message boxes. Tests use them as failure output and for
    // exact comparisons.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : prompts.messages)
            texts.append(m.text);
        return texts;
    }
    // A new writable document with two genes, one in a subgroup, and therefore modified.
    Document* editedDocument(const QString& name)
    {
        // The note holds a comma and embedded quotes, so a save has to escape them. The second
        // feature is a complement placed in the "mine/genes" subgroup, which the true argument
        // creates.
        Document* doc = workspace()->createDocument(name);
        Feature* a = workspace()->createFeature(QStringLiteral("gene"), 10, 50, false);
        a->addQualifier(QStringLiteral("note"), QStringLiteral("first, \"quoted\""));
        doc->addFeature(a, nullptr, false);
        Feature* b = workspace()->createFeature(QStringLiteral("CDS"), 100, 400, true);
        doc->addFeature(b, doc->getRootGroup()->getSubgroupByPath(QStringLiteral("mine/genes"), true), false);
        return doc;
    }

    // The scripted dialogs and message boxes. Tests fill its fields before each step and read back
    // what was shown.
    WorkspacePrompts prompts;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

// proposeFileName keeps the directory of the last saved path and turns the document name into a
// file name. Runs of characters such as '.', ':', ',', ';', '|' and '/' become one space, so
// "x.,y" yields "x y". The directory of "." stays ".".
TEST(WorkspaceFilesNames, ProposalAndExtensionRules)
{
    const struct {
        const char* lastSaved;
        const char* name;
        const char* proposal;
    } proposals[] = {
        {"/data/x.gb", "chr1.2:part", "/data/chr1 2 part"},
        {".", "x.,y", "./x y"},
        {"/data/x.gb", "a;b|c/d", "/data/a b c d"},
        {"/x.gb", "plain", "/plain"},
    };
    for (const auto& c : proposals)
        EXPECT_EQ(WorkspaceFiles::proposeFileName(QLatin1String(c.lastSaved), QLatin1String(c.name)),
                  QLatin1String(c.proposal))
            << c.name;

    // The filter's extension is appended only when the name lacks it, in any letter case. So
    // "a.GB" stays as it is, while "a.gb" under the .gbk filter becomes "a.gb.gbk".
    const struct {
        const char* name;
        QString entry;
        const char* result;
    } extensions[] = {
        {"/data/out", kGbEntry, "/data/out.gb"},
        {"/data/a.GB", kGbEntry, "/data/a.GB"},
        {"/data/a.gb", kGbkEntry, "/data/a.gb.gbk"},
        {"/data/a.Gbk", kGbkEntry, "/data/a.Gbk"},
        {"/data/a", kGbkEntry, "/data/a.gbk"},
    };
    for (const auto& c : extensions)
        EXPECT_EQ(WorkspaceFiles::withFilterExtension(QLatin1String(c.name), c.entry), QLatin1String(c.result))
            << c.name;
    EXPECT_EQ(WorkspaceFiles::saveFilter(), kGbEntry + QStringLiteral(";;") + kGbkEntry);
}

// On the first save, the dialog opens at the last saved directory combined with the proposed name,
// and the save_doc_dir setting then records the written file. The second save, with no asking,
// goes straight to that file and reports in the status bar instead of a box.
TEST_F(WorkspaceFilesTest, FirstSaveAsksWhereAndTheSecondWritesThereWithoutADialog)
{
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/NC_005816.gb"))), nullptr);
    // Only the directory of this value feeds the proposal; "x.gb" itself never appears in the
    // start path.
    workspace()->getSettings()->setString(QStringLiteral("/workspace/save_doc_dir"), dir.filePath("x.gb"));
    Document* doc = editedDocument(QStringLiteral("chr1.2:part"));
    ASSERT_TRUE(doc->isDirty());

    // A name without an extension plus the .gb filter gives out.gb.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("out"))};
    prompts.chosenFilters = {kGbEntry};
    // The true argument yields an information box on success. The later false call, like the close
    // question, reports in the status bar.
    EXPECT_TRUE(files().saveDocument(doc, true));
    const QString saved = dir.filePath(QStringLiteral("out.gb"));
    EXPECT_EQ(prompts.fileDialogStartPaths, QStringList{dir.filePath(QStringLiteral("chr1 2 part"))});
    EXPECT_EQ(prompts.fileDialogCaptions, QStringList{QStringLiteral("save_file_caption")});
    EXPECT_EQ(prompts.fileDialogFilters, QStringList{WorkspaceFiles::saveFilter()});
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(doc->isDirty());
    EXPECT_EQ(workspace()->getSettings()->getString(QStringLiteral("/workspace/save_doc_dir"), QString()), saved);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("features_saved_caption"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("features_saved_text_file_") + saved);

    // An edit, then a save as the close question makes it: same file, a status line, no dialog.
    doc->addFeature(workspace()->createFeature(QStringLiteral("gene"), 600, 700, false), nullptr, false);
    // The feature created at 600..700 must appear in the rewritten file as "601..700", which is
    // the 0-based start plus one.
    EXPECT_TRUE(files().saveDocument(doc, false));
    EXPECT_EQ(prompts.fileDialogCaptions.size(), 1);
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), QStringLiteral("features_saved_text_file_") + saved);
    EXPECT_TRUE(readFileBytes(saved).contains("601..700"));
}

TEST_F(WorkspaceFilesTest, OverwriteAnsweredNoBringsTheDialogBackAndCancelSavesNothing)
{
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/NC_005816.gb"))), nullptr);
    const QString existing = writeTextFile(dir, QStringLiteral("e.gb"), "old content\n");
    Document* doc = editedDocument(QStringLiteral("notes"));

    prompts.chosenFiles = {existing};
    // Choice 1 answers "no" at the overwrite question, which is asked with the buttons yes and no.
    prompts.choices = {1};
    // After the refusal the dialog comes back at the refused name. It gets no further chosen file,
    // so the save returns false, leaving the file and the modified flag untouched.
    EXPECT_FALSE(files().saveDocument(doc, true));
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].caption, QStringLiteral("save_file_caption"));
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("file_exists_") + existing + QStringLiteral("_\n_overwrite?"));
    EXPECT_EQ(prompts.choiceButtons[0], (QStringList{QStringLiteral("yes"), QStringLiteral("no")}));
    ASSERT_EQ(prompts.fileDialogStartPaths.size(), 2);
    EXPECT_EQ(prompts.fileDialogStartPaths[1], existing) << "the dialog comes back at the name refused";
    EXPECT_EQ(readFileBytes(existing), "old content\n");
    EXPECT_TRUE(doc->isDirty());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Yes replaces it.
    prompts.chosenFiles = {existing};
    // Choice 0 answers "yes", so the old content is replaced by the GenBank text.
    prompts.choices = {0};
    EXPECT_TRUE(files().saveDocument(doc, true));
    EXPECT_TRUE(readFileBytes(existing).startsWith("LOCUS"));
}

TEST_F(WorkspaceFilesTest, ReadOnlyAndRecordDocumentsAreNeverWrittenOverTheirSourceFile)
{
    // The annotation of the opened file is read-only: its own file exists, yet the save asks.
    const QString source = writeTextFile(dir, QStringLiteral("source.gb"),
                                         readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    // The opened file's own annotation is read-only. Even though its file exists, a save without
    // asking still opens the dialog, which has no chosen file and so cancels.
    ASSERT_NE(open(source), nullptr);
    Document* annotation = workspace()->getDocuments().first();
    annotation->addFeature(workspace()->createFeature(QStringLiteral("gene"), 1, 5, false), nullptr, false);
    EXPECT_FALSE(files().saveDocument(annotation, false)) << "the dialog was cancelled";
    EXPECT_EQ(prompts.fileDialogCaptions.size(), 1);
    EXPECT_EQ(readFileBytes(source), readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    EXPECT_TRUE(annotation->isDirty());

    // A writable record of a file that holds a sequence (written with it elsewhere) asks too.
    const QString withSequence = writeTextFile(
        dir, QStringLiteral("withseq.gb"),
        "LOCUS       own                     9609 bp    DNA     linear   BCT 01-JAN-2020\nVELMORA     own\n"
        "FEATURES             Location/Qualifiers\n     gene            1..10\n"
        "ORIGIN\n        1 acgt\n//\n");
    // A record file that carries a sequence loads as a writable document. Its save still asks
    // instead of writing over that file, which is why the dialog count reaches 2.
    files().loadFeatureFiles({withSequence});
    Document* own = workspace()->getDocument(QStringLiteral("own"));
    ASSERT_NE(own, nullptr) << qPrintable(messageTexts().join(QLatin1Char('\n')));
    ASSERT_FALSE(own->isReadOnly());
    own->addFeature(workspace()->createFeature(QStringLiteral("gene"), 1, 5, false), nullptr, false);
    const QByteArray before = readFileBytes(withSequence);
    EXPECT_FALSE(files().saveDocument(own, false));
    EXPECT_EQ(prompts.fileDialogCaptions.size(), 2);
    EXPECT_EQ(readFileBytes(withSequence), before);
}

TEST_F(WorkspaceFilesTest, AFailedWriteKeepsTheOldFileAndTheModifiedFlag)
{
    // The first save must succeed so that a known old content exists to be preserved.
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/NC_005816.gb"))), nullptr);
    Document* doc = editedDocument(QStringLiteral("notes"));
    const QString target = dir.filePath(QStringLiteral("notes.gb"));
    prompts.chosenFiles = {target};
    ASSERT_TRUE(files().saveDocument(doc, true));
    const QByteArray saved = readFileBytes(target);
    prompts.messages.clear();

    // Enough new features that the file outgrows the limit.
    for (int i = 0; i < 200; ++i)
        doc->addFeature(workspace()->createFeature(QStringLiteral("gene"), i * 20, i * 20 + 10, false), nullptr,
                        false);
    {
        // The limit holds only inside these braces. The 200 added genes push the file well past
        // the saved size plus 100 bytes, so the write fails.
        FileSizeLimit limit(saved.size() + 100);
        EXPECT_FALSE(files().saveDocument(doc, true));
    }
    // The failed write leaves the previous bytes and the modified flag as they were, and shows one
    // critical box that ends with the system's reason.
    EXPECT_EQ(readFileBytes(target), saved);
    EXPECT_TRUE(doc->isDirty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("error"));
    // The box names the reason in the system's words.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("feature_save_error_text\nError while writing file: notes.gb! (%1)")
                                            .arg(FileSizeLimit::reason()));
    // Only notes.gb is left in the directory, so the failed write leaves no extra files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.gb")}) << "no leftovers";

    // A folder that cannot be made (a file stands where it should be) fails the same way, and the
    // document does not take the unwritten file as its own.
    Document* other = editedDocument(QStringLiteral("other"));
    // target is a regular file, so no folder can be made at this path and opening for writing
    // fails.
    prompts.chosenFiles = {target + QStringLiteral("/inside.gb")};
    EXPECT_FALSE(files().saveDocument(other, true));
    EXPECT_TRUE(other->isDirty());
    // After the failed write, the document still has no file of its own, so a later save asks
    // again.
    EXPECT_FALSE(static_cast<DocumentImpl*>(other)->hasOwnFile());
    EXPECT_TRUE(prompts.messages.last().text.startsWith(
        QStringLiteral("feature_save_error_text\nCouldn't open file for writing: inside.gb! (")))
        << qPrintable(prompts.messages.last().text);
}

// A file that the workspace was read from is never replaced by a saved document, whatever name leads
// to it: the genome itself, a link to it, another spelling of its path, or another document's file.
// The box says why and the dialog comes back.
TEST_F(WorkspaceFilesTest, NoDocumentIsSavedOverAFileTheWorkspaceWasReadFrom)
{
    // The setup makes every kind of file the guard must know: the opened genome, a saved
    // document's file, a loaded document's file, a symbolic link, a hard link, and a "sub/.."
    // spelling of the genome path.
    const QString genome = writeTextFile(dir, QStringLiteral("genome.gbk"),
                                         readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    const QByteArray genomeBytes = readFileBytes(genome);
    ASSERT_NE(open(genome), nullptr);
    const QString notes = dir.filePath(QStringLiteral("notes.gb"));
    prompts.chosenFiles = {notes};
    ASSERT_TRUE(files().saveDocument(editedDocument(QStringLiteral("notes")), false));
    const QByteArray notesBytes = readFileBytes(notes);
    const QString other = writeTextFile(dir, QStringLiteral("other.gb"), genBankRecord("other", 9609, {"1..10"}));
    const QByteArray otherBytes = readFileBytes(other);
    files().loadFeatureFiles({other});
    ASSERT_NE(workspace()->getDocument(QStringLiteral("other")), nullptr);
    const QString symbolic = dir.filePath(QStringLiteral("link.gbk"));
    const QString hard = dir.filePath(QStringLiteral("hard.gbk"));
    ASSERT_TRUE(QFile::link(genome, symbolic));
    // A hard link is a second path to the same file, so matching on path text alone does not find
    // it.
    ASSERT_EQ(::link(QFile::encodeName(genome).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    Document* doc = editedDocument(QStringLiteral("mine"));
    // Each case pairs the chosen name and filter with the target they produce. "sub/../genome"
    // plus .gbk becomes "sub/../genome.gbk", which resolves to the genome. The message names the
    // target as spelled.
    const struct {
        QString chosen;
        QString entry;
        QString target;
    } cases[] = {
        {genome, kGbkEntry, genome},
        {symbolic, kGbkEntry, symbolic},
        {hard, kGbkEntry, hard},
        {dir.filePath(QStringLiteral("sub/../genome")), kGbkEntry, dir.filePath(QStringLiteral("sub/../genome.gbk"))},
        {other, kGbEntry, other},
        {notes, kGbEntry, notes},
    };
    // Each pass clears the records and offers one name. Choice 0 would answer yes, but the refusal
    // comes before any question. The dialog that comes back gets no name, so the save returns
    // false.
    for (const auto& c : cases) {
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.chosenFiles = {c.chosen};
        prompts.chosenFilters = {c.entry};
        prompts.choices = {0};
        EXPECT_FALSE(files().saveDocument(doc, true)) << qPrintable(c.chosen);
        ASSERT_EQ(prompts.messages.size(), 1) << qPrintable(c.chosen);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("file_%1_is_open_in_workspace_text").arg(c.target));
        EXPECT_TRUE(prompts.questions.isEmpty()) << "refused before the replace question";
        EXPECT_EQ(prompts.fileDialogStartPaths.last(), c.target) << "the dialog comes back";
    }
    EXPECT_EQ(readFileBytes(genome), genomeBytes);
    EXPECT_EQ(readFileBytes(other), otherBytes);
    EXPECT_EQ(readFileBytes(notes), notesBytes);
    EXPECT_TRUE(doc->isDirty());
    // No refused name becomes the document's file.
    EXPECT_FALSE(static_cast<DocumentImpl*>(doc)->hasOwnFile());

    // A file of no document is written as before.
    prompts.chosenFiles = {dir.filePath(QStringLiteral("mine.gb"))};
    prompts.chosenFilters = {kGbEntry};
    // The document still has no file of its own, so even without asking the dialog opens and takes
    // mine.gb.
    EXPECT_TRUE(files().saveDocument(doc, false));
}

// Saving a selection as FASTA refuses the same files as saving a document, even when the user would
// answer yes to replacing: the genome, a link to it, another spelling of its path, a document's file.
// The box says why and the dialog comes back.
TEST_F(WorkspaceFilesTest, NoSelectionIsSavedOverAFileTheWorkspaceWasReadFrom)
{
    // The genome is 5000 reproducible bases, and notes.fa is a hard link to the saved document's
    // file.
    const QByteArray bases = randomBases(5000, 7);
    ASSERT_NE(openBases(bases), nullptr);
    const QString genome = workspace()->getFile().absoluteFilePath();
    const QByteArray genomeBytes = readFileBytes(genome);
    const QString notes = dir.filePath(QStringLiteral("notes.gb"));
    prompts.chosenFiles = {notes};
    ASSERT_TRUE(files().saveDocument(editedDocument(QStringLiteral("notes")), false));
    const QByteArray notesBytes = readFileBytes(notes);
    const QString symbolic = dir.filePath(QStringLiteral("link.fasta"));
    ASSERT_TRUE(QFile::link(genome, symbolic));
    const QString notesLink = dir.filePath(QStringLiteral("notes.fa"));
    ASSERT_EQ(::link(QFile::encodeName(notes).constData(), QFile::encodeName(notesLink).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    DetView* view = workspace()->getDetailedView();
    ASSERT_NE(view, nullptr);
    // The selection begins at base 100. The saved FASTA body is expected to equal bases.mid(100,
    // 100), so the region covers 0-based positions 100 up to 200.
    workspace()->getSelectionImpl()->setRegion(100, 200, false, true);
    // Each of these paths reaches a workspace file: the genome, a link to it, a "sub/.." spelling,
    // and a hard link to a document's file.
    for (const QString& target : {genome, symbolic, dir.filePath(QStringLiteral("sub/../genome.fa")), notesLink}) {
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.chosenFiles = {target};
        prompts.choices = {0};
        // Returns an empty string when nothing is written, and the written path on success.
        EXPECT_EQ(view->saveSelectionToFile(), QString()) << qPrintable(target);
        ASSERT_EQ(prompts.messages.size(), 1) << qPrintable(target);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("file_%1_is_open_in_workspace_text").arg(target));
        EXPECT_TRUE(prompts.questions.isEmpty()) << "refused before the replace question";
        EXPECT_EQ(prompts.fileDialogStartPaths.last(), target) << "the dialog comes back";
    }
    EXPECT_EQ(readFileBytes(genome), genomeBytes);
    EXPECT_EQ(readFileBytes(notes), notesBytes);

    // The dialog that comes back takes another name.
    const QString fresh = dir.filePath(QStringLiteral("part.fa"));
    prompts.messages.clear();
    // The first name is refused with one box, and the dialog that comes back takes the second.
    prompts.chosenFiles = {genome, fresh};
    EXPECT_EQ(view->saveSelectionToFile(), fresh);
    EXPECT_EQ(prompts.messages.size(), 1);
    // The header line is dropped and the body lines are joined with no separator, so the check
    // does not depend on the line width.
    EXPECT_EQ(readFileBytes(fresh).trimmed().split('\n').mid(1).join(), bases.mid(100, 100));

    // Any other existing file is still replaced on yes.
    const QString other = writeTextFile(dir, QStringLiteral("other.fa"), ">old\nACGT\n");
    prompts.messages.clear();
    prompts.chosenFiles = {other};
    // An unrelated existing file with yes to the replace question is written and shows no box.
    prompts.choices = {0};
    EXPECT_EQ(view->saveSelectionToFile(), other);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(readFileBytes(other).trimmed().split('\n').mid(1).join(), bases.mid(100, 100));
}

// What the user types beyond Latin-1 (a note, a group, a renamed key) and keys of up to 20 letters come
// back from a save exactly as typed.
// What plug-ins see of the same guard: whether a name leads to a file the workspace was read from, and
// the temporary files they ask for, which never replace such a file, whatever name leads to it.
TEST_F(WorkspaceFilesTest, PlugInsNeverWriteOverAFileTheWorkspaceWasReadFrom)
{
    // The setup gives the genome, a document loaded from its own file, a hard link and a symbolic
    // link to the genome, and one unrelated file.
    const QString genome = writeTextFile(dir, QStringLiteral("genome.gbk"),
                                         readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    const QByteArray genomeBytes = readFileBytes(genome);
    ASSERT_NE(open(genome), nullptr);
    const QString other = writeTextFile(dir, QStringLiteral("other.gb"), genBankRecord("other", 9609, {"1..10"}));
    files().loadFeatureFiles({other});
    ASSERT_NE(workspace()->getDocument(QStringLiteral("other")), nullptr);
    const QString hard = dir.filePath(QStringLiteral("hard.fa"));
    const QString symbolic = dir.filePath(QStringLiteral("link.fa"));
    ASSERT_EQ(::link(QFile::encodeName(genome).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(genome, symbolic));
    const QString unrelated = writeTextFile(dir, QStringLiteral("unrelated.fa"), QByteArray(">x\nA\n"));

    Workspace* api = workspace();
    // Every name that leads to the genome or to a loaded document's file counts, including a "./"
    // spelling.
    for (const QString& path : {genome, hard, symbolic, other, dir.filePath(QStringLiteral("./genome.gbk"))})
        EXPECT_TRUE(api->isWorkspaceFile(QFileInfo(path))) << qPrintable(path);
    // A file no document came from, a path that does not exist, and the directory itself do not
    // count.
    for (const QString& path : {unrelated, dir.filePath(QStringLiteral("none.fa")), dir.path()})
        EXPECT_FALSE(api->isWorkspaceFile(QFileInfo(path))) << qPrintable(path);

    // All three temporary writers refuse these files and return false.
    for (const QString& path : {genome, hard, other}) {
        SequenceImpl piece(QByteArray("ACGT"), 0);
        EXPECT_FALSE(api->writeTemporarySequence(QFileInfo(path))) << qPrintable(path);
        EXPECT_FALSE(api->writeTemporarySequences(QFileInfo(path), {&piece})) << qPrintable(path);
        EXPECT_FALSE(api->writeTemporaryGenBank(QFileInfo(path), true)) << qPrintable(path);
    }
    EXPECT_EQ(readFileBytes(genome), genomeBytes);
    // The loaded document's file still equals the text genBankRecord produces, which is the same
    // on every call.
    EXPECT_EQ(readFileBytes(other), genBankRecord("other", 9609, {"1..10"}));
    // An unrelated file is written, so the refusal is specific to workspace files.
    EXPECT_TRUE(api->writeTemporarySequence(QFileInfo(unrelated)));
}

TEST_F(WorkspaceFilesTest, TextBeyondLatin1AndLongKeysComeBackFromASave)
{
    ASSERT_NE(open(plainDataFile(QStringLiteral("fasta/NC_005816.fna"), dir)), nullptr);
    // The document name, the group path, the note and the renamed key are all non-Latin-1. The key
    // is renamed after the feature is added, so the save must use the current key.
    Document* doc = workspace()->createDocument(QStringLiteral("мои заметки"));
    Feature* renamed = workspace()->createFeature(QStringLiteral("gene"), 10, 50, false);
    renamed->addQualifier(QStringLiteral("note"), QStringLiteral("\"примечание h2: Ω ü\""));
    doc->addFeature(renamed, doc->getRootGroup()->getSubgroupByPath(QStringLiteral("Моя группа 1"), true), false);
    renamed->setKey(QStringLiteral("ключ_тест"));
    // The key has exactly 20 letters.
    doc->addFeature(workspace()->createFeature(QStringLiteral("twenty_letters_in_it"), 100, 200, true), nullptr, false);
    const QStringList expected = describe(doc);
    const QString target = dir.filePath(QStringLiteral("notes.gb"));
    prompts.chosenFiles = {target};
    ASSERT_TRUE(files().saveDocument(doc, true)) << qPrintable(messageTexts().join(QLatin1Char('\n')));
    // The check looks for '?', the character that lossy text conversion commonly substitutes for
    // unmappable letters.
    EXPECT_FALSE(readFileBytes(target).contains('?'));

    // Loading into a new workspace on the same genome, the reloaded document must describe exactly
    // as before and keep its one-feature group.
    ASSERT_NE(open(plainDataFile(QStringLiteral("fasta/NC_005816.fna"), dir)), nullptr);
    files().loadFeatureFiles({target});
    Document* loaded = workspace()->getDocument(QStringLiteral("мои заметки"));
    ASSERT_NE(loaded, nullptr) << qPrintable(messageTexts().join(QLatin1Char('\n')));
    EXPECT_EQ(describe(loaded), expected);
    const Group* group = loaded->getRootGroup()->getSubgroupByPath(QStringLiteral("Моя группа 1"), false);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getFeatureRefs().size(), 1);
}

TEST_F(WorkspaceFilesTest, SavedDocumentLoadsBackWithTheSameFeaturesAndSavesInPlace)
{
    // The genome is FASTA, so the document written here is the only source of features.
    ASSERT_NE(open(plainDataFile(QStringLiteral("fasta/NC_005816.fna"), dir)), nullptr);
    Document* doc = editedDocument(QStringLiteral("my notes"));
    const QStringList expected = describe(doc);
    const QString target = dir.filePath(QStringLiteral("notes.gb"));
    prompts.chosenFiles = {target};
    // The document is written to notes.gb and is then read back into a new workspace opened on the
    // same genome.
    ASSERT_TRUE(files().saveDocument(doc, true));

    // A new workspace on the same genome.
    ASSERT_NE(open(plainDataFile(QStringLiteral("fasta/NC_005816.fna"), dir)), nullptr);
    // The loaded document is writable and keeps its features, qualifiers and subgroup.
    files().loadFeatureFiles({target});
    Document* loaded = workspace()->getDocument(QStringLiteral("my notes"));
    ASSERT_NE(loaded, nullptr) << qPrintable(messageTexts().join(QLatin1Char('\n')));
    EXPECT_FALSE(loaded->isReadOnly());
    EXPECT_EQ(describe(loaded), expected);
    const Group* genes = loaded->getRootGroup()->getSubgroupByPath(QStringLiteral("mine/genes"), false);
    ASSERT_NE(genes, nullptr);
    EXPECT_EQ(genes->getFeatureRefs().size(), 1);

    loaded->addFeature(workspace()->createFeature(QStringLiteral("gene"), 900, 950, false), nullptr, false);
    // The count of dialogs shown so far, used to prove that the next save opens none.
    const int dialogs = int(prompts.fileDialogCaptions.size());
    // The reloaded document owns the file it was read from, so the save writes there without a
    // dialog.
    EXPECT_TRUE(files().saveDocument(loaded, false));
    EXPECT_EQ(prompts.fileDialogCaptions.size(), dialogs) << "the file this program wrote for it";
    EXPECT_TRUE(readFileBytes(target).contains("901..950"));
}

TEST_F(WorkspaceFilesTest, YesAtTheCloseQuestionWritesTheFile)
{
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/NC_005816.gb"))), nullptr);
    editedDocument(QStringLiteral("closing"));
    const QString target = dir.filePath(QStringLiteral("closing.gb"));
    // Choice 0 answers the close question with yes. The dialog then takes the target, and the
    // workspace closes afterwards.
    prompts.choices = {0};
    prompts.chosenFiles = {target};
    mainWindow->closeWorkspace();
    EXPECT_EQ(mainWindow->getWorkspace(), nullptr);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("save_changes_in_document_closing_text"));
    EXPECT_TRUE(readFileBytes(target).contains("VELMORA     closing"));
    // A save made from the close question reports success in the status bar, not in a box.
    EXPECT_TRUE(prompts.messages.isEmpty()) << "the close question reports in the status bar";
}

TEST_F(WorkspaceFilesTest, ACancelledOrFailedSaveAsksAgainBeforeTheDocumentGoes)
{
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/NC_005816.gb"))), nullptr);
    Document* doc = editedDocument(QStringLiteral("kept"));

    // Unloading: Yes, the dialog cancelled, then the third button keeps the document.
    prompts.choices = {0, 2};
    // Choice 0 is yes and the dialog cancels for lack of a name, so the question is asked again.
    // Choice 2 then keeps the document, and unloadDocument returns false.
    EXPECT_FALSE(workspace()->unloadDocument(doc, true));
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(workspace()->getDocuments().contains(doc));

    // Closing: Yes with a folder that cannot be written, then Yes with a good file.
    const QString target = dir.filePath(QStringLiteral("kept.gb"));
    // A regular file where a folder is needed makes the first chosen path unwritable.
    const QString blocked = writeTextFile(dir, QStringLiteral("blocked"), "a file, not a folder\n");
    prompts.questions.clear();
    prompts.choices = {0, 0};
    // The first yes fails with one error box and brings the question back. The second yes writes
    // the target, and the closing goes on.
    prompts.chosenFiles = {blocked + QStringLiteral("/kept.gb"), target};
    mainWindow->closeWorkspace();
    EXPECT_EQ(prompts.questions.size(), 2);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(
        QStringLiteral("feature_save_error_text\nCouldn't open file for writing: kept.gb! (")))
        << qPrintable(messageTexts()[0]);
    EXPECT_TRUE(readFileBytes(target).contains("VELMORA     kept"));
}

TEST_F(WorkspaceFilesTest, FastaPiecesBecomeFeaturesAtTheirFirstOccurrence)
{
    QByteArray bases = randomBases(1000, 5);
    // Positions 500..529 become a copy of 100..129, so the piece "twice" occurs in two places.
    bases.replace(500, 30, bases.mid(100, 30));
    ASSERT_NE(openBases(bases), nullptr);
    // Three pieces: one at the start, the repeated one in lowercase, and one 4 bases longer than
    // the genome, which can match nowhere.
    const QString pieces = writeTextFile(dir, QStringLiteral("pieces.fa"),
                                         fastaRecord("first piece", bases.left(40))
                                             + fastaRecord("twice", bases.mid(100, 30).toLower())
                                             + fastaRecord("too long", bases + "ACGT"));
    files().loadFeatureFiles({pieces});
    // The piece longer than the genome yields no feature and no message.
    EXPECT_TRUE(prompts.messages.isEmpty());
    Document* doc = workspace()->getDocument(QStringLiteral("pieces"));
    ASSERT_NE(doc, nullptr);
    // Only the first occurrence of the repeated piece becomes a feature, at {100, 130}, and
    // lowercase matches the uppercase genome.
    EXPECT_EQ(spansOf(doc), (QList<std::pair<int, int>>{{0, 40}, {100, 130}}));
    const Feature* first = doc->getFeatures().first();
    EXPECT_EQ(first->getKey(), QStringLiteral("fasta_item"));
    EXPECT_FALSE(first->isComplement());
    // The FASTA header line comes first, as fasta_line, followed by the piece length.
    ASSERT_EQ(first->getQualifiers().size(), 2);
    EXPECT_EQ(first->getQualifiers()[0]->getName(), QStringLiteral("fasta_line"));
    EXPECT_EQ(qualifierOf(first, "fasta_line"), QStringLiteral("first piece"));
    EXPECT_EQ(qualifierOf(first, "length"), QStringLiteral("40"));
    ASSERT_NE(doc->getRootGroup()->getSubgroup(QStringLiteral("fasta_item")), nullptr);
    // Both features also go into the fasta_item subgroup.
    EXPECT_EQ(doc->getRootGroup()->getSubgroup(QStringLiteral("fasta_item"))->getFeatureRefs().size(), 2);

    // Same base name: the same document; the same file again: every feature once more.
    files().loadFeatureFiles({writeTextFile(dir, QStringLiteral("pieces.more.fa"), fastaRecord("end", bases.right(20))),
                              pieces});
    // "pieces.more.fa" has the same base name, "pieces", so its feature joins the existing
    // document. bases.right(20) is {980, 1000}, and loading pieces.fa again appends its two
    // features a second time.
    EXPECT_EQ(workspace()->getDocuments().size(), 1);
    EXPECT_EQ(spansOf(doc), (QList<std::pair<int, int>>{{0, 40}, {100, 130}, {980, 1000}, {0, 40}, {100, 130}}));

    // Nothing found still leaves the (empty) document named after the file.
    files().loadFeatureFiles({writeTextFile(dir, QStringLiteral("absent.fa"), fastaRecord("x", QByteArray(60, 'N')))});
    // 60 N's occur nowhere in the genome, but a document named after the file is still created.
    ASSERT_NE(workspace()->getDocument(QStringLiteral("absent")), nullptr);
    EXPECT_TRUE(workspace()->getDocument(QStringLiteral("absent"))->getFeatures().isEmpty());
}

TEST_F(WorkspaceFilesTest, FastaFeaturesNeverGoIntoAReadOnlyDocument)
{
    // The opened file's read-only annotation carries the FASTA file's base name.
    const QString source = writeTextFile(dir, QStringLiteral("genome.gb"),
                                         genBankRecord("pieces", 1000, {"1..10"}, randomBases(1000, 9)));
    // The record named "pieces" becomes the read-only annotation, and it is the name the FASTA
    // file's base name asks for.
    ASSERT_NE(open(source), nullptr);
    ASSERT_TRUE(workspace()->getDocument(QStringLiteral("pieces"))->isReadOnly());
    const QString pieces =
        writeTextFile(dir, QStringLiteral("pieces.fa"), fastaRecord("p", randomBases(1000, 9).mid(200, 50)));
    // Both loads go into the writable document "pieces (2)". The read-only one keeps its single
    // gene.
    files().loadFeatureFiles({pieces, pieces});
    EXPECT_EQ(workspace()->getDocument(QStringLiteral("pieces"))->getFeatures().size(), 1);
    // The piece is bases 200..249 of the same seeded genome, so each load adds {200, 250}.
    Document* beside = workspace()->getDocument(QStringLiteral("pieces (2)"));
    ASSERT_NE(beside, nullptr);
    EXPECT_FALSE(beside->isReadOnly());
    EXPECT_EQ(spansOf(beside), (QList<std::pair<int, int>>{{200, 250}, {200, 250}}));
}

TEST_F(WorkspaceFilesTest, CancellingTheSearchLoadsNothingAndStopsTheOtherFiles)
{
    const QByteArray bases = randomBases(5000, 2);
    ASSERT_NE(openBases(bases), nullptr);
    // The FASTA piece starts a progress dialog. The GenBank file after it must not load either
    // once the search is cancelled.
    const QString pieces = writeTextFile(dir, QStringLiteral("pieces.fa"), fastaRecord("p", bases.mid(10, 100)));
    const QString annotation =
        writeTextFile(dir, QStringLiteral("later.gb"), genBankRecord("later", 5000, {"1..10"}));
    bool cancelled = false;
    // The zero-delay timer fires once the event loop runs during the load. It finds the progress
    // dialog by object name and cancels it. If the dialog is missing, the assert leaves only the
    // lambda, and the cancelled check below fails.
    QTimer::singleShot(0, mainWindow.get(), [&] {
        auto* progress = mainWindow->findChild<QProgressDialog*>(QStringLiteral("fasta_features_progress"));
        ASSERT_NE(progress, nullptr);
        progress->cancel();
        cancelled = true;
    });
    files().loadFeatureFiles({pieces, annotation});
    EXPECT_TRUE(cancelled);
    // Neither the cancelled FASTA file nor the later GenBank file loads a document, and no box is
    // shown.
    EXPECT_TRUE(workspace()->getDocuments().isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(mainWindow->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";
}

TEST_F(WorkspaceFilesTest, RecordsOfAJoinedWorkspaceMoveToTheirPart)
{
    // Three records of 1000, 2000 and 3000 bases joined with a gap of 10.
    const QByteArray file = genBankRecord("r1", 1000, {}, randomBases(1000, 1))
                            + genBankRecord("r2", 2000, {}, randomBases(2000, 2))
                            + genBankRecord("r3", 3000, {}, randomBases(3000, 3));
    // Answers the record dialog by joining with a gap of 10, selecting all three records and
    // pressing Open. The joined length is 1000 + 10 + 2000 + 10 + 3000 = 6020.
    prompts.dialogAction = [](QDialog& dialog) {
        auto& records = static_cast<MultiDocOpenDialog&>(dialog);
        records.getJoinCheckBox()->setChecked(true);
        records.getGapSpinBox()->setValue(10);
        for (int row = 0; row < 3; ++row)
            records.getList()->topLevelItem(row)->setSelected(true);
        QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
    };
    ASSERT_NE(open(writeTextFile(dir, QStringLiteral("joined.gb"), file)), nullptr);
    ASSERT_EQ(workspace()->getSequence()->getLength(), 6020);
    // Clears the answer so that later record dialogs are not answered this way.
    prompts.dialogAction = nullptr;

    // "second" claims 2000 bases and fits the second part, which starts at 1000 + 10 = 1010.
    // "whole" fits the full 6020. "misfit", at 1500, fits no part and no whole.
    files().loadFeatureFiles({writeTextFile(dir, QStringLiteral("second.gb"),
                                            genBankRecord("second", 2000, {"1..10", "complement(20..30)"})),
                              writeTextFile(dir, QStringLiteral("whole.gb"), genBankRecord("whole", 6020, {"1..10"})),
                              writeTextFile(dir, QStringLiteral("misfit.gb"), genBankRecord("misfit", 1500, {"1..10"}))});
    ASSERT_NE(workspace()->getDocument(QStringLiteral("second")), nullptr);
    // 1..10 shifts to {1010, 1020}, and complement(20..30), 0-based {19, 30}, shifts to {1029,
    // 1040}.
    EXPECT_EQ(spansOf(workspace()->getDocument(QStringLiteral("second"))),
              (QList<std::pair<int, int>>{{1010, 1020}, {1029, 1040}}));
    ASSERT_NE(workspace()->getDocument(QStringLiteral("whole")), nullptr);
    EXPECT_EQ(spansOf(workspace()->getDocument(QStringLiteral("whole"))), (QList<std::pair<int, int>>{{0, 10}}));
    // The record that fits nothing yields no document and one mapping error.
    EXPECT_EQ(workspace()->getDocument(QStringLiteral("misfit")), nullptr);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("features_mapping_from_file_misfit.gb_error")});

    // A shifted writable record is never written back over its file.
    Document* second = workspace()->getDocument(QStringLiteral("second"));
    // A shifted document has no file of its own, so saving it asks for a name.
    EXPECT_FALSE(static_cast<DocumentImpl*>(second)->hasOwnFile());
}

TEST_F(WorkspaceFilesTest, LoadingTheOpenedGenomesAnnotationAndDuplicates)
{
    // The annotation of the same genome, onto its FASTA sequence: every feature in place.
    ASSERT_NE(open(plainDataFile(QStringLiteral("fasta/NC_005816.fna"), dir)), nullptr);
    const QString annotation = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    // The annotation matches the FASTA genome and loads read-only with its 41 features in place
    // and no box.
    files().loadFeatureFiles({annotation});
    ASSERT_EQ(workspace()->getDocuments().size(), 1);
    Document* doc = workspace()->getDocuments().first();
    EXPECT_EQ(doc->getFeatures().size(), 41);
    EXPECT_TRUE(doc->isReadOnly());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Its name is taken now.
    files().loadFeatureFiles({annotation});
    // A second load is refused because a document of that name is already loaded.
    EXPECT_EQ(workspace()->getDocuments().size(), 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("features_from_document_%1_already_loaded").arg(doc->getName())});
}

TEST_F(WorkspaceFilesTest, AnEmblRecordOfTheSameSequenceLoadsWithItsFeatures)
{
    ASSERT_NE(open(dataPath(QStringLiteral("genbank/BG_plasmid.gbk"))), nullptr);
    Document* own = workspace()->getDocuments().first();
    const qsizetype features = own->getFeatures().size();
    // Unloading without the question gives the document back to the test, which deletes it. Its
    // feature count serves as the expectation for the EMBL file.
    ASSERT_TRUE(workspace()->unloadDocument(own, false));
    delete own;
    // An EMBL record of the same sequence must load read-only with the same number of features and
    // no box.
    files().loadFeatureFiles({dataPath(QStringLiteral("embl/BG_plasmid.embl"))});
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(messageTexts().join(QLatin1Char('\n')));
    ASSERT_EQ(workspace()->getDocuments().size(), 1);
    EXPECT_TRUE(workspace()->getDocuments().first()->isReadOnly());
    EXPECT_EQ(workspace()->getDocuments().first()->getFeatures().size(), features);
}

TEST_F(WorkspaceFilesTest, DmxResultsGoToTheSequenceOfTheirSize)
{
    ASSERT_NE(openBases(randomBases(1000, 4)), nullptr);
    const QByteArray header = "# DMX VERSION=2\n# FILE1=/data/a.fa\n# FILE2=/data/b.fa\n# W=20\n# K=3\n";
    // In second.dmx, SIZE2 equals the 1000-base genome, so its results load. neither.dmx matches
    // neither size and is reported, while broken.dmx lacks the header lines and fails to read. The
    // document's name begins with FILE1's file name.
    files().loadFeatureFiles(
        {writeTextFile(dir, QStringLiteral("second.dmx"), header + "# SIZE1=700\n# SIZE2=1000\n\n1 5 30\n"),
         writeTextFile(dir, QStringLiteral("neither.dmx"), header + "# SIZE1=999\n# SIZE2=5000\n\n1 1 5\n"),
         writeTextFile(dir, QStringLiteral("broken.dmx"), "# DMX VERSION=2\n# K=3\n")});
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("dmx_sequence_size_mismatch_file_neither.dmx"),
                                           QStringLiteral("error_reading_file_broken.dmx")}));
    ASSERT_EQ(workspace()->getDocuments().size(), 1);
    Document* matches = workspace()->getDocuments().first();
    EXPECT_TRUE(matches->getName().startsWith(QStringLiteral("DMX a.fa"))) << qPrintable(matches->getName());
    EXPECT_TRUE(matches->isReadOnly());
    // The single result line of second.dmx is expected to become the span {5, 35}.
    EXPECT_EQ(spansOf(matches), (QList<std::pair<int, int>>{{5, 35}}));

    // The same result again is refused by name.
    files().loadFeatureFiles({dir.filePath(QStringLiteral("second.dmx"))});
    // Loading second.dmx again is refused by document name, so the count stays 1.
    EXPECT_EQ(workspace()->getDocuments().size(), 1);
    EXPECT_TRUE(prompts.messages.last().text.startsWith(QStringLiteral("features_from_document_DMX")));
}

TEST_F(WorkspaceFilesTest, OneBadFileAmongFourStopsNothing)
{
    const QByteArray bases = randomBases(2000, 8);
    ASSERT_NE(openBases(bases), nullptr);
    // The load dialog opens at this setting, which the command then stores as an absolute
    // directory.
    workspace()->getSettings()->setString(QStringLiteral("/workspace/load_features_dir"), dir.path());
    // One multi-file dialog answer with four files. The ABIF file cannot give features, but the
    // three others still load in order.
    prompts.chosenFileLists = {{
        writeTextFile(dir, QStringLiteral("one.fa"), fastaRecord("one", bases.mid(5, 50))),
        dataPath(QStringLiteral("abif/310.ab1")),
        writeTextFile(dir, QStringLiteral("three.gb"), genBankRecord("three", 2000, {"1..10"})),
        writeTextFile(dir, QStringLiteral("four.gb"), genBankRecord("four", 2000, {"5..9"})),
    }};
    // Through the File menu's command.
    QAction* load = workspace()->getWorkspaceActions()->getLoadFeaturesAction();
    ASSERT_TRUE(load->isEnabled());
    // The File menu's action opens the load dialog with its caption and start directory, then
    // loads the chosen files.
    load->trigger();
    EXPECT_EQ(prompts.fileDialogCaptions, QStringList{QStringLiteral("load_features_caption")});
    EXPECT_EQ(prompts.fileDialogStartPaths, QStringList{dir.path()});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("can't_load_features_file_310.ab1")});
    EXPECT_EQ(workspace()->getDocumentNames(false),
              (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("four")}));
    EXPECT_EQ(workspace()->getSettings()->getString(QStringLiteral("/workspace/load_features_dir"), QString()),
              QFileInfo(dir.path()).absoluteFilePath());

    // A file of no known kind.
    files().loadFeatureFiles({writeTextFile(dir, QStringLiteral("junk.txt"), "\x01\x02 nothing here\n")});
    // A file of no recognisable kind is reported by name.
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("invalid_feature_source_type_filename_junk.txt"));
}

TEST_F(WorkspaceFilesTest, SeveralRecordsAreOfferedInTheRecordDialog)
{
    ASSERT_NE(openBases(randomBases(2000, 6)), nullptr);
    const QString both = writeTextFile(dir, QStringLiteral("both.gb"),
                                       genBankRecord("a", 2000, {"1..10"}) + genBankRecord("b", 2000, {"3..4"}));
    // Cancelled: nothing.
    files().loadFeatureFiles({both});
    // A file of two records opens the record dialog. With no answer set, nothing is chosen and no
    // document loads.
    EXPECT_EQ(prompts.dialogsRun, 1);
    EXPECT_TRUE(workspace()->getDocuments().isEmpty());
    // The second record chosen.
    prompts.dialogAction = [](QDialog& dialog) {
        auto& records = static_cast<MultiDocOpenDialog&>(dialog);
        // Row 1 is record "b", so only that record loads.
        records.getList()->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
    };
    files().loadFeatureFiles({both});
    EXPECT_EQ(workspace()->getDocumentNames(false), QStringList{QStringLiteral("b")});
    // A document taken from a file of several records has no file of its own, so saving it asks
    // for a name.
    EXPECT_FALSE(static_cast<DocumentImpl*>(workspace()->getDocuments().first())->hasOwnFile())
        << "a record of a file of several";
}
