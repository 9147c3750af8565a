#pragma once

#include "createfeaturesdialogbase.h"

#include <openapi/cfdproviders.h>

#include <memory>
#include <vector>

class Document;
class FeatureEditingServices;
class Workspace;

// The one road by which batches of new features arrive: plug-ins, the chart's graph ranges and the
// find dialog's matches. The caller's parameter form is shown at the top; the provider checks its
// parameters when Create is pressed and is asked once, after the dialog was accepted, for ready-made
// features (a feature provider) or for regions, each of which becomes one feature with the key,
// colour and placement chosen here (a location provider). All features go to the chosen document
// (an existing writable one, or a new one by name) and group in one bulk call, so the views and the
// table take them in one pass.
//
// Lives on the caller's stack for one run: construct, insertFormWidget, execute, destroy. The
// providers stay the caller's, except the one made from a list of regions, which the dialog owns.
class CreateFeaturesDialog : public CreateFeaturesDialogBase {
    Q_OBJECT
public:
    CreateFeaturesDialog(Workspace* workspace, CFDLocationProvider* provider, const QString& groupName,
                         const QString& defaultKey);
    // Hides the key, placement and colour: the provider's features keep their own keys.
    CreateFeaturesDialog(Workspace* workspace, CFDFeatureProvider* provider, const QString& groupName,
                         const QString& defaultKey);
    CreateFeaturesDialog(Workspace* workspace, const std::vector<CFDRegion>& regions, const QString& groupName,
                         const QString& defaultKey);
    ~CreateFeaturesDialog() override;

    // Puts the caller's form at the top, above the dialog's own fields; the form becomes the dialog's.
    void insertFormWidget(QWidget* form);

    // Runs the dialog; true when it was accepted and the provider delivered (possibly nothing).
    bool execute();

public slots:
    void createButton() override;
    void groupChanged(const QString& text) override;
    void setBgColorButton() override;
    void documentChanged(const QString& text) override;
    void helpButton() override;
    void keyChanged(const QString& key) override;

private:
    CreateFeaturesDialog(Workspace* workspace, const QString& groupName, const QString& defaultKey);
    bool checkFields();
    void refuse(QWidget* field, const char* textId);
    Document* targetDocument();
    bool addProvidedFeatures();
    bool addLocatedFeatures();

    Workspace* workspace;
    FeatureEditingServices* services;
    QString groupName;
    QString defaultKey;
    QString autoGroupMarker;
    QString documentPlaceholder;
    CFDLocationProvider* locationProvider = nullptr;
    CFDFeatureProvider* featureProvider = nullptr;
    std::unique_ptr<CFDLocationProvider> ownedLocationProvider;
};
