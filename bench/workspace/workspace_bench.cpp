// Time from "open this file" to "workspace ready" for whole genomes, beside the plain GenBank load of
// the same file (header, feature table and sequence): the open road reads the record once and then
// builds the workspace, its documents, table and views, so the difference is what the workspace costs.

#include <benchsupport.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int runs = 3;

// Messages are counted, never shown: the benchmark runs without a user.
class SilentPrompts : public Prompts {
public:
    void showMessage(QMessageBox::Icon, QWidget*, const QString&, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
    }
    int messages = 0;
};

double plainLoadSeconds(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    if (!records || records->isEmpty())
        return -1;
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(records->first()));
    if (!doc || !doc->loadAll())
        return -1;
    if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
        featured->getFeatures();
    return double(timer.nsecsElapsed()) / 1e9;
}

double openRoadSeconds(MainWindow& mainWindow, const QString& path, qsizetype& features)
{
    QElapsedTimer timer;
    {
        QuietStdout quiet;
        mainWindow.closeWorkspace();
        timer.start();
        OpenRoad::openFile(mainWindow, QFileInfo(path));
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
    if (workspace == nullptr)
        return -1;
    features = 0;
    for (const Document* doc : workspace->getDocuments())
        features += doc->getFeatures().size();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: workspace_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    SilentPrompts prompts;
    Prompts::install(&prompts);
    const QString data = QString::fromLocal8Bit(argv[1]);
    int status = 0;
    {
        MainWindow mainWindow;
        for (const char* genome : {"NC_000913", "NC_004463"}) {
            const QString name = QString::fromLatin1(genome);
            const QString path = dir.filePath(name + QStringLiteral(".gbk"));
            if (!gunzipTo(data + QLatin1Char('/') + name + QStringLiteral(".gbk.gz"), path)) {
                std::fprintf(stderr, "cannot unpack %s\n", genome);
                status = 1;
                continue;
            }
            double plain = 1e9;
            double road = 1e9;
            qsizetype features = 0;
            for (int run = 0; run < runs; ++run) {
                plain = std::min(plain, plainLoadSeconds(path));
                road = std::min(road, openRoadSeconds(mainWindow, path, features));
            }
            if (plain < 0 || road < 0 || prompts.messages > 0) {
                std::fprintf(stderr, "%s did not open\n", genome);
                status = 1;
                continue;
            }
            std::printf("workspace_bench %s plain GenBank load: %.3f s\n", genome, plain);
            std::printf("workspace_bench %s open to workspace ready: %.3f s (%.2fx the plain load, %lld features)\n",
                        genome, road, road / plain, static_cast<long long>(features));
        }
        QuietStdout quiet;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    return status;
}
