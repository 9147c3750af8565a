/*
 * Opens files through the main window the way the user does, with OpenRoad::openFile set as its
 * open road. Each test checks what the resulting workspace holds: the sequence, the annotation
 * documents read from the records and, for joined records, the contig document and the shifted
 * locations. The record dialog and the message boxes go through the prompts seam, which runs a
 * scripted callback on the dialog and records each message, each question and its buttons. Further
 * tests cover files that fail or warn, the recent-file list, the save question on each way out of
 * a workspace, trace output, and the status bar.
 */
#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../tracecapture.h"
#include "workspaceprompts.h"

#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/shell/globalactions.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/multidocopendialog.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/sequence.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/locationtext.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>

namespace {

// One GenBank record of length bases with one gene feature per listed location.
QByteArray genBankRecord(const QByteArray& name, int length, const QList<QByteArray>& locations)
{
    // The LOCUS line pads the name to 16 columns and right-justifies the length in 12, so names
    // must fit in 16 bytes.
    QByteArray text = "LOCUS       " + name + QByteArray(16 - name.size(), ' ')
                      + QByteArray::number(length).rightJustified(12)
                      + " bp    DNA     linear   BCT 01-JAN-2020\n";
    text += "DEFINITION  " + name + "\nFEATURES             Location/Qualifiers\n";
    for (const QByteArray& location : locations)
        text += "     gene            " + location + "\n";
    text += "ORIGIN\n";
    // ORIGIN lines hold 60 bases as blocks of ten after a position right-justified to 9 columns,
    // and the blocks cycle through c, g and t. Length 25 gives one line: position 1, then ten c,
    // ten g and five t. Length 0 writes no sequence line at all.
    for (int i = 0; i < length; i += 60) {
        text += QByteArray::number(i + 1).rightJustified(9);
        for (int k = i; k < qMin(length, i + 60); k += 10)
            text += ' ' + QByteArray(qMin(10, length - k), 'a' + "cgt"[k / 10 % 3] - 'a');
        text += '\n';
    }
    text += "//\n";
    return text;
}

WorkspaceImpl* workspaceOf(MainWindow& mainWindow)
{
    // Null when no workspace is attached, or when the workspace is of another type.
    return qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
}

// In the record dialog: join every record, open.
void joinAllRows(QDialog& dialog)
{
    // The static_cast assumes the prompts seam passes the record dialog; with any other dialog the
    // cast is invalid.
    auto& records = static_cast<MultiDocOpenDialog&>(dialog);
    records.getJoinCheckBox()->setChecked(true);
    QTest::mouseClick(records.getSelectAllButton(), Qt::LeftButton);
    QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
}

// In the record dialog: join, select the rows, open.
std::function<void(QDialog&)> joinRows(QList<int> rows, int gap)
{
    // Captures rows and gap by value, since the function runs after joinRows has returned; rows
    // are indexes of top-level items.
    return [rows, gap](QDialog& dialog) {
        auto& records = static_cast<MultiDocOpenDialog&>(dialog);
        records.getJoinCheckBox()->setChecked(true);
        records.getGapSpinBox()->setValue(gap);
        for (int row : rows)
            records.getList()->topLevelItem(row)->setSelected(true);
        QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
    };
}

// Every object below the main window, by class, name and parent's class, one a line: what a closed
// workspace leaves in the window that outlives it.
std::string objectsOf(MainWindow& mainWindow)
{
    QStringList objects;
    // findChildren searches recursively, so menus, actions and tool bar items at any depth are
    // listed; each has a parent, since it was found below the window.
    for (const QObject* object : mainWindow.findChildren<QObject*>()) {
        objects.append(QStringLiteral("%1 '%2' in %3")
                           .arg(QLatin1String(object->metaObject()->className()), object->objectName(),
                                QLatin1String(object->parent()->metaObject()->className())));
    }
    // Sorting makes the text independent of creation order, so two states compare by content only.
    objects.sort();
    return objects.join(QLatin1Char('\n')).toStdString();
}

class OpenRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        // Routes the window's openFile through OpenRoad, which each test here relies on.
        mainWindow->setOpenRoad(&OpenRoad::openFile);
    }

    WorkspacePrompts prompts;
    // Holds the files the tests write; QTemporaryDir removes it together with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

TEST_F(OpenRoadTest, OneGenBankRecordGivesItsSequenceAndAReadOnlyAnnotationDocument)
{
    const QString path = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    mainWindow->openFile(QFileInfo(path));
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // 9609 bases and 41 features. One plain record makes no parts, and its annotation document is
    // read-only and starts clean.
    EXPECT_EQ(workspace->getSequence()->getLength(), 9609);
    ASSERT_EQ(workspace->getDocuments().size(), 1);
    Document* annotation = workspace->getDocuments().first();
    EXPECT_TRUE(annotation->getName().startsWith(QStringLiteral("Yersinia pestis")))
        << qPrintable(annotation->getName());
    EXPECT_TRUE(annotation->isReadOnly());
    EXPECT_FALSE(annotation->isDirty());
    EXPECT_EQ(annotation->getFeatures().size(), 41);
    EXPECT_TRUE(workspace->getParts().isEmpty());
    // The opened file heads the recent files under its absolute path.
    EXPECT_EQ(mainWindow->getRecentFiles().first(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(mainWindow->getGlobalActions()->getCloseAction()->isEnabled());
}

TEST_F(OpenRoadTest, TheSourceRecordGivesUpItsFeaturesButKeepsItsNameAndFlag)
{
    // A file this program wrote: its VELMORA line makes the record writable, while the annotation
    // document read from it is read-only like every other.
    const QString path = writeTextFile(dir, QStringLiteral("mine.gb"),
                                       "LOCUS       MINE                      8 bp    DNA     linear   BCT 05-JAN-2026\n"
                                       "DEFINITION  Something.\nVELMORA     my annotation\n"
                                       "FEATURES             Location/Qualifiers\n     gene            2..5\n"
                                       "ORIGIN\n        1 acgtacgt\n//\n");
    mainWindow->openFile(QFileInfo(path));
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr);
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_EQ(workspace->getDocuments().size(), 1);
    Document* annotation = workspace->getDocuments().first();
    // The name given on the program's own line names both the annotation document and the source
    // record.
    EXPECT_EQ(annotation->getName(), QStringLiteral("my annotation"));
    EXPECT_TRUE(annotation->isReadOnly());
    EXPECT_EQ(annotation->getFeatures().size(), 1);

    auto* source = dynamic_cast<FeaturedDocument*>(workspace->getSourceDocument());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getSequenceName(), QStringLiteral("my annotation"));
    EXPECT_FALSE(source->isReadOnly());
    // The qualified call uses FeatureSource's own getFeatures without virtual dispatch, reading
    // the record's list itself.
    EXPECT_TRUE(source->FeatureSource::getFeatures().isEmpty()) << "the features moved, they were not copied";
    EXPECT_EQ(workspace->getSequence()->getLength(), 8);
}

TEST_F(OpenRoadTest, JoinedRecordsAreShiftedByTheirOffsetsAndGetAContigDocumentLast)
{
    // Two records share the name rec, so the later one's document has to be renamed.
    const QByteArray file = genBankRecord("rec", 100, {"1..10"})
                            + genBankRecord("mid", 200, {"5..20", "complement(30..40)"})
                            + genBankRecord("rec", 50, {"join(1..5,10..20)"});
    const QString path = writeTextFile(dir, QStringLiteral("three.gb"), file);
    // Join all three rows with a gap of 10 bases between records.
    prompts.dialogAction = joinRows({0, 1, 2}, 10);
    mainWindow->openFile(QFileInfo(path));
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr) << (prompts.messages.isEmpty() ? "" : qPrintable(prompts.messages.first().text));
    // Record offsets follow: rec at 0, mid at 100 + 10 = 110, and the second rec at 110 + 200 + 10
    // = 320, for a total of 370. Position 100 is the first gap base and holds N.
    EXPECT_EQ(workspace->getSequence()->getLength(), 100 + 10 + 200 + 10 + 50);
    EXPECT_EQ(workspace->getSequence()->getData()[100], 'N');
    EXPECT_EQ(workspace->getPartGap(), 10);
    EXPECT_EQ(workspace->getParts().size(), 3);

    const QList<Document*>& docs = workspace->getDocuments();
    ASSERT_EQ(docs.size(), 4);
    // The second rec becomes rec (2), and the contig document comes last.
    EXPECT_EQ(workspace->getDocumentNames(false),
              (QStringList{QStringLiteral("rec"), QStringLiteral("mid"), QStringLiteral("rec (2)"),
                           QStringLiteral("multidocument_parts_doc_name")}));
    // Gives each location as a start and end pair, in feature order and then location order. The
    // start is made zero-based and the end stays as written, so 1..10 gives (0, 10).
    const auto starts = [](const Document* doc) {
        QList<std::pair<int, int>> out;
        for (const Feature* f : doc->getFeatures())
            for (const FeatureLocation* l : f->getLocations())
                out.append({l->getStart(), l->getEnd()});
        return out;
    };
    EXPECT_EQ(starts(docs[0]), (QList<std::pair<int, int>>{{0, 10}}));
    // mid is shifted by 110: 5..20 gives (4 + 110, 20 + 110) = (114, 130), and complement(30..40)
    // gives (139, 150).
    EXPECT_EQ(starts(docs[1]), (QList<std::pair<int, int>>{{114, 130}, {139, 150}}));
    // The join in the second rec keeps both of its parts, each shifted by 320.
    EXPECT_EQ(starts(docs[2]), (QList<std::pair<int, int>>{{320, 325}, {329, 340}}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(docs[i]->isReadOnly());
        EXPECT_FALSE(docs[i]->isDirty());
    }
    // The contig document made by the join is writable yet starts clean; its contigs span each
    // record's range at that record's offset.
    EXPECT_FALSE(docs[3]->isReadOnly());
    EXPECT_FALSE(docs[3]->isDirty());
    EXPECT_EQ(starts(docs[3]), (QList<std::pair<int, int>>{{0, 100}, {110, 310}, {320, 370}}));
    EXPECT_EQ(docs[3]->getFeatures().first()->getKey(), QStringLiteral("contig"));
}

TEST_F(OpenRoadTest, ARealMultiContigFileOpensJoined)
{
    const QString path = plainDataFile(QStringLiteral("genbank/prokka_multicontig.gbk.gz"), dir);
    prompts.dialogAction = [](QDialog& dialog) {
        auto& records = static_cast<MultiDocOpenDialog&>(dialog);
        EXPECT_TRUE(records.windowTitle().endsWith(QStringLiteral("(48 contigs found)")));
        EXPECT_EQ(records.getList()->topLevelItem(0)->text(0), QStringLiteral("NODE_1"));
        records.getJoinCheckBox()->setChecked(true);
        QTest::mouseClick(records.getSelectAllButton(), Qt::LeftButton);
        QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
    };
    mainWindow->openFile(QFileInfo(path));
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr);
    // 48 contigs joined with the default gap of 10 bases add 47 gaps to the 6706934 bases.
    EXPECT_EQ(workspace->getSequence()->getLength(), 6706934 + 47 * 10);
    ASSERT_EQ(workspace->getDocuments().size(), 49);
    qsizetype features = 0;
    for (int i = 0; i < 48; ++i)
        features += workspace->getDocuments().at(i)->getFeatures().size();
    EXPECT_EQ(features, 6113);
    EXPECT_EQ(workspace->getDocuments().last()->getFeatures().size(), 48);
    const Feature* lastContig = workspace->getDocuments().last()->getFeatures().last();
    // The last contig ends exactly at the end of the joined sequence, so no gap follows the last
    // record.
    EXPECT_EQ(lastContig->getLocations().first()->getEnd(), workspace->getSequence()->getLength());
}

// A draft assembly of many records, joined: after the listing each byte is read once, and records that
// share a name get documents of names of their own.
TEST_F(OpenRoadTest, AJoinedDraftReadsEachByteOnceAfterTheListing)
{
    // Nine records written 24 times make 216 records, and each name is repeated 24 times.
    const QByteArray nine = readFileBytes(dataPath(QStringLiteral("genbank/gbbct1.seq")));
    QByteArray text;
    for (int copy = 0; copy < 24; ++copy)
        text += nine;
    const QString path = writeTextFile(dir, QStringLiteral("draft.gb"), text);
    prompts.dialogAction = joinAllRows;
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    mainWindow->openFile(QFileInfo(path));
    const qint64 read = bytesReadSoFar() - before;
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr);
    // Fewer than 2.5 times the file size: one pass to list the records plus one to load them, with
    // room for buffering.
    EXPECT_LT(read, text.size() * 5 / 2);
    ASSERT_EQ(workspace->getDocuments().size(), 9 * 24 + 1);
    QSet<QString> names;
    for (const Document* doc : workspace->getDocuments())
        names.insert(doc->getName());
    // Every document name is distinct, so each repeat gets a numbered suffix; the last copy of
    // X77161 carries (24).
    EXPECT_EQ(names.size(), workspace->getDocuments().size());
    EXPECT_TRUE(names.contains(QStringLiteral("Pseudomonas aeruginosa (PAC1) amiS gene. X77161 (24)")));
}

TEST_F(OpenRoadTest, RecordDialogPicksOneRowOrJoinedRowsInFileOrder)
{
    // Three made-up records; r1 has length -1, which the dialog shows as unknown.
    QList<MultiDocPartRef> records(3);
    for (int i = 0; i < 3; ++i) {
        records[i].name = QStringLiteral("r%1").arg(i);
        records[i].length = i == 1 ? -1 : 100 * (i + 1);
        records[i].index = i;
    }
    {
        MultiDocOpenDialog dialog(nullptr);
        prompts.dialogAction = [](QDialog& d) {
            auto& records = static_cast<MultiDocOpenDialog&>(d);
            // Open and the gap field both start disabled.
            EXPECT_FALSE(records.getOpenButton()->isEnabled());
            EXPECT_FALSE(records.getGapSpinBox()->isEnabled());
            EXPECT_EQ(records.getList()->topLevelItem(1)->text(1), QStringLiteral("unknown"));
            // A double click opens that row alone, so execute returns 0 with one chosen record.
            records.listBoxDoubleClicked(records.getList()->topLevelItem(1));
        };
        EXPECT_EQ(dialog.execute(records, QStringLiteral("<b>/tmp/x.gb</b>")), 0);
        ASSERT_EQ(dialog.getChosenRecords().size(), 1);
        EXPECT_EQ(dialog.getChosenRecords().first().name, QStringLiteral("r1"));
        // The label takes the path as plain text, so the bold markup passed in shows literally.
        EXPECT_EQ(dialog.getFileNameLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("(3 contigs found)")));
    }
    {
        MultiDocOpenDialog dialog(nullptr);
        prompts.dialogAction = [](QDialog& d) {
            auto& records = static_cast<MultiDocOpenDialog&>(d);
            EXPECT_EQ(records.getGapSpinBox()->value(), 10);
            EXPECT_EQ(records.getGapSpinBox()->maximum(), 100000);
            records.getJoinCheckBox()->setChecked(true);
            records.getList()->topLevelItem(2)->setSelected(true);
            // Rows selected in reverse order still come back in file order, with r0 before r2.
            records.getList()->topLevelItem(0)->setSelected(true);
            EXPECT_TRUE(records.getOpenButton()->isEnabled());
            QTest::mouseClick(records.getOpenButton(), Qt::LeftButton);
        };
        EXPECT_EQ(dialog.execute(records, QStringLiteral("x")), 0);
        ASSERT_EQ(dialog.getChosenRecords().size(), 2);
        EXPECT_EQ(dialog.getChosenRecords().at(0).name, QStringLiteral("r0"));
        EXPECT_EQ(dialog.getChosenRecords().at(1).name, QStringLiteral("r2"));
    }
    {
        MultiDocOpenDialog dialog(nullptr);
        prompts.dialogAction = [](QDialog& d) {
            auto& records = static_cast<MultiDocOpenDialog&>(d);
            records.getJoinCheckBox()->setChecked(true);
            records.getList()->topLevelItem(0)->setSelected(true);
            records.getList()->topLevelItem(2)->setSelected(true);
            // Invert selection turns rows 0 and 2 off and row 1 on.
            QTest::mouseClick(records.getInvertSelectionButton(), Qt::LeftButton);
            EXPECT_EQ(records.getList()->selectedItems(),
                      (QList<QTreeWidgetItem*>{records.getList()->topLevelItem(1)}));
            d.close();
        };
        // Closing the dialog without Open returns 1 and chooses nothing.
        EXPECT_EQ(dialog.execute(records, QStringLiteral("x")), 1);
        EXPECT_TRUE(dialog.getChosenRecords().isEmpty());
    }
}

TEST_F(OpenRoadTest, ACancelledRecordDialogLeavesNoWorkspace)
{
    mainWindow->openFile(QFileInfo(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    ASSERT_TRUE(mainWindow->hasWorkspace());
    prompts.dialogAction = [](QDialog& dialog) { dialog.close(); };
    // A multi-record file whose dialog is closed: the workspace of the first file is gone too, and
    // no message is shown.
    mainWindow->openFile(QFileInfo(dataPath(QStringLiteral("genbank/gbvrl1_start.seq"))));
    EXPECT_FALSE(mainWindow->hasWorkspace());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(OpenRoadTest, FilesThatAreNoNucleotideSequenceGiveTheirMessages)
{
    const QByteArray protein = readFileBytes(dataPath(QStringLiteral("fasta/NC_005816.faa")));
    // Keeps only the first protein record: everything up to and including the newline before the
    // second header.
    const QString prot = writeTextFile(dir, QStringLiteral("prot.fa"), protein.left(protein.indexOf("\n>") + 1));
    QByteArray bytes;
    // 37 is odd, so i * 37 % 256 runs through all 256 byte values once in each 256 bytes, 16
    // rounds in all.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(i * 37 % 256));
    const QString binary = writeTextFile(dir, QStringLiteral("binary.chr"), bytes);
    const QString empty = writeTextFile(dir, QStringLiteral("empty.gb"), genBankRecord("void", 0, {}));
    const QString missing = dir.filePath(QStringLiteral("missing.gb"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.gb"));
    // mkfifo is POSIX, so this test needs a system with named pipes; 0 means the pipe was made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString packed = dir.filePath(QStringLiteral("packed.gb"));
    // A gzip file under a .gb name, to reach the compressed-file check.
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("NC_004463.gbk.gz")), packed));

    struct Case {
        QString path;
        QString message;
        // True for the missing file, the pipe and the gzip file; for the other cases the good
        // file's workspace is gone after the failure.
        bool keepsPrevious;
    };
    const QList<Case> cases = {
        {prot, QStringLiteral("file_prot_contains_protein_data"), false},
        {binary, QStringLiteral("file_binary_contains_binary_data"), false},
        {empty, QStringLiteral("invalid_or_corrupted_file"), false},
        {missing, QString(), true},
        {fifo, QFileInfo(fifo).absoluteFilePath() + QStringLiteral(" is not a regular file!"), true},
        {dataPath(QStringLiteral("edge/genbank/no_origin_no_end.gb")), QStringLiteral("invalid_or_corrupted_file"),
         false},
        {dataPath(QStringLiteral("edge/genbank/blank_seq.gb")), QStringLiteral("file_blank_seq_contains_protein_data"),
         false},
        {packed,
         QStringLiteral("File %1 is compressed with gzip: unpack it first (for example with gunzip), then open the "
                        "unpacked file!")
             .arg(QFileInfo(packed).absoluteFilePath()),
         true},
    };
    const QString good = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    for (const Case& c : cases) {
        // Each case starts from an open good file, so it can be seen whether that workspace is
        // lost or kept.
        mainWindow->openFile(QFileInfo(good));
        ASSERT_TRUE(mainWindow->hasWorkspace());
        const QStringList recentBefore = mainWindow->getRecentFiles();
        prompts.messages.clear();
        mainWindow->openFile(QFileInfo(c.path));
        ASSERT_FALSE(prompts.messages.isEmpty()) << qPrintable(c.path);
        EXPECT_EQ(prompts.messages.last().caption, QStringLiteral("critical_error"));
        // An empty expected message checks only the caption, as for the missing file.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.messages.last().text, c.message);
        }
        EXPECT_EQ(mainWindow->hasWorkspace(), c.keepsPrevious) << qPrintable(c.path);
        // Recent files stay as they were for every failing file.
        EXPECT_EQ(mainWindow->getRecentFiles(), recentBefore) << "only a file that passed every check";
        EXPECT_FALSE(workspaceOf(*mainWindow) == nullptr && c.keepsPrevious);
    }
}

// Zero bytes that a crash left after the last record cost nothing but a warning that counts them.
TEST_F(OpenRoadTest, ZerosAfterTheLastRecordOpenWithAWarning)
{
    const QString path = writeTextFile(dir, QStringLiteral("padded.gb"),
                                       readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb")))
                                           + QByteArray(4096, '\0'));
    mainWindow->openFile(QFileInfo(path));
    WorkspaceImpl* workspace = workspaceOf(*mainWindow);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->getSequence()->getLength(), 9609);
    ASSERT_EQ(workspace->getDocuments().size(), 1);
    EXPECT_EQ(workspace->getDocuments().first()->getFeatures().size(), 41);
    // Exactly one message, a warning giving the count and the file name, and the record loads in
    // full.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("load_warning"));
    EXPECT_EQ(prompts.messages.first().text,
              QStringLiteral("4096 zero bytes after the last record of padded.gb were left out."));
}

// A file cut short opens joined with what it holds, and the warning box says where it was cut: inside the
// sequence of its last EMBL record, or inside the LOCUS line of its last GenBank record, whose record then
// joins empty but named.
TEST_F(OpenRoadTest, AFileCutShortOpensJoinedWithAWarning)
{
    const struct {
        const char* file;
        QByteArray cutAfter; // the cut lies this many bytes after the last line that starts so
        qsizetype bytes;
        int records;
        const char* warning;
    } cases[] = {
        {"embl/pro.dat", "\nSQ", 200, 10,
         "File pro.dat seems cut short (the sequence ends early): the ID line gives 1130 bases, 110 were read; 2 "
         "features lie past the end."},
        {"genbank/gbbct1.seq", "\nLOCUS", 20, 9,
         "File gbbct1.seq seems cut short: it ends inside the LOCUS line that starts its last record."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = readFileBytes(dataPath(QLatin1String(c.file)));
        // lastIndexOf finds the newline before the last line that starts with the marker, and + 1
        // skips it. The cut therefore lies that many bytes after the line's first character: 200
        // into the last SQ section, or 20 into the last LOCUS line.
        const QString path = writeTextFile(dir, QFileInfo(QLatin1String(c.file)).fileName(),
                                           bytes.left(bytes.lastIndexOf(c.cutAfter) + 1 + c.bytes));
        prompts.messages.clear();
        prompts.dialogAction = joinAllRows;
        mainWindow->openFile(QFileInfo(path));
        WorkspaceImpl* workspace = workspaceOf(*mainWindow);
        ASSERT_NE(workspace, nullptr);
        // Every record, the cut one included, gets a named document, plus one for the contigs.
        ASSERT_EQ(workspace->getDocuments().size(), c.records + 1);
        for (const Document* doc : workspace->getDocuments())
            EXPECT_FALSE(doc->getName().isEmpty());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages.first().caption, QStringLiteral("load_warning"));
        EXPECT_EQ(prompts.messages.first().text.toStdString(), c.warning);
        // Closing must succeed, so that the next case opens into a window without a workspace.
        ASSERT_TRUE(mainWindow->closeWorkspace());
    }
}

TEST_F(OpenRoadTest, RecentFilesPutTheOpenedFileFirst)
{
    const QString a = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    const QString b = dataPath(QStringLiteral("fasta/NC_005816.fna"));
    mainWindow->openFile(QFileInfo(a));
    mainWindow->openFile(QFileInfo(b));
    EXPECT_EQ(workspaceOf(*mainWindow)->getDocuments().size(), 0) << "FASTA brings no annotation";
    mainWindow->openFile(QFileInfo(a));
    // Opening a, b, a leaves a first and b second, with no second copy of a between them.
    EXPECT_EQ(mainWindow->getRecentFiles().mid(0, 2),
              (QStringList{QFileInfo(a).absoluteFilePath(), QFileInfo(b).absoluteFilePath()}));
}

TEST_F(OpenRoadTest, OpeningAndClosingAgainLeavesNothingBehindInTheWindow)
{
    // The window, its menus and its tool bars outlive every workspace: whatever a workspace puts in
    // them must go with it, or each file opened costs memory until the program ends.
    const QString path = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    std::string afterFirst;
    for (int cycle = 0; cycle < 3; ++cycle) {
        mainWindow->openFile(QFileInfo(path));
        ASSERT_NE(workspaceOf(*mainWindow), nullptr);
        mainWindow->closeWorkspace();
        // Objects removed with deleteLater are deleted only when their event is processed; without
        // this they would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first cycle sets the baseline, so objects that the first open adds once and keeps
        // are allowed; each later cycle must leave the same set.
        if (cycle == 0)
            afterFirst = objectsOf(*mainWindow);
        else
            EXPECT_EQ(objectsOf(*mainWindow), afterFirst) << "after cycle " << cycle + 1;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(OpenRoadTest, CancelAtTheSaveQuestionKeepsTheWorkspaceOnEveryRoad)
{
    const QString first = dataPath(QStringLiteral("genbank/NC_005816.gb"));
    const QString other = dataPath(QStringLiteral("fasta/NC_005816.fna"));
    // Each road out of the open workspace: the File commands, the recent files, and the window's own
    // close, which the exit command and the toolkit's quit go through.
    struct Road {
        const char* name;
        std::function<void(MainWindow&)> take;
    };
    const QList<Road> roads = {
        {"File, Close", [](MainWindow& w) { w.getGlobalActions()->getCloseAction()->trigger(); }},
        {"File, Open",
         [this, other](MainWindow& w) {
             prompts.chosenFiles = {other};
             w.getGlobalActions()->getOpenAction()->trigger();
         }},
        {"recent file",
         [other](MainWindow& w) {
             for (QAction* entry : w.getMenus()->getFileMenu()->actions()) {
                 if (entry->text() == GlobalActions::recentFileText(1, QFileInfo(other).absoluteFilePath()))
                     entry->trigger();
             }
         }},
        {"window closed", [](MainWindow& w) { w.close(); }},
        {"File, Exit", [](MainWindow& w) { w.getGlobalActions()->getExitAction()->trigger(); }},
    };
    for (const Road& road : roads) {
        // A fresh window for each road; the previous one was destroyed at the end of its pass.
        SetUp();
        // Puts the other file in recent files, so the recent-file road has an entry to trigger.
        mainWindow->addRecentFile(other);
        // The window is shown so that closing it has an effect that isVisible can check.
        mainWindow->show();
        mainWindow->openFile(QFileInfo(first));
        WorkspaceImpl* workspace = workspaceOf(*mainWindow);
        ASSERT_NE(workspace, nullptr) << road.name;
        // A new document with a feature is unsaved, so each road must ask before it leaves the
        // workspace.
        Document* edited = workspace->createDocument(QStringLiteral("edited"));
        edited->addFeature(workspace->createFeature(QStringLiteral("gene"), 100, 200, false), nullptr, false);
        const QStringList recent = mainWindow->getRecentFiles();
        const QString caption = mainWindow->windowTitle();
        prompts.questions.clear();
        prompts.choiceButtons.clear();

        // The QPointer turns null when the workspace is deleted, which tells whether the road went
        // through.
        const QPointer<WorkspaceImpl> kept(workspace);
        road.take(*mainWindow);
        ASSERT_EQ(prompts.questions.size(), 1) << road.name;
        // Four buttons: yes, no, no for all, and cancel.
        EXPECT_EQ(prompts.choiceButtons.last(),
                  (QStringList{QStringLiteral("save_changes_yes"), QStringLiteral("save_changes_no"),
                               QStringLiteral("save_changed_no_for_all"), QStringLiteral("save_changes_cancel_close")}));
        // No answer queued: the seam answers what Escape would.
        ASSERT_FALSE(kept.isNull()) << road.name;
        EXPECT_EQ(workspaceOf(*mainWindow), workspace) << road.name;
        ASSERT_EQ(workspace->getDocument(QStringLiteral("edited")), edited) << road.name;
        EXPECT_EQ(edited->getFeatures().size(), 1) << road.name;
        EXPECT_TRUE(edited->isDirty()) << road.name;
        // The edited document is still there next to the annotation, and recent files, the caption
        // and visibility are unchanged.
        EXPECT_EQ(workspace->getDocuments().size(), 2) << road.name;
        EXPECT_EQ(mainWindow->getRecentFiles(), recent) << road.name;
        EXPECT_EQ(mainWindow->windowTitle(), caption) << road.name;
        EXPECT_TRUE(mainWindow->isVisible()) << road.name;

        // No lets the same road through.
        prompts.choices = {1};
        // Choice 1 is the second button, no, so the unsaved document is dropped and the workspace
        // deleted.
        road.take(*mainWindow);
        EXPECT_TRUE(kept.isNull()) << road.name;
        EXPECT_EQ(prompts.questions.size(), 2) << road.name << ": asked once more, not again at deletion";
        // Destroys this window before SetUp makes the next one.
        mainWindow.reset();
    }
}

// A user at a terminal sees no trace of opening, drawing and closing; whoever asks for it does.
TEST_F(OpenRoadTest, TheViewsAndTheClosingTraceOnlyWhenAskedFor)
{
    for (const bool asked : {false, true}) {
        SetUp();
        // Turns tracing on only when asked, and gathers the trace lines apart from stdout.
        TraceCapture trace(asked);
        // Standard output is captured to check that neither run writes to it.
        testing::internal::CaptureStdout();
        mainWindow->show();
        mainWindow->openFile(QFileInfo(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
        mainWindow->resize(900, 700);
        // Lets the resize and repaint events run before the workspace closes.
        QCoreApplication::processEvents();
        mainWindow->closeWorkspace();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "asked " << asked;
        if (!asked) {
            EXPECT_TRUE(trace.lines.isEmpty()) << trace.text();
            continue;
        }
        EXPECT_TRUE(trace.lines.filter(QStringLiteral("SEQVIEW:resize: ")).size() > 0) << trace.text();
        EXPECT_TRUE(trace.lines.contains(QStringLiteral("SEQVIEW:repainting with recalc!"))) << trace.text();
        // The closing pair comes last, after everything the views traced.
        EXPECT_EQ(trace.lines.mid(trace.lines.size() - 2),
                  (QStringList{QStringLiteral("close workspace"), QStringLiteral("workspace closed")}));
        mainWindow.reset();
    }
}

TEST_F(OpenRoadTest, TheStatusBarFollowsAnEditOfTheSelectedFeaturesLocation)
{
    struct Case {
        const char* before;
        // Index of the selected location part; 1 is the second part of the join.
        int part;
        const char* after;
        const char* shownBefore;
        const char* shownAfter;
    };
    const Case cases[] = {
        {"101..200", 0, "complement(101..250)", "selection_status_feature_101_200", "selection_status_feature_101_250"},
        {"join(11..20,31..40)", 1, "31..45", "selection_status_feature_31_40_part_2_2",
         "selection_status_feature_31_45"},
    };
    for (const Case& c : cases) {
        SetUp();
        mainWindow->openFile(QFileInfo(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
        WorkspaceImpl* workspace = workspaceOf(*mainWindow);
        ASSERT_NE(workspace, nullptr);
        Document* doc = workspace->createDocument(QStringLiteral("edited"));
        auto* feature = new FeatureImpl();
        feature->setKey(QStringLiteral("gene"));
        // The length is passed explicitly, taken from the C string.
        parseLocation(feature, c.before, int(qstrlen(c.before)));
        doc->addFeature(feature, nullptr, false);
        auto* selection = qobject_cast<SelectionImpl*>(workspace->getSelection());
        selection->selectFeature(feature, true, c.part);
        EXPECT_EQ(mainWindow->getSelectionLabel()->text(), QLatin1String(c.shownBefore));

        // As the feature dialog applies an edit: the locations copied from a parsed one, then the feature
        // selected again (which, the same feature, changes nothing).
        FeatureImpl edited;
        parseLocation(&edited, c.after, int(qstrlen(c.after)));
        // Copying the locations alone must update the label, without a new selection.
        feature->copyLocationFrom(&edited);
        EXPECT_EQ(mainWindow->getSelectionLabel()->text(), QLatin1String(c.shownAfter)) << c.after;
        selection->setFeature(feature, true);
        EXPECT_EQ(mainWindow->getSelectionLabel()->text(), QLatin1String(c.shownAfter)) << c.after;
        // Destroys the window before the next case's SetUp.
        mainWindow.reset();
    }
}
