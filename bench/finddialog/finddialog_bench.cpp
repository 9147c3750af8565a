// The find dialog on a whole genome (NC_004463, 9.1 Mb), opened in the program's own window and driven as
// a user drives it: Find all, then the time until the complete list is shown, set against the time of the
// same search called directly; a find-all of about one match per base and the longest time the window
// went without handling its events meanwhile; and how long a Stop takes to end a running search in each
// mode.

#include <benchsupport.h>
#include <silentprompts.h>

#include <vx_impl/finddialog/finddialog.h>
#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/openroad.h>
#include <vx_impl/workspace/workspaceactions.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/sequence.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int runs = 3;

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

void setOptions(FindDialog& dialog, const char* pattern, bool translation, int percent, bool indels)
{
    dialog.leFind->setText(QString::fromLatin1(pattern));
    (translation ? dialog.rbTranslation : dialog.rbSequence)->click();
    dialog.rbDirect->click();
    dialog.sbMatch->setValue(percent);
    (indels ? dialog.rbInsDelAlgorithm : dialog.rbSimpleAlgorithm)->setChecked(true);
}

// The same find-all as the dialog's worker, called directly on this thread: the search itself.
double directSearch(Sequence* sequence, ProteinTable* table, const char* pattern, int percent, size_t& hits)
{
    FindAlgorithm algorithm(table);
    const int total = sequence->getLength();
    const int m = static_cast<int>(std::strlen(pattern));
    QElapsedTimer timer;
    timer.start();
    hits = 0;
    for (int from = 0;;) {
        const int start = algorithm.findPatternNext(sequence->getData(), from, total, total, pattern, m, percent,
                                                    nullptr, nullptr, nullptr);
        if (start < 0)
            break;
        ++hits;
        from = start + 1;
    }
    return milliseconds(timer.nsecsElapsed());
}

struct FindAllFigure {
    double toShown = 1e18; // ms from the click to the complete list drawn
    double longestStall = 0; // ms the event loop went without turning, while the search ran
    int entries = 0;
};

// Clicks Find all and lets the event loop run until the list is complete and drawn; a zero-interval
// timer notes every turn of the loop.
FindAllFigure runFindAll(FindDialog& dialog)
{
    FindAllFigure figure;
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        figure.longestStall = std::max(figure.longestStall, milliseconds(now - lastTurn));
        lastTurn = now;
    });
    clock.start();
    turns.start();
    dialog.pbFindAll->click();
    while (dialog.isSearching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    dialog.lbResult->viewport()->repaint();
    figure.toShown = milliseconds(clock.nsecsElapsed());
    turns.stop();
    figure.entries = dialog.resultModel->size();
    return figure;
}

// Starts a find-all, presses Stop after a while and measures the time until the worker has ended.
double stopLatency(FindDialog& dialog)
{
    dialog.pbFindAll->click();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!dialog.isSearching())
        return -1;
    QElapsedTimer clock;
    clock.start();
    dialog.pbFindAll->click();
    while (dialog.isSearching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return milliseconds(clock.nsecsElapsed());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: finddialog_bench TEST_DATA_DIR\n");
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
    struct Figures {
        FindAllFigure motif;
        FindAllFigure dense;
        double search = 1e18;
        size_t directHits = 0;
        QStringList stops;
    };
    // The product's idle priority first; then normal priority, which shows what the dialog costs apart
    // from how much of the processor an idle thread gets on a busy machine.
    const std::pair<QThread::Priority, const char*> priorities[] = {{QThread::IdlePriority, "idle"},
                                                                   {QThread::NormalPriority, "normal"}};
    std::vector<Figures> figures;
    int status = 0;
    {
        QuietStdout quiet;
        MainWindow mainWindow;
        mainWindow.resize(1280, 960);
        mainWindow.show();
        OpenRoad::openFile(mainWindow, QFileInfo(path));
        auto* workspace = qobject_cast<WorkspaceImpl*>(mainWindow.getWorkspace());
        if (workspace == nullptr || workspace->getSequence() == nullptr) {
            std::fprintf(stderr, "NC_004463 did not open\n");
            return 1;
        }
        workspace->getWorkspaceActions()->getFindAction()->trigger();
        FindDialog& dialog = *workspace->getWorkspaceActions()->getFindDialog();
        QCoreApplication::processEvents();

        for (const auto& [priority, name] : priorities) {
            FindDialog::setWorkerPriority(priority);
            Figures f;
            setOptions(dialog, "TGTGATCTAGAT", false, 84, false);
            for (int run = 0; run < runs; ++run) {
                const FindAllFigure one = runFindAll(dialog);
                if (one.toShown < f.motif.toShown)
                    f.motif = one;
                f.search = std::min(f.search, directSearch(workspace->getSequence(), workspace->getProteinTable(),
                                                           "TGTGATCTAGAT", 84, f.directHits));
            }
            setOptions(dialog, "A", false, 100, false);
            f.dense = runFindAll(dialog);
            dialog.sl_clearList();

            struct StopCase {
                const char* name;
                const char* pattern;
                bool translation;
                int percent;
                bool indels;
            };
            const StopCase cases[] = {
                {"nucleotides, mismatches", "TGTGATCTAGATTGTGATCTAGAT", false, 50, false},
                {"nucleotides, indels", "TGTGATCTAGATTGTGATCTAGAT", false, 50, true},
                {"translations, mismatches", "LLLLLLLLLL", true, 50, false},
                {"translations, indels", "LLLLLLLLLL", true, 50, true},
            };
            for (const StopCase& c : cases) {
                setOptions(dialog, c.pattern, c.translation, c.percent, c.indels);
                const double latency = stopLatency(dialog);
                f.stops.append(latency < 0 ? QStringLiteral("%1: ended before Stop").arg(QLatin1String(c.name))
                                           : QStringLiteral("%1 %2 ms")
                                                 .arg(QLatin1String(c.name))
                                                 .arg(latency, 0, 'f', 1));
                dialog.sl_clearList();
            }
            figures.push_back(f);
        }
        FindDialog::setWorkerPriority(QThread::IdlePriority);
        if (prompts.messages > 0)
            status = 1;
        mainWindow.closeWorkspace();
    }
    Prompts::install(nullptr);
    if (status != 0)
        return status;
    for (size_t i = 0; i < figures.size(); ++i) {
        const Figures& f = figures[i];
        const char* name = priorities[i].second;
        std::printf("finddialog_bench NC_004463 (worker at %s priority) Find all TGTGATCTAGAT 2 mismatches, direct "
                    "strand: %d entries shown %.1f ms after the click; the search alone %.1f ms (%zu hits); %.1f ms "
                    "beyond it\n",
                    name, f.motif.entries, f.motif.toShown, f.search, f.directHits, f.motif.toShown - f.search);
        std::printf("finddialog_bench NC_004463 (worker at %s priority) Find all \"A\" at 100 %%: %d entries listed "
                    "in %.0f ms, longest event-loop stall %.1f ms\n",
                    name, f.dense.entries, f.dense.toShown, f.dense.longestStall);
        std::printf("finddialog_bench NC_004463 (worker at %s priority) Stop to search ended: %s\n", name,
                    qPrintable(f.stops.join(QStringLiteral("; "))));
    }
    return 0;
}
