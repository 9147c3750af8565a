/*
 * Runs the find dialog's searches and shows their results. startSearch checks the options, starts
 * a FindThread and a timer. Each timer tick moves the worker's handed-over matches into the result
 * model, updates the progress label and bar, and relays the wrap-around question. Once the worker
 * has finished, the tick takes its final state in and returns the dialog to idle. Choosing a
 * result selects its region and sets where the next search starts. A find-all that ran to its end
 * marks the list complete, so that later finds step through the list instead of searching again.
 */
#include "finddialog.h"

#include <vx_impl/widgets/helpinterface.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/cfdproviders.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMainWindow>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {

// The interval of the timer that collects matches and progress from the worker.
constexpr int kTickMilliseconds = 200;

// The regions of the result list, in list order, for the create-features dialog.
class ResultRegions : public CFDLocationProvider {
public:
    // The regions are copied when the object is built, so later changes to the list do not reach
    // the create-features dialog.
    explicit ResultRegions(const std::vector<FindResult>& results)
    {
        regions.reserve(results.size());
        // The third member of each region is 1 for a match on the complementary strand and 0
        // otherwise.
        for (const FindResult& r : results)
            regions.push_back({r.start, r.end, r.complement ? 1 : 0});
    }
    bool validate() override { return true; }
    bool getLocations(std::vector<CFDRegion>& out) override
    {
        // getLocations appends to out rather than replacing it, and always succeeds.
        out.insert(out.end(), regions.begin(), regions.end());
        return true;
    }

private:
    std::vector<CFDRegion> regions;
};

} // namespace

FindDialog::FindDialog(Workspace* workspace, HelpInterface* help, std::function<void(int)> ensureVisible)
    : FindDialogBase(workspace->getMainWindow(), "findDialog"),
      workspace(workspace),
      help(help),
      ensureVisible(std::move(ensureVisible)),
      algorithm(workspace->getProteinTable())
{
    // The choice of algorithm only matters below 100 %, so for exact matches both radio buttons
    // are disabled.
    rbSimpleAlgorithm->setEnabled(sbMatch->value() != 100);
    rbInsDelAlgorithm->setEnabled(sbMatch->value() != 100);
    optionsChangedSlot();
    setIdleState();
    lastFoundPosition = -1;
    listIsComplete = false;
    resize(minimumSizeHint());
    leFind->setFocus();
}

FindDialog::~FindDialog()
{
    // The worker holds a pointer to this dialog, so it must be stopped and joined before any
    // member goes away.
    stopWorker();
}

void FindDialog::stopWorker()
{
    if (worker == nullptr)
        return;
    worker->requestStop();
    {
        QMutexLocker lock(&resultMutex);
        // An open wrap-around question is answered "no", so that a worker waiting for the answer
        // can end and wait() can return.
        if (!question.isEmpty() && answer.isEmpty())
            answer = QStringLiteral("no");
    }
    worker->wait();
    delete worker;
    worker = nullptr;
    delete timer;
    timer = nullptr;
}

void FindDialog::setSequence(Sequence* s)
{
    if (s == nullptr)
        return;
    sequence = s;
    leFind->setFocus();
}

void FindDialog::setSearchPosition(int position)
{
    searchPosition = position;
}

bool FindDialog::isValidSearchString(const QString& text) const
{
    if (text.isEmpty())
        return false;
    // A search of the translations accepts any text. A nucleotide pattern must use only the listed
    // capitals: "ACGN" passes, while "acg" and "AXG" fail. startSearch upper-cases the text before
    // this check.
    if (rbTranslation->isChecked())
        return true;
    static const QString codes = QStringLiteral("ACGTRYMKSWHBVDN");
    return std::all_of(text.begin(), text.end(), [](QChar c) { return codes.contains(c); });
}

void FindDialog::findTextChanged(const QString& text)
{
    optionsChangedSlot();
    if (!text.isEmpty()) {
        // The step is the percentage that one letter is worth: 3 letters give 33, and 150 letters
        // give 1, because the quotient 0 is raised to 1.
        const int step = std::max<int>(1, 100 / static_cast<int>(text.length()));
        sbMatch->setSingleStep(step);
        // The arrows move by whole letters, so the value shown is a multiple of the step: the nearest to
        // the percentage the user chose, lower first. Rounding from the chosen value rather than from the
        // one shown keeps a pattern typed letter by letter from drifting away from it.
        int value = chosenPercent;
        // For example, a chosen 80 with step 33 rounds down to 66, 14 below 80, sooner than up to
        // 99, 19 above. A chosen 10 rounds to 0, which the clamp raises to 1.
        if (value != 100 && step != 1 && value % step != 0) {
            for (int distance = 1;; ++distance) {
                if ((value - distance) % step == 0) {
                    value -= distance;
                    break;
                }
                if ((value + distance) % step == 0) {
                    value += distance;
                    break;
                }
            }
        }
        // The flag keeps matchPercentChanged from recording the rounded value as the user's
        // choice.
        roundingPercent = true;
        sbMatch->setValue(std::clamp(value, 1, 100));
        roundingPercent = false;
    }
    const bool hasText = !text.isEmpty();
    lMatch->setEnabled(hasText);
    sbMatch->setEnabled(hasText);
    pbFind->setEnabled(hasText);
    pbFindAll->setEnabled(hasText);
}

void FindDialog::matchPercentChanged(int value)
{
    // Only values the user sets are remembered, so the rounding in findTextChanged never feeds
    // back into chosenPercent.
    if (!roundingPercent)
        chosenPercent = value;
    rbSimpleAlgorithm->setEnabled(value != 100);
    rbInsDelAlgorithm->setEnabled(value != 100);
    optionsChangedSlot();
}

void FindDialog::optionsChangedSlot()
{
    // Any change of options forgets the last match and the list's completeness, so the next Find
    // runs a new search instead of stepping through the old list.
    lastFoundPosition = -1;
    listIsComplete = false;
}

void FindDialog::setBusyState(bool showProgressBar)
{
    // While busy, Find All acts as Stop: startSearch answers a second press with a stop request.
    pbFindAll->setText(tr("stop_find_button"));
    pbFindAll->setWhatsThis(tr("stop_find_button_wit"));
    pbFind->setEnabled(false);
    lMatch->setEnabled(false);
    // The options are locked so that they cannot change under a running search.
    leFind->setEnabled(false);
    sbMatch->setEnabled(false);
    lbTimeLeft->show();
    progressBar->setVisible(showProgressBar);
    searchStartTime = QDateTime::currentSecsSinceEpoch();
    progressBar->setValue(0);
    // The -1 makes the first updateProgressText call show its 0 rather than skip it.
    lastShownProgress = -1;
    updateProgressText(0, 0, sequence != nullptr ? sequence->getLength() : 0);
}

void FindDialog::setIdleState()
{
    pbFindAll->setText(tr("find_all_button"));
    pbFindAll->setWhatsThis(tr("find_all_button_wit"));
    pbFind->setEnabled(true);
    lMatch->setEnabled(true);
    leFind->setEnabled(true);
    sbMatch->setEnabled(!leFind->text().isEmpty());
    lbTimeLeft->hide();
    progressBar->hide();
}

QString FindDialog::timeLeftText(int progress, qint64 elapsedSeconds, int position, int total)
{
    // Callers pass a progress above 0. For example, 25 % after 30 s gives 1.2 s per percent and 75
    // × 1.2 = 90 s left, which is 0 h, 1 min and 30 s. Each time field is two characters wide.
    const double secondsPerPercent = std::max(0.0, static_cast<double>(elapsedSeconds) / progress);
    const auto remaining = static_cast<qint64>((100 - progress) * secondsPerPercent + 0.5);
    const QString format = tr("time_left_%1:%2:%3_pos_%4_of_%5");
    QString text = format.arg(remaining / 3600, 2)
                       .arg((remaining % 3600) / 60, 2)
                       .arg(remaining % 60, 2)
                       .arg(position)
                       .arg(total);
    // The widest text uses two-digit time fields and the total in both position fields; shorter
    // texts are padded to its length with spaces.
    const QString widest = format.arg(10, 2).arg(10, 2).arg(10, 2).arg(total).arg(total);
    if (text.length() < widest.length())
        text = text.leftJustified(widest.length(), QLatin1Char(' '));
    return text;
}

void FindDialog::updateProgressText(int progress, int position, int total)
{
    // The label changes only when the percentage changes, so most positions in between are never
    // shown.
    if (progress == lastShownProgress)
        return;
    lastShownProgress = progress;
    if (worker != nullptr && !worker->findAll)
        lbTimeLeft->setText(tr("position_%1_of_%2").arg(position + 1).arg(total));
    else if (progress == 0)
        lbTimeLeft->setText(tr("time_left ??:??:??"));
    else
        lbTimeLeft->setText(
            timeLeftText(progress, QDateTime::currentSecsSinceEpoch() - searchStartTime, position, total));
}

void FindDialog::showItemCount()
{
    statusBar->setText(QStringLiteral("%1 item(s) found.").arg(resultModel->size()));
}

int FindDialog::addResultItem(const FindResult& item)
{
    int row;
    // A find-all appends matches in the order found.
    if (worker != nullptr && worker->findAll) {
        resultModel->append({item});
        row = resultModel->size() - 1;
    } else {
        bool equal = false;
        // A find-next inserts its match in list order and reuses an equal entry, so that repeated
        // finds do not duplicate a match; the kept row becomes current.
        const int point = resultModel->insertionPoint(item, equal);
        row = equal ? point : resultModel->insertAfter(point, item);
        lbResult->setCurrentIndex(resultModel->index(row));
    }
    showItemCount();
    return row;
}

void FindDialog::addResultBatch(const std::vector<FindResult>& batch)
{
    if (batch.empty())
        return;
    resultModel->append(batch);
    showItemCount();
}

void FindDialog::collectHandedOver(bool wait)
{
    // While the search runs the lock is only tried: the worker, at idle priority, may be set aside while it
    // holds it, and the window must not wait for that. What is left is collected at the next tick.
    if (wait)
        resultMutex.lock();
    else if (!resultMutex.tryLock())
        return;
    std::vector<FindResult> batch;
    // The batch is taken under the lock, and the model is filled only after unlocking, so the
    // worker is never held up by the view.
    batch.swap(worker->handOverList);
    // The worker gets back the emptied buffer of the last batch: neither thread allocates or frees the
    // other's memory while the search runs, so the window never waits for the allocator's lock of a worker
    // that is set aside.
    worker->handOverList.swap(spareHandOver);
    resultMutex.unlock();
    addResultBatch(batch);
    batch.clear();
    // The cleared batch keeps its capacity and becomes the spare that is handed back to the worker
    // at the next collection.
    spareHandOver.swap(batch);
}

void FindDialog::lbResult_selected(const QModelIndex& entry)
{
    // Stale or invalid indexes are ignored.
    if (!entry.isValid() || entry.row() >= resultModel->size())
        return;
    const FindResult result = resultModel->at(entry.row());
    workspace->getSelection()->setRegion(result.start, result.end, result.complement, false);
    if (ensureVisible)
        ensureVisible(result.start);
    // The last-found position is the match's start in both directions: the worker and the stepping
    // through the list compare starts, so a match that begins where this one ends is not skipped.
    lastFoundPosition = result.start;
    // The next search goes on past this match: from its end when searching right, from its start
    // when searching left. For a match from 100 to 110 that is 110 or 100.
    searchPosition = rbLeft->isChecked() ? result.start : result.end;
}

void FindDialog::selectNextResultInList()
{
    const int row =
        resultModel->nextEntry(rbRight->isChecked(), rbComplement->isChecked(), lastFoundPosition, searchPosition);
    if (row < 0)
        return;
    const QModelIndex index = resultModel->index(row);
    lbResult_selected(index);
    lbResult->setCurrentIndex(index);
    lbResult->scrollTo(index);
}

void FindDialog::sl_clearList()
{
    resultModel->clear();
    statusBar->setText(tr("%1_items_found.").arg(0));
    optionsChangedSlot();
}

void FindDialog::createFeatures()
{
    const int count = resultModel->size();
    if (count == 0)
        return;
    if (count > kManyFeatures
        && !Prompts::instance().askYesNo(QMessageBox::Warning, this, tr("many_features_caption"),
                                         tr("create_%1_features_question").arg(count)))
        return;
    // The regions are taken before the create-features dialog runs.
    ResultRegions regions(resultModel->all());
    const QString misc = QStringLiteral("misc_feature");
    // If the create-features dialog does not succeed, the result list is kept.
    if (!workspace->runCreateLocatedFeaturesDialog(nullptr, &regions, misc, misc))
        return;
    const int choice = Prompts::instance().askChoice(QMessageBox::Question, this,
                                                     tr("clear_results_confirmation_caption"),
                                                     tr("clear_results_confirmation_text"),
                                                     {tr("clear_results_yes"), tr("clear_results_no")}, 1);
    // Choice 0 is the first option, which clears the list. A cleared list is no longer complete,
    // so the next Find searches again.
    if (choice == 0) {
        resultModel->clear();
        listIsComplete = false;
    }
}

void FindDialog::sl_helpButton()
{
    if (help != nullptr)
        help->showHelp(QStringLiteral("FindDialog"));
}

void FindDialog::sl_findButton()
{
    startSearch(false);
}

void FindDialog::sl_findAllButton()
{
    startSearch(true);
}

void FindDialog::startSearch(bool findAll)
{
    // After a complete find-all, Find only steps through the list.
    if (!findAll && listIsComplete) {
        selectNextResultInList();
        return;
    }
    // During a search the only button still enabled is the one labelled Stop, so a press here
    // requests a stop; the timer tick finishes up once the worker has ended.
    if (worker != nullptr) {
        worker->requestStop();
        return;
    }
    const QString text = leFind->text().toUpper();
    // The field shows the upper-cased text that is actually searched.
    if (leFind->text() != text)
        leFind->setText(text);
    if (!isValidSearchString(text)) {
        Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"), tr("ivalid_search_string"));
        leFind->setFocus();
        return;
    }
    // A workspace without sequence letters (a feature table alone) has nothing to search.
    if (sequence == nullptr || sequence->getLength() == 0) {
        Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"), tr("no_sequence_to_search_text"));
        return;
    }
    setBusyState(true);
    // The list is cleared for a find-all or for new text or a new percentage. Repeated find-nexts
    // with the same options add to one list, and addResultItem drops repeats.
    if (findAll || text != lastSearchedText || sbMatch->value() != lastSearchedPercent) {
        lastSearchedText = text;
        lastSearchedPercent = sbMatch->value();
        resultModel->clear();
        statusBar->setText(tr("%1_items_found.").arg(0));
    }
    // The genetic code active now, so that a search of the translations agrees with the views after the
    // user switched codes.
    algorithm = FindAlgorithm(workspace->getProteinTable());
    // The worker copies the pattern, so this local array may go out of scope.
    const QByteArray pattern = text.toLatin1();
    worker = new FindThread(this);
    worker->setParameters(&algorithm, sequence, rbTranslation->isChecked(), pattern.constData(),
                          static_cast<int>(pattern.size()), rbComplement->isChecked(), sbMatch->value(),
                          rbSimpleAlgorithm->isChecked(), findAll);
    if (!findAll)
        worker->setFindNextParameters(rbRight->isChecked(), text, searchPosition, lastFoundPosition);
    {
        // Any question and answer left from an earlier search are cleared before the new worker
        // can post one.
        QMutexLocker lock(&resultMutex);
        question.clear();
        answer.clear();
    }
    // The end of the search is collected at once rather than at the next tick.
    connect(worker, &QThread::finished, this, &FindDialog::onTimerTick, Qt::QueuedConnection);
    // The worker starts at workerPriority, which is idle unless changed.
    worker->start(workerPriority);
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FindDialog::onTimerTick);
    timer->start(kTickMilliseconds);
}

void FindDialog::onTimerTick()
{
    // A tick queued by a finished worker may arrive after the timer's tick took the search in, and none
    // runs while the wrap-around question is open.
    if (worker == nullptr || timer == nullptr || !timer->isActive())
        return;
    // Every worker field read here is either one the worker only reads, an atomic, or guarded by
    // resultMutex.
    const int total = worker->total;
    collectHandedOver(false);
    int progress = worker->progress.load();
    int position = worker->position.load();
    if (worker->findAll) {
        // A find-all computes its own share: for example, base 1250 of 5000 is 25 %. The max keeps
        // a zero total from dividing by zero.
        position = worker->reachedPosition();
        progress = static_cast<int>(std::clamp<qint64>(qint64(position) * 100 / std::max(1, total), 0, 100));
    }
    updateProgressText(progress, position, total);
    progressBar->setValue(progress);

    QString pending;
    // Only a try, as with the batches; a question the lock hides now is seen at the next tick.
    if (resultMutex.tryLock()) {
        if (!question.isEmpty() && answer.isEmpty())
            pending = question;
        resultMutex.unlock();
    }
    if (!pending.isEmpty()) {
        // Stopping the timer makes the ticks delivered while the modal question is open return at
        // once.
        timer->stop();
        const bool yes = Prompts::instance().askYesNo(QMessageBox::Warning, this, tr("find_again_caption"), pending);
        {
            QMutexLocker lock(&resultMutex);
            answer = yes ? QStringLiteral("yes") : QStringLiteral("no");
        }
        // The timer may have been cleared while the question was open; then it is not restarted.
        if (timer != nullptr)
            timer->start(kTickMilliseconds);
        return;
    }

    // A running worker is looked at again at the next tick.
    if (!worker->isFinished())
        return;
    updateProgressText(100, total - 1, total);
    // Joining first ensures run() has returned, so the blocking collect cannot wait on a worker
    // that is still searching.
    worker->wait();
    collectHandedOver(true);
    const bool findAll = worker->findAll;
    if (findAll) {
        // After a find-all, the next find starts at the end that matches the direction: 0 when
        // searching right, the last base when searching left.
        searchPosition = rbRight->isChecked() ? 0 : total - 1;
    } else {
        searchPosition = worker->searchPosition;
        lastFoundPosition = worker->lastFoundPosition;
        if (worker->foundResult) {
            const int row = addResultItem(*worker->foundResult);
            lbResult->setFocus();
            lbResult_selected(resultModel->index(row));
        }
    }
    // Only a find-all that was not stopped makes the list complete.
    listIsComplete = findAll && !worker->stopRequested();
    delete worker;
    worker = nullptr;
    // The spare buffer is released; the next worker starts with none.
    spareHandOver = {};
    timer->stop();
    // deleteLater, because this slot may be running from the timer's own timeout.
    timer->deleteLater();
    timer = nullptr;
    setIdleState();
    // "No matches" is reported only when a complete find-all found nothing.
    if (listIsComplete && resultModel->size() == 0)
        Prompts::instance().showMessage(QMessageBox::Information, this, tr("no_matches_caption"),
                                        tr("no_matches_text"));
}
