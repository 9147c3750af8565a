#pragma once

#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr, const char* name = nullptr);

    // Fills the version labels, then runs the dialog modally.
    void run();
    void fillLabels();

    static const char* const releaseDate;
    static const char* const programVersion;
    static const char* const openApiVersion;

private:
    // The dialog has a fixed size that fits its texts, at least 320 by 187 pixels.
    void fitSize();

    QLabel* lBuildDate;
    QLabel* lBuildNum;
    QLabel* lOpenApiVersion;
};
