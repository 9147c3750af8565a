/*
 * Checks the five genetic-code tables that ProteinTablesManager builds, and the View-menu submenu
 * that picks the active one. The table tests call the static buildTables and compare every codon
 * of each table against a reference string: on both strands, in both letter cases, and through the
 * stop, start and buffer translation calls. The menu test needs a QApplication, created once per
 * suite, and a workspace whose view menu is a real QMenu that the manager fills in.
 */
#include <vx_impl/model/proteintablesmanager.h>

#include "../../openapi/testworkspace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

namespace {

// The genetic codes as NCBI publishes them (translation tables 1 to 5): the
// amino acid of each codon, bases in the order T, C, A, G, first base slowest.
struct NcbiTable {
    int id;
    const char* name;
    const char* aminoAcids;
};
// Entries must follow the order in which buildTables returns its tables, not their ids, because
// the test pairs them by index. Each string is indexed 0..63 by codon.
const NcbiTable kNcbiTables[] = {
    {1, "Universal/Bacterial", "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {3, "Yeast Mitochondrial", "FFLLSSSSYY**CCWWTTTTPPPPHHQQRRRRIIMMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {2, "Vertebrate Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG"},
    {4, "Mold Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {5, "Invertebrate Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSSSVVVVAAAADDEEGGGG"},
};
// A codon's index is read as three base-4 digits that select letters from this string.
constexpr char kNcbiBases[] = "TCAG";

// T reaches the default and yields A. Every caller passes the uppercase letters of kNcbiBases.
char complementOf(char b)
{
    switch (b) {
    case 'A': return 'T';
    case 'C': return 'G';
    case 'G': return 'C';
    default: return 'A';
    }
}

TEST(ProteinTables, EveryCodonMatchesTheNcbiTable)
{
    const std::vector<ProteinTableImpl> tables = ProteinTablesManager::buildTables();
    // The reference array and the built tables must have the same number of entries, or the index
    // pairing below is meaningless.
    ASSERT_EQ(tables.size(), std::size(kNcbiTables));
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const NcbiTable& ref = kNcbiTables[t];
        const ProteinTableImpl& table = tables[t];
        EXPECT_EQ(table.getName(), QString::fromLatin1(ref.name));
        // Index i splits into base-4 digits, first base slowest. For example, i = 17 picks
        // kNcbiBases[1], kNcbiBases[0] and kNcbiBases[1], which is CTC.
        for (int i = 0; i < 64; ++i) {
            const char b1 = kNcbiBases[i / 16];
            const char b2 = kNcbiBases[(i / 4) % 4];
            const char b3 = kNcbiBases[i % 4];
            SCOPED_TRACE(testing::Message() << "NCBI table " << ref.id << " codon " << b1 << b2 << b3);
            const char expected = ref.aminoAcids[i];
            EXPECT_EQ(table.translateCodon(b1, b2, b3, false), expected);
            // Adding 32 turns each uppercase ASCII base into its lowercase letter, so translation
            // must ignore case.
            EXPECT_EQ(table.translateCodon(char(b1 + 32), char(b2 + 32), char(b3 + 32), false), expected);
            // The same codon read off the other strand.
            EXPECT_EQ(table.translateCodon(complementOf(b3), complementOf(b2), complementOf(b1), true), expected);
            // A codon counts as a stop exactly when the reference letter is '*'.
            EXPECT_EQ(table.isStopCodon(b1, b2, b3, false), expected == '*');
            const char triple[3] = {b1, b2, b3};
            char out = 0;
            // The buffer form must agree with translateCodon for a single three-base chunk.
            table.translate(triple, 3, &out, 0);
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(ProteinTables, StartCodons)
{
    const std::vector<ProteinTableImpl> tables = ProteinTablesManager::buildTables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE(tables[t].getName().toStdString());
        int starts = 0;
        for (int i = 0; i < 64; ++i) {
            const char b1 = kNcbiBases[i / 16];
            const char b2 = kNcbiBases[(i / 4) % 4];
            const char b3 = kNcbiBases[i % 4];
            starts += tables[t].isStartCodon(b1, b2, b3, false) ? 1 : 0;
        }
        // A table may start at ATA only if it reads ATA as methionine. ATG must start in every
        // table, so each table has 2 starts or 1.
        const bool ataStarts = tables[t].translateCodon('A', 'T', 'A', false) == 'M';
        EXPECT_TRUE(tables[t].isStartCodon('A', 'T', 'G', false));
        EXPECT_EQ(tables[t].isStartCodon('A', 'T', 'A', false), ataStarts);
        EXPECT_EQ(starts, ataStarts ? 2 : 1);
    }
    // ATA starts exactly in the three codes that read it as methionine.
    EXPECT_FALSE(tables[0].isStartCodon('A', 'T', 'A', false));
    EXPECT_TRUE(tables[2].isStartCodon('A', 'T', 'A', false));
    EXPECT_FALSE(tables[3].isStartCodon('A', 'T', 'A', false));
    EXPECT_TRUE(tables[4].isStartCodon('A', 'T', 'A', false));
    EXPECT_TRUE(tables[2].isStopCodon('A', 'G', 'A', false));
    EXPECT_EQ(tables[4].translateCodon('A', 'G', 'A', false), 'S');
}

class FakeWorkspace : public TestWorkspace {
public:
    // Hands the manager a real menu owned by the fake, so the test can inspect what the manager
    // adds to it.
    QMenu* getViewMenu() override { return &viewMenu; }
    QMenu viewMenu;
};

class ProteinTablesManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so both are static to outlive it. The
        // instance check avoids a second application when an earlier suite already made one.
        static int argc = 1;
        static char name[] = "proteintablesmanager_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            app = new QApplication(argc, argv);
    }
    static QApplication* app;
};
QApplication* ProteinTablesManagerTest::app = nullptr;

TEST_F(ProteinTablesManagerTest, MenuChoosesTheActiveTable)
{
    FakeWorkspace ws;
    // No delete is needed: the manager's QObject parent is ws, which frees it when the test ends.
    auto* mgr = new ProteinTablesManager(&ws);
    EXPECT_EQ(mgr->parent(), &ws);
    EXPECT_EQ(mgr->objectName(), QStringLiteral("proteins_tables_mgr"));
    EXPECT_EQ(mgr->getActiveTable()->getName(), QStringLiteral("Universal/Bacterial"));

    auto* menu = ws.viewMenu.findChild<QMenu*>(QStringLiteral("protein_tables_menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Protein table"));
    const QList<QAction*> viewActions = ws.viewMenu.actions();
    // The manager appends exactly a separator and then the submenu's action to the view menu.
    ASSERT_EQ(viewActions.size(), 2);
    EXPECT_TRUE(viewActions[0]->isSeparator());
    EXPECT_EQ(viewActions[1]->menu(), menu);

    auto* group = mgr->findChild<QActionGroup*>(QStringLiteral("change_protein_table_action_group"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    QStringList names;
    for (QAction* a : actions) {
        names << a->text();
        EXPECT_EQ(a->objectName(), QStringLiteral("change_protein_table_action"));
        EXPECT_TRUE(a->isCheckable());
    }
    EXPECT_EQ(names, (QStringList{"Universal/Bacterial", "Yeast Mitochondrial", "Vertebrate Mitochondrial",
                                  "Mold Mitochondrial", "Invertebrate Mitochondrial"}));
    EXPECT_TRUE(actions[0]->isChecked());

    QSignalSpy spy(mgr, &ProteinTablesManager::si_proteinTableChanged);
    // Triggering an unchecked action in the exclusive group checks it, makes its table active and
    // emits one change signal.
    actions[3]->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(mgr->getActiveTable()->getName(), QStringLiteral("Mold Mitochondrial"));
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_FALSE(actions[0]->isChecked());
    // Re-triggering the action that is already checked keeps the table and emits nothing.
    actions[3]->trigger();
    EXPECT_EQ(spy.count(), 1);
    actions[0]->trigger();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(mgr->getActiveTable()->getName(), QStringLiteral("Universal/Bacterial"));
}

} // namespace
