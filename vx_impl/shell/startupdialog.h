#pragma once

#include <QDialog>
#include <QFileInfo>

class MainWindow;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Offered when the program starts without a file: the recent files, most recent first, to open one
// of them or another file.
class StartupDialog : public QDialog {
    Q_OBJECT
public:
    explicit StartupDialog(MainWindow* mainWindow);

    const QFileInfo& getResultFile() const { return resultFile; }
    bool isNeverShowChecked() const;

    QTreeWidget* recentFilesList() const { return recentFilesListView; }
    QPushButton* openSelectedButton() const { return openSelButton; }

    // The never-show setting, "/startup" + "/never_show_startup_dialog".
    static QString neverShowKey();

public slots:
    void sl_openAnotherClicked();
    void sl_openSelectedClicked();
    void sl_closeClicked();
    void sl_doubleClicked(QTreeWidgetItem* item, int column);
    void sl_currentChanged(QTreeWidgetItem* item);

private:
    QFileInfo resultFile;
    MainWindow* mainWindow;
    QTreeWidget* recentFilesListView;
    QCheckBox* neverShowCB;
    QPushButton* openSelButton;
};
