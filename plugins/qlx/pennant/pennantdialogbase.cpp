/*
 * Builds the ORF-marking dialog's widgets in code. There is a placement box with three editable
 * combo boxes, a search box with the minimal length, the start-codon switch and the region and
 * strand radio sets, and a row with Cancel and Mark. Every widget gets an object name through the
 * named helper. The layouts installed on the group boxes and on the dialog adopt what is added to
 * them. The defaults set here are the ones seen before PennantDialog's loadSettings replaces them.
 */
#include "pennantdialogbase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace qlx::pennant {

namespace {

// Makes a widget of any type from forwarded constructor arguments and gives it an object name so
// it can be found by name. The widget has no parent until a layout adopts it.
template <class Widget, class... Args>
Widget* named(const char* name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Editable with NoInsert: text the user types stays in the edit field and is read back through
// currentText, but it is never added to the list.
QComboBox* editableCombo(const char* name)
{
    auto* box = named<QComboBox>(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

PennantDialogBase::PennantDialogBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PennantDialogBase"));
    setWindowTitle(tr("Mark ORFs"));
    // The buttons' accelerators come from their texts (Alt+C is both Custom region and Cancel).

    groupBox1 = named<QGroupBox>("groupBox1", tr("Results placement"));
    documentLabel = named<QLabel>("documentLabel", tr("&Document:"));
    documentNameBox = editableCombo("documentNameBox");
    groupLabel = named<QLabel>("groupLabel", tr("&Group:"));
    groupBox = editableCombo("groupBox");
    featureLabel = named<QLabel>("featureLabel", tr("Feature &key:"));
    featureKeyBox = editableCombo("featureKeyBox");
    // The buddies move the focus to each combo box when the underlined letter of its label is
    // pressed.
    documentLabel->setBuddy(documentNameBox);
    groupLabel->setBuddy(groupBox);
    featureLabel->setBuddy(featureKeyBox);
    // Constructing the layout on groupBox1 installs it there; each addWidget then reparents its
    // widget to the group box.
    auto* placement = new QGridLayout(groupBox1);
    placement->addWidget(documentLabel, 0, 0);
    placement->addWidget(documentNameBox, 0, 1);
    placement->addWidget(groupLabel, 1, 0);
    placement->addWidget(groupBox, 1, 1);
    placement->addWidget(featureLabel, 2, 0);
    placement->addWidget(featureKeyBox, 2, 1);
    placement->setColumnStretch(1, 1);

    groupBox2 = named<QGroupBox>("groupBox2", tr("Search paramters"));
    minLenLabel = named<QLabel>("minLenLabel", tr("Minimum ORF &length (bp):"));
    orfLenBox = named<QSpinBox>("orfLenBox");
    // The floor is 10 bases. The 120 set next is replaced by the stored value, 100 by default,
    // when PennantDialog loads its settings.
    orfLenBox->setRange(10, 999999999);
    orfLenBox->setValue(120);
    minLenLabel->setBuddy(orfLenBox);
    startFromStartCodonCheckBox = named<QCheckBox>("startFromStartCodonCheckBox", tr("&ORF starts from start codon"));
    startFromStartCodonCheckBox->setChecked(true);

    regionGroup = named<QGroupBox>("regionGroup", tr("Region"));
    wholeSeqButton = named<QRadioButton>("wholeSeqButton", tr("&Whole sequence"));
    wholeSeqButton->setChecked(true);
    customRegionButton = named<QRadioButton>("customRegionButton", tr("&Custom region"));
    // Ids 0 and 1 let PennantDialog tell the two region buttons apart through idClicked and
    // checkedId.
    regionButtons = new QButtonGroup(this);
    regionButtons->setObjectName(QStringLiteral("regionButtons"));
    regionButtons->addButton(wholeSeqButton, wholeSeqId);
    regionButtons->addButton(customRegionButton, customRegionId);
    fromLabel = named<QLabel>("fromLabel", tr("&From:"));
    fromBox = named<QSpinBox>("fromBox");
    // The wide ranges keep the values loaded from settings intact until PennantDialog::run narrows
    // them to 1..length and 2..length.
    fromBox->setRange(0, 999999999);
    toLabel = named<QLabel>("toLabel", tr("&to:"));
    toBox = named<QSpinBox>("toBox");
    toBox->setRange(1, 999999999);
    fromLabel->setBuddy(fromBox);
    toLabel->setBuddy(toBox);
    auto* region = new QGridLayout(regionGroup);
    region->addWidget(wholeSeqButton, 0, 0, 1, 4);
    region->addWidget(customRegionButton, 1, 0, 1, 4);
    region->addWidget(fromLabel, 2, 0);
    region->addWidget(fromBox, 2, 1);
    region->addWidget(toLabel, 2, 2);
    region->addWidget(toBox, 2, 3);
    region->setColumnStretch(1, 1);
    region->setColumnStretch(3, 1);

    strandGroup = named<QGroupBox>("strandGroup", tr("Strand"));
    bothButton = named<QRadioButton>("bothButton", tr("&Both strands"));
    bothButton->setChecked(true);
    directButton = named<QRadioButton>("directButton", tr("D&irect"));
    revComplButton = named<QRadioButton>("revComplButton", tr("&Rev. complement"));
    // The buttons are added without ids, so PennantDialog reads these three through isChecked
    // rather than checkedId.
    strandButtons = new QButtonGroup(this);
    strandButtons->setObjectName(QStringLiteral("strandButtons"));
    strandButtons->setExclusive(true);
    strandButtons->addButton(bothButton);
    strandButtons->addButton(directButton);
    strandButtons->addButton(revComplButton);
    auto* strands = new QVBoxLayout(strandGroup);
    strands->addWidget(bothButton);
    strands->addWidget(directButton);
    strands->addWidget(revComplButton);
    strands->addStretch();

    auto* length = new QHBoxLayout;
    length->addWidget(minLenLabel);
    length->addWidget(orfLenBox);
    auto* choices = new QHBoxLayout;
    choices->addWidget(regionGroup, 1);
    choices->addWidget(strandGroup);
    auto* search = new QVBoxLayout(groupBox2);
    search->addLayout(length);
    search->addWidget(startFromStartCodonCheckBox);
    search->addLayout(choices);

    cancelButton = named<QPushButton>("cancelButton", tr("&Cancel"));
    // Cancel does not become the default button even when it has the focus, so Enter goes to Mark.
    cancelButton->setAutoDefault(false);
    markButton = named<QPushButton>("markButton", tr("&Mark ORFs.."));
    markButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog::accept is a virtual slot, so this connection dispatches to PennantDialog::accept
    // and its checks.
    connect(markButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(markButton);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("PennantDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(groupBox1);
    layout->addWidget(groupBox2);
    layout->addLayout(buttons);

    // Tab runs from the placement fields down through the search options to the buttons, and
    // Custom region is reached last, after Mark.
    setTabOrder(documentNameBox, groupBox);
    setTabOrder(groupBox, featureKeyBox);
    setTabOrder(featureKeyBox, orfLenBox);
    setTabOrder(orfLenBox, startFromStartCodonCheckBox);
    setTabOrder(startFromStartCodonCheckBox, wholeSeqButton);
    setTabOrder(wholeSeqButton, fromBox);
    setTabOrder(fromBox, toBox);
    setTabOrder(toBox, bothButton);
    setTabOrder(bothButton, cancelButton);
    setTabOrder(cancelButton, markButton);
    setTabOrder(markButton, customRegionButton);

    // The dialog opens at 438 by 349 pixels unless the layout needs more.
    resize(minimumSizeHint().expandedTo(QSize(438, 349)));
}

} // namespace qlx::pennant
