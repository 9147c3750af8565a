/*
 * Builds the find dialog's form in code. The constructor creates every widget, names it, nests it
 * in row and column layouts, fills in the texts through languageChange, and only then wires the
 * signals to the virtual slots. The slots here only log a warning through notImplemented, so a
 * subclass that overrides them supplies all behaviour. It reaches the widgets and the result model
 * through the public pointer members. The result table reads its rows from a FindResultModel owned
 * by the dialog, and the two radio buttons of each option box share one QButtonGroup owned by the
 * dialog.
 */
#include "finddialogbase.h"

#include "findicons.h"
#include "findresultmodel.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Logs through qWarning, with the signature put into a printf-style format, so a call that reaches
// an unoverridden slot shows up in the log.
void notImplemented(const char* signature)
{
    qWarning("FindDialogBase::%s: Not implemented yet", signature);
}

// Creates one radio button inside the box and joins it to the group. A QButtonGroup is exclusive
// by default, so checking one button unchecks its partner. Every caller passes true only for the
// first button of a pair, so each group starts with exactly one button checked.
QRadioButton* radio(QGroupBox* box, QButtonGroup* group, const char* name, bool checked)
{
    auto* button = new QRadioButton(box);
    button->setObjectName(QLatin1String(name));
    button->setChecked(checked);
    group->addButton(button);
    return button;
}

// Titles stay empty here; languageChange sets them once all widgets exist.
QGroupBox* groupBox(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Auto-default is turned off so that focusing one of these buttons does not make it the dialog's
// default, which keeps Enter tied to pbFind.
QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

FindDialogBase::FindDialogBase(QWidget* parent, const char* name)
    : QDialog(parent)
{
    // A null name falls back to the class name, so the dialog has an object name even when none is
    // passed.
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("FindDialogBase"));
    // Non-modal: the window behind the dialog keeps taking input while it is open.
    setModal(false);
    setSizeGripEnabled(true);
    setWindowIcon(findIcon(FindIcon::Window));

    tlFind = new QLabel(this);
    tlFind->setObjectName(QStringLiteral("tlFind"));
    tlFind->setMinimumWidth(50);
    leFind = new QLineEdit(this);
    leFind->setObjectName(QStringLiteral("leFind"));
    leFind->setMinimumWidth(450);
    // The buddy lets the label's mnemonic, once languageChange gives it text, move focus to the
    // line edit.
    tlFind->setBuddy(leFind);
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(6);
    findRow->addWidget(tlFind);
    // Stretch factor 1 gives the line edit all the width the row gains when the dialog grows,
    // while the label keeps its 50-pixel minimum.
    findRow->addWidget(leFind, 1);

    bgFindIn = groupBox(this, "bgFindIn");
    findInButtons = new QButtonGroup(this);
    rbSequence = radio(bgFindIn, findInButtons, "rbSequence", true);
    rbTranslation = radio(bgFindIn, findInButtons, "rbTranslation", false);
    auto* findInColumn = new QVBoxLayout(bgFindIn);
    findInColumn->addWidget(rbSequence);
    findInColumn->addWidget(rbTranslation);
    // The trailing stretch keeps the two buttons at the top when the row makes the box taller than
    // they need; the next three boxes follow the same pattern.
    findInColumn->addStretch(1);

    bgStrand = groupBox(this, "bgStrand");
    strandButtons = new QButtonGroup(this);
    rbDirect = radio(bgStrand, strandButtons, "rbDirect", true);
    rbComplement = radio(bgStrand, strandButtons, "rbComplement", false);
    auto* strandColumn = new QVBoxLayout(bgStrand);
    strandColumn->addWidget(rbDirect);
    strandColumn->addWidget(rbComplement);
    strandColumn->addStretch(1);

    bgDirection = groupBox(this, "bgDirection");
    directionButtons = new QButtonGroup(this);
    rbRight = radio(bgDirection, directionButtons, "rbRight", true);
    rbLeft = radio(bgDirection, directionButtons, "rbLeft", false);
    auto* directionColumn = new QVBoxLayout(bgDirection);
    directionColumn->addWidget(rbRight);
    directionColumn->addWidget(rbLeft);
    directionColumn->addStretch(1);

    buttonGroup4 = groupBox(this, "buttonGroup4");
    algorithmButtons = new QButtonGroup(this);
    lMatch = new QLabel(buttonGroup4);
    lMatch->setObjectName(QStringLiteral("lMatch"));
    // Starts disabled, like sbMatch below, and nothing in this file enables either of them.
    lMatch->setEnabled(false);
    sbMatch = new QSpinBox(buttonGroup4);
    sbMatch->setObjectName(QStringLiteral("sbMatch"));
    sbMatch->setEnabled(false);
    // The range keeps the percentage within 1 to 100. The value 100 is set before the connections
    // at the end of the constructor, so matchPercentChanged is not called for it.
    sbMatch->setRange(1, 100);
    sbMatch->setValue(100);
    sbMatch->setSingleStep(1);
    sbMatch->setSuffix(QStringLiteral("%"));
    lMatch->setBuddy(sbMatch);
    rbSimpleAlgorithm = radio(buttonGroup4, algorithmButtons, "rbSimpleAlgorithm", true);
    rbInsDelAlgorithm = radio(buttonGroup4, algorithmButtons, "rbInsDelAlgorithm", false);
    auto* matchLine = new QHBoxLayout;
    matchLine->addWidget(lMatch);
    matchLine->addWidget(sbMatch);
    auto* algorithmColumn = new QVBoxLayout(buttonGroup4);
    algorithmColumn->addLayout(matchLine);
    algorithmColumn->addWidget(rbSimpleAlgorithm);
    algorithmColumn->addWidget(rbInsDelAlgorithm);
    algorithmColumn->addStretch(1);

    pbFind = new QPushButton(this);
    pbFind->setObjectName(QStringLiteral("pbFind"));
    // Find and Find All start disabled and nothing in this file enables them. Because pbFind is
    // the default button, Enter in the line edit presses it once it is enabled.
    pbFind->setEnabled(false);
    pbFind->setDefault(true);
    // Made with the button helper, so auto-default is off, unlike pbFind.
    pbFindAll = button(this, "pbFindAll");
    pbFindAll->setEnabled(false);
    pbClose = button(this, "pbClose");
    auto* searchButtons = new QVBoxLayout;
    searchButtons->setSpacing(6);
    // The stretches above and below centre the three buttons vertically beside the option boxes.
    searchButtons->addStretch(1);
    searchButtons->addWidget(pbFind);
    searchButtons->addWidget(pbFindAll);
    searchButtons->addWidget(pbClose);
    searchButtons->addStretch(1);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->setSpacing(6);
    optionsRow->addWidget(bgFindIn);
    optionsRow->addWidget(bgStrand);
    optionsRow->addWidget(bgDirection);
    optionsRow->addWidget(buttonGroup4);
    optionsRow->addLayout(searchButtons);

    pbHelp = button(this, "pbHelp");
    pbFeatures = button(this, "pbFeatures");
    pbClearList = button(this, "pbClearList");
    auto* listButtons = new QHBoxLayout;
    listButtons->setSpacing(6);
    listButtons->addWidget(pbHelp);
    listButtons->addWidget(pbFeatures);
    listButtons->addWidget(pbClearList);
    listButtons->addStretch(1);

    // Parented to the dialog, so the model lives as long as the form; setModel below does not take
    // ownership of it.
    resultModel = new FindResultModel(this);
    lbResult = new QTableView(this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->setMinimumHeight(140);
    // One row at a time, selected whole and never edited, so the table behaves as a single-column
    // list.
    lbResult->setSelectionMode(QAbstractItemView::SingleSelection);
    lbResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbResult->setShowGrid(false);
    lbResult->setWordWrap(false);
    lbResult->horizontalHeader()->hide();
    // The header is hidden but still stretches its last section, so the single column fills the
    // view's width.
    lbResult->horizontalHeader()->setStretchLastSection(true);
    lbResult->verticalHeader()->hide();
    lbResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed-height rows at the font's height plus 4 pixels, never under 18. For example, a
    // 13-pixel font gives max(18, 17) = 18 and a 16-pixel font gives 20.
    lbResult->verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    lbResult->setModel(resultModel);

    lbTimeLeft = new QLabel(this);
    lbTimeLeft->setObjectName(QStringLiteral("lbTimeLeft"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // The worker's progress is shown as a percentage from 0 to 100.
    progressBar->setRange(0, 100);
    auto* progressRow = new QHBoxLayout;
    progressRow->setSpacing(6);
    progressRow->addWidget(lbTimeLeft);
    progressRow->addWidget(progressBar, 1);

    statusBar = new QLabel(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Passing the dialog makes this its top-level layout, and each parentless row layout above
    // becomes owned by it when it is added.
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(11, 11, 11, 11);
    mainLayout->setSpacing(6);
    mainLayout->addLayout(findRow);
    mainLayout->addLayout(optionsRow);
    mainLayout->addLayout(listButtons);
    // Stretch factor 1 gives the result table all the height the dialog gains, while the other
    // rows keep their preferred heights.
    mainLayout->addWidget(lbResult, 1);
    mainLayout->addLayout(progressRow);
    mainLayout->addWidget(statusBar);

    // The chain runs through the line edit, the first radio button of each box, the spin box, the
    // buttons and the table in that order; the second radio buttons are not placed in it.
    setTabOrder(leFind, rbSequence);
    setTabOrder(rbSequence, rbDirect);
    setTabOrder(rbDirect, rbRight);
    setTabOrder(rbRight, sbMatch);
    setTabOrder(sbMatch, rbSimpleAlgorithm);
    setTabOrder(rbSimpleAlgorithm, pbFind);
    setTabOrder(pbFind, pbFindAll);
    setTabOrder(pbFindAll, pbClose);
    setTabOrder(pbClose, pbHelp);
    setTabOrder(pbHelp, pbFeatures);
    setTabOrder(pbFeatures, pbClearList);
    setTabOrder(pbClearList, lbResult);

    // Texts are set before the resize so that minimumSizeHint accounts for them. The dialog opens
    // at 709 by 390, or larger if the texts need more room.
    languageChange();
    resize(QSize(709, 390).expandedTo(minimumSizeHint()));
    leFind->setFocus();

    // The connections come last, after every widget's starting state is set, so none of the
    // setChecked and setValue calls above reaches a slot.
    connect(leFind, &QLineEdit::textChanged, this, &FindDialogBase::findTextChanged);
    // Only clicks on the find-in and strand buttons call optionsChangedSlot; the direction and
    // algorithm buttons are not connected here.
    for (QRadioButton* option : {rbSequence, rbTranslation, rbDirect, rbComplement})
        connect(option, &QRadioButton::clicked, this, &FindDialogBase::optionsChangedSlot);
    connect(sbMatch, &QSpinBox::valueChanged, this, &FindDialogBase::matchPercentChanged);
    connect(pbFind, &QPushButton::clicked, this, &FindDialogBase::sl_findButton);
    connect(pbFindAll, &QPushButton::clicked, this, &FindDialogBase::sl_findAllButton);
    // QDialog::close hides the dialog without deleting it, since the delete-on-close attribute is
    // not set here.
    connect(pbClose, &QPushButton::clicked, this, &QDialog::close);
    connect(pbHelp, &QPushButton::clicked, this, &FindDialogBase::sl_helpButton);
    connect(pbFeatures, &QPushButton::clicked, this, &FindDialogBase::createFeatures);
    connect(pbClearList, &QPushButton::clicked, this, &FindDialogBase::sl_clearList);
    // This connection must come after setModel, which gives the table the selection model used
    // here. The lambda passes on only the new current index.
    connect(lbResult->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { lbResult_selected(current); });
    // Together with the currentChanged connection above, a click that moves to a new row calls
    // lbResult_selected twice and a click on the current row calls it once. Moving with the
    // keyboard calls it only through currentChanged.
    connect(lbResult, &QTableView::clicked, this, &FindDialogBase::lbResult_selected);
}

// Each slot below only logs that it is not implemented. Because the slots are virtual, the signals
// connected in the constructor reach a subclass's override.
void FindDialogBase::resultSelected(int)
{
    notImplemented("resultSelected(int)");
}

void FindDialogBase::findTextChanged(const QString&)
{
    notImplemented("findTextChanged(const QString&)");
}

void FindDialogBase::createFeatures()
{
    notImplemented("createFeatures()");
}

void FindDialogBase::lbResult_selected(const QModelIndex&)
{
    notImplemented("lbResult_selected(QListBoxItem*)");
}

void FindDialogBase::matchPercentChanged(int)
{
    notImplemented("matchPercentChanged(int)");
}

void FindDialogBase::optionsChangedSlot()
{
    notImplemented("optionsChangedSlot()");
}

void FindDialogBase::sl_clearList()
{
    notImplemented("sl_clearList()");
}

void FindDialogBase::sl_findButton()
{
    notImplemented("sl_findButton()");
}

void FindDialogBase::sl_findAllButton()
{
    notImplemented("sl_findAllButton()");
}

void FindDialogBase::sl_helpButton()
{
    notImplemented("sl_helpButton()");
}

void FindDialogBase::sl_bothStrandsToggled(bool)
{
    notImplemented("sl_bothStrandsToggled(bool)");
}

// Sets every visible text, tool tip and What's This help from message ids through tr. When no
// translation is loaded, tr returns the id itself, so the ids appear as the texts. Each call
// overwrites all the texts, so calling it again relabels the form in place.
void FindDialogBase::languageChange()
{
    setWindowTitle(tr("find_dialog_caption"));
    setWhatsThis(tr("find_dialog_wit"));
    tlFind->setText(tr("find_label"));
    leFind->setWhatsThis(tr("search_edit_wit"));
    bgFindIn->setTitle(tr("find_in_group"));
    rbSequence->setText(tr("find_in_seq_label"));
    rbSequence->setWhatsThis(tr("find_in_seq_wit"));
    rbTranslation->setText(tr("find_in_transl_label"));
    rbTranslation->setWhatsThis(tr("find_in_transl_wit"));
    bgStrand->setTitle(tr("strand_group"));
    rbDirect->setText(tr("strand_direct_label"));
    rbDirect->setWhatsThis(tr("strand_direct_wit"));
    rbComplement->setText(tr("strand_complement_label"));
    rbComplement->setWhatsThis(tr("strand_complement_wit"));
    bgDirection->setTitle(tr("direction_group"));
    rbRight->setText(tr("forward_label"));
    rbRight->setWhatsThis(tr("forward_wit"));
    rbLeft->setText(tr("backward_label"));
    rbLeft->setWhatsThis(tr("backward_wit"));
    buttonGroup4->setTitle(tr("algorithm_group"));
    lMatch->setText(tr("match_label"));
    sbMatch->setWhatsThis(tr("match_wit"));
    rbSimpleAlgorithm->setText(tr("mismatches_only"));
    rbSimpleAlgorithm->setToolTip(tr("mismatches_tt"));
    rbSimpleAlgorithm->setWhatsThis(tr("mismatches_wit"));
    rbInsDelAlgorithm->setText(tr("insertions_deletions"));
    rbInsDelAlgorithm->setToolTip(tr("insertions_deletions_tt"));
    rbInsDelAlgorithm->setWhatsThis(tr("insertions_deletions_wit"));
    pbFind->setText(tr("find_next_button"));
    pbFind->setWhatsThis(tr("find_next_wit"));
    pbFindAll->setText(tr("find_all_button"));
    pbFindAll->setWhatsThis(tr("find_all_wit"));
    pbClose->setText(tr("hide_button"));
    pbClose->setWhatsThis(tr("hide_button_wit"));
    pbHelp->setText(tr("help_button"));
    pbHelp->setWhatsThis(tr("help_button_wit"));
    pbFeatures->setText(tr("save_as_features_button"));
    pbFeatures->setToolTip(tr("save_as_features_tt"));
    pbFeatures->setWhatsThis(tr("save_as_features_wit"));
    pbClearList->setText(tr("clear_list_button"));
    lbResult->setWhatsThis(tr("matches_area_wit"));
    lbTimeLeft->setText(tr("x"));
}
