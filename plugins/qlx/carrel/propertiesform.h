#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qlx::carrel {

// The widgets of the carrel form with their object names; texts are set by languageChange() with the
// context "CarrelPropertiesFormBase".
class CarrelPropertiesFormBase : public QWidget {
    Q_OBJECT
public:
    explicit CarrelPropertiesFormBase(QWidget* parent = nullptr);

protected:
    virtual void languageChange();

    QGroupBox* PropertiesGroup;
    QLabel* textLabel1;
    QSpinBox* distanceSpinBox;
    QLabel* textLabel3;
    QLineEdit* tempDirEdit;
    QPushButton* selectDirButton;
};

// The form the carrel plug-in puts at the top of the create-features dialog: the smallest distance
// between operons and the folder the run works in. Made anew for every dialog, which takes it over;
// it reports every edit at once through its signals.
class PropertiesForm : public CarrelPropertiesFormBase {
    Q_OBJECT
public:
    PropertiesForm(int distance, const QString& directory, QWidget* parent = nullptr);

public slots:
    // Lets the user choose the folder, starting at the one typed; a choice replaces the text.
    void selectDir();

signals:
    void distanceChanged(int distance);
    void pathChanged(const QString& path);
};

} // namespace qlx::carrel
