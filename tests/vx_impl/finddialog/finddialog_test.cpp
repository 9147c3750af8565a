/*
 * Tests the find dialog against a fake workspace. Each test opens a sequence through the fixture,
 * drives the form's fields and buttons the way a user would, and waits for the background search
 * to go idle. It then checks the result list, the selection, the scroll callback and the recorded
 * prompts. SearchWorkspace stands in for the create-features dialog by recording the locations the
 * find dialog hands it, and algorithmAnswers rebuilds the expected find-all list from direct
 * FindAlgorithm calls. Two sequence files cover every search mode on real data, and long generated
 * repeats exercise stopping a search and very large result lists.
 */
#include "../qtapplication.h"
#include "../../util_dna/formats/testfiles.h"
#include "fakeworkspace.h"
#include "workspaceprompts.h"

#include <vx_impl/finddialog/finddialog.h>

#include <openapi/cfdproviders.h>

#include <util_dna/proteintableimpl.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// The workspace of the find dialog: a sequence, the standard code, a real selection, and a record of the
// create-features runs.
class SearchWorkspace : public FakeWorkspace {
public:
    SearchWorkspace(QMainWindow* window, QByteArray bases, ProteinTable* table)
        : FakeWorkspace(window, std::move(bases), table)
    {
    }
    // Stands in for the create-features dialog. It takes ownership of the form and deletes it,
    // records the group, the default key and each call, then fills regions from the provider. The
    // && chain stops early, so regions stays empty when validation fails. createAccepted is
    // checked last, so a cancelled run still leaves the regions it read and only changes the
    // result.
    bool runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider* provider, const QString& group,
                                        const QString& key) override
    {
        delete form;
        ++dialogRuns;
        groupName = group;
        defaultKey = key;
        // Cleared first so that each run holds only the locations of this run and not those of an
        // earlier click.
        regions.clear();
        return provider->validate() && provider->getLocations(regions) && createAccepted;
    }
    // Counts how often the dialog handed results over; tests compare it with 0 to prove that no
    // create-features run happened.
    int dialogRuns = 0;
    // Set to false to make a run report cancellation, which must stop the dialog from asking
    // whether to clear its results.
    bool createAccepted = true;
    QString groupName;
    QString defaultKey;
    std::vector<CFDRegion> regions;
};

// One search setup as the form would take it; each field maps to a pair of radio buttons or to the
// match spin box in set(), and the defaults give an exact, direct-strand, rightward sequence
// search.
struct Options {
    bool translation = false;
    bool complement = false;
    bool backward = false;
    // Share of pattern letters that must match; 100 is an exact search and also keeps the
    // insertion/deletion algorithm disabled.
    int percent = 100;
    bool indels = false;
};

using Hit = std::tuple<int, int, bool>; // start, end, complement

class FindDialogTest : public ::testing::Test {
protected:
    // Runs the search worker at normal priority for each test and sets idle priority back
    // afterwards, so the setting does not leak into later tests.
    FindDialogTest() { FindDialog::setWorkerPriority(QThread::NormalPriority); }
    ~FindDialogTest() override { FindDialog::setWorkerPriority(QThread::IdlePriority); }

    // Builds a fresh workspace and dialog on the given bases. The lambda records every position
    // the dialog asks to scroll to, so tests can check scrolledTo.back().
    void open(const QByteArray& bases)
    {
        workspace = std::make_unique<SearchWorkspace>(&window, bases, &table);
        dialog = std::make_unique<FindDialog>(workspace.get(), nullptr,
                                              [this](int position) { scrolledTo.push_back(position); });
        dialog->setSequence(workspace->getSequence());
        dialog->show();
    }
    // The dialog was built on the workspace pointer, so it is destroyed first. prompts, window and
    // table are declared before both and outlive them.
    void TearDown() override
    {
        dialog.reset();
        workspace.reset();
    }

    // Puts text and options into the form. The sequence/translation and strand choices are
    // clicked, while direction and algorithm are only checked. Setting the text first lets the
    // spin box snap to the pattern length before the percentage is written.
    void set(const QString& text, const Options& o)
    {
        dialog->leFind->setText(text);
        (o.translation ? dialog->rbTranslation : dialog->rbSequence)->click();
        (o.complement ? dialog->rbComplement : dialog->rbDirect)->click();
        (o.backward ? dialog->rbLeft : dialog->rbRight)->setChecked(true);
        dialog->sbMatch->setValue(o.percent);
        (o.indels ? dialog->rbInsDelAlgorithm : dialog->rbSimpleAlgorithm)->setChecked(true);
    }
    // Polls, processing events, until the worker is no longer searching; it returns false if two
    // minutes pass first, which the callers turn into a failed expectation.
    bool waitIdle(int timeout = 120000)
    {
        return QTest::qWaitFor([this] { return !dialog->isSearching(); }, timeout);
    }
    // Runs find-all with the given setup and returns the listed entries. EXPECT rather than ASSERT
    // lets a timed-out search still report what was listed.
    std::vector<Hit> findAll(const QString& text, const Options& o = {})
    {
        set(text, o);
        dialog->pbFindAll->click();
        EXPECT_TRUE(waitIdle());
        return entries();
    }
    void findNext()
    {
        dialog->pbFind->click();
        EXPECT_TRUE(waitIdle());
    }
    // Reduces each listed result to start, end and strand so that lists compare with plain vectors
    // of tuples.
    std::vector<Hit> entries() const
    {
        std::vector<Hit> hits;
        for (const FindResult& r : dialog->resultModel->all())
            hits.emplace_back(r.start, r.end, r.complement);
        return hits;
    }
    // Reads back the workspace selection that find-next or a list click produced, in the same
    // start, end and strand form as the entries.
    Hit selectedRegion() const
    {
        Selection* s = workspace->getSelection();
        return {s->getStart(), s->getEnd(), s->isComplement()};
    }

    // Records the messages, questions and choice dialogs the code raises, and supplies preset
    // answers and choices for them.
    WorkspacePrompts prompts;
    QMainWindow window;
    ProteinTableImpl table;
    std::unique_ptr<SearchWorkspace> workspace;
    std::unique_ptr<FindDialog> dialog;
    std::vector<int> scrolledTo;
};

// Repeats unit until length letters and cuts off the rest. For example, "ACGT" with length 10
// gives ACGTACGTAC, and a length of 0 gives an empty array.
QByteArray repeated(const char* unit, int length)
{
    QByteArray bases;
    bases.reserve(length);
    while (bases.size() < length)
        bases.append(unit);
    bases.truncate(length);
    return bases;
}

// The letters of the first record of a FASTA file.
QByteArray fastaLetters(const QByteArray& file)
{
    // Drops every character from a '>' up to the end of its line, plus carriage returns, and joins
    // all remaining characters into one run of letters.
    QByteArray letters;
    letters.reserve(file.size());
    bool header = false;
    for (char c : file) {
        if (c == '>')
            header = true;
        else if (c == '\n')
            header = false;
        else if (!header && c != '\r')
            letters.append(c);
    }
    return letters;
}

} // namespace

TEST_F(FindDialogTest, TheFormFollowsTheSearchStringAndItsRules)
{
    // A fresh dialog has an empty pattern. Find stays enabled so that pressing it reports the
    // invalid string, while find-all and the algorithm choice start disabled.
    open("ACGTACGT");
    EXPECT_TRUE(dialog->leFind->text().isEmpty());
    EXPECT_TRUE(dialog->pbFind->isEnabled());
    EXPECT_FALSE(dialog->pbFindAll->isEnabled());
    EXPECT_FALSE(dialog->rbSimpleAlgorithm->isEnabled());
    dialog->pbFind->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("ivalid_search_string"));

    struct Validity {
        const char* text;
        bool translation;
        bool valid;
    };
    // In sequence mode, only uppercase nucleotide letters and ambiguity codes pass; U, a dash, a
    // space and lowercase letters fail. In translation mode, protein letters and '*' pass, but an
    // empty pattern does not.
    const Validity validity[] = {
        {"ACGTRYMKSWHBVDN", false, true}, {"ACGU", false, false}, {"AC-T", false, false}, {"AC T", false, false},
        {"acgt", false, false},           {"MKL*", true, true},   {"", true, false},
    };
    for (const Validity& v : validity) {
        SCOPED_TRACE(v.text);
        (v.translation ? dialog->rbTranslation : dialog->rbSequence)->setChecked(true);
        EXPECT_EQ(dialog->isValidSearchString(QString::fromLatin1(v.text)), v.valid);
    }
    dialog->rbSequence->setChecked(true);

    // The percentage moves by whole letters: a value in between goes to the nearest multiple, lower first.
    struct Snap {
        const char* text;
        int before;
        int step;
        int after;
    };
    // The step is 100 divided by the pattern length, truncated: 7 letters give 14. A value of 90
    // lies between 84 and 98 and goes to the nearer 84. With 3 letters the step is 33, and 90 goes
    // to 99 rather than 66. The values 1 and 100 stay as they are.
    const Snap snaps[] = {{"ACGTACG", 90, 14, 84}, {"ACGTACG", 1, 14, 1}, {"ACG", 90, 33, 99}, {"ACG", 100, 33, 100}};
    for (const Snap& s : snaps) {
        SCOPED_TRACE(s.text);
        dialog->leFind->clear();
        dialog->sbMatch->setValue(s.before);
        dialog->leFind->setText(QString::fromLatin1(s.text));
        EXPECT_EQ(dialog->sbMatch->singleStep(), s.step);
        EXPECT_EQ(dialog->sbMatch->value(), s.after);
        // The insertion/deletion algorithm is only available when some mismatch is allowed,
        // meaning below 100 percent.
        EXPECT_EQ(dialog->rbInsDelAlgorithm->isEnabled(), s.after != 100);
    }

    dialog->sbMatch->setValue(100);
    // The pattern is given in lowercase; the field shows it in uppercase, and the search then
    // finds both abutting copies.
    findAll(QStringLiteral("acgt"));
    EXPECT_EQ(dialog->leFind->text(), QStringLiteral("ACGT"));
    EXPECT_EQ(entries(), (std::vector<Hit>{{0, 4, false}, {4, 8, false}}));
}

// Each keystroke rounds the percentage the user chose, not the one a shorter pattern rounded it to.
TEST_F(FindDialogTest, APatternTypedLetterByLetterKeepsThePercentageTheUserChose)
{
    open(repeated("ACGT", 400));
    const QString pattern = QStringLiteral("ACGTACGTACGTACGTACGT");
    struct Typed {
        int chosen;
        int afterOneLetter;
        int afterThreeLetters;
        int afterAll;
    };
    // With 45 chosen, one letter gives 1, three letters (step 33) give 33, and twenty letters
    // (step 5) give 45 back. With 83 chosen, twenty letters give 85, the nearer of 80 and 85.
    const Typed cases[] = {{45, 1, 33, 45}, {90, 100, 99, 90}, {83, 100, 99, 85}, {100, 100, 100, 100}};
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialog->leFind->clear();
        dialog->sbMatch->setValue(c.chosen);
        dialog->leFind->setFocus();
        QTest::keyClicks(dialog->leFind, pattern.left(1));
        EXPECT_EQ(dialog->sbMatch->value(), c.afterOneLetter);
        QTest::keyClicks(dialog->leFind, pattern.mid(1, 2));
        EXPECT_EQ(dialog->sbMatch->value(), c.afterThreeLetters);
        QTest::keyClicks(dialog->leFind, pattern.mid(3));
        EXPECT_EQ(dialog->sbMatch->value(), c.afterAll);
    }

    // A value the user steps to with the arrows becomes the chosen one.
    dialog->leFind->setText(pattern);
    dialog->sbMatch->setValue(45);
    // An Up key press from 45 adds one step of 5, giving 50.
    QTest::keyClick(dialog->sbMatch, Qt::Key_Up);
    ASSERT_EQ(dialog->sbMatch->value(), 50);
    dialog->leFind->clear();
    QTest::keyClicks(dialog->leFind, pattern);
    EXPECT_EQ(dialog->sbMatch->value(), 50);

    // Find-all then searches at that percentage: 10 mismatches in 20 letters on a repeat of ACGT, not 19.
    dialog->sbMatch->setValue(45);
    dialog->leFind->clear();
    QTest::keyClicks(dialog->leFind, QStringLiteral("AAAAAAAAAAAAAAAAAAAA"));
    // The percentage passed in is the one the spin box already shows, so set() leaves it
    // unchanged. Only 5 of the 20 letters can match the ACGT repeat, and the empty list shows that
    // the allowance was not widened by the 1 percent a one-letter prefix would have produced.
    const std::vector<Hit> hits = findAll(dialog->leFind->text(), {.percent = dialog->sbMatch->value()});
    EXPECT_TRUE(hits.empty());
}

TEST_F(FindDialogTest, EntriesReadFromToWithTheStrandAndKeepFindNextMatchesInOrder)
{
    FindResultModel model;
    // The 0-based start 10 is shown as 11 while the end 20 is shown unchanged. A complement entry
    // gets an extra " C", and the two strands get different icons.
    EXPECT_EQ(FindResultModel::entryText({10, 20, true}),
              QStringLiteral("find_result_from_11_to_20_complement_C C"));
    EXPECT_EQ(FindResultModel::entryText({10, 20, false}), QStringLiteral("find_result_from_11_to_20_complement_C"));
    model.append({{10, 20, true}, {30, 40, false}});
    const QIcon complementIcon = model.data(model.index(0), Qt::DecorationRole).value<QIcon>();
    const QIcon directIcon = model.data(model.index(1), Qt::DecorationRole).value<QIcon>();
    EXPECT_NE(complementIcon.pixmap(16).toImage(), directIcon.pixmap(16).toImage());

    struct Insertion {
        FindResult item;
        int point;
        bool equal;
    };
    // The point is the index of the entry the new item would follow, with -1 meaning the front. A
    // direct match with the same start as a complement one sorts before it, and an identical match
    // reports equal.
    const Insertion insertions[] = {
        {{5, 8, false}, -1, false},  // before all: at the front
        {{10, 20, true}, 0, true},   // the same match
        {{10, 20, false}, -1, false}, // same start, other strand: before it
        {{20, 25, false}, 0, false},
        {{50, 60, false}, 1, false}, // after all: after the last
    };
    for (const Insertion& i : insertions) {
        bool equal = false;
        EXPECT_EQ(model.insertionPoint(i.item, equal), i.point) << i.item.start;
        EXPECT_EQ(equal, i.equal) << i.item.start;
    }
}

TEST_F(FindDialogTest, FindNextStepsThroughACompleteListInBothDirectionsOnTheChosenStrand)
{
    open("AAAA");
    // Matches overlap because each search resumes one base after the previous start. This gives
    // three entries in AAAA.
    EXPECT_EQ(findAll(QStringLiteral("AA")), (std::vector<Hit>{{0, 2, false}, {1, 3, false}, {2, 4, false}}));
    EXPECT_EQ(dialog->statusBar->text(), QStringLiteral("3 item(s) found."));
    ASSERT_TRUE(dialog->isListComplete());
    std::vector<int> starts;
    for (int i = 0; i < 4; ++i) {
        findNext();
        starts.push_back(std::get<0>(selectedRegion()));
    }
    // Every entry in turn, overlapping ones included, and from the last back to the first.
    EXPECT_EQ(starts, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(scrolledTo.back(), 1);

    findAll(QStringLiteral("AA"), {.backward = true});
    starts.clear();
    for (int i = 0; i < 4; ++i) {
        findNext();
        starts.push_back(std::get<0>(selectedRegion()));
    }
    EXPECT_EQ(starts, (std::vector<int>{2, 1, 0, 2}));

    FindResultModel mixed;
    mixed.append({{0, 2, false}, {1, 3, true}, {2, 4, false}, {3, 5, true}});
    // In the mixed list, the expected indices 1 and 3 are its complement entries, and no direct
    // entry lies after index 2, so that call gives -1.
    EXPECT_EQ(mixed.nextEntry(true, true, -1, 0), 1);
    EXPECT_EQ(mixed.nextEntry(true, true, 1, 3), 3);
    EXPECT_EQ(mixed.nextEntry(true, false, 2, 4), -1);
}

TEST_F(FindDialogTest, TimeLeftIsEstimatedFromTheShareDoneAndKeepsItsWidth)
{
    // With 25 percent done after 30 seconds, the total is 120 seconds, leaving 90, shown as
    // 0:1:30. With 50 percent done after 7300 seconds, 7300 remain, shown as 2:1:40. Both texts
    // are padded to the width of the widest form.
    const QString text = FindDialog::timeLeftText(25, 30, 5, 100);
    const QString widest = QStringLiteral("time_left_10:10:10_pos_100_of_100");
    EXPECT_EQ(text, QStringLiteral("time_left_ 0: 1:30_pos_5_of_100").leftJustified(widest.length()));
    EXPECT_EQ(FindDialog::timeLeftText(50, 7300, 10, 100),
              QStringLiteral("time_left_ 2: 1:40_pos_10_of_100").leftJustified(widest.length()));
}

// What the find-all of each mode should list, from the algorithm's own calls: mismatches restart one base
// after each match, insertions and deletions at the end of each answer.
std::vector<Hit> algorithmAnswers(FindAlgorithm& algorithm, const QByteArray& bases, QByteArray pattern,
                                  const Options& o)
{
    const int total = static_cast<int>(bases.size());
    const int m = static_cast<int>(pattern.size());
    // A complement nucleotide search looks for the reverse complement on the direct strand;
    // translation searches take the strand as a flag instead.
    if (o.complement && !o.translation)
        FindAlgorithm::reverseComplementPattern(pattern.data(), m);
    std::vector<Hit> hits;
    if (o.indels && o.percent < 100) {
        // The allowed error count comes from the same percentage conversion the dialog uses.
        const int errors = FindAlgorithm::maxMismatchesForPercent(m, o.percent);
        std::vector<SFindAlgorithmAnswer> answers;
        int from = 0;
        // Each round restarts at the end of the last answer, so answers never overlap. The loop
        // continues only while a round returns exactly one answer and at least two bases remain.
        do {
            answers.clear();
            if (o.translation)
                algorithm.findAllWithErrorsInTranslation(bases.constData(), from, total, total, pattern.constData(), m,
                                                         o.complement, errors, answers, true, nullptr, nullptr,
                                                         nullptr);
            else
                FindAlgorithm::findAllWithErrors(bases.constData(), from, total, total, pattern.constData(), m, errors,
                                                 answers, true, nullptr, nullptr, nullptr);
            for (const SFindAlgorithmAnswer& a : answers) {
                hits.emplace_back(a.pos, a.pos + a.len, o.complement);
                from = a.pos + a.len;
            }
        } while (answers.size() == 1 && from < total - 1);
        return hits;
    }
    for (int from = 0;;) {
        // Mismatch-only searches restart one base after each start, as in find-all, so overlapping
        // matches are all listed.
        const int start = o.translation ? algorithm.findPatternNextInTranslation(
                                              bases.constData(), from, total, total, o.complement, pattern.constData(),
                                              m, o.percent, nullptr, nullptr, nullptr)
                                        : algorithm.findPatternNext(bases.constData(), from, total, total,
                                                                    pattern.constData(), m, o.percent, nullptr,
                                                                    nullptr, nullptr);
        if (start < 0)
            break;
        // A translated match spans three bases for each pattern letter.
        hits.emplace_back(start, start + (o.translation ? 3 * m : m), o.complement);
        from = start + 1;
    }
    return hits;
}

TEST_F(FindDialogTest, FindAllListsWhatTheAlgorithmFindsInEveryMode)
{
    const QByteArray bases = fastaLetters(readFileBytes(dataPath(QStringLiteral("fasta/NC_005816.fna"))));
    // The size check guards the letter extraction before any expectation depends on positions
    // within it.
    ASSERT_EQ(bases.size(), 9609);
    open(bases);
    FindAlgorithm algorithm(&table);
    struct Mode {
        const char* pattern;
        Options options;
    };
    const Mode modes[] = {
        {"GATCNNNNGATC", {}},
        {"GATCGATC", {.percent = 75}},
        {"GATCGATC", {.percent = 75, .indels = true}},
        {"LLL", {.translation = true}},
        {"RLLA", {.translation = true, .percent = 75}},
        {"RLLA", {.translation = true, .percent = 75, .indels = true}},
    };
    for (const Mode& mode : modes) {
        for (bool complement : {false, true}) {
            Options o = mode.options;
            o.complement = complement;
            SCOPED_TRACE(testing::Message() << mode.pattern << " " << o.percent << (o.indels ? " indels" : "")
                                            << (complement ? " complement" : ""));
            // Every mode must find something on both strands; otherwise an empty dialog list would
            // pass the comparison trivially.
            const std::vector<Hit> expected = algorithmAnswers(algorithm, bases, mode.pattern, o);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(findAll(QString::fromLatin1(mode.pattern), o), expected);
            EXPECT_EQ(dialog->isListComplete(), true);
        }
    }
    // Translated matches cover three bases per letter.
    const std::vector<Hit> peptide = findAll(QStringLiteral("LLLL"), {.translation = true});
    ASSERT_FALSE(peptide.empty());
    for (const Hit& h : peptide)
        EXPECT_EQ(std::get<1>(h) - std::get<0>(h), 12);
    // With insertions and deletions the answers never overlap.
    const std::vector<Hit> indel = findAll(QStringLiteral("AA"), {.percent = 50, .indels = true});
    for (size_t i = 1; i < indel.size(); ++i)
        EXPECT_GE(std::get<0>(indel[i]), std::get<1>(indel[i - 1]));
}

TEST_F(FindDialogTest, BothStrandsAgreeWithFuzznucOnAGenomeForPatternsWithAmbiguityCodes)
{
    QFile fixture(dataPath(QStringLiteral("search/fuzznuc_NC_000913.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<std::pair<QString, int>, std::set<Hit>> expected;
    QTextStream in(&fixture);
    while (!in.atEnd()) {
        // Fixture lines hold pattern, mismatches, 1-based start, end and strand. Subtracting 1
        // from the start gives the dialog's 0-based, end-exclusive form, and "-" marks the
        // complement strand.
        const QStringList f = in.readLine().split(QLatin1Char(' '));
        if (f.size() != 5 || f[0].startsWith(QLatin1Char('#')))
            continue;
        expected[{f[0], f[1].toInt()}].insert({f[2].toInt() - 1, f[3].toInt(), f[4] == QLatin1String("-")});
    }
    ASSERT_EQ(expected.size(), 2u);
    open(fastaLetters(gunzipFile(dataPath(QStringLiteral("NC_000913.fna.gz")))));
    ASSERT_EQ(workspace->getSequence()->getLength(), 4639675);
    for (const auto& [search, hits] : expected) {
        const auto& [pattern, mismatches] = search;
        SCOPED_TRACE(pattern.toStdString());
        // 92 % of 12 letters allows one mismatch.
        const int percent = mismatches == 0 ? 100 : 92;
        // Hits of both strands are merged into a set, so only membership is compared and the order
        // the dialog lists them in does not matter.
        std::set<Hit> found;
        for (bool complement : {false, true}) {
            for (const Hit& h : findAll(pattern, {.complement = complement, .percent = percent}))
                found.insert(h);
        }
        EXPECT_EQ(found, hits);
    }
}

TEST_F(FindDialogTest, FindNextShowsAbuttingMatchesAndTheComplementStrandWithItsOwnCodes)
{
    open("ACGTACGT");
    set(QStringLiteral("ACGT"), {});
    // Two find-nexts give both ACGT copies, one abutting the other, and leave the second selected
    // and current in the list.
    findNext();
    findNext();
    EXPECT_EQ(entries(), (std::vector<Hit>{{0, 4, false}, {4, 8, false}}));
    EXPECT_EQ(selectedRegion(), (Hit{4, 8, false}));
    EXPECT_EQ(dialog->lbResult->currentIndex().row(), 1);
    // The same match again leaves one entry, which becomes current again.
    dialog->setSearchPosition(0);
    dialog->optionsChangedSlot();
    findNext();
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(dialog->lbResult->currentIndex().row(), 0);

    // GAYT on the complementary strand is ARTC on the direct one: AGTC matches, ACTC does not, although
    // it would with the ambiguity code turned into N.
    open("GGACTCGGAGTCGG");
    set(QStringLiteral("GAYT"), {.complement = true});
    findNext();
    EXPECT_EQ(entries(), (std::vector<Hit>{{8, 12, true}}));
    // Complement entries show the " C" suffix in the list as well.
    EXPECT_EQ(dialog->resultModel->data(dialog->resultModel->index(0), Qt::DisplayRole).toString(),
              QStringLiteral("find_result_from_9_to_12_complement_C C"));
    EXPECT_EQ(selectedRegion(), (Hit{8, 12, true}));
}

TEST_F(FindDialogTest, TheWrapAroundQuestionIsAnsweredBothWays)
{
    open("GGGGACGT");
    set(QStringLiteral("ACGT"), {.backward = true});
    // Searching left from position 2 finds nothing, so the dialog asks whether to continue from
    // the end. The preset yes answer lets it continue.
    dialog->setSearchPosition(2);
    prompts.answers = {true};
    findNext();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text,
              QStringLiteral("string_not_found ACGT\ncontinue_from_the_end_of_sequence?"));
    EXPECT_EQ(prompts.questions[0].caption, QStringLiteral("find_again_caption"));
    // From the very end: the last window of the sequence is looked at too.
    EXPECT_EQ(entries(), (std::vector<Hit>{{4, 8, false}}));

    open("ACGTGGGG");
    set(QStringLiteral("ACGT"), {});
    // Searching right from position 4 past the only copy asks about continuing from the beginning.
    // The no answer ends the search with no entries and no further message.
    dialog->setSearchPosition(4);
    prompts.questions.clear();
    prompts.answers = {false};
    findNext();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text,
              QStringLiteral("string_not_found ACGT\ncontinue_from_the_begining_of_sequence?"));
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A second fruitless scan asks again.
    open("GGGGGGGG");
    set(QStringLiteral("ACGT"), {});
    prompts.questions.clear();
    // The first yes causes another full scan, which fails again and asks a second time; the no
    // answer then ends the search.
    prompts.answers = {true, false};
    findNext();
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(entries().empty());
}

TEST_F(FindDialogTest, StopEndsAnIndelFindAllEarlyAndKeepsWhatWasFound)
{
    // A match every ten bases of 20 Mb: each call of the search returns long before its next report point.
    const int length = 20'000'000;
    open(repeated("ACACACACAG", length));
    set(QStringLiteral("ACACACACAC"), {.percent = 90, .indels = true});
    // While the search runs, the find-all button turns into a stop button and the pattern cannot
    // be edited.
    dialog->pbFindAll->click();
    ASSERT_TRUE(dialog->isSearching());
    EXPECT_EQ(dialog->pbFindAll->text(), QStringLiteral("stop_find_button"));
    EXPECT_FALSE(dialog->leFind->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->resultModel->size() > 0; }, 120000));
    dialog->pbFindAll->click();
    ASSERT_TRUE(waitIdle());
    const int kept = dialog->resultModel->size();
    EXPECT_GT(kept, 0);
    // With one match per 10-base unit there are about two million matches, so keeping fewer shows
    // that the stop ended the search early.
    EXPECT_LT(kept, length / 10 - 1);
    EXPECT_FALSE(dialog->isListComplete());
    EXPECT_EQ(dialog->pbFindAll->text(), QStringLiteral("find_all_button"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Not complete: find-next searches from the start rather than stepping to the entry after it.
    findNext();
    EXPECT_EQ(dialog->resultModel->size(), kept);
    EXPECT_EQ(std::get<0>(selectedRegion()), 0);

    // A dialog closed during a search stops and waits for its worker.
    dialog->pbFindAll->click();
    EXPECT_TRUE(dialog->isSearching());
    // Destroying the dialog with a search still running must return only after its worker has
    // stopped.
    dialog.reset();
}

TEST_F(FindDialogTest, ChoosingAnEntrySelectsItsRegionAndScrollsToIt)
{
    open("TTACGTTTACGTTT");
    findAll(QStringLiteral("ACGT"));
    // The selection is moved away first, so the checks below can only pass if the list click set
    // it.
    workspace->getSelection()->setRegion(0, 1, false, false);
    QTableView* list = dialog->lbResult;
    const QRect second = list->visualRect(dialog->resultModel->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(selectedRegion(), (Hit{8, 12, false}));
    EXPECT_EQ(scrolledTo.back(), 8);
    EXPECT_EQ(dialog->getLastFoundPosition(), 8);
    // For a rightward search the next search position is the end of the chosen match. After
    // switching to leftward, choosing an entry puts the position at its start, which is 2.
    EXPECT_EQ(dialog->getSearchPosition(), 12);
    dialog->rbLeft->setChecked(true);
    list->setCurrentIndex(dialog->resultModel->index(0));
    EXPECT_EQ(selectedRegion(), (Hit{2, 6, false}));
    EXPECT_EQ(dialog->getSearchPosition(), 2);
}

TEST_F(FindDialogTest, ResultsBecomeFeaturesThroughTheCreateFeaturesDialog)
{
    open("TTACGTTTACGTTT");
    // With no results, creating features runs no dialog at all.
    dialog->createFeatures();
    EXPECT_EQ(workspace->dialogRuns, 0);

    findAll(QStringLiteral("ACGT"));
    // ACGT is its own reverse complement, so the complement search lists the same two places and
    // replaces the direct list.
    findAll(QStringLiteral("ACGT"), {.complement = true});
    ASSERT_EQ(entries().size(), 2u);
    // The preset choice 1 picks the second button of the clear-results question, so the list and
    // its status stay.
    prompts.choices = {1};
    dialog->pbFeatures->click();
    EXPECT_EQ(workspace->dialogRuns, 1);
    EXPECT_EQ(workspace->groupName, QStringLiteral("misc_feature"));
    EXPECT_EQ(workspace->defaultKey, QStringLiteral("misc_feature"));
    ASSERT_EQ(workspace->regions.size(), 2u);
    EXPECT_EQ(workspace->regions[1].start, 8);
    EXPECT_EQ(workspace->regions[1].end, 12);
    EXPECT_EQ(workspace->regions[1].complement, 1);
    ASSERT_EQ(prompts.choiceButtons.size(), 1);
    EXPECT_EQ(prompts.choiceButtons[0], (QStringList{"clear_results_yes", "clear_results_no"}));
    // The second button keeps the list and its status.
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(dialog->statusBar->text(), QStringLiteral("2 item(s) found."));

    // The preset choice 0 clears the list, which also stops it from counting as complete.
    prompts.choices = {0};
    dialog->pbFeatures->click();
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(dialog->isListComplete());

    // Cancelled: no question.
    findAll(QStringLiteral("ACGT"));
    // A cancelled create-features run asks nothing, so the count of choice questions stays at 2
    // and the list is kept.
    workspace->createAccepted = false;
    dialog->pbFeatures->click();
    EXPECT_EQ(prompts.choiceButtons.size(), 2);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(FindDialogTest, MillionsOfMatchesAreListedAndCreatingThemAsksFirst)
{
    // One more match than kManyFeatures triggers the confirmation question before the
    // create-features dialog opens.
    const int length = FindDialog::kManyFeatures + 1;
    open(repeated("A", length));
    EXPECT_EQ(findAll(QStringLiteral("A")).size(), static_cast<size_t>(length));
    EXPECT_EQ(dialog->statusBar->text(), QStringLiteral("%1 item(s) found.").arg(length));
    // Declining the confirmation skips the create-features run entirely. Accepting it then hands
    // every listed match over as a region.
    prompts.answers = {false};
    dialog->pbFeatures->click();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("create_%1_features_question").arg(length));
    EXPECT_EQ(workspace->dialogRuns, 0);
    prompts.answers = {true};
    prompts.choices = {1};
    dialog->pbFeatures->click();
    EXPECT_EQ(workspace->dialogRuns, 1);
    EXPECT_EQ(workspace->regions.size(), static_cast<size_t>(length));
}

TEST_F(FindDialogTest, NoSearchWithoutSequenceLetters)
{
    // An empty sequence makes find-all report a message and start no worker.
    open("");
    set(QStringLiteral("A"), {});
    dialog->pbFindAll->click();
    EXPECT_FALSE(dialog->isSearching());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("no_sequence_to_search_text"));
}
