#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace qlx::spindle {

class IChecker;

// The widgets of the dialog with their object names; texts are set by languageChange() with the
// context "FormDialogBase".
class FormDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit FormDialogBase(QWidget* parent = nullptr);

protected:
    virtual void languageChange();

    QVBoxLayout* mainLayout;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;
};

// A dialog around one form: it takes the form over, shows it above its OK and Cancel buttons under
// the form's caption, and closes as accepted only when the checker agrees (the checker tells the user
// why it does not). Cancel closes it without a check.
class FormDialog : public FormDialogBase {
    Q_OBJECT
public:
    FormDialog(QWidget* widget, IChecker* checker, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    IChecker* checker;
};

} // namespace qlx::spindle
