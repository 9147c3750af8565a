/*
 * Builds the create-feature form in code: a document and group box, a feature box with key,
 * placement, colour sample, location and qualifier box, and a button row. All of these are owned
 * by the dialog through their parents. The constructor then sets the tab order, a default sample
 * colour, the translated texts through languageChange and the starting size. It connects the
 * buttons and the key and document combos to virtual slots. Those slots only log that they are not
 * implemented, and because the connections go through virtual functions, a subclass's overrides
 * receive the signals.
 */
#include "createfeaturedialogbase.h"

#include "featureediticons.h"
#include "samplecolor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Editable combos use NoInsert, so a name typed and confirmed with Enter is not added to the list;
// the dialogs read currentText instead.
QComboBox* comboBox(QWidget* parent, const char* name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->setDuplicatesEnabled(false);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Logs the unimplemented slot by its signature as a warning.
void notImplemented(const char* signature)
{
    qWarning("CreateFeatureDialogBase::%s: Not implemented yet", signature);
}

} // namespace

CreateFeatureDialogBase::CreateFeatureDialogBase(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateFeatureDialogBase"));
    setSizeGripEnabled(true);
    setWindowIcon(featureEditIcon(FeatureEditIcon::Window));

    gbGroup = new QGroupBox(this);
    gbGroup->setObjectName(QStringLiteral("gbGroup"));
    lDocument = label(gbGroup, "lDocument");
    cbDocument = comboBox(gbGroup, "cbDocument", true);
    // Buddies move focus to the field when the label's shortcut is used.
    lDocument->setBuddy(cbDocument);
    lGroup = label(gbGroup, "lGroup");
    cbGroup = comboBox(gbGroup, "cbGroup", true);
    lGroup->setBuddy(cbGroup);
    auto* groupGrid = new QGridLayout(gbGroup);
    groupGrid->setSpacing(6);
    groupGrid->addWidget(lDocument, 0, 0);
    groupGrid->addWidget(cbDocument, 0, 1, 1, 2);
    groupGrid->addWidget(lGroup, 1, 0);
    groupGrid->addWidget(cbGroup, 1, 1, 1, 2);
    // Column 1 takes the extra width, so the fields grow with the dialog while the labels keep
    // their size.
    groupGrid->setColumnStretch(1, 1);

    bgFeature = new QGroupBox(this);
    bgFeature->setObjectName(QStringLiteral("bgFeature"));
    lKey = label(bgFeature, "lKey");
    cbKey = comboBox(bgFeature, "cbKey", true);
    lKey->setBuddy(cbKey);
    lHighlighting = label(bgFeature, "lHighlighting");
    cbHighlighting = comboBox(bgFeature, "cbHighlighting", false);
    // Item 0 means highlighting on the sequence and item 1 on the translation; the dialogs read
    // and set placement by these indices. Their texts stay empty until languageChange.
    cbHighlighting->addItem(featureEditIcon(FeatureEditIcon::OnSequence), QString());
    cbHighlighting->addItem(featureEditIcon(FeatureEditIcon::OnTranslation), QString());
    lHighlighting->setBuddy(cbHighlighting);
    lBgColor = label(bgFeature, "lBgColor");
    lHighlightTestView = label(bgFeature, "lHighlightTestView");
    lHighlightTestView->setAlignment(Qt::AlignCenter);
    // Auto-fill lets a background colour set on the label's palette be painted behind the sample
    // text.
    lHighlightTestView->setAutoFillBackground(true);
    tbBgColor = new QToolButton(bgFeature);
    tbBgColor->setObjectName(QStringLiteral("tbBgColor"));
    tbBgColor->setMinimumSize(20, 20);
    tbBgColor->setAutoRaise(true);
    // Reached by Tab but not by a click, so focus stays in the field being edited; Ctrl+H clicks
    // the button and so runs the same slot.
    tbBgColor->setFocusPolicy(Qt::TabFocus);
    tbBgColor->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    lLocation = label(bgFeature, "lLocation");
    leLocation = new QLineEdit(bgFeature);
    leLocation->setObjectName(QStringLiteral("leLocation"));
    lLocation->setBuddy(leLocation);

    gbQualifiers = new QGroupBox(bgFeature);
    gbQualifiers->setObjectName(QStringLiteral("gbQualifiers"));
    lAddQualifier = label(gbQualifiers, "lAddQualifier");
    cbQualifiers = comboBox(gbQualifiers, "cbQualifiers", false);
    lAddQualifier->setBuddy(cbQualifiers);
    tbAddQualifier = new QToolButton(gbQualifiers);
    tbAddQualifier->setObjectName(QStringLiteral("tbAddQualifier"));
    tbAddQualifier->setIcon(featureEditIcon(FeatureEditIcon::AddQualifier));
    tbAddQualifier->setAutoRaise(true);
    tbAddQualifier->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    teQualifiers = new QPlainTextEdit(gbQualifiers);
    teQualifiers->setObjectName(QStringLiteral("teQualifiers"));
    teQualifiers->setMinimumHeight(100);
    // Tab moves to the next field instead of inserting a tab character into the qualifier text.
    teQualifiers->setTabChangesFocus(true);
    auto* qualifierLayout = new QVBoxLayout(gbQualifiers);
    qualifierLayout->setSpacing(6);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(lAddQualifier);
    addRow->addWidget(cbQualifiers, 1);
    addRow->addWidget(tbAddQualifier);
    qualifierLayout->addLayout(addRow);
    qualifierLayout->addWidget(teQualifiers, 1);

    auto* featureGrid = new QGridLayout(bgFeature);
    featureGrid->setSpacing(6);
    featureGrid->addWidget(lKey, 0, 0);
    featureGrid->addWidget(cbKey, 0, 1, 1, 2);
    featureGrid->addWidget(lHighlighting, 1, 0);
    featureGrid->addWidget(cbHighlighting, 1, 1, 1, 2);
    featureGrid->addWidget(lBgColor, 2, 0);
    featureGrid->addWidget(lHighlightTestView, 2, 1);
    featureGrid->addWidget(tbBgColor, 2, 2);
    featureGrid->addWidget(lLocation, 3, 0);
    featureGrid->addWidget(leLocation, 3, 1, 1, 2);
    // The qualifier box spans all three columns, and row 4 takes the extra height, so the
    // qualifier text grows when the dialog is resized.
    featureGrid->addWidget(gbQualifiers, 4, 0, 1, 3);
    featureGrid->setColumnStretch(1, 1);
    featureGrid->setRowStretch(4, 1);

    pbHelp = new QPushButton(this);
    pbHelp->setObjectName(QStringLiteral("pbHelp"));
    pbHelp->setAutoDefault(false);
    pbCreate = new QPushButton(this);
    pbCreate->setObjectName(QStringLiteral("pbCreate"));
    // Create is the default button, so Enter in a field runs createButton; Help and Cancel never
    // become default when focused.
    pbCreate->setDefault(true);
    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(pbHelp);
    buttons->addStretch(1);
    buttons->addWidget(pbCreate);
    buttons->addWidget(pbCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("CreateFeatureDialogBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(gbGroup);
    layout->addWidget(bgFeature, 1);
    layout->addLayout(buttons);

    // Follows the form from top to bottom and ends on the buttons.
    setTabOrder(cbDocument, cbGroup);
    setTabOrder(cbGroup, cbKey);
    setTabOrder(cbKey, cbHighlighting);
    setTabOrder(cbHighlighting, tbBgColor);
    setTabOrder(tbBgColor, leLocation);
    setTabOrder(leLocation, cbQualifiers);
    setTabOrder(cbQualifiers, tbAddQualifier);
    setTabOrder(tbAddQualifier, teQualifiers);
    setTabOrder(teQualifiers, pbHelp);
    setTabOrder(pbHelp, pbCreate);
    setTabOrder(pbCreate, pbCancel);

    // This colour is used until a subclass shows a key's stored colour.
    setSampleColor(QColor(85, 0, 255));
    // Must run after every widget exists, including the two highlighting items that languageChange
    // renames by index.
    languageChange();
    // At least 403 by 423, larger if the laid-out widgets need more.
    resize(minimumSizeHint().expandedTo(QSize(403, 423)));

    // Cancel rejects directly. Create only calls the virtual createButton, so the dialog is
    // accepted only when an override calls accept.
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbCreate, &QPushButton::clicked, this, &CreateFeatureDialogBase::createButton);
    connect(tbBgColor, &QToolButton::clicked, this, &CreateFeatureDialogBase::setBgColorButton);
    connect(tbAddQualifier, &QToolButton::clicked, this, &CreateFeatureDialogBase::addQualifier);
    connect(cbDocument, &QComboBox::currentTextChanged, this, &CreateFeatureDialogBase::documentChanged);
    connect(pbHelp, &QPushButton::clicked, this, &CreateFeatureDialogBase::helpButton);
    connect(cbKey, &QComboBox::currentTextChanged, this, &CreateFeatureDialogBase::keyChanged);
}

// Keeps the colour for getSampleColor and shows it on both the sample label and the colour button.
void CreateFeatureDialogBase::setSampleColor(const QColor& color)
{
    sampleColor = color;
    showSampleColor(lHighlightTestView, tbBgColor, color);
}

// Each default slot body logs a warning and does nothing else.
void CreateFeatureDialogBase::createButton()
{
    notImplemented("createButton()");
}

void CreateFeatureDialogBase::groupChanged(const QString&)
{
    notImplemented("groupChanged(const QString&)");
}

void CreateFeatureDialogBase::setBgColorButton()
{
    notImplemented("setBgColorButton()");
}

void CreateFeatureDialogBase::addQualifier()
{
    notImplemented("addQualifier()");
}

void CreateFeatureDialogBase::editHeader()
{
    notImplemented("editHeader()");
}

void CreateFeatureDialogBase::documentChanged(const QString&)
{
    notImplemented("documentChanged(const QString&)");
}

void CreateFeatureDialogBase::helpButton()
{
    notImplemented("helpButton()");
}

void CreateFeatureDialogBase::keyChanged(const QString&)
{
    notImplemented("keyChanged(const QString&)");
}

// Every text is a message id looked up in the CreateFeatureDialogBase context. The fixed base
// string becomes the sample strip shown over the chosen colour.
void CreateFeatureDialogBase::languageChange()
{
    setWindowTitle(tr("create_feature_caption"));
    setWhatsThis(tr("create_feature_wit"));
    gbGroup->setTitle(tr("group_group_label"));
    lDocument->setText(tr("document_label"));
    cbDocument->setToolTip(tr("doc_name_edit_tt"));
    cbDocument->setWhatsThis(tr("doc_name_edit_wit"));
    lGroup->setText(tr("group_name_label"));
    cbGroup->setToolTip(tr("doc_name_edit_tt"));
    cbGroup->setWhatsThis(tr("doc_name_edit_wit"));
    bgFeature->setTitle(tr("feature_group"));
    lKey->setText(tr("key_label"));
    cbKey->setToolTip(tr("key_combo_tt"));
    cbKey->setWhatsThis(tr("key_combo_wit"));
    lHighlighting->setText(tr("highlight_label"));
    cbHighlighting->setItemText(0, tr("highlight_sequence"));
    cbHighlighting->setItemText(1, tr("highlight_translation"));
    cbHighlighting->setToolTip(tr("highlight_combo_tt"));
    cbHighlighting->setWhatsThis(tr("highlight_combo_wit"));
    lBgColor->setText(tr("highlight_color_label"));
    lHighlightTestView->setText(tr("ACTGACTGACTGACTGACTGACTGACT"));
    lHighlightTestView->setToolTip(tr("highlight_test_area_tt"));
    lHighlightTestView->setWhatsThis(tr("highlight_test_area_wit"));
    tbBgColor->setToolTip(tr("highlight_button_tt"));
    tbBgColor->setWhatsThis(tr("highlight_button_wit"));
    lLocation->setText(tr("location_label"));
    leLocation->setToolTip(tr("location_edit_tt"));
    leLocation->setWhatsThis(tr("location_edit_wit"));
    gbQualifiers->setTitle(tr("qualifier_group"));
    lAddQualifier->setText(tr("add_qualifier_label"));
    cbQualifiers->setToolTip(tr("qualifier_combo_tt"));
    cbQualifiers->setWhatsThis(tr("qualifier_combo_wit"));
    tbAddQualifier->setToolTip(tr("add_qualifier_button_tt"));
    tbAddQualifier->setWhatsThis(tr("add_qualifier_button_wit"));
    teQualifiers->setToolTip(tr("qualifiers_list_tt"));
    teQualifiers->setWhatsThis(tr("qualifiers_list_wit"));
    pbHelp->setText(tr("help_button"));
    // CreateFeatureDialog replaces this text and the window title in edit mode, in its
    // constructor, which runs after this call.
    pbCreate->setText(tr("create_button"));
    pbCancel->setText(tr("cancel_button"));
}
