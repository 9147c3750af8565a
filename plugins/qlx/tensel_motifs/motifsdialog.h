#pragma once

#include <plugins/qlx/util/resulttablefile.h>

#include <QDialog>
#include <QTreeWidgetItem>

class QPushButton;
class QTreeWidget;

namespace qlx::tensel_motifs {

// The widgets of the motif list with their object names; texts are set by languageChange() with the
// context "MotifsDialogBase".
class MotifsDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit MotifsDialogBase(QWidget* parent = nullptr, const char* name = nullptr);

protected:
    virtual void languageChange();

    QTreeWidget* motifsListView;
    QPushButton* buttonOk;
};

// One motif row; the motif column sorts by its letters, the three figures by their values.
class MotifItem : public QTreeWidgetItem {
public:
    MotifItem(QTreeWidget* view, const QStringList& texts);
    bool operator<(const QTreeWidgetItem& other) const override;
};

// Lists the motifs the engine found: one row per motif with its popularity in the sequences, in the
// random set and the decimal logarithm of its random probability. Clicking a column header sorts by
// that column.
class MotifsDialog : public MotifsDialogBase {
    Q_OBJECT
public:
    explicit MotifsDialog(const util::WordRows& rows);

    // Fills the list from the rows: one item per row of at least four words, its first four.
    void fillList();

private:
    util::WordRows rows;
};

} // namespace qlx::tensel_motifs
