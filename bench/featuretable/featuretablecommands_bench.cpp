// Deleting a large pick of rows from the feature table on a whole genome: the CDS features of
// NC_004463 are copied into a writable document, every second CDS row is picked in the table and the
// user presses Delete and confirms. The time runs from the key press to the moment the table, the
// panoramic and the detailed view have taken the removal and drawn themselves again.

#include <benchsupport.h>
#include <silentprompts.h>

#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/group.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 3;

// While confirming, the user answers the removal question with OK; every other question takes its
// Escape answer (the workspace's save question at close: no).
class ConfirmingPrompts : public SilentPrompts {
public:
    int askChoice(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
                  const QStringList& buttons, int escapeButton) override
    {
        if (!confirming)
            return SilentPrompts::askChoice(icon, parent, caption, text, buttons, escapeButton);
        ++questions;
        return 0;
    }
    bool confirming = false;
    int questions = 0;
};

// Runs what the change queued: the table's zero-delay timers and the repaints they ask for.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: featuretablecommands_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    ConfirmingPrompts prompts;
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    double removal = 1e9;
    qsizetype before = 0;
    qsizetype after = 0;
    int status = 0;
    {
        QuietStdout quiet;
        MainWindow mainWindow;
        mainWindow.resize(1280, 960);
        mainWindow.show();
        for (int run = 0; run < runs && status == 0; ++run) {
            mainWindow.closeWorkspace();
            OpenRoad::openFile(mainWindow, QFileInfo(path));
            auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
            if (workspace == nullptr || workspace->getDocuments().isEmpty()) {
                std::fprintf(stderr, "NC_004463 did not open\n");
                status = 1;
                break;
            }
            FeatureVector cds;
            for (Feature* f : workspace->getDocuments().constFirst()->getFeatures()) {
                if (f->getKey() == QStringLiteral("CDS"))
                    cds.append(f);
            }
            Document* doc = workspace->createDocument(QStringLiteral("Bench"));
            Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("CDS"));
            doc->addFeatures(cds, group, true);
            before = group->getFeatureRefs().size();

            FeatureTableView* table = workspace->getFeatureTable();
            GroupFTItem* groupRow = table->findGroupItem(group);
            if (groupRow == nullptr || groupRow->childCount() != before) {
                std::fprintf(stderr, "the table does not show the copied CDS\n");
                status = 1;
                break;
            }
            groupRow->setExpanded(true);
            table->setCurrentItem(groupRow->child(0));
            for (int i = 0; i < groupRow->childCount(); i += 2)
                groupRow->child(i)->setSelected(true);
            // Opening the file showed and closed dialogs of its own: the window takes the keyboard back.
            mainWindow.activateWindow();
            if (!QTest::qWaitForWindowActive(&mainWindow)) {
                std::fprintf(stderr, "the window did not become active\n");
                status = 1;
                break;
            }
            table->setFocus();
            settle();

            QElapsedTimer timer;
            timer.start();
            prompts.confirming = true;
            QTest::keyClick(table, Qt::Key_Delete);
            settle();
            prompts.confirming = false;
            removal = std::min(removal, seconds(timer));
            after = group->getFeatureRefs().size();
            if (prompts.questions == 0 || after != before - (before + 1) / 2 || groupRow->childCount() != after) {
                std::fprintf(stderr, "the picked rows were not removed (%d questions, %lld of %lld left)\n",
                             prompts.questions, static_cast<long long>(after), static_cast<long long>(before));
                status = 1;
                break;
            }
            prompts.questions = 0;
            workspace->unloadDocument(doc, false);
            delete doc;
        }
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    if (status != 0)
        return status;
    std::printf("featuretablecommands_bench NC_004463 Delete on every second of %lld CDS rows (%lld left), key to "
                "table and views drawn: %.3f s\n",
                static_cast<long long>(before), static_cast<long long>(after), removal);
    return 0;
}
