#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The form of the create-features dialog: the target document and group, then the key, placement and
// colour of the new features, and the Help, Create and Cancel buttons. A caller's parameter form goes
// above them. Its texts are message ids of the context CreateFeaturesDialogBase. The slots of the form
// only report that they are not implemented; CreateFeaturesDialog overrides the ones it uses.
class CreateFeaturesDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CreateFeaturesDialogBase(QWidget* parent = nullptr, const char* name = nullptr);

    QGroupBox* groupGB;
    QLabel* lDocument;
    QComboBox* cbDocument;
    QLabel* lGroup;
    QLineEdit* groupLE;
    QGroupBox* featureGB;
    QLabel* lKey;
    QComboBox* cbKey;
    QLabel* lHighlighting;
    QComboBox* cbHighlighting;
    QLabel* lBgColor;
    QLabel* lHighlightTestView;
    QToolButton* tbBgColor;
    QPushButton* pbHelp;
    QPushButton* pbCreate;
    QPushButton* pbCancel;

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

    QVBoxLayout* mainLayout;

private:
    QColor sampleColor;
};
