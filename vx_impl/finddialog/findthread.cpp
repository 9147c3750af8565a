/*
 * Runs a search on a worker thread for FindDialog. setParameters and setFindNextParameters fill in
 * the pattern and options. run then either scans the whole sequence for every match, or looks for
 * the next one and, when none remains, asks through the dialog whether to wrap around. The wrap
 * question and its answer pass through the dialog's fields under resultMutex. Find-all matches
 * gather in pending before being moved into handOverList under the same mutex.
 */
#include "finddialog.h"

#include <openapi/sequence.h>

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>

namespace {

// How often the worker looks for the user's answer to the wrap-around question.
constexpr unsigned long kAnswerPollMilliseconds = 100;

} // namespace

FindDialog::FindThread::FindThread(FindDialog* dialog)
    : dialog(dialog)
{
}

FindDialog::FindThread::~FindThread() = default;

void FindDialog::FindThread::setParameters(FindAlgorithm* searchAlgorithm, Sequence* sequence, bool translation,
                                           const char* text, int length, bool complementStrand, int percent,
                                           bool onlyMismatches, bool all)
{
    algorithm = searchAlgorithm;
    letters = sequence->getData();
    total = sequence->getLength();
    onTranslation = translation;
    pattern = QByteArray(text, length);
    complement = complementStrand;
    // For a nucleotide search on the complementary strand, the pattern itself is
    // reverse-complemented so the direct-strand scans find those matches. A translation search
    // passes the complement flag to the algorithm instead.
    if (complement && !onTranslation)
        FindAlgorithm::reverseComplementPattern(pattern.data(), length);
    matchPercent = percent;
    mismatchesOnly = onlyMismatches;
    findAll = all;
    foundResult.reset();
}

void FindDialog::FindThread::setFindNextParameters(bool forwards, const QString& text, int startPosition,
                                                   int lastFound)
{
    forward = forwards;
    searchText = text;
    searchPosition = startPosition;
    lastFoundPosition = lastFound;
}

int FindDialog::FindThread::reachedPosition() const
{
    // Answers whichever is further: scanFrom, where the current find-all call began, or position,
    // as the algorithm reports it.
    return std::max(scanFrom.load(), position.load());
}

void FindDialog::FindThread::run()
{
    progress = 0;
    position = 0;
    scanFrom = 0;
    foundResult.reset();
    if (findAll) {
        // Insertions and deletions are searched only when the mismatches-only option is off and
        // the match is below 100 percent; in every other case the plain scan runs.
        if (!mismatchesOnly && matchPercent != 100)
            findAllWithIndels();
        else
            findAllWithMismatches();
        return;
    }
    if (findNext())
        return;
    // Each pass asks before wrapping, so a wrapped search that still finds nothing asks again. A
    // stop, or any reply other than yes, ends the run.
    for (;;) {
        if (stop)
            return;
        progress = 100;
        if (!askToWrap())
            return;
        // From the very end going backward, so that the last window of the sequence is looked at too.
        searchPosition = forward ? 0 : total;
        if (findNext())
            return;
    }
}

bool FindDialog::FindThread::askToWrap()
{
    const char* id = forward ? "string_not_found %1\ncontinue_from_the_begining_of_sequence?"
                             : "string_not_found %1\ncontinue_from_the_end_of_sequence?";
    {
        // question and answer are shared with the dialog, so they are only touched under
        // resultMutex. The answer is cleared first so that an old reply is not taken for this
        // question.
        QMutexLocker lock(&dialog->resultMutex);
        dialog->question = QCoreApplication::translate("FindDialog", id).arg(searchText);
        dialog->answer.clear();
    }
    QString reply;
    for (;;) {
        {
            QMutexLocker lock(&dialog->resultMutex);
            reply = dialog->answer;
        }
        // A stop also ends the wait: the dialog may be going away without seeing the question.
        if (!reply.isEmpty() || stop)
            break;
        // Any non-empty reply ends the wait, but only "yes" continues the search.
        msleep(kAnswerPollMilliseconds);
    }
    QMutexLocker lock(&dialog->resultMutex);
    dialog->question.clear();
    dialog->answer.clear();
    return reply == QLatin1String("yes");
}

bool FindDialog::FindThread::findNext()
{
    int from;
    int to;
    if (forward) {
        // Going forward, a position at or past the end is pulled back to the last base. Going
        // backward, a position at or before 0 restarts from the end.
        from = searchPosition >= total ? total - 1 : searchPosition;
        to = total;
    } else {
        if (searchPosition <= 0)
            searchPosition = total;
        from = std::min(searchPosition, total);
        to = 0;
    }
    const int m = static_cast<int>(pattern.size());
    // Same rule as in run: the plain scan unless indels are allowed below 100 percent.
    const bool compare = mismatchesOnly || matchPercent == 100;
    int start = -1;
    int length = 0;
    if (compare) {
        start = onTranslation ? algorithm->findPatternNextInTranslation(letters, from, to, total, complement,
                                                                        pattern.constData(), m, matchPercent, &stop,
                                                                        &progress, &position)
                              : algorithm->findPatternNext(letters, from, to, total, pattern.constData(), m,
                                                           matchPercent, &stop, &progress, &position);
        // In a translation each pattern letter spans three bases, so the match covers 3 * m of
        // them.
        length = onTranslation ? 3 * m : m;
    } else {
        const int errors = FindAlgorithm::maxMismatchesForPercent(m, matchPercent);
        std::vector<SFindAlgorithmAnswer> answers;
        if (onTranslation)
            algorithm->findAllWithErrorsInTranslation(letters, from, to, total, pattern.constData(), m, complement,
                                                      errors, answers, true, &stop, &progress, &position);
        else
            FindAlgorithm::findAllWithErrors(letters, from, to, total, pattern.constData(), m, errors, answers, true,
                                             &stop, &progress, &position);
        if (!answers.empty()) {
            start = answers.front().pos;
            length = answers.front().len;
        }
    }
    if (start == -1) {
        foundResult.reset();
        return false;
    }
    if (start == lastFoundPosition) {
        // Shown already: step past it, and end quietly unless the step left the sequence.
        searchPosition = forward ? start + length : start - length;
        return forward ? searchPosition < total : searchPosition > 0;
    }
    lastFoundPosition = start;
    foundResult = FindResult{start, start + length, complement};
    // The next search starts just past this match and wraps to the other end of the sequence. For
    // example, with total 100, a forward match at 97 of length 3 gives 100, which becomes 0.
    searchPosition = forward ? start + length : start - length;
    if (searchPosition < 0)
        searchPosition = total - 1;
    else if (searchPosition >= total)
        searchPosition = 0;
    return true;
}

void FindDialog::FindThread::findAllWithMismatches()
{
    const int m = static_cast<int>(pattern.size());
    const int resultLength = onTranslation ? 3 * m : m;
    int from = 0;
    while (!stop) {
        scanFrom = from;
        const int start = onTranslation
                              ? algorithm->findPatternNextInTranslation(letters, from, total, total, complement,
                                                                        pattern.constData(), m, matchPercent, &stop,
                                                                        &progress, &position)
                              : algorithm->findPatternNext(letters, from, total, total, pattern.constData(), m,
                                                           matchPercent, &stop, &progress, &position);
        if (start == -1)
            break;
        handOver({start, start + resultLength, complement});
        // One base on, so that overlapping matches are all found.
        from = start + 1;
    }
    // This flush passes on the last batch, which may not have reached the size or time limit.
    flushHandOver();
}

void FindDialog::FindThread::findAllWithIndels()
{
    const int m = static_cast<int>(pattern.size());
    const int errors = FindAlgorithm::maxMismatchesForPercent(m, matchPercent);
    std::vector<SFindAlgorithmAnswer> answers;
    int from = 0;
    // The stop flag is looked at between calls too: with hits closer together than a report point every
    // call returns a hit before it would see the flag.
    do {
        scanFrom = from;
        answers.clear();
        if (onTranslation)
            algorithm->findAllWithErrorsInTranslation(letters, from, total, total, pattern.constData(), m, complement,
                                                      errors, answers, true, &stop, &progress, &position);
        else
            FindAlgorithm::findAllWithErrors(letters, from, total, total, pattern.constData(), m, errors, answers,
                                             true, &stop, &progress, &position);
        for (const SFindAlgorithmAnswer& a : answers) {
            // The next call starts just after the end of this hit.
            handOver({a.pos, a.pos + a.len, complement});
            from = a.pos + a.len;
        }
    } while (!stop && answers.size() == 1 && from < total - 1);
    flushHandOver();
}

// Matches are handed over in batches: a lock taken per match would be taken millions of times on dense
// hits, and each time the worker, at idle priority, may be set aside while it holds it.
void FindDialog::FindThread::handOver(const FindResult& result)
{
    if (pending.empty())
        sinceHandOver.start();
    pending.push_back(result);
    // A batch is flushed when it reaches kHandOverBatch entries or when kHandOverMilliseconds have
    // passed since its first entry; the timer restarts only on an empty batch.
    if (pending.size() >= kHandOverBatch || sinceHandOver.elapsed() >= kHandOverMilliseconds)
        flushHandOver();
}

void FindDialog::FindThread::flushHandOver()
{
    if (pending.empty())
        return;
    QMutexLocker lock(&dialog->resultMutex);
    // Appended under the dialog's resultMutex; pending is then emptied for the next batch.
    handOverList.insert(handOverList.end(), pending.begin(), pending.end());
    pending.clear();
}
