#pragma once

#include "seqgenparams.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Workspace;

namespace qlx::spindle {

// The widgets of the parameters form with their object names; texts are set by languageChange() with
// the context "SeqGenFormBase".
class SeqGenFormBase : public QWidget {
    Q_OBJECT
public:
    explicit SeqGenFormBase(QWidget* parent = nullptr);

protected:
    virtual void languageChange();

    QGroupBox* groupBox7;
    QLabel* textLabel2;
    QComboBox* sequenceBaseBox;
    QLabel* textLabel7;
    QSpinBox* sequencesMaxSpin;
    QLabel* textLabel6;
    QSpinBox* leftBorderSpin;
    QLabel* textLabel4;
    QSpinBox* rightBorderSpin;
    QGroupBox* groupBox5;
    QLineEdit* fileEdit;
    QPushButton* browseButton;
};

// What the user chooses for one generation: which feature ends anchor the windows, how many windows
// at most, the two borders and the FASTA file to write. prepare() offers only the sequence bases the
// workspace has features for and shows the output path last accepted; check() refuses borders that
// leave no base and a path that cannot name an output file, and remembers a good path in the setting
// "plugin/Spindle/outputFilePath".
class SeqGenForm : public SeqGenFormBase, public ISeqGenParams, public IChecker {
    Q_OBJECT
public:
    explicit SeqGenForm(Workspace* workspace, QWidget* parent = nullptr);

    QString getSequenceBase() const override;
    int getMaxSequences() const override;
    int getLeftBorder() const override;
    int getRightBorder() const override;

    bool check() override;

    // Fills the sequence bases and the output path; false, after a warning, when the workspace has
    // neither ORF nor operon features.
    bool prepare();
    // The sequence bases the workspace's features allow; false when there is none.
    bool fillSequenceBases();
    QString getOutputPath() const;

    // Where the save dialog starts for the text typed as output path.
    static QString saveDialogStartPath(const QString& typed);
    // An existing file, or a file not yet there whose folder, written as an absolute path, exists.
    static bool isValidOutputPath(const QString& typed);
    static QString outputPathKey() { return QStringLiteral("plugin/Spindle/outputFilePath"); }

public slots:
    void browseOutputPath();

private:
    Workspace* workspace;
};

} // namespace qlx::spindle
