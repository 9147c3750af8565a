/*
 * Runs the modal dialog in which the user picks which records of a multi-record file to open. The
 * constructor builds the form with joining off: the list takes one row, and the select-all, invert
 * and gap controls stay disabled until the join box is ticked. execute copies the caller's records
 * and shows one row per record, each row tagged with its record's index. It then runs the dialog
 * and, when Open ended it, collects copies of the selected rows' records by those indexes.
 * resultFlag is set to 1 at the start of each run and only openButton sets it to 0, so any other
 * way of closing answers 1.
 */
#include "multidocopendialog.h"

#include <vx_impl/widgets/prompts.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The form's texts keep the context of the form they were written for.
QString formText(const char* id)
{
    return QCoreApplication::translate("MultiDocOpenDialogBase", id);
}

// Each row holds the index of its record in records under this role, so the chosen records are
// found by index and not by the row's texts, which two records with one name would share.
constexpr int indexRole = Qt::UserRole;

} // namespace

MultiDocOpenDialog::MultiDocOpenDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("multidocload"));
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(formText("multi_open_caption"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("MultiDocOpenDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    auto* fileRow = new QHBoxLayout();
    auto* lFile = new QLabel(formText("file_label"), this);
    lFile->setObjectName(QStringLiteral("lFile"));
    lFileName = new QLabel(this);
    lFileName->setObjectName(QStringLiteral("lFileName"));
    // A path from outside is shown as it is, never read as markup.
    lFileName->setTextFormat(Qt::PlainText);
    fileRow->addWidget(lFile);
    fileRow->addWidget(lFileName);
    fileRow->addStretch();
    layout->addLayout(fileRow);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line17"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* selectRow = new QHBoxLayout();
    tbSelectAll = new QToolButton(this);
    tbSelectAll->setObjectName(QStringLiteral("tbSelectAll"));
    tbSelectAll->setAutoRaise(true);
    tbSelectAll->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    // The key text goes through the translator like the other texts, so a translation may bind
    // another key.
    tbSelectAll->setShortcut(QKeySequence(formText("Ctrl+A")));
    tbSelectAll->setToolTip(formText("select_all_tt"));
    tbSelectAll->setWhatsThis(formText("select_all_wit"));
    tbSelectAll->setEnabled(false);
    tbInvertSelection = new QToolButton(this);
    tbInvertSelection->setObjectName(QStringLiteral("tbInvertSelection"));
    tbInvertSelection->setAutoRaise(true);
    tbInvertSelection->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    tbInvertSelection->setShortcut(QKeySequence(formText("Ctrl+I")));
    tbInvertSelection->setToolTip(formText("invert_tt"));
    tbInvertSelection->setWhatsThis(formText("invert_wit"));
    tbInvertSelection->setEnabled(false);
    cbJoinContigs = new QCheckBox(formText("join_label"), this);
    cbJoinContigs->setObjectName(QStringLiteral("cbJoinContigs"));
    cbJoinContigs->setToolTip(formText("join_box_tt"));
    lGapSize = new QLabel(formText("gap_label"), this);
    lGapSize->setObjectName(QStringLiteral("lGapSize"));
    lGapSize->setEnabled(false);
    sbGapSize = new QSpinBox(this);
    sbGapSize->setObjectName(QStringLiteral("sbGapSize"));
    // The value is read by getGapSize; the range starts at 0, so the gap is never negative.
    sbGapSize->setRange(0, 100000);
    sbGapSize->setSingleStep(1);
    sbGapSize->setValue(10);
    sbGapSize->setEnabled(false);
    sbGapSize->setToolTip(formText("gap_spin_tt"));
    sbGapSize->setWhatsThis(formText("gap_spin_wit"));
    lGapSize->setBuddy(sbGapSize);
    selectRow->addWidget(tbSelectAll);
    selectRow->addWidget(tbInvertSelection);
    selectRow->addStretch();
    selectRow->addWidget(cbJoinContigs);
    selectRow->addWidget(lGapSize);
    selectRow->addWidget(sbGapSize);
    layout->addLayout(selectRow);

    lbDocList = new QTreeWidget(this);
    lbDocList->setObjectName(QStringLiteral("lbDocList"));
    lbDocList->setColumnCount(2);
    lbDocList->setHeaderLabels({formText("contigs_col"), formText("size_col")});
    lbDocList->setWhatsThis(formText("contigs_list_wit"));
    lbDocList->setRootIsDecorated(false);
    // One row at a time until the join box is ticked; joinContigsCheckbox switches to extended
    // selection and back.
    lbDocList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lbDocList);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    pbOpen = new QPushButton(formText("open_button"), this);
    pbOpen->setObjectName(QStringLiteral("pbOpen"));
    pbOpen->setDefault(true);
    pbOpen->setEnabled(false);
    pbCancel = new QPushButton(formText("cancel_button"), this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    buttonRow->addWidget(pbOpen);
    buttonRow->addWidget(pbCancel);
    layout->addLayout(buttonRow);

    setTabOrder(cbJoinContigs, sbGapSize);
    setTabOrder(sbGapSize, pbOpen);
    setTabOrder(pbOpen, pbCancel);

    // Cancel and the window's close leave resultFlag at 1, so execute answers that nothing is to
    // be opened.
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(pbOpen, &QPushButton::clicked, this, &MultiDocOpenDialog::openButton);
    connect(cbJoinContigs, &QCheckBox::toggled, this, &MultiDocOpenDialog::joinContigsCheckbox);
    connect(tbSelectAll, &QToolButton::clicked, this, &MultiDocOpenDialog::selectAllButton);
    connect(lbDocList, &QTreeWidget::itemDoubleClicked, this, &MultiDocOpenDialog::listBoxDoubleClicked);
    // Every change of the selection sets whether Open is enabled.
    connect(lbDocList, &QTreeWidget::itemSelectionChanged, this, &MultiDocOpenDialog::sl_selectionChanged);
    connect(tbInvertSelection, &QToolButton::clicked, this, &MultiDocOpenDialog::sl_invertSelection);
}

int MultiDocOpenDialog::execute(const QList<MultiDocPartRef>& parts, const QString& fileName)
{
    // The copy outlives the run, so the selected rows can still be turned into records after the
    // dialog has closed.
    records = parts;
    lFileName->setText(fileName);
    lbDocList->clear();
    lbDocList->setSortingEnabled(false);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const MultiDocPartRef& record = records.at(i);
        // Rows are added in record order and sorting stays off, so the walk over the rows after
        // the run gives the chosen records in file order; a record whose length is -1 shows the
        // translated unknown text instead of a number.
        auto* row = new QTreeWidgetItem(
            {record.name, record.length == -1 ? formText("unknown") : QString::number(record.length)});
        row->setData(0, indexRole, int(i));
        rows.append(row);
    }
    lbDocList->addTopLevelItems(rows);
    lbDocList->clearSelection();
    // clearSelection signals nothing when no row was selected, so Open's state is set here
    // directly: disabled, since no row is selected yet.
    sl_selectionChanged();
    // %1 is the record count: a file with 5 records adds the text with 5 to the title the dialog
    // holds at this point.
    setWindowTitle(windowTitle() + formText("(%1 contigs found)").arg(records.size()));
    // Both are reset before the run, so an earlier run's answer or records do not carry over.
    resultFlag = 1;
    chosen.clear();
    // The answer is read from resultFlag afterwards, not from the dialog's own result code.
    Prompts::instance().execDialog(*this);
    // Records are gathered only after Open; otherwise chosen stays empty.
    if (resultFlag == 0) {
        for (int i = 0; i < lbDocList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = lbDocList->topLevelItem(i);
            if (row->isSelected())
                chosen.append(records.at(row->data(0, indexRole).toInt()));
        }
    }
    return resultFlag;
}

int MultiDocOpenDialog::getGapSize() const
{
    // Answers the spin box value whether or not joining is on; a disabled spin box keeps its
    // value, 10 unless changed.
    return sbGapSize->value();
}

void MultiDocOpenDialog::openButton()
{
    // The flag is set before accept ends the run, so execute sees 0 once control returns to it.
    resultFlag = 0;
    accept();
}

void MultiDocOpenDialog::selectAllButton()
{
    // The button is enabled only while joining is on, when the list takes several rows; the
    // selection change then updates Open.
    lbDocList->selectAll();
}

void MultiDocOpenDialog::sl_invertSelection()
{
    // Signals are held back while each row flips, and Open is updated once at the end. Example:
    // with row A selected and rows B and C not, afterwards B and C are selected and A is not.
    const QSignalBlocker blocker(lbDocList);
    for (int i = 0; i < lbDocList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lbDocList->topLevelItem(i);
        row->setSelected(!row->isSelected());
    }
    sl_selectionChanged();
}

void MultiDocOpenDialog::joinContigsCheckbox(bool on)
{
    tbSelectAll->setEnabled(on);
    tbInvertSelection->setEnabled(on);
    lGapSize->setEnabled(on);
    sbGapSize->setEnabled(on);
    // Ticking the box allows several rows; clearing it goes back to one row.
    lbDocList->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Going back to one row with several selected keeps only the current row; with no current row,
    // the selection ends empty and Open is disabled through the selection signal.
    if (!on && lbDocList->selectedItems().size() > 1) {
        QTreeWidgetItem* keep = lbDocList->currentItem();
        lbDocList->clearSelection();
        if (keep != nullptr)
            keep->setSelected(true);
    }
}

void MultiDocOpenDialog::listBoxDoubleClicked(QTreeWidgetItem* row)
{
    if (row == nullptr)
        return;
    // A double-click opens exactly that row, even when joining is on and other rows were selected.
    lbDocList->clearSelection();
    row->setSelected(true);
    openButton();
}

void MultiDocOpenDialog::sl_selectionChanged()
{
    // Open is enabled only while at least one row is selected.
    pbOpen->setEnabled(!lbDocList->selectedItems().isEmpty());
}
