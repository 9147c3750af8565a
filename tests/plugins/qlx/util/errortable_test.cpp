#include <plugins/qlx/util/errortable.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTranslator>

using namespace qlx::util;

namespace {

ThresholdTable read(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    buffer.readAll(); // the reader starts from the beginning wherever the file stands
    return readErrorTable(buffer);
}

std::string dump(const ThresholdTable& table)
{
    QString out;
    for (const ThresholdRow& row : table)
        out += QStringLiteral("(%1,%2,%3)").arg(row.threshold, row.fnRate, row.fpRate);
    return out.toStdString();
}

TEST(ErrorTable, ReadsRowsAfterTheHeader)
{
    const struct {
        const char* text;
        const char* rows;
    } cases[] = {
        {"", ""},
        {"threshold FN FP\n", ""},
        {"1 2 3 header with numbers\n0.5 0.1 0.01\n", "(0.5,0.1,0.01)"},
        {"h\n  0.5 \t\t0.1   0.01\t\n", "(0.5,0.1,0.01)"},
        {"h\r\n0.5 0.1 0.01\r\n0.9 0.3 less\r\n", "(0.5,0.1,0.01)(0.9,0.3,0)"},
        {"h\n0.9 less 0.2\n", "(0.9,less,0.2)"},
        {"h\n0.9\n", "(0.9,,)"},
        {"h\n0.9 0.1\n", "(0.9,0.1,)"},
        {"h\n0.9 0.1 0.2 extra fields\n", "(0.9,0.1,0.2)"},
        {"h\n\n   \n\t\n0.9 0.1 0.2", "(0.9,0.1,0.2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(read(c.text)), c.rows) << "input: " << c.text;
}

// The form would read a field that is no number as 0 (a threshold of 0 makes features without a
// word); such a table is named with its line and value instead.
TEST(ErrorTable, ARowThatCannotBeUsedIsNamed)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"threshold FN FP\n-0.35 0.303 5.00e-02 4.75e-02\n\n-0.036 0.461 less 1.80e-02\n", ""},
        {"threshold FN FP\n-0.35 0.303 5.00e-02\n\nabc 0.461 2.00e-02\n",
         "t.ert, line 4: the threshold \"abc\" is not a number."},
        {"h\n0.5 less 0.1\n", "t.ert, line 2: the FN rate \"less\" is not a number of 0 or more."},
        {"h\n0.5 0.1 -0.1\n", "t.ert, line 2: the FP rate \"-0.1\" is not a number of 0 or more."},
        {"h\n0.5 0.1\n", "t.ert, line 2: the FP rate \"\" is not a number of 0 or more."},
        {"h\r\n0.5 0.1 0.2\r\ninf 0.1 0.2\r\n", "t.ert, line 3: the threshold \"inf\" is not a number."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorTableProblem(read(c.text), "t.ert").toStdString(), c.problem) << "input: " << c.text;
}

// A field emptied with its tab left in place: split at white space, the fields after it move left and
// the row still reads as numbers (its FN rate taken for the threshold). Only its field count, set
// against the table's other rows, shows it.
TEST(ErrorTable, ARowWithAFieldLessThanTheOthersIsNamed)
{
    const QByteArray header = "threshold\tFN\tFP\tFP_shuffled\t# site\n";
    const QByteArray rows = "-0.350\t0.303\t5.00e-02\t4.75e-02\n"
                            "-0.036\t0.461\t2.00e-02\t1.80e-02\n"
                            "0.166\t0.551\t9.98e-03\t8.63e-03\n";
    const struct {
        const char* what;
        QByteArray text;
        const char* problem;
    } cases[] = {
        {"whole", header + rows, ""},
        {"threshold emptied", header + QByteArray(rows).replace("-0.036\t", "\t"),
         "t.ert, line 3: the row has 3 fields where the table's other rows have 4."},
        {"FN rate emptied", header + QByteArray(rows).replace("\t0.551\t", "\t\t"),
         "t.ert, line 4: the row has 3 fields where the table's other rows have 4."},
        {"last field emptied", header + QByteArray(rows).replace("\t4.75e-02", "\t"),
         "t.ert, line 2: the row has 3 fields where the table's other rows have 4."},
        {"blanks, CR LF", "h\r\n0.5 0.1 0.01 0.02\r\n  0.1 0.01 0.02\r\n0.9 0.3 less 0.01\r\n",
         "t.ert, line 3: the row has 3 fields where the table's other rows have 4."},
        {"two rows, one short", "h\n0.5 0.1 0.01 0.02\n0.1 0.01 0.02\n",
         "t.ert, line 3: the row has 3 fields where the table's other rows have 4."},
        // A note after the fields of a few rows is more, not less: the others are whole.
        {"notes on some rows", "h\n0.5 0.1 0.01 see\n0.6 0.2 0.005\n0.7 0.3 0.001\n", ""},
        // A value that is no number is named before the count.
        {"short and no number", "h\n0.5 0.1 0.01 0.02\n0.6 x 0.005\n",
         "t.ert, line 3: the FN rate \"x\" is not a number of 0 or more."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorTableProblem(read(c.text), "t.ert").toStdString(), c.problem) << c.what;
}

TEST(ErrorTable, ProblemsAreNamedInRussianWithTheProgramsCatalogue)
{
    int argc = 1;
    char name[] = "errortable_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(":/transl/vx_impl_ru.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&russian));
    EXPECT_EQ(errorTableProblem(read("h\n0.5 0.1 0.01 0.02\n0.1 0.01 0.02\n"), "t.ert").toStdString(),
              std::string("t.ert, строка 3: полей в строке: 3, а в остальных строках таблицы: 4."));
    EXPECT_EQ(errorTableProblem(read("h\nabc 0.1 0.01\n"), "t.ert").toStdString(),
              std::string("t.ert, строка 2: порог \"abc\" не является числом."));
    EXPECT_EQ(errorTableProblem(read("h\n0.5 less 0.01\n"), "t.ert").toStdString(),
              std::string("t.ert, строка 2: доля пропусков (FN) \"less\" не является числом не меньше 0."));
    EXPECT_EQ(errorTableProblem(read("h\n0.5 0.1 -1\n"), "t.ert").toStdString(),
              std::string("t.ert, строка 2: доля ложных срабатываний (FP) \"-1\" не является числом не меньше 0."));
    QCoreApplication::removeTranslator(&russian);
}

TEST(ErrorTable, LongLinesStayWhole)
{
    // A row padded far past any fixed buffer must stay one row, not split into pieces.
    const QByteArray header = "header " + QByteArray(1000, 'h') + "\n";
    const QByteArray row = "0.85" + QByteArray(600, ' ') + "0.2" + QByteArray(600, '\t') + "0.001\n";
    EXPECT_EQ(dump(read(header + row + "0.9 0.3 less\n")), "(0.85,0.2,0.001)(0.9,0.3,0)");
}

TEST(ErrorTable, ReadsAFileFromItsStart)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("Threshold FN FP\n0.7 0.2 0.05\n");
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(dump(readErrorTable(file)), "(0.7,0.2,0.05)");
}

} // namespace
