/*
 * Builds the region dialog from top to bottom: the complement check box, a row with the from and
 * to labels and spin boxes, then Select and Close pushed right by a spacer, in a fixed-size
 * layout. Select is the default button, so Enter in a spin box confirms. accept checks both
 * positions against lastPosition before closing. The tab order follows the layout from the check
 * box to Close.
 */
#include "selectregiondialog.h"

#include "positionbox.h"
#include "viewicons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Gives each box the wide range and starting value 1 of makePositionBox, with its object name
// taken from the C string.
QSpinBox* positionBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    makePositionBox(box);
    return box;
}

} // namespace

SelectRegionDialog::SelectRegionDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("SelectRegionDialog"));
    setModal(modal);
    setWindowIcon(viewIcon(ViewIcon::Position));

    cbComplement = new QCheckBox(this);
    cbComplement->setObjectName(QStringLiteral("cbComplement"));
    tlFrom = new QLabel(this);
    tlFrom->setObjectName(QStringLiteral("tlFrom"));
    sbFrom = positionBox(this, "sbFrom");
    tlFrom->setBuddy(sbFrom);
    tlTo = new QLabel(this);
    tlTo->setObjectName(QStringLiteral("tlTo"));
    sbTo = positionBox(this, "sbTo");
    tlTo->setBuddy(sbTo);
    pbSelect = new QPushButton(this);
    pbSelect->setObjectName(QStringLiteral("pbSelect"));
    pbSelect->setDefault(true);
    pbClose = new QPushButton(this);
    pbClose->setObjectName(QStringLiteral("pbClose"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("SelectRegionDialogLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(cbComplement);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->setObjectName(QStringLiteral("layout21"));
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setSpacing(6);
    // The casts give the initializer list a single element type, QWidget*, since the labels and
    // spin boxes have different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(tlFrom), static_cast<QWidget*>(sbFrom), static_cast<QWidget*>(tlTo),
                       static_cast<QWidget*>(sbTo)})
        rangeRow->addWidget(w);
    layout->addLayout(rangeRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("layout32"));
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    // The expanding spacer takes all spare width, which keeps the two buttons at the right edge.
    buttonRow->addItem(new QSpacerItem(51, 21, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(pbSelect);
    buttonRow->addWidget(pbClose);
    layout->addLayout(buttonRow);

    // The texts must be set before minimumSizeHint is read, so the fixed size fits the translated
    // labels; the dialog is never smaller than 257 by 111.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(257, 111)));

    setTabOrder(cbComplement, sbFrom);
    setTabOrder(sbFrom, sbTo);
    setTabOrder(sbTo, pbSelect);
    setTabOrder(pbSelect, pbClose);

    connect(pbSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(pbClose, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectRegionDialog::accept()
{
    // From is checked before to; the first box out of range gets the message and focus, and accept
    // returns there. Nothing here requires from <= to.
    for (QSpinBox* box : {sbFrom, sbTo}) {
        if (!checkPositionBox(box, lastPosition, this, tr("sel_region_caption"),
                              tr("position_out_of_range_%1_%2_%3")))
            return;
    }
    QDialog::accept();
}

void SelectRegionDialog::languageChange()
{
    setWindowTitle(tr("sel_region_caption"));
    cbComplement->setText(tr("complement_label"));
    cbComplement->setWhatsThis(tr("complement_wit"));
    tlFrom->setText(tr("from_label"));
    tlFrom->setWhatsThis(tr("from_wit"));
    sbFrom->setWhatsThis(tr("from_wit"));
    tlTo->setText(tr("to_label"));
    tlTo->setWhatsThis(tr("to_wit"));
    sbTo->setWhatsThis(tr("to_wit"));
    pbSelect->setText(tr("select_button"));
    pbClose->setText(tr("close_button"));
}
