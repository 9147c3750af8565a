#pragma once

// The form of a translation-index run, shown at the top of the create-features dialog and its
// feature provider: it checks the temporary folder, runs the library in its helper program under a
// progress dialog, and turns the result files into features.

#include "quillerresults.h"

#include <openapi/cfdproviders.h>

#include <QDir>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Workspace;

namespace qlx::quillix {

class QuillerFormBase : public QWidget {
    Q_OBJECT
public:
    explicit QuillerFormBase(QWidget* parent = nullptr);

    QGroupBox* mainGroupBox;
    QLabel* tmpDirLabel;
    QLineEdit* tmpDirLine;
    QPushButton* browseButton;
};

class CfdFormQuiller : public QuillerFormBase, public CFDFeatureProvider {
    Q_OBJECT
public:
    // The folders are the plug-in's: a checked temporary folder is written back for the next run.
    // helperFolder holds the helper program.
    CfdFormQuiller(Workspace* workspace, QDir* temporaryFolder, QDir* configurationFolder, const QString& helperFolder);

    bool validate() override;
    bool createFeatures(FeatureVector& features) override;

    const MrSummary& summary() const { return mrSummary; }

public slots:
    void selectTmpDir();

private:
    bool refuse();
    void showError(const QString& caption, const QString& text);
    // Runs the helper on the input in workFolder; true when it ended with result 0.
    bool runQuiller(const QString& workFolder);
    bool readSummary(const QString& workFolder);
    bool readGenes(const QString& workFolder, FeatureVector& features);

    Workspace* workspace;
    QDir* temporaryFolder;
    QDir* configurationFolder;
    QString helperFolder;
    MrSummary mrSummary;
};

} // namespace qlx::quillix
