/*
 * Builds the create-features form in code: a document and group box, a box for key, placement and
 * colour, and a Help/Create/Cancel row, stacked in one fixed-size vertical layout. The constructor
 * then sets the tab order, the first sample colour and every text, and connects the buttons and
 * combos to virtual slots. Each base slot only logs a warning, so the behaviour comes from the
 * subclass's overrides. mainLayout stays reachable from subclasses, which lets a caller's form be
 * inserted above the two boxes.
 */
#include "createfeaturesdialogbase.h"

#include "featureediticons.h"
#include "samplecolor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes an empty label with an object name; the parent widget owns it, and languageChange fills in
// its text later.
QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Writes a Qt warning that names the slot's signature, so a click on a slot that no subclass
// overrides shows up in the log instead of silently doing nothing.
void notImplemented(const char* signature)
{
    qWarning("CreateFeaturesDialogBase::%s: Not implemented yet", signature);
}

} // namespace

CreateFeaturesDialogBase::CreateFeaturesDialogBase(QWidget* parent, const char* name)
    : QDialog(parent)
{
    // A null name falls back to a fixed object name, so the dialog always has one.
    setObjectName(name != nullptr ? QLatin1String(name) : QLatin1String("CreateFeatureDialogBase"));
    setSizeGripEnabled(true);
    setWindowIcon(featureEditIcon(FeatureEditIcon::Window));

    groupGB = new QGroupBox(this);
    groupGB->setObjectName(QStringLiteral("groupGB"));
    lDocument = label(groupGB, "lDocument");
    cbDocument = new QComboBox(groupGB);
    cbDocument->setObjectName(QStringLiteral("cbDocument"));
    // Editable with NoInsert: a typed name stays only as the combo's current text and is not added
    // as an item, so the list keeps just the listed documents while a new name can still be typed.
    cbDocument->setEditable(true);
    cbDocument->setInsertPolicy(QComboBox::NoInsert);
    cbDocument->setDuplicatesEnabled(false);
    // The buddy lets the label's mnemonic move focus to the combo.
    lDocument->setBuddy(cbDocument);
    lGroup = label(groupGB, "lGroup");
    groupLE = new QLineEdit(groupGB);
    groupLE->setObjectName(QStringLiteral("groupLE"));
    lGroup->setBuddy(groupLE);
    auto* groupGrid = new QGridLayout(groupGB);
    groupGrid->setSpacing(6);
    groupGrid->addWidget(lDocument, 0, 0);
    groupGrid->addWidget(cbDocument, 0, 1, 1, 2);
    groupGrid->addWidget(lGroup, 1, 0);
    groupGrid->addWidget(groupLE, 1, 1, 1, 2);
    // Column 0 holds the labels; the fields span columns 1 and 2, and only column 1 stretches when
    // the dialog widens.
    groupGrid->setColumnStretch(1, 1);

    featureGB = new QGroupBox(this);
    featureGB->setObjectName(QStringLiteral("featureGB"));
    lKey = label(featureGB, "lKey");
    cbKey = new QComboBox(featureGB);
    cbKey->setObjectName(QStringLiteral("cbKey"));
    cbKey->setEditable(true);
    cbKey->setInsertPolicy(QComboBox::NoInsert);
    cbKey->setDuplicatesEnabled(false);
    lKey->setBuddy(cbKey);
    lHighlighting = label(featureGB, "lHighlighting");
    cbHighlighting = new QComboBox(featureGB);
    cbHighlighting->setObjectName(QStringLiteral("cbHighlighting"));
    // The two items get their texts by index in languageChange, 0 for the sequence and 1 for the
    // translation, so this order and that order must match.
    cbHighlighting->addItem(featureEditIcon(FeatureEditIcon::OnSequence), QString());
    cbHighlighting->addItem(featureEditIcon(FeatureEditIcon::OnTranslation), QString());
    lHighlighting->setBuddy(cbHighlighting);
    lBgColor = label(featureGB, "lBgColor");
    lHighlightTestView = label(featureGB, "lHighlightTestView");
    lHighlightTestView->setAlignment(Qt::AlignCenter);
    tbBgColor = new QToolButton(featureGB);
    tbBgColor->setObjectName(QStringLiteral("tbBgColor"));
    tbBgColor->setMinimumSize(20, 20);
    tbBgColor->setAutoRaise(true);
    // TabFocus lets the keyboard reach the colour button by Tab, while a mouse click does not move
    // focus to it.
    tbBgColor->setFocusPolicy(Qt::TabFocus);
    // Ctrl+H presses the colour button, which emits clicked and so reaches setBgColorButton.
    tbBgColor->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    auto* featureGrid = new QGridLayout(featureGB);
    featureGrid->setSpacing(6);
    featureGrid->addWidget(lKey, 0, 0);
    featureGrid->addWidget(cbKey, 0, 1, 1, 2);
    featureGrid->addWidget(lHighlighting, 1, 0);
    featureGrid->addWidget(cbHighlighting, 1, 1, 1, 2);
    featureGrid->addWidget(lBgColor, 2, 0);
    // The preview sits in the stretching column 1, with the colour button beside it in column 2.
    featureGrid->addWidget(lHighlightTestView, 2, 1);
    featureGrid->addWidget(tbBgColor, 2, 2);
    featureGrid->setColumnStretch(1, 1);

    pbHelp = new QPushButton(this);
    pbHelp->setObjectName(QStringLiteral("pbHelp"));
    // Only Create is the default button, so Enter presses Create; Help and Cancel are not
    // auto-default, so focusing them does not take Enter over.
    pbHelp->setAutoDefault(false);
    pbCreate = new QPushButton(this);
    pbCreate->setObjectName(QStringLiteral("pbCreate"));
    pbCreate->setDefault(true);
    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAutoDefault(false);
    // Made without a parent; addLayout below puts it under mainLayout, which then owns it.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(pbHelp);
    buttons->addStretch(1);
    buttons->addWidget(pbCreate);
    buttons->addWidget(pbCancel);

    mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("CreateFeatureDialogBaseLayout"));
    mainLayout->setContentsMargins(11, 11, 11, 11);
    mainLayout->setSpacing(6);
    // SetFixedSize makes the dialog follow its contents' size hint, so a form inserted later grows
    // the dialog to fit.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    mainLayout->addWidget(groupGB);
    mainLayout->addWidget(featureGB);
    mainLayout->addLayout(buttons);

    // The tab order runs top to bottom, then Help, Create, Cancel.
    setTabOrder(cbDocument, groupLE);
    setTabOrder(groupLE, cbKey);
    setTabOrder(cbKey, cbHighlighting);
    setTabOrder(cbHighlighting, tbBgColor);
    setTabOrder(tbBgColor, pbHelp);
    setTabOrder(pbHelp, pbCreate);
    setTabOrder(pbCreate, pbCancel);

    // Uses the same violet as the accent of the feature-editing icons; it goes through
    // setSampleColor so the preview widgets are updated as well.
    setSampleColor(QColor(85, 0, 255));
    // Called only after every widget exists, since languageChange sets a text on each of them.
    languageChange();
    setMinimumSize(372, 235);

    // groupChanged, addQualifier and editHeader get no connection here; the other slots are wired
    // to their widgets.
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbCreate, &QPushButton::clicked, this, &CreateFeaturesDialogBase::createButton);
    connect(tbBgColor, &QToolButton::clicked, this, &CreateFeaturesDialogBase::setBgColorButton);
    // currentTextChanged fires on every typed character as well as on a pick from the list.
    connect(cbDocument, &QComboBox::currentTextChanged, this, &CreateFeaturesDialogBase::documentChanged);
    connect(pbHelp, &QPushButton::clicked, this, &CreateFeaturesDialogBase::helpButton);
    connect(cbKey, &QComboBox::currentTextChanged, this, &CreateFeaturesDialogBase::keyChanged);
}

// Keeps the colour for getSampleColor, then hands it to showSampleColor together with the preview
// label and the colour button.
void CreateFeaturesDialogBase::setSampleColor(const QColor& color)
{
    sampleColor = color;
    showSampleColor(lHighlightTestView, tbBgColor, color);
}

void CreateFeaturesDialogBase::createButton()
{
    notImplemented("createButton()");
}

void CreateFeaturesDialogBase::groupChanged(const QString&)
{
    notImplemented("groupChanged(const QString&)");
}

void CreateFeaturesDialogBase::setBgColorButton()
{
    notImplemented("setBgColorButton()");
}

void CreateFeaturesDialogBase::addQualifier()
{
    notImplemented("addQualifier()");
}

void CreateFeaturesDialogBase::editHeader()
{
    notImplemented("editHeader()");
}

void CreateFeaturesDialogBase::documentChanged(const QString&)
{
    notImplemented("documentChanged(const QString&)");
}

void CreateFeaturesDialogBase::helpButton()
{
    notImplemented("helpButton()");
}

void CreateFeaturesDialogBase::keyChanged(const QString&)
{
    notImplemented("keyChanged(const QString&)");
}

// Each text is a message id translated in this class's context; with no translation loaded, tr
// returns the id itself.
void CreateFeaturesDialogBase::languageChange()
{
    setWindowTitle(tr("create_features_caption"));
    setWhatsThis(tr("create_features_caption_wit"));
    groupGB->setTitle(tr("group_group_label"));
    lDocument->setText(tr("document_label"));
    cbDocument->setToolTip(tr("doc_name_edit_tt"));
    cbDocument->setWhatsThis(tr("doc_name_edit_wit"));
    lGroup->setText(tr("group_name_label"));
    featureGB->setTitle(tr("group_feature_label"));
    lKey->setText(tr("key_label"));
    cbKey->setToolTip(tr("key_combo_tt"));
    cbKey->setWhatsThis(tr("key_combo_wit"));
    lHighlighting->setText(tr("highlight_label"));
    cbHighlighting->setItemText(0, tr("highlight_sequence"));
    cbHighlighting->setItemText(1, tr("highlight_translation"));
    cbHighlighting->setToolTip(tr("highlight_combo_tt"));
    cbHighlighting->setWhatsThis(tr("highlight_combo_wit"));
    lBgColor->setText(tr("highlight_color_label"));
    // The sample strand goes through tr too, so it shows these letters unless a translation
    // replaces them.
    lHighlightTestView->setText(tr("ACTGACTGACTGACTGACTGACTGACT"));
    lHighlightTestView->setToolTip(tr("highlight_test_area_tt"));
    lHighlightTestView->setWhatsThis(tr("highlight_test_area_wit"));
    tbBgColor->setToolTip(tr("highlight_button_tt"));
    tbBgColor->setWhatsThis(tr("highlight_button_wit"));
    pbHelp->setText(tr("help_button"));
    pbCreate->setText(tr("create_button"));
    pbCancel->setText(tr("cancel_button"));
}
