#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QSettings;

// The machine-wide "Common data" registry in which the maker's programs record where their
// executables are. Ordinary users usually cannot write the machine-wide store; every write is
// best effort. A registered program is only ever started as an absolute, executable path, directly
// and without a shell, so a stored text can never become a command line.
class ComponentManager : public QObject {
    Q_OBJECT
public:
    ComponentManager();

    void registerComponent(int id);
    void runComponent(int id);

    static const char* const organizationName;
    static const char* const storeName;

public slots:
    void runKelmara();
    void runConverter();
    void runSequenceEditor();

private:
    QMap<int, QString> components;
};
