#pragma once

#include <util_dna/proteintableimpl.h>

#include <QMap>
#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QMenu;
class Workspace;

// The genetic codes a workspace can translate with: five built-in tables, one
// of them active, chosen through the "Protein table" submenu of the View menu.
// A child of its workspace; every workspace starts with "Universal/Bacterial".
class ProteinTablesManager : public QObject {
    Q_OBJECT
public:
    explicit ProteinTablesManager(Workspace* workspace);
    ~ProteinTablesManager() override;

    // Never null.
    ProteinTableImpl* getActiveTable() const;

    // The built-in tables in menu order: "Universal/Bacterial", "Yeast
    // Mitochondrial", "Vertebrate Mitochondrial", "Mold Mitochondrial",
    // "Invertebrate Mitochondrial".
    static std::vector<ProteinTableImpl> buildTables();

signals:
    void si_proteinTableChanged(const ProteinTable& table);

private slots:
    void sl_changeProteinTableAction(QAction* action);

private:
    std::vector<ProteinTableImpl> tables;
    ProteinTableImpl* active = nullptr;
    QMap<QAction*, ProteinTableImpl*> tableByAction;
    // The View menu outlives every workspace, so the submenu is taken away with the manager; guarded,
    // for the View menu may go first when the program ends with a workspace open.
    QPointer<QMenu> tablesMenu;
};
