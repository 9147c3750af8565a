#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The form of the create-feature dialog: document and group above, the feature's key, placement,
// colour, location and qualifiers below, and the Help, Create and Cancel buttons. Its texts are
// message ids of the context CreateFeatureDialogBase. The slots of the form only report that they are
// not implemented; CreateFeatureDialog overrides the ones it uses.
class CreateFeatureDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CreateFeatureDialogBase(QWidget* parent = nullptr);

    QGroupBox* gbGroup;
    QLabel* lDocument;
    QComboBox* cbDocument;
    QLabel* lGroup;
    QComboBox* cbGroup;
    QGroupBox* bgFeature;
    QLabel* lKey;
    QComboBox* cbKey;
    QLabel* lHighlighting;
    QComboBox* cbHighlighting;
    QLabel* lBgColor;
    QLabel* lHighlightTestView;
    QToolButton* tbBgColor;
    QLabel* lLocation;
    QLineEdit* leLocation;
    QGroupBox* gbQualifiers;
    QLabel* lAddQualifier;
    QComboBox* cbQualifiers;
    QToolButton* tbAddQualifier;
    QPlainTextEdit* teQualifiers;
    QPushButton* pbHelp;
    QPushButton* pbCreate;
    QPushButton* pbCancel;

    // The colour that the sample shows (and the colour button with it).
    QColor getSampleColor() const { return sampleColor; }
    void setSampleColor(const QColor& color);

public slots:
    virtual void createButton();
    virtual void groupChanged(const QString& text);
    virtual void setBgColorButton();
    virtual void addQualifier();
    virtual void editHeader();
    virtual void documentChanged(const QString& text);
    virtual void helpButton();
    virtual void keyChanged(const QString& key);

protected:
    virtual void languageChange();

private:
    QColor sampleColor;
};
