/*
 * Tests the config reader and its helpers. parse feeds text through a QBuffer into readConfig, and
 * dump flattens the result to one comparable string. Case tables check section and option parsing,
 * and ConfigCheck tests check the file, line and value named in the first problem. The last tests
 * cover toSiteSections and optionMapFromText.
 */
#include <plugins/qlx/util/configfile.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

using namespace qlx::util;

namespace {

ConfigFile parse(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    ConfigFile config;
    // The prefilled section proves readConfig replaces the config's contents instead of merging:
    // any dump showing "stale" fails.
    config.sections["stale"]["x"] = "1"; // replaced by what is read
    readConfig(buffer, config);
    return config;
}

// "[section] name=value name=value | [section] ..." in map order.
std::string dump(const ConfigFile& config)
{
    // Sections and options come out in map key order. For example, S{a=9,b=2} and T{c=3} dump as
    // "[S] a=9 b=2 | [T] c=3".
    QByteArray out;
    for (auto section = config.sections.cbegin(); section != config.sections.cend(); ++section) {
        if (!out.isEmpty())
            out += " | ";
        out += "[" + section.key() + "]";
        for (auto option = section.value().cbegin(); option != section.value().cend(); ++option)
            out += " " + option.key() + "=" + option.value();
    }
    return out.toStdString();
}

// The expected results show these rules. Blanks are trimmed around names, values and section
// names, and "#" starts a comment. A repeated section merges, with the later value winning. Empty
// sections vanish, options before any section go to the "" section, a line "[" or "[ CRP" without
// a closing bracket is ignored, and "[x]y]" names section "x]y". Section order is case-sensitive:
// "A" before "a" before "b".
TEST(ConfigFile, ReadsSectionsOptionsAndComments)
{
    const struct {
        const char* text;
        const char* sections;
    } cases[] = {
        {"", ""},
        {"[CRP]\nwin   =   21    # window\n", "[CRP] win=21"},
        {"[ CRP ]\na=1\n", "[CRP] a=1"},
        // Without its closing bracket the line is ignored; the option stays in the section before.
        {"[A]\na=1\n[ CRP\nb=2\n", "[A] a=1 b=2"},
        {"[A]\na=b=c\n", "[A] a=b=c"},
        {"a=1\n[S]\nb=2\n", "[] a=1 | [S] b=2"},
        {"[S]\na=1\n[T]\nc=3\n[S]\nb=2\na=9\n", "[S] a=9 b=2 | [T] c=3"},
        {"[empty]\n[S]\nx=1\n", "[S] x=1"},
        {"[S]\nno equals sign\n# a=1\n\n   \n", ""},
        {"\t[S]\t\r\n\tname\t=\tvalue with blanks\t\r\n", "[S] name=value with blanks"},
        {"[S]\nlast=line without end", "[S] last=line without end"},
        {"[S]\n=value\nname=\n", "[S] =value name="},
        {"[]\na=1\n[x]y]\nb=2\n", "[] a=1 | [x]y] b=2"},
        {"[\na=1\n", "[] a=1"},
        {"[b]\nx=1\n[A]\nx=1\n[a]\nx=1\n", "[A] x=1 | [a] x=1 | [b] x=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(parse(c.text)), c.sections) << "input: " << c.text;
}

TEST(ConfigFile, ReadsLinesOfAnyLength)
{
    // A 100000-byte value checks that no fixed line buffer truncates it or splits it into a second
    // option.
    const QByteArray longValue(100000, 'v');
    const ConfigFile config = parse("[S]\nlong=" + longValue + "\nshort=1\n");
    EXPECT_EQ(config.sections["S"]["long"], longValue);
    EXPECT_EQ(config.sections["S"]["short"], "1");
}

// A check names the file, the line the value stands on (comments, blank lines and an option set
// twice counted as written) and the value; only the first problem is kept.
TEST(ConfigCheck, NamesTheFileLineAndValueOfTheFirstBadOne)
{
    const ConfigFile config = parse("# sites\n\n[CRP]\nwin=21  # bases\nwin = 24x\ncenter=-1\nlimit=nan\n"
                                    "[Fur]\nwin=19\ncenter=9\nlimit=-2.5e-3\n");
    const auto first = [&config](const std::function<void(ConfigCheck&)>& checks) {
        ConfigCheck check(config, "/home/sites.conf");
        checks(check);
        return check.problem().toStdString();
    };
    EXPECT_EQ(first([](ConfigCheck& c) {
                  // All Fur values fit their ranges, so the problem stays empty. The missing
                  // optional "step" returns the fallback given as the last argument.
                  EXPECT_EQ(c.wholeNumber("Fur", "win", 1, 100, true), 19);
                  EXPECT_EQ(c.wholeNumber("Fur", "center", 0, 18, true), 9);
                  EXPECT_EQ(c.realNumber("Fur", "limit", true), -2.5e-3);
                  EXPECT_EQ(c.wholeNumber("Fur", "step", 1, 9, false, 1), 1);
              }),
              "");
    EXPECT_EQ(first([](ConfigCheck& c) {
                  // A bad value returns the supplied fallback 7, and the later bad "center" check
                  // does not replace the first message.
                  EXPECT_EQ(c.wholeNumber("CRP", "win", 1, 100, true, 7), 7);
                  c.wholeNumber("CRP", "center", 0, 9, true);
              }),
              "/home/sites.conf, line 5: win = \"24x\" in [CRP]: not a whole number from 1 to 100.");
    EXPECT_EQ(first([](ConfigCheck& c) { c.wholeNumber("CRP", "center", 0, 9, true); }),
              "/home/sites.conf, line 6: center = \"-1\" in [CRP]: not a whole number from 0 to 9.");
    EXPECT_EQ(first([](ConfigCheck& c) { c.realNumber("CRP", "limit", false); }),
              "/home/sites.conf, line 7: limit = \"nan\" in [CRP]: not a number.");
    // A required option that is absent gives a section-level message without a line number.
    EXPECT_EQ(first([](ConfigCheck& c) { c.wholeNumber("Fur", "number", 0, 9, true); }),
              "/home/sites.conf: the section [Fur] gives no number.");
}

TEST(SiteSections, ConvertsSectionsToSites)
{
    // The "id" option renames section "A" to site "X", and sections without one take their own
    // name as id. The converted "b" reads step as "1", not the written 5.
    const SiteSections sites =
        toSiteSections(parse("[b]\nwin=21\nstep=5\n[A]\nid=X\n[a]\nnumber=3\n"));
    EXPECT_EQ(sites.siteIds(), (QStringList{"X", "a", "b"}));
    EXPECT_EQ(sites.section("b").value("win"), "21");
    EXPECT_EQ(sites.section("b").value("step"), "1");
    EXPECT_EQ(sites.section("b").value("id"), "b");
    EXPECT_EQ(sites.section("a").value("number"), "3");
    EXPECT_TRUE(sites.section("a").value("absent").isEmpty());

    // Options without a section make one site with the empty name and an empty id.
    const SiteSections unnamed = toSiteSections(parse("win=21\n"));
    EXPECT_EQ(unnamed.siteIds(), QStringList{QString()});
    EXPECT_EQ(unnamed.section(QString()).value("win"), "21");
}

// section() on a missing name returns a reference to the shared static emptyOptions. findSection
// returns nullptr there, so writes can only go through a found section, and the shared map stays
// empty.
TEST(SiteSections, MissingSectionIsTheSharedEmptyMapAndNeverWritable)
{
    SiteSections sites = toSiteSections(parse("[CRP]\nwin=21\n"));
    EXPECT_EQ(&sites.section("absent"), &SiteSections::emptyOptions());
    EXPECT_EQ(sites.findSection("absent"), nullptr);
    OptionMap* crp = sites.findSection("CRP");
    ASSERT_NE(crp, nullptr);
    crp->insert("profile_name", "/home/u/x.prf");
    EXPECT_EQ(sites.section("CRP").value("profile_name"), "/home/u/x.prf");
    EXPECT_TRUE(SiteSections::emptyOptions().isEmpty());
}

// The text is trimmed and split on "|". Empty pieces and pieces without "=" are dropped, and a
// later duplicate wins. Unlike a config file line, "a=b=c" keeps only "b" as the value.
TEST(OptionMap, BuildsFromPipeJoinedPairs)
{
    const struct {
        const char* text;
        OptionMap options;
    } cases[] = {
        {"", {}},
        {"  a=1|b=2  ", {{"a", "1"}, {"b", "2"}}},
        {"a=1||noequals|b=", {{"a", "1"}, {"b", ""}}},
        {"a=1|a=2", {{"a", "2"}}},
        {"a=b=c", {{"a", "b"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(optionMapFromText(c.text), c.options) << "text: " << c.text;
    EXPECT_NE(optionMapFromText("a=1"), optionMapFromText("a=2"));
}

} // namespace
