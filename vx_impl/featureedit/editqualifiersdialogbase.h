#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The form of the qualifier editor: a name field, a value field below it and the OK and Cancel
// buttons. Its texts are message ids of the context EditQualifiersDialogBase.
class EditQualifiersDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit EditQualifiersDialogBase(QWidget* parent = nullptr);

    QLabel* textLabel1;
    QLineEdit* nameLE;
    QPlainTextEdit* valueEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    virtual void languageChange();
};
