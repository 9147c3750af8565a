#pragma once

#include <util_dna/multidocpartref.h>

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The choice of records when a file holds several: one record, or several records joined into one
// sequence with a gap of unknown bases between them. It returns the chosen records in file order and
// the gap; the caller joins and reads them. The records stay the caller's.
class MultiDocOpenDialog : public QDialog {
    Q_OBJECT
public:
    explicit MultiDocOpenDialog(QWidget* parent);

    // Fills the list with the records and runs the dialog; 0 when the user chose Open, 1 otherwise.
    int execute(const QList<MultiDocPartRef>& records, const QString& fileName);
    // Copies of the records of the selected rows, in file order; set when execute answered 0.
    const QList<MultiDocPartRef>& getChosenRecords() const { return chosen; }
    int getGapSize() const;

    QTreeWidget* getList() const { return lbDocList; }
    QCheckBox* getJoinCheckBox() const { return cbJoinContigs; }
    QSpinBox* getGapSpinBox() const { return sbGapSize; }
    QPushButton* getOpenButton() const { return pbOpen; }
    QToolButton* getSelectAllButton() const { return tbSelectAll; }
    QToolButton* getInvertSelectionButton() const { return tbInvertSelection; }
    QLabel* getFileNameLabel() const { return lFileName; }

public slots:
    void openButton();
    void selectAllButton();
    void sl_invertSelection();
    void joinContigsCheckbox(bool on);
    void listBoxDoubleClicked(QTreeWidgetItem* row);
    void sl_selectionChanged();

private:
    QLabel* lFileName;
    QToolButton* tbSelectAll;
    QToolButton* tbInvertSelection;
    QCheckBox* cbJoinContigs;
    QLabel* lGapSize;
    QSpinBox* sbGapSize;
    QTreeWidget* lbDocList;
    QPushButton* pbOpen;
    QPushButton* pbCancel;
    QList<MultiDocPartRef> records;
    QList<MultiDocPartRef> chosen;
    int resultFlag = 1;
};
