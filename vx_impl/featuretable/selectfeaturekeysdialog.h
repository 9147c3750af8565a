#pragma once

#include <QDialog>

class HelpInterface;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// A multiple choice of feature keys. The caller fills lbKeys, may select rows, runs the dialog and reads
// the selected rows. OK is enabled only while a row is selected; Return in the list or a double click
// on a row accepts at once. Ctrl+A selects every key, Ctrl+I inverts the choice.
class SelectFeatureKeysDialog : public QDialog {
    Q_OBJECT
public:
    SelectFeatureKeysDialog(HelpInterface* help, QWidget* parent);

    QToolButton* tbSelectAll;
    QToolButton* tbInvertSelection;
    QListWidget* lbKeys;
    QPushButton* pbOK;
    QPushButton* pbCancel;
    QPushButton* pbHelp;

    QStringList selectedKeys() const;

public slots:
    void buttonSelectAll();
    void invertSelection();
    void returnPressed(QListWidgetItem* item);
    void selectionChanged();
    void helpButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void languageChange();

    HelpInterface* help;
};
