/*
 * Keeps the workspace's genetic-code tables and tracks which one is active. Each table gets one
 * checkable action in an exclusive group. Triggering an action reaches
 * sl_changeProteinTableAction, which looks up the table through tableByAction, makes it active and
 * emits si_proteinTableChanged only when the table really changes.
 */
#include "proteintablesmanager.h"

#include <openapi/workspace.h>
#include <util_dna/diagnostics.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

std::vector<ProteinTableImpl> ProteinTablesManager::buildTables()
{
    std::vector<ProteinTableImpl> built;
    built.reserve(5);

    // The first table is built from a name only. Each other table is built the same way and then
    // overrides just the codons listed after it; the last argument marks a start codon.
    built.emplace_back("Universal/Bacterial");

    // NCBI table 3: ATA reads as methionine and starts, as in the other
    // mitochondrial codes.
    ProteinTableImpl yeast("Yeast Mitochondrial");
    yeast.setCodon('T', 'G', 'A', 'W', false);
    yeast.setCodon('C', 'T', 'T', 'T', false);
    yeast.setCodon('C', 'T', 'C', 'T', false);
    yeast.setCodon('C', 'T', 'A', 'T', false);
    yeast.setCodon('C', 'T', 'G', 'T', false);
    yeast.setCodon('A', 'T', 'A', 'M', true);
    built.push_back(yeast);

    ProteinTableImpl vertebrate("Vertebrate Mitochondrial");
    vertebrate.setCodon('T', 'G', 'A', 'W', false);
    vertebrate.setCodon('A', 'T', 'A', 'M', true);
    vertebrate.setCodon('A', 'G', 'A', vertebrate.getStopAmino(), false);
    vertebrate.setCodon('A', 'G', 'G', vertebrate.getStopAmino(), false);
    built.push_back(vertebrate);

    ProteinTableImpl mold("Mold Mitochondrial");
    mold.setCodon('T', 'G', 'A', 'W', false);
    built.push_back(mold);

    ProteinTableImpl invertebrate("Invertebrate Mitochondrial");
    invertebrate.setCodon('T', 'G', 'A', 'W', false);
    invertebrate.setCodon('A', 'T', 'A', 'M', true);
    invertebrate.setCodon('A', 'G', 'A', 'S', false);
    invertebrate.setCodon('A', 'G', 'G', 'S', false);
    built.push_back(invertebrate);

    return built;
}

ProteinTablesManager::ProteinTablesManager(Workspace* workspace)
    : QObject(workspace), tables(buildTables())
{
    setObjectName(QStringLiteral("proteins_tables_mgr"));
    // active and every tableByAction value point into tables, so tables must not be resized after
    // this line or those pointers would dangle.
    active = &tables.front();

    auto* group = new QActionGroup(this);
    group->setObjectName(QStringLiteral("change_protein_table_action_group"));
    group->setExclusive(true);
    for (ProteinTableImpl& table : tables) {
        auto* action = new QAction(table.getName(), group);
        action->setObjectName(QStringLiteral("change_protein_table_action"));
        action->setCheckable(true);
        // The group is exclusive, so checking one action unchecks the rest and the check mark
        // always sits on the active table.
        action->setChecked(&table == active);
        tableByAction.insert(action, &table);
    }
    connect(group, &QActionGroup::triggered, this, &ProteinTablesManager::sl_changeProteinTableAction);

    // Without a View menu the actions still exist but appear in no menu, and tablesMenu stays
    // null.
    if (QMenu* viewMenu = workspace->getViewMenu()) {
        tablesMenu = new QMenu(viewMenu);
        tablesMenu->setObjectName(QStringLiteral("protein_tables_menu"));
        tablesMenu->setTitle(tr("Protein table"));
        tablesMenu->addActions(group->actions());
        viewMenu->addSeparator();
        viewMenu->addMenu(tablesMenu);
    }
}

ProteinTablesManager::~ProteinTablesManager()
{
    delete tablesMenu;
}

ProteinTableImpl* ProteinTablesManager::getActiveTable() const
{
    VX_ASSERT(active != NULL);
    return active;
}

void ProteinTablesManager::sl_changeProteinTableAction(QAction* action)
{
    const auto it = tableByAction.find(action);
    VX_ASSERT(it!=tableByAction.end());
    // An unknown action, or the table that is already active, changes nothing and emits nothing.
    if (it == tableByAction.end() || it.value() == active)
        return;
    active = it.value();
    emit si_proteinTableChanged(*active);
}
