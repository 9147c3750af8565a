#pragma once

#include "editqualifiersdialogbase.h"

class Feature;
class FeatureQualifier;

// Adds one qualifier to a feature or changes the name or value of one of its qualifiers. The opener
// constructs it with the main window as parent, runs it, and after an accepted run reads
// createdQualifier to find the new qualifier's row.
//
// A changed qualifier is added anew and the old one removed, so it moves to the end of the feature's
// list. In a read-only document both fields are read-only and OK changes nothing.
class EditQualifiersDialog : public EditQualifiersDialogBase {
    Q_OBJECT
public:
    // For a new qualifier (an empty name, or one the feature does not have) or for the last qualifier
    // of that name.
    EditQualifiersDialog(QWidget* parent, Feature* feature, const QString& name);
    // For that very qualifier of the feature, so that of two qualifiers of one name the one the user
    // pointed at is changed.
    EditQualifiersDialog(QWidget* parent, Feature* feature, FeatureQualifier* qualifier);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The qualifier that accept created; null until then, and when nothing changed. The feature owns it.
    FeatureQualifier* createdQualifier = nullptr;

public slots:
    void accept() override;

private:
    void setUp(FeatureQualifier* qualifier);
    // A name a saved file can give back: not empty, not the placeholder, without "/", "=", blanks or
    // double quotes.
    bool isValidName(const QString& name) const;

    Feature* feature;
    bool isNew = true;
    QString defaultName;
    QString startingName;
    bool readOnly = false;
    FeatureQualifier* edited = nullptr;
};
