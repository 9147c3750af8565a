#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include <vector>

// One match of a search: its first base (from 0), one past its last base, and its strand.
struct FindResult {
    int start = 0;
    int end = 0;
    bool complement = false;

    bool operator==(const FindResult&) const = default;
};

// The find dialog's result list: the matches in list order, shown as "from .. to" entries with an arrow
// for the strand. Entries are plain records, so a list of millions costs a few bytes per match, and a
// batch of matches is added in one step. The rules for placing a find-next match and for stepping through
// a complete list live here, apart from the widgets.
class FindResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FindResultModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int size() const { return static_cast<int>(results.size()); }
    const FindResult& at(int row) const { return results[static_cast<size_t>(row)]; }
    const std::vector<FindResult>& all() const { return results; }

    // The entry's text: the translation of "find_result_from_%1_to_%2_complement_C" with the first and
    // last base counted from 1, and " C" after it for the complementary strand.
    static QString entryText(const FindResult& result);

    void append(const std::vector<FindResult>& batch);
    // Inserts after the row (at the front for -1); answers the new row.
    int insertAfter(int row, const FindResult& result);
    void clear();

    // Where a find-next match goes so that such matches stay ordered by start: the first entry whose start
    // is not below the match's start is looked at; when it is the same match, its row is answered and equal
    // is set; otherwise the row to insert after (-1: at the front). Only that one entry is compared.
    int insertionPoint(const FindResult& result, bool& equal) const;

    // The entry that find-next steps to in a complete list, or -1: the next entry on the strand in the
    // search direction after the one chosen last (lastFound, its start; -1 when none was chosen), or after
    // the search position when none was. From the last entry going forward the list starts again at its
    // first entry, from the first going backward at its last. Among entries with the same start the one
    // further down the list wins.
    int nextEntry(bool forward, bool complement, int lastFound, int searchPosition) const;

private:
    std::vector<FindResult> results;
    QIcon directIcon;
    QIcon complementIcon;
};
