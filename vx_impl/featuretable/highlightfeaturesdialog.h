#pragma once

#include <QDialog>
#include <QTreeWidgetItem>

class FeatureProperties;
class HighlightFeaturesDialog;
class QTreeWidget;
class Workspace;

// One row of the highlight dialog: a feature key, its colour, and whether its features are shown and
// drawn on the translation rows. Only the key is text; the other cells are painted from the feature
// properties, so a row always shows what is stored.
class HFListViewItem : public QTreeWidgetItem {
public:
    HFListViewItem(QTreeWidget* parent, HighlightFeaturesDialog* dialog, const QString& key);

    const QString& getKey() const { return key; }
    FeatureProperties* getFeatureProperties() const;

private:
    HighlightFeaturesDialog* dialog;
    QString key;
};

// Lists every key among the workspace's features and lets the user set, per key, the colour its
// features are drawn in (column 0), whether they are shown (column 2) and whether they lie on the
// translation rows (column 3). Each click is stored by the feature properties at once, and the views
// follow their signals; closing the dialog undoes nothing.
class HighlightFeaturesDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { ColorColumn = 0, NameColumn = 1, VisibleColumn = 2, TranslationColumn = 3 };

    HighlightFeaturesDialog(Workspace* workspace, FeatureProperties* properties, QWidget* parent);

    // Fills the list with the workspace's keys and runs the dialog; the dialog's result.
    int execute();

    QTreeWidget* listView;
    FeatureProperties* getFeatureProperties() const { return properties; }

public slots:
    void sl_clicked(QTreeWidgetItem* item, int column);

private:
    void languageChange();

    Workspace* workspace;
    FeatureProperties* properties;
};
