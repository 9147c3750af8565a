/*
 * Checks the help manual in both its source folder and its built folder, whose paths come from two
 * build macros. Topic pages are the .html files under topics; the built folder must hold the same
 * list, the index must link to each topic, every local link on the index and topic pages must
 * reach an existing file, and every topic must link back to the index. Links are compared as
 * cleaned absolute paths, so "../index.html" from a topic matches the index path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QString sourceDir = QStringLiteral(MANUAL_SOURCE_DIR);
const QString builtDir = QStringLiteral(MANUAL_BUILT_DIR);

// The manual's topic pages, as paths relative to the manual's folder ("topics/finddialog.html").
QStringList topicPages(const QString& manualDir)
{
    QStringList pages;
    for (const QString& name : QDir(manualDir + QStringLiteral("/topics")).entryList({QStringLiteral("*.html")}, QDir::Files))
        pages.append(QStringLiteral("topics/") + name);
    return pages;
}

// The pages a page links to within the manual, as clean absolute paths; links out of the manual
// (a scheme such as http: or mailto:) and the anchor part of a link are left aside.
QStringList linkedPages(const QString& pagePath)
{
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // Only double-quoted href values are matched; single-quoted or unquoted ones are not seen.
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*:"), QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (const QRegularExpressionMatch& match : href.globalMatch(text)) {
        QString target = match.captured(1);
        if (scheme.match(target).hasMatch())
            continue;
        // Only the part before '#' names the page; a bare "#anchor" becomes empty and is skipped.
        target = target.section(QLatin1Char('#'), 0, 0);
        if (target.isEmpty())
            continue;
        // Relative targets are resolved against the page's own folder and cleaned, so
        // "../index.html" from topics/x.html equals the index's path.
        links.append(QDir::cleanPath(QFileInfo(pagePath).absolutePath() + QLatin1Char('/') + target));
    }
    return links;
}

} // namespace

TEST(Manual, EveryTopicPageIsInstalledAndReachableFromTheIndex)
{
    const QStringList topics = topicPages(sourceDir);
    ASSERT_FALSE(topics.isEmpty());
    // The built manual must hold exactly the source topics, in the same order.
    EXPECT_EQ(topicPages(builtDir), topics);

    const QString index = builtDir + QStringLiteral("/index.html");
    const QStringList fromIndex = linkedPages(index);
    // A set makes each lookup below independent of where or how often the index links a page.
    const QSet<QString> linked(fromIndex.cbegin(), fromIndex.cend());
    for (const QString& topic : topics)
        EXPECT_TRUE(linked.contains(QDir::cleanPath(builtDir + QLatin1Char('/') + topic)))
            << qPrintable(topic) << " is not linked from the index";
}

TEST(Manual, EveryLinkLeadsToAPageAndEveryTopicBackToTheIndex)
{
    // Cleaned the same way as linkedPages, so a topic's link back compares equal as a string.
    const QString index = QDir::cleanPath(builtDir + QStringLiteral("/index.html"));
    QStringList pages = {QStringLiteral("index.html")};
    pages += topicPages(builtDir);
    for (const QString& page : pages) {
        const QStringList links = linkedPages(builtDir + QLatin1Char('/') + page);
        for (const QString& link : links)
            EXPECT_TRUE(QFileInfo(link).isFile()) << qPrintable(page) << " links to a missing " << qPrintable(link);
        // The index is not required to link to itself.
        if (page != QStringLiteral("index.html")) {
            EXPECT_TRUE(links.contains(index)) << qPrintable(page) << " does not lead back to the index";
        }
    }
}
