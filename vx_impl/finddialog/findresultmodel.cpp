/*
 * Keeps find results in one vector and shows them to a view as a flat list. data turns each record
 * into its text and strand icon on demand. append, insertAfter and clear wrap each change in Qt's
 * insert or reset notifications, so an attached view updates. insertionPoint and nextEntry only
 * read the vector.
 */
#include "findresultmodel.h"

#include "findicons.h"

#include <QCoreApplication>

FindResultModel::FindResultModel(QObject* parent)
    : QAbstractListModel(parent), directIcon(findIcon(FindIcon::Direct)), complementIcon(findIcon(FindIcon::Complement))
{
}

int FindResultModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : size();
}

QVariant FindResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size())
        return QVariant();
    const FindResult& result = at(index.row());
    if (role == Qt::DisplayRole)
        return entryText(result);
    if (role == Qt::DecorationRole)
        return result.complement ? complementIcon : directIcon;
    return QVariant();
}

QString FindResultModel::entryText(const FindResult& result)
{
    // Shown positions count from 1 with an inclusive end, so start 0 and end 5 appear as 1 and 5.
    QString text = QCoreApplication::translate("FindDialog", "find_result_from_%1_to_%2_complement_C")
                       .arg(result.start + 1)
                       .arg(result.end);
    if (result.complement)
        text += QLatin1String(" C");
    return text;
}

void FindResultModel::append(const std::vector<FindResult>& batch)
{
    // An empty batch would give an insert range whose last row is below its first, so the method
    // returns before notifying.
    if (batch.empty())
        return;
    const int first = size();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.size()) - 1);
    results.insert(results.end(), batch.begin(), batch.end());
    endInsertRows();
}

int FindResultModel::insertAfter(int row, const FindResult& result)
{
    const int at = row + 1;
    beginInsertRows(QModelIndex(), at, at);
    results.insert(results.begin() + at, result);
    endInsertRows();
    return at;
}

void FindResultModel::clear()
{
    beginResetModel();
    results.clear();
    // shrink_to_fit releases the memory that a list of millions of entries held.
    results.shrink_to_fit();
    endResetModel();
}

int FindResultModel::insertionPoint(const FindResult& result, bool& equal) const
{
    equal = false;
    // Example with starts 3, 7 and 12. A match at 7 equal to row 1 answers 1 with equal set, while
    // a different match at 7 answers 0. Start 1 answers -1, and start 20 falls through to 2.
    for (int row = 0; row < size(); ++row) {
        const FindResult& entry = at(row);
        if (entry.start < result.start)
            continue;
        if (entry == result) {
            equal = true;
            return row;
        }
        return row - 1;
    }
    return size() - 1;
}

int FindResultModel::nextEntry(bool forward, bool complement, int lastFound, int searchPosition) const
{
    if (results.empty())
        return -1;
    // Example with starts 2, 5 and 9 on one strand: going forward from lastFound 5 picks 9, and
    // from lastFound 9 this check answers 0.
    if (forward && lastFound == results.back().start)
        return 0;
    if (!forward && lastFound == results.front().start)
        return size() - 1;
    // Starts are compared with the entry chosen last, so overlapping and abutting matches are each visited.
    const int after = lastFound >= 0 ? lastFound : searchPosition;
    int chosen = -1;
    for (int row = 0; row < size(); ++row) {
        const FindResult& entry = at(row);
        if (entry.complement != complement || entry.start == lastFound)
            continue;
        if (forward) {
            if (entry.start > after && (chosen < 0 || entry.start <= at(chosen).start))
                chosen = row;
        } else {
            if (entry.start < after && (chosen < 0 || entry.start >= at(chosen).start))
                chosen = row;
        }
    }
    return chosen;
}
