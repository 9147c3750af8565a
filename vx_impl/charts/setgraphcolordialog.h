#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class HelpInterface;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The colours of a chart: one row per series the chart lets the user recolour, then its foreground
// and background. The caller fills one row and one entry of colors per colour, runs the dialog and
// reads colors back after OK; a row's colour is picked with the button or a double click.
class SetGraphColorDialog : public QDialog {
    Q_OBJECT
public:
    SetGraphColorDialog(HelpInterface* help, QWidget* parent);

    // A row showing the colour in a small swatch before the text; the colour list gets it too.
    void addColorRow(const QString& text, const QColor& color);

    QListWidget* lbGraphs;
    QPushButton* pbSetColor;
    QPushButton* pbOK;
    QPushButton* pbCancel;
    QPushButton* pbHelp;

    // One colour per row of lbGraphs, in row order.
    QList<QColor> colors;

public slots:
    void setGraphColor(QListWidgetItem* item);
    void setGraphColor();
    void selectionChanged();
    void helpButton();

private:
    void languageChange();
    static QIcon swatch(const QColor& color);

    HelpInterface* help;
};
