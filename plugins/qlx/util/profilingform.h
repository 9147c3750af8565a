#pragma once

#include "errortable.h"
#include "qlx_util_global.h"

#include <QByteArray>
#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Workspace;

namespace qlx::util {

// The widgets of the profiling form with their object names; texts are set by languageChange()
// with the context "ProfilingFormBase".
class QLX_UTIL_EXPORT ProfilingFormBase : public QWidget {
    Q_OBJECT
public:
    explicit ProfilingFormBase(QWidget* parent = nullptr, const char* name = nullptr);

protected:
    virtual void languageChange();

    QGroupBox* profileGroup_;
    QLabel* siteLabel_;
    QComboBox* siteBox_;
    QLabel* profileLabel_;
    QLineEdit* profileEdit_;
    QPushButton* browseButton_;
    QFrame* thresholdDivider_;
    QLabel* thresholdLabel_;
    QTreeWidget* thresholdListView_;
};

// One error-table row in the form's list; sorts numerically by the sorted column.
class QLX_UTIL_EXPORT ThresholdItem : public QTreeWidgetItem {
public:
    ThresholdItem(QTreeWidget* view, const ThresholdRow& row);
    bool operator<(const QTreeWidgetItem& other) const override;
};

// The form a profile-scan plug-in puts at the top of the create-features dialog: the site, the
// profile file and the error-table row whose threshold decides which positions become features.
// It knows nothing of the plug-in and talks to it only through its signals and slots.
class QLX_UTIL_EXPORT ProfilingForm : public ProfilingFormBase {
    Q_OBJECT
public:
    ProfilingForm(Workspace* workspace, const QString& name);

    void clearSites();
    void addSite(const QByteArray& site);
    // Makes the entry current and announces it with siteSelected.
    void setCurrentSite(int index);
    QByteArray profileText() const;

    // The workspace file's base name with blanks as "_", then "_", the plug-in's name, "_", the site
    // and ".prf".
    QString defaultProfileName(const QString& site) const;

public slots:
    // Shows the table and selects the row whose value in column lies nearest at or below threshold
    // (at or above it when lower); the last row when none does.
    void updateErtTable(const qlx::util::ThresholdTable& table, float threshold, int column, bool lower);
    // Sets the site's default profile name unless the user edited the profile.
    void updateProfile(const QString& site);
    void markProfileChanged();
    void browseProfile();
    void changeThreshold(QTreeWidgetItem* item);

signals:
    void siteSelected(const QString& site);
    void profileChanged(const QString& profile);
    // Never sent by the form itself; a plug-in with such a choice connects it.
    void joinAdjacent(bool join);
    void thresholdSelected(const qlx::util::ThresholdErrors& errors);

private:
    void setProfileByForm(const QString& text);

    bool edited = false;
    QString name;
    Workspace* workspace;
};

} // namespace qlx::util
