#pragma once

#include <QDialog>
#include <QListWidgetItem>

class HelpInterface;
class PluginLoader;
class QListWidget;
class QPushButton;
struct PluginRef;

// The list of the plug-ins loaded in a workspace, in load order: add a library (loaded at once and
// registered for later workspaces), remove one (unloaded and unregistered), read its name, version
// and description, open the help page.
class PluginManagementDialog : public QDialog {
    Q_OBJECT
public:
    // A row: the plug-in's icon and name, and the plug-in it stands for.
    class PluginItem : public QListWidgetItem {
    public:
        PluginItem(QListWidget* list, PluginRef* ref);
        PluginRef* getRef() const { return ref; }

    private:
        PluginRef* ref;
    };

    PluginManagementDialog(PluginLoader* loader, HelpInterface* help, QWidget* parent);

    QListWidget* getNamesBox() const { return namesBox; }
    QPushButton* getAddButton() const { return addButton; }
    QPushButton* getInfoButton() const { return infoButton; }
    QPushButton* getRemoveButton() const { return removeButton; }
    QPushButton* getHelpButton() const { return helpButton; }
    QPushButton* getOkButton() const { return okButton; }

    // The file chooser's filter.
    static QString fileFilter();

public slots:
    void addClicked();
    void removeClicked();
    void infoClicked();
    void sl_help();
    void sl_highlighted(int row);

private:
    PluginItem* selectedItem() const;

    PluginLoader* loader;
    HelpInterface* help;
    QListWidget* namesBox;
    QPushButton* addButton;
    QPushButton* infoButton;
    QPushButton* removeButton;
    QPushButton* helpButton;
    QPushButton* okButton;
};
