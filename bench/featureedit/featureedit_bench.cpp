// Creating features in bulk through the create-features dialog on a whole genome: 10^5 regions from a
// location provider become features of a new document in one call, and the time runs from the Create
// button to the moment the panoramic and detailed views and the feature table have taken them and
// drawn themselves again. The first new feature becomes the selected one, so the table opens the new
// group with all its rows to show it: that is part of the figure.

#include <benchsupport.h>
#include <silentprompts.h>

#include <vx_impl/featureedit/createfeaturesdialog.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/group.h>
#include <openapi/sequence.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 3;
constexpr int regionCount = 100000;

class RegionProvider : public CFDLocationProvider {
public:
    explicit RegionProvider(int sequenceLength)
    {
        const int step = sequenceLength / regionCount;
        regions.reserve(regionCount);
        for (int i = 0; i < regionCount; ++i)
            regions.push_back({i * step, i * step + std::max(1, step / 2), i % 2});
    }
    bool validate() override { return true; }
    bool getLocations(std::vector<CFDRegion>& out) override
    {
        out.insert(out.end(), regions.begin(), regions.end());
        return true;
    }

private:
    std::vector<CFDRegion> regions;
};

// The user names a new document and presses Create; the clock starts at the press.
class CreatingPrompts : public SilentPrompts {
public:
    int execDialog(QDialog& dialog) override
    {
        auto& d = static_cast<CreateFeaturesDialog&>(dialog);
        d.cbDocument->setEditText(QStringLiteral("Bench"));
        timer.start();
        d.pbCreate->click();
        return d.result();
    }
    QElapsedTimer timer;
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
        std::fprintf(stderr, "usage: featureedit_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    CreatingPrompts prompts;
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    double create = 1e9;
    qsizetype made = 0;
    int status = 0;
    {
        // The views' trace lines stay out of the figures.
        QuietStdout quiet;
        MainWindow mainWindow;
        mainWindow.resize(1280, 960);
        mainWindow.show();
        for (int run = 0; run < runs && status == 0; ++run) {
            mainWindow.closeWorkspace();
            OpenRoad::openFile(mainWindow, QFileInfo(path));
            auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
            if (workspace == nullptr || workspace->getSequence() == nullptr) {
                std::fprintf(stderr, "NC_004463 did not open\n");
                status = 1;
                break;
            }
            QCoreApplication::processEvents();
            RegionProvider provider(workspace->getSequence()->getLength());
            const bool created = workspace->runCreateLocatedFeaturesDialog(nullptr, &provider, QString(),
                                                                           QStringLiteral("misc_feature"));
            settle();
            create = std::min(create, seconds(prompts.timer));
            Document* doc = workspace->getDocument(QStringLiteral("Bench"));
            if (!created || doc == nullptr || prompts.messages > 0) {
                std::fprintf(stderr, "the features were not created\n");
                status = 1;
                break;
            }
            made = doc->getFeatures().size();
            Group* group = doc->getRootGroup()->getSubgroup(QStringLiteral("misc_feature"));
            GroupFTItem* row = group != nullptr ? workspace->getFeatureTable()->findGroupItem(group) : nullptr;
            if (row == nullptr || !row->isExpanded() || row->childCount() != made) {
                std::fprintf(stderr, "the table does not show the new features\n");
                status = 1;
                break;
            }
        }
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    if (status != 0)
        return status;
    std::printf("featureedit_bench NC_004463 create %lld features from %d regions, Create to views and "
                "table (group open) drawn: %.3f s\n",
                static_cast<long long>(made), regionCount, create);
    return 0;
}
