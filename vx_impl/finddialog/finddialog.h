#pragma once

#include "finddialogbase.h"
#include "findresultmodel.h"

#include <vx_impl/search/findalgorithm.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class HelpInterface;
class QTimer;
class Sequence;
class Workspace;

// The workspace's sequence search window. The user types a search string, chooses the nucleotides or
// their translations, the strand, the direction and how exact a match must be (a percentage, and below
// 100 % mismatches only or insertions and deletions too), and steps to the next match or collects them
// all. Choosing an entry of the result list selects its region and scrolls the detailed view to it; the
// list can become features through the create-features dialog.
//
// Modeless, one per workspace: the workspace's find command creates it on first use, hands it the
// sequence and the detailed view's first visible base each time it shows it, and deletes it when the
// workspace closes. Closing only hides it; a running search goes on.
//
// Each search runs in a FindThread at idle priority, on a copy of the options taken at the start. The
// worker hands matches over through a list guarded by resultMutex, asks the wrap-around question through
// question/answer under the same lock, and publishes stop, progress and position as atomics; a 200 ms
// timer on the GUI thread collects them. The worker never touches a widget.
class FindDialog : public FindDialogBase {
    Q_OBJECT
public:
    class FindThread;

    // help opens the manual's page; ensureVisible scrolls the detailed view so that a base shows.
    FindDialog(Workspace* workspace, HelpInterface* help, std::function<void(int position)> ensureVisible);
    ~FindDialog() override;

    // A null sequence is ignored.
    void setSequence(Sequence* sequence);
    void setSearchPosition(int position);
    int getSearchPosition() const { return searchPosition; }
    int getLastFoundPosition() const { return lastFoundPosition; }
    bool isListComplete() const { return listIsComplete; }
    bool isSearching() const { return worker != nullptr; }

    // The nucleotide letters a search string may hold: the plain bases and the ambiguity codes.
    bool isValidSearchString(const QString& text) const;

    // The text of lbTimeLeft during a find-all: the time left estimated from the share done so far, and
    // the base reached; padded so that the label keeps its width while the numbers change.
    static QString timeLeftText(int progress, qint64 elapsedSeconds, int position, int total);

    // Creating more features than this at once asks the user first.
    static constexpr int kManyFeatures = 100000;

    // The priority of the search workers started from now on; idle unless changed. Tests raise it, so that
    // their running time does not hang on the load of the machine they run on.
    static void setWorkerPriority(QThread::Priority priority) { workerPriority = priority; }
    static QThread::Priority getWorkerPriority() { return workerPriority; }

public slots:
    void sl_clearList() override;
    void createFeatures() override;
    void lbResult_selected(const QModelIndex& entry) override;
    void findTextChanged(const QString& text) override;
    void matchPercentChanged(int value) override;
    void optionsChangedSlot() override;

protected slots:
    void sl_helpButton() override;
    void sl_findButton() override;
    void sl_findAllButton() override;

private slots:
    void onTimerTick();

private:
    void startSearch(bool findAll);
    void setBusyState(bool showProgressBar);
    void setIdleState();
    void updateProgressText(int progress, int position, int total);
    // Answers the row kept: the new entry's, or that of an equal entry already in the list.
    int addResultItem(const FindResult& item);
    void addResultBatch(const std::vector<FindResult>& batch);
    // wait: take the lock even when the worker holds it (only once the worker has ended).
    void collectHandedOver(bool wait);
    void selectNextResultInList();
    void showItemCount();
    void stopWorker();

    static inline QThread::Priority workerPriority = QThread::IdlePriority;

    mutable QMutex resultMutex;
    Workspace* workspace;
    HelpInterface* help;
    std::function<void(int)> ensureVisible;
    Sequence* sequence = nullptr;
    FindThread* worker = nullptr;
    int searchPosition = 0;
    QString lastSearchedText;
    int lastSearchedPercent = 0;
    // The match percentage as the user last set it; the value shown is this one rounded to the step of
    // the pattern's length.
    int chosenPercent = 100;
    bool roundingPercent = false;
    FindAlgorithm algorithm;
    QString question;
    QString answer;
    int lastFoundPosition = -1;
    bool listIsComplete = false;
    qint64 searchStartTime = 0;
    int lastShownProgress = -1;
    QTimer* timer = nullptr;
    std::vector<FindResult> spareHandOver; // an emptied batch buffer, returned to the worker at the next tick
};

// One search of the find dialog, from its start to its end, on the options copied when it began.
class FindDialog::FindThread : public QThread {
public:
    explicit FindThread(FindDialog* dialog);
    ~FindThread() override;

    // Copies the pattern; on the complementary strand of the nucleotides the copy is turned into the
    // pattern of that strand, ambiguity codes complemented as codes.
    void setParameters(FindAlgorithm* algorithm, Sequence* sequence, bool onTranslation, const char* pattern,
                       int length, bool complement, int percent, bool mismatchesOnly, bool findAll);
    // What a find-next needs beyond that: the direction, the text for the question, and where to start.
    void setFindNextParameters(bool forward, const QString& searchText, int searchPosition, int lastFoundPosition);

    void requestStop() { stop.store(true); }
    // A find-all scans the whole sequence forward in many calls, each of which reports its progress from
    // its own start: the base reached overall is the later of where the current call began and where it
    // reported last.
    int reachedPosition() const;
    bool stopRequested() const { return stop.load(); }

protected:
    void run() override;

private:
    friend class FindDialog;

    bool findNext();
    void findAllWithMismatches();
    void findAllWithIndels();
    void handOver(const FindResult& result);
    void flushHandOver();
    // Posts the wrap-around question and waits for the answer; true for "yes".
    bool askToWrap();

    // At most this many matches, or this many milliseconds, wait in the worker's own batch.
    static constexpr size_t kHandOverBatch = 4096;
    static constexpr qint64 kHandOverMilliseconds = 50;

    std::vector<FindResult> handOverList; // guarded by the dialog's resultMutex
    std::vector<FindResult> pending;      // the worker's own batch, not yet handed over
    QElapsedTimer sinceHandOver;
    std::optional<FindResult> foundResult;
    FindDialog* dialog;
    FindAlgorithm* algorithm = nullptr;
    const char* letters = nullptr;
    int total = 0;
    QByteArray pattern;
    bool complement = false;
    bool onTranslation = false;
    std::atomic<bool> stop{false};
    int matchPercent = 100;
    bool mismatchesOnly = true;
    std::atomic<int> progress{0};
    bool findAll = false;
    std::atomic<int> position{0};
    std::atomic<int> scanFrom{0}; // find-all: where the current call of the algorithm began
    bool forward = true;
    QString searchText;
    int searchPosition = 0;
    int lastFoundPosition = -1;
};
