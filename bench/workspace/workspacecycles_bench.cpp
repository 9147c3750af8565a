// Memory over repeated opening and closing of a whole genome (NC_004463, 9.1 Mb, about 17,000
// features), as a user opens one file after another: what each cycle leaves behind. The heap in use is
// read from the allocator after it gives back what it keeps free, so freed memory it merely holds on to
// does not count. Qt's style keeps painted pieces of widgets in its pixmap cache, keyed among other
// things by the widget's palette, so every new workspace adds entries until the cache's limit (10 MB by
// default): the cycles are run once as the program runs and once with that cache off, which leaves
// what the program itself keeps.

#include <benchsupport.h>
#include <silentprompts.h>

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>

#include <QApplication>
#include <QFile>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <cstdio>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int cycles = 50;

struct Memory {
    double heapMb = 0;
    double residentMb = 0;
};

Memory measure()
{
    Memory memory;
    malloc_trim(0);
    memory.heapMb = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    QFile status(QStringLiteral("/proc/self/statm"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = status.readAll().split(' ');
        if (fields.size() > 1)
            memory.residentMb = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    return memory;
}

bool openAndClose(MainWindow& mainWindow, const QString& path)
{
    QuietStdout quiet;
    OpenRoad::openFile(mainWindow, QFileInfo(path));
    const bool opened = mainWindow.hasWorkspace();
    letEventsRun(20);
    mainWindow.closeWorkspace();
    letEventsRun(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return opened;
}

// The first cycle fills the caches every later one reuses; what stays is counted from there. False
// when the file did not open.
bool runCycles(MainWindow& mainWindow, const QString& path, const SilentPrompts& prompts, const char* label)
{
    Memory first;
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        if (!openAndClose(mainWindow, path) || prompts.messages > 0) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return false;
        }
        if (cycle == 0)
            first = measure();
    }
    const Memory last = measure();
    std::printf("workspacecycles_bench NC_004463 %d open/close cycles%s: heap in use %.2f -> %.2f MB "
                "(%.1f kB a cycle), resident %.1f -> %.1f MB\n",
                cycles, label, first.heapMb, last.heapMb, (last.heapMb - first.heapMb) * 1024.0 / cycles,
                first.residentMb, last.residentMb);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: workspacecycles_bench TEST_DATA_DIR\n");
        return 1;
    }
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebugLines);
    QTemporaryDir dir;
    keepSettingsIn(dir);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    const QString path = unpackTestData(argv[1], QStringLiteral("NC_004463.gbk"), dir);
    if (path.isEmpty())
        return 1;
    bool done = false;
    {
        MainWindow mainWindow;
        mainWindow.show();
        letEventsRun(50);
        done = runCycles(mainWindow, path, prompts, "");
        if (done) {
            QPixmapCache::clear();
            QPixmapCache::setCacheLimit(0);
            done = runCycles(mainWindow, path, prompts, " without the style's pixmap cache");
        }
    }
    Prompts::install(nullptr);
    return done ? 0 : 1;
}
