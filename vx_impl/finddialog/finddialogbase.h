#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class FindResultModel;

// The form of the find dialog: the search text, where to search (nucleotides or translations), the
// strand, the direction, how exact a match must be, the buttons, the result list, and the progress and
// status lines. Its texts are message ids of the context FindDialogBase. The slots of the form only
// report that they are not implemented; FindDialog overrides the ones it uses.
//
// The result list is a view over a FindResultModel that the form owns: a find-all can produce a match
// for almost every base of a genome, far too many for one widget per entry. A one-column table without
// headers or grid shows it: its rows have one fixed height, so growing the list by a batch costs time in
// proportion to the batch, where a list view lays out every entry again.
class FindDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit FindDialogBase(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* tlFind;
    QLineEdit* leFind;
    QGroupBox* bgFindIn;
    QRadioButton* rbSequence;
    QRadioButton* rbTranslation;
    QGroupBox* bgStrand;
    QRadioButton* rbDirect;
    QRadioButton* rbComplement;
    QGroupBox* bgDirection;
    QRadioButton* rbRight;
    QRadioButton* rbLeft;
    QGroupBox* buttonGroup4;
    QLabel* lMatch;
    QSpinBox* sbMatch;
    QRadioButton* rbSimpleAlgorithm;
    QRadioButton* rbInsDelAlgorithm;
    QPushButton* pbFind;
    QPushButton* pbFindAll;
    QPushButton* pbClose;
    QPushButton* pbHelp;
    QPushButton* pbFeatures;
    QPushButton* pbClearList;
    QTableView* lbResult;
    FindResultModel* resultModel;
    QLabel* lbTimeLeft;
    QProgressBar* progressBar;
    QLabel* statusBar;

public slots:
    virtual void resultSelected(int index);
    virtual void findTextChanged(const QString& text);
    virtual void createFeatures();
    virtual void lbResult_selected(const QModelIndex& entry);
    virtual void matchPercentChanged(int value);
    virtual void optionsChangedSlot();
    virtual void sl_clearList();

protected slots:
    virtual void languageChange();
    virtual void sl_findButton();
    virtual void sl_findAllButton();
    virtual void sl_helpButton();
    virtual void sl_bothStrandsToggled(bool on);

private:
    QButtonGroup* findInButtons;
    QButtonGroup* strandButtons;
    QButtonGroup* directionButtons;
    QButtonGroup* algorithmButtons;
};
