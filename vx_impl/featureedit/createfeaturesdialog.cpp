/*
 * Creates a batch of features in one chosen document and group. The source is picked by the
 * constructor: a location provider whose regions become features of one key, a feature provider
 * that gives finished features, or a list of regions wrapped in an owned default location
 * provider. execute fills the document, group and key fields, runs the dialog modally and, once it
 * is accepted, adds the provided or located features. createButton accepts only when the provider
 * validates and checkFields passes. The key's colour and placement are stored only on the location
 * path.
 */
#include "createfeaturesdialog.h"

#include "cfddefaultlocationprovider.h"
#include "featureeditingservices.h"
#include "featureeditlimits.h"

#include <vx_impl/model/featureproperties.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/group.h>
#include <openapi/ownedtext.h>
#include <openapi/selection.h>
#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// Each of the other three constructors delegates here and then sets one provider.
CreateFeaturesDialog::CreateFeaturesDialog(Workspace* workspace, const QString& groupName, const QString& defaultKey)
    : CreateFeaturesDialogBase(workspace->getMainWindow())
    , workspace(workspace)
    , services(FeatureEditingServices::of(workspace))
    // The group and key may come from a plug-in whose library goes before the groups it named.
    , groupName(ownedText(groupName))
    , defaultKey(ownedText(defaultKey))
    , autoGroupMarker(tr("auto_group_name"))
    , documentPlaceholder(tr("type_new_document_name_here_text"))
{
}

CreateFeaturesDialog::CreateFeaturesDialog(Workspace* workspace, CFDLocationProvider* provider,
                                           const QString& groupName, const QString& defaultKey)
    : CreateFeaturesDialog(workspace, groupName, defaultKey)
{
    // The provider is kept as given and must stay valid while execute runs.
    locationProvider = provider;
}

CreateFeaturesDialog::CreateFeaturesDialog(Workspace* workspace, CFDFeatureProvider* provider,
                                           const QString& groupName, const QString& defaultKey)
    : CreateFeaturesDialog(workspace, groupName, defaultKey)
{
    featureProvider = provider;
    // Provided features carry their own keys; on this path the feature box is hidden and execute
    // disables the key combo.
    featureGB->hide();
}

CreateFeaturesDialog::CreateFeaturesDialog(Workspace* workspace, const std::vector<CFDRegion>& regions,
                                           const QString& groupName, const QString& defaultKey)
    : CreateFeaturesDialog(workspace, groupName, defaultKey)
{
    // The default provider lives as long as the dialog, and locationProvider points into it, so
    // the rest of the code treats every location source alike.
    ownedLocationProvider = std::make_unique<CFDDefaultLocationProvider>(regions);
    locationProvider = ownedLocationProvider.get();
}

CreateFeaturesDialog::~CreateFeaturesDialog() = default;

void CreateFeaturesDialog::insertFormWidget(QWidget* form)
{
    if (form == nullptr)
        return;
    // Inserted at index 0, above everything already in the main layout.
    mainLayout->insertWidget(0, form);
    update();
}

bool CreateFeaturesDialog::execute()
{
    // With no documents the placeholder is offered, and checkFields refuses it if it is left
    // unchanged.
    QStringList names = workspace->getDocumentNames(true);
    if (names.isEmpty())
        names.append(documentPlaceholder);
    else
        std::sort(names.begin(), names.end());
    cbDocument->lineEdit()->setMaxLength(documentNameLimit(names));
    cbDocument->addItems(names);
    cbDocument->setCurrentIndex(0);
    // An empty group name shows the automatic marker, which addLocatedFeatures turns into the key.
    groupLE->setText(groupName.isEmpty() ? autoGroupMarker : groupName);

    if (featureProvider != nullptr) {
        cbKey->setEnabled(false);
        if (Prompts::instance().execDialog(*this) != QDialog::Accepted)
            return false;
        return addProvidedFeatures();
    }
    cbKey->addItems(workspace->standardFeatureKeys());
    // The default key is set as edit text even when it is not a standard key. keyChanged then
    // makes the sample show that key's colour and placement.
    cbKey->setEditText(defaultKey);
    keyChanged(cbKey->currentText());
    if (Prompts::instance().execDialog(*this) != QDialog::Accepted)
        return false;
    return addLocatedFeatures();
}

// Trimmed as checkFields trimmed it. An unknown name creates the document, and a null return means
// that creation failed too.
Document* CreateFeaturesDialog::targetDocument()
{
    const QString name = cbDocument->currentText().trimmed();
    Document* document = workspace->getDocument(name);
    return document != nullptr ? document : workspace->createDocument(name);
}

bool CreateFeaturesDialog::addProvidedFeatures()
{
    FeatureVector features;
    // Nothing else holds features made before the failure, so they are deleted here.
    if (!featureProvider->createFeatures(features)) {
        // Features made before the provider gave up belong to nobody else.
        qDeleteAll(features);
        return false;
    }
    // A feature that some document holds already cannot be added again; one such entry would make
    // the document refuse the whole batch.
    FeatureVector free;
    free.reserve(features.size());
    for (Feature* f : std::as_const(features)) {
        if (f == nullptr)
            continue;
        if (f->getDocument() != nullptr)
            qWarning("Create features: a provided feature belongs to a document already and is not added");
        else
            free.append(f);
    }
    // Free features are deleted when no document can be had; features already held by a document
    // are left to it.
    Document* document = targetDocument();
    if (document == nullptr) {
        qDeleteAll(free);
        return false;
    }
    // The group path is the field's text as it stands; on this path the automatic marker is not
    // replaced by a key.
    Group* group = document->getRootGroup()->getSubgroupByPath(groupLE->text(), true);
    if (!free.isEmpty())
        document->addFeatures(free, group, false);
    return true;
}

bool CreateFeaturesDialog::addLocatedFeatures()
{
    std::vector<CFDRegion> regions;
    // Nothing changes when the provider gives no regions, not even the key's colour.
    if (!locationProvider->getLocations(regions))
        return false;
    const QString key = cbKey->currentText();
    if (FeatureProperties* properties = services != nullptr ? services->getFeatureProperties() : nullptr) {
        properties->setColor(key, getSampleColor());
        properties->setOnTranslation(key, cbHighlighting->currentIndex() == 1);
    }
    Document* document = targetDocument();
    if (document == nullptr)
        return false;
    // The automatic marker becomes the key: key CDS with the marker left in place gives group path
    // CDS. The group is resolved even when there are no regions.
    const QString path = groupLE->text() == autoGroupMarker ? key : groupLE->text();
    Group* group = document->getRootGroup()->getSubgroupByPath(path, true);
    if (regions.empty())
        return true;

    // A region outside the sequence, or one that ends before it starts, would give a feature that no
    // view can draw; it is left out.
    const Sequence* sequence = workspace->getSequence();
    // Without a sequence, INT_MAX is the upper bound, so only the start and order tests drop
    // regions.
    const qint64 length = sequence != nullptr ? sequence->getLength() : qint64(INT_MAX);
    FeatureVector features;
    features.reserve(qsizetype(regions.size()));
    qsizetype dropped = 0;
    for (const CFDRegion& region : regions) {
        // With length 1000, region 0..1000 is kept, while 990..1001 (past the end) and 5..5
        // (empty) are dropped.
        if (region.start < 0 || region.start >= region.end || region.end > length) {
            ++dropped;
            continue;
        }
        features.append(workspace->createFeature(key, region.start, region.end, region.complement != 0));
    }
    if (dropped > 0)
        qWarning("Create features: %lld region(s) outside the sequence or empty, left out", qint64(dropped));
    if (features.isEmpty())
        return true;
    // All kept features go into the group in one call, and then the first of them is selected.
    document->addFeatures(features, group, false);
    if (Selection* selection = workspace->getSelection())
        selection->setFeature(features.first(), false);
    return true;
}

void CreateFeaturesDialog::refuse(QWidget* field, const char* textId)
{
    Prompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("error"), tr(textId), tr("close_err_button"));
    field->setFocus();
}

bool CreateFeaturesDialog::checkFields()
{
    const QString documentText = cbDocument->currentText();
    if (documentText == documentPlaceholder) {
        refuse(cbDocument, QT_TR_NOOP("document_field_has_default_text"));
        return false;
    }
    const QString documentName = documentText.trimmed();
    if (documentName.isEmpty()) {
        refuse(cbDocument, QT_TR_NOOP("document_field_is_empty_text"));
        return false;
    }
    const Document* existing = workspace->getDocument(documentName);
    if (existing != nullptr && existing->isReadOnly()) {
        Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"),
                                        tr("selected_document_is_read_only_text"));
        cbDocument->setFocus();
        return false;
    }
    if (groupLE->text().isEmpty()) {
        refuse(groupLE, QT_TR_NOOP("group_field_is_empty_text"));
        return false;
    }
    // The key is checked only on the location path; provided features keep whatever keys they
    // carry.
    if (locationProvider != nullptr) {
        switch (checkFeatureKey(cbKey->currentText(), kMaxKeyLength)) {
        case KeyFault::None:
            break;
        case KeyFault::Empty:
            refuse(cbKey, QT_TR_NOOP("feature_key_field_is_empty_text"));
            return false;
        case KeyFault::TooLong:
            refuse(cbKey, QT_TR_NOOP("feature_key_is_too_long_text"));
            return false;
        case KeyFault::HasBlank:
            refuse(cbKey, QT_TR_NOOP("feature_key_has_blanks_text"));
            return false;
        }
    }
    return true;
}

void CreateFeaturesDialog::createButton()
{
    // The provider checks its own input first; the fields are checked only after that passes.
    const bool valid = locationProvider != nullptr ? locationProvider->validate() : featureProvider->validate();
    if (valid && checkFields())
        accept();
}

void CreateFeaturesDialog::setBgColorButton()
{
    const QColor chosen = Prompts::instance().getColor(getSampleColor(), this);
    if (chosen.isValid())
        setSampleColor(chosen);
}

void CreateFeaturesDialog::helpButton()
{
    if (services != nullptr)
        services->showHelpTopic(QStringLiteral("CreateFeaturesDialog"));
}

// Runs on each key text change and from execute, replacing the sample with the key's stored colour
// and placement.
void CreateFeaturesDialog::keyChanged(const QString& key)
{
    FeatureProperties* properties = services != nullptr ? services->getFeatureProperties() : nullptr;
    if (properties == nullptr)
        return;
    setSampleColor(properties->getColor(key));
    cbHighlighting->setCurrentIndex(properties->isOnTranslation(key) ? 1 : 0);
}

// Empty overrides keep the base form's not-implemented warnings from being logged.
void CreateFeaturesDialog::documentChanged(const QString&)
{
}

void CreateFeaturesDialog::groupChanged(const QString&)
{
}
