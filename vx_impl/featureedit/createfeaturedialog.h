#pragma once

#include "createfeaturedialogbase.h"

#include <QStringList>

class Feature;
class FeatureEditingServices;
class Group;
class Workspace;

// Creates one feature by hand (no feature given) or edits one (a feature given): its key, location
// and qualifiers, and the colour and placement of its key, which belong to the key and so apply to
// every feature of it. A feature of a read-only document keeps everything but its key's colour and
// placement.
//
// An opener constructs it with the main window as parent, may preset initialGroupPath and
// initialDocumentName, calls execute once and destroys it. Nothing changes unless the dialog is
// accepted, and it is accepted only when its fields, the location text and the qualifier text can
// be applied as they stand.
class CreateFeatureDialog : public CreateFeatureDialogBase {
    Q_OBJECT
public:
    CreateFeatureDialog(Workspace* workspace, QWidget* parent, Feature* feature);

    // Fills the fields, runs the dialog modally and, when it is accepted, applies the input.
    void execute();

    // Presets of the create mode's group path and document name; ignored when empty.
    QString initialGroupPath;
    QString initialDocumentName;

    // The qualifier templates that the add-qualifier row offers, in their order.
    static const QStringList& qualifierTemplates();
    // The "/"-joined names from the root group's child down to group; empty for a root group.
    static QString groupPath(const Group* group);

public slots:
    void createButton() override;
    void groupChanged(const QString& text) override;
    void setBgColorButton() override;
    void addQualifier() override;
    void documentChanged(const QString& text) override;
    void helpButton() override;
    void keyChanged(const QString& key) override;

private:
    void fillFields();
    bool checkFields();
    bool checkLocation();
    bool checkQualifiers();
    void apply();
    bool isEditMode() const { return feature != nullptr; }
    bool appliesLocation() const;
    bool appliesQualifiers() const;
    // A refused field: a box without parent, with the dialogs' close button.
    void refuse(QWidget* field, const char* textId);
    // A refused location or qualifier text: a box over the dialog, with the standard OK button.
    void refuseText(QWidget* field, const char* textId);

    Workspace* workspace;
    FeatureEditingServices* services;
    QStringList templates;
    bool readOnly = false;
    Feature* feature;
    QString autoGroupText;
    QString newDocumentPrompt;
    QString startingLocationText;
    QString startingQualifierText;
};
