// The feature table on a whole genome: the time to build the rows of a document of 16.7k features
// and to lay them out and draw them once (the table shown, its document row open), and the time of
// one bulk call that removes every second feature, with every group of the table open, and for
// comparison without a table. Both times with the table include the layout and the drawing after.

#include <benchsupport.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/ftitem.h>
#include <vx_impl/featuretable/groupftitem.h>
#include <vx_impl/shell/mainwindow.h>
#include <silentprompts.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/group.h>
#include <util_dna/dnadocument.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/featuresource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int runs = 3;

std::unique_ptr<DNADocument> openRecord(const QString& path)
{
    auto parts = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    if (!parts || parts->isEmpty())
        return nullptr;
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(parts->first()));
    if (doc != nullptr)
        doc->load();
    return doc;
}

// The resident memory of the process in kB, from /proc; 0 where it cannot be read.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct Figures {
    double build = 1e9;
    double removeWithTable = 1e9;
    double removeWithoutTable = 1e9;
    qsizetype features = 0;
    qsizetype rows = 0;
    long rowKilobytes = 0;
};

// One workspace on the genome; with a table, the build time is that of the table's rows alone.
bool run(const QString& path, bool withTable, Figures& figures)
{
    MainWindow mainWindow;
    std::unique_ptr<DNADocument> source = openRecord(path);
    std::unique_ptr<DNADocument> record = openRecord(path);
    auto* loaded = dynamic_cast<FeatureSource*>(record.get());
    if (source == nullptr || loaded == nullptr)
        return false;
    auto workspace = std::make_unique<WorkspaceImpl>(&mainWindow, source.release(), mainWindow.getGlobalActions());
    // The document is made first, so that the build is timed without the file's own grouping.
    Document* doc = workspace->addDocument(loaded);
    figures.features = doc->getFeatures().size();

    std::unique_ptr<FeatureTableView> table;
    if (withTable) {
        table = std::make_unique<FeatureTableView>(workspace.get(), workspace->getSelection(),
                                                   workspace->getFeatureProperties(), nullptr);
        table->resize(900, 700);
        table->show();
        QCoreApplication::processEvents();
        const long before = residentKilobytes();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(table.get(), "sl_onDocumentAdded", Q_ARG(Document*, doc));
        QCoreApplication::processEvents();
        figures.build = std::min(figures.build, seconds(timer));
        figures.rowKilobytes = std::max(figures.rowKilobytes, residentKilobytes() - before);
        figures.rows = 0;
        for (QTreeWidgetItemIterator it(table.get()); *it != nullptr; ++it) {
            ++figures.rows;
            if ((*it)->type() == FTItem::GroupRowType)
                (*it)->setExpanded(true);
        }
        QCoreApplication::processEvents();
    }

    FeatureVector half;
    const FeatureVector& all = doc->getFeatures();
    for (qsizetype i = 0; i < all.size(); i += 2)
        half.append(all[i]);
    QElapsedTimer timer;
    timer.start();
    doc->removeFeatures(half, true);
    QCoreApplication::processEvents();
    double& removal = withTable ? figures.removeWithTable : figures.removeWithoutTable;
    removal = std::min(removal, seconds(timer));

    table.reset();
    workspace->unloadDocument(doc, false);
    delete doc;
    workspace.reset();
    return true;
}

// 10^5 features in one group, every second one removed in one call, the group open.
bool runLargeGroup(const QString& path, double& removal)
{
    constexpr int count = 100000;
    MainWindow mainWindow;
    std::unique_ptr<DNADocument> source = openRecord(path);
    if (source == nullptr)
        return false;
    auto workspace = std::make_unique<WorkspaceImpl>(&mainWindow, source.release(), mainWindow.getGlobalActions());
    auto table = std::make_unique<FeatureTableView>(workspace.get(), workspace->getSelection(),
                                                    workspace->getFeatureProperties(), nullptr);
    table->resize(900, 700);
    table->show();
    Document* doc = workspace->createDocument(QStringLiteral("large"));
    Group* group = doc->getRootGroup()->addSubgroup(QStringLiteral("all"));
    FeatureVector features;
    features.reserve(count);
    for (int i = 0; i < count; ++i)
        features.append(workspace->createFeature(QStringLiteral("misc_feature"), i * 10, i * 10 + 5, false));
    doc->addFeatures(features, group, false);
    table->findGroupItem(group)->setExpanded(true);
    QCoreApplication::processEvents();
    FeatureRefVector half;
    for (int i = 0; i < count; i += 2)
        half.append(group->getFeatureRefs()[i]);
    QElapsedTimer timer;
    timer.start();
    group->removeFeatureRefs(half, true);
    QCoreApplication::processEvents();
    removal = std::min(removal, seconds(timer));
    table.reset();
    workspace->unloadDocument(doc, false);
    delete doc;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: featuretable_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        if (!run(path, true, figures) || !run(path, false, figures)) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return 1;
        }
    }
    double largeRemoval = 1e9;
    if (!runLargeGroup(path, largeRemoval)) {
        std::fprintf(stderr, "NC_004463 did not open\n");
        return 1;
    }
    std::printf("featuretable_bench NC_004463 build table: %.3f s (%lld features, %lld rows, %ld kB more resident)\n",
                figures.build, static_cast<long long>(figures.features), static_cast<long long>(figures.rows),
                figures.rowKilobytes);
    std::printf("featuretable_bench NC_004463 remove every second feature in one call: %.3f s with the table, "
                "%.3f s without\n",
                figures.removeWithTable, figures.removeWithoutTable);
    std::printf("featuretable_bench 100000 features in one open group, every second removed in one call: %.3f s\n",
                largeRemoval);
    Prompts::install(nullptr);
    return 0;
}
