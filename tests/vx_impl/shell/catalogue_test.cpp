/*
 * Checks the translation catalogue from several sides. Every message id that lupdate finds in the
 * program's sources must have a finished translation in the shipped .ts file, and that file must
 * hold no context or message twice. The catalogue compiled into the program must load into a
 * QTranslator and answer by context. The sequence library's English texts, which lupdate cannot
 * see, must be covered, and Qt's own catalogue must load as well. messagesOf reads the shipped
 * file and the file that lupdate writes in the same way, as sets of context and source pairs, so
 * the two can be compared directly.
 */
#include "../qtapplication.h"

#include <vx_impl/shell/programentry.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <utility>

namespace {

using Message = std::pair<QString, QString>; // context, message id

// The translated messages of a .ts file; with all true, every message, translated or not.
QSet<Message> messagesOf(const QString& tsPath, bool all)
{
    QSet<Message> messages;
    QFile file(tsPath);
    // An unreadable file gives an empty set; in the first test this shows up as every message
    // lacking a text rather than as a separate failure.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    // context is set at each name element and source at each source element, and both keep their
    // values until the next one, so a translation is paired with the most recent source read
    // before it in the same context.
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // A translation counts only when it is neither marked unfinished nor empty; with all
            // set, every message counts whatever its translation holds.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            if (all || (!unfinished && !text.isEmpty()))
                messages.insert({context, source});
        }
    }
    return messages;
}

// Contexts whose texts are English as written and have no catalogue entry.
const QSet<QString> englishContexts = {QStringLiteral("ComponentManager")};

} // namespace

TEST(Catalogue, EveryMessageIdTheProgramUsesHasADisplayText)
{
    QTemporaryDir dir;
    const QString used = dir.filePath(QStringLiteral("used.ts"));
    QProcess lupdate;
    // lupdate scans the program's sources recursively into a new .ts file in the temporary
    // directory; the wait allows 120000 ms, two minutes, and a failing exit code prints lupdate's
    // error output.
    lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE),
                  {QStringLiteral("-silent"), QStringLiteral("-recursive"), QStringLiteral(VX_IMPL_SOURCE_DIR),
                   QStringLiteral("-ts"), used});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();

    const QSet<Message> shipped = messagesOf(QStringLiteral(CATALOGUE_TS), false);
    const QSet<Message> usedMessages = messagesOf(used, true);
    // Requiring more than 50 messages catches a scan that silently found nothing, which would
    // otherwise let the loop below pass with nothing checked.
    ASSERT_GT(usedMessages.size(), 50);
    for (const Message& m : usedMessages) {
        if (englishContexts.contains(m.first))
            continue;
        EXPECT_TRUE(shipped.contains(m)) << "no display text for \"" << qPrintable(m.second) << "\" in context "
                                         << qPrintable(m.first);
    }
}

// Branches add their texts to the catalogue side by side, so a context can land twice; lrelease takes that
// silently, but a second copy of a message is the one a translator forgets to keep in step.
TEST(Catalogue, EachContextAndEachMessageAppearsOnce)
{
    QFile file(QStringLiteral(CATALOGUE_TS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QSet<QString> contexts;
    QSet<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Each name element opens a context, and a name seen before means that context was added
        // twice. Messages are keyed by context and source together, so the same source text in two
        // different contexts is allowed.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            EXPECT_FALSE(contexts.contains(context)) << "context " << qPrintable(context) << " appears twice";
            contexts.insert(context);
        } else if (xml.name() == QLatin1String("source")) {
            const Message m{context, xml.readElementText()};
            EXPECT_FALSE(messages.contains(m)) << "\"" << qPrintable(m.second) << "\" appears twice in context "
                                               << qPrintable(m.first);
            messages.insert(m);
        }
    }
    // A parse error ends the loop early, because atEnd turns true on an error, so without this
    // check a broken file could pass the duplicate checks after only part of it was read.
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    // No contexts at all would mean nothing was read, which would leave the checks above untested.
    EXPECT_FALSE(contexts.isEmpty());
}

TEST(Catalogue, TheCompiledInCatalogueTranslatesInContext)
{
    const QByteArray catalogue = findEmbeddedData(QString::fromLatin1(catalogueName));
    ASSERT_FALSE(catalogue.isEmpty());
    // The two calls must return the very same buffer, which is checked by comparing data pointers
    // rather than contents: a rebuilt copy with equal bytes would fail.
    EXPECT_EQ(findEmbeddedData(QString::fromLatin1(catalogueName)).constData(), catalogue.constData())
        << "a block is built once and kept";
    QTranslator translator;
    // The compiled catalogue is loaded straight from the embedded bytes; its size is narrowed to
    // int for QTranslator::load.
    ASSERT_TRUE(translator.load(reinterpret_cast<const uchar*>(catalogue.constData()), static_cast<int>(catalogue.size())));
    // A known id gives its Russian display text in its own context, the %1 placeholder survives in
    // the second message, and an unknown id gives an empty string.
    EXPECT_EQ(translator.translate("MainMenus", "main_menu_file"), QStringLiteral("&Файл"));
    EXPECT_EQ(translator.translate("MainWindow", "file_not_found : \"%1\""), QStringLiteral("Файл не найден: \"%1\""));
    EXPECT_TRUE(translator.translate("MainMenus", "no_such_id").isEmpty());
}

// The sequence library reports its errors in English source texts under these contexts (lupdate cannot
// see them all: the formats pass them through small helpers); each one reaches the user in a message box.
TEST(Catalogue, SequenceLibraryMessagesAreTranslated)
{
    const QByteArray catalogue = findEmbeddedData(QString::fromLatin1(catalogueName));
    QTranslator translator;
    ASSERT_TRUE(translator.load(reinterpret_cast<const uchar*>(catalogue.constData()), static_cast<int>(catalogue.size())));
    const std::pair<const char*, const char*> messages[] = {
        {"DNAUtils", "All supported formats"},
        {"DNAUtils", "ABIF files"},
        {"DNAUtils", "Raw sequence files"},
        {"DNAUtils", "DMX files"},
        {"DNAUtils", "EMBL files"},
        {"DNAUtils", "Fasta files"},
        {"DNAUtils", "GenBank files"},
        {"DNAUtils", "Standard chromatogramm files"},
        {"DNAUtils", "All files"},
        {"DNAUtils", "File not found %1!"},
        {"DNAUtils", "Can't read from file %1!"},
        {"DNAUtils", "File type not supported %1!"},
        {"DNAUtils", "File %1 is empty!"},
        {"DNAUtils", "%1 is not a regular file!"},
        {"DNAUtils", "Illegal gap size %1"},
        {"DNAUtils", "Joined sequence is too long: %1 bases"},
        {"DNAUtils", "Inconsistent sequence types detected"},
        {"DNAUtils", "Operation interrupted by the user."},
        {"DNAUtils", "Can't parse file content %1!"},
        {"DNAUtils", "Record %1 does not fit into the joined sequence"},
        {"DNADocument", "Couldn't open file for reading: %1!"},
        {"DNADocument", "Couldn't open file for writing: %1!"},
        {"DNADocument", "Error while reading from file %1!"},
        {"DNADocument", "Error while writing file: %1!"},
        {"DNADocument", "Can't save one record over the multi-record file %1!"},
        {"DNADocument", "Can't save feature %1 at %2: %3"},
        {"DNADocument", "a feature key is one word, without blanks."},
        {"DNADocument", "its key holds a character that no file can hold."},
        {"DNADocument", "qualifier %1 holds a character that no file can hold."},
        {"DNADocument", "Invalid feature table header: %1!"},
        {"DNADocument", "Corrupted file: %1!"},
        {"DNADocument", "Saving in this format is not supported"},
        {"DNADocument", "File %1 seems cut short (%2): LOCUS gives %3 bases, %4 were read; %5 features lie past the end."},
        {"DNADocument", "no ORIGIN line"},
        {"DNADocument", "no closing \"//\" line"},
        {"DNADocument", "the sequence ends early"},
        {"DNADocument", "File %1 seems cut short (%2): the ID line gives %3 bases, %4 were read; %5 features lie past the end."},
        {"DNADocument", "no SQ line"},
        {"DNADocument", "File %1 seems cut short: it ends inside the %2 line that starts its last record."},
        {"DmxDocument", "All matches"},
        {"FeaturedDocument", "Couldn't open file for reading: %1!"},
        {"FeaturedDocument", "Operation aborted by user"},
        {"FeaturedDocument",
         "%1 features refer to other entries and cannot be shown; they are kept and saved as read."},
        {"MultiDocOpenDialogBase", "(%1 contigs found)"},
        {"MultiDocOpenDialogBase", "unknown"},
    };
    for (const auto& [context, text] : messages) {
        // Each text must translate to something non-empty, and the translation must hold %1
        // exactly when the source does, so a placeholder is neither lost nor added. Only %1 is
        // compared; the higher placeholders in some texts are not checked here.
        const QString shown = translator.translate(context, text);
        EXPECT_FALSE(shown.isEmpty()) << context << ": " << text;
        EXPECT_EQ(shown.contains(QLatin1String("%1")), QByteArray(text).contains("%1")) << text;
    }
}

// Qt's own dialogs (the file choosers above all) speak the language of ours.
TEST(Catalogue, QtCatalogueIsLoadedBesideOurs)
{
    QTranslator translator;
    // loadQtCatalogue fills the given translator, and a single QFileDialog string is checked, so
    // this fails on any machine where Qt's Russian catalogue is not installed.
    ASSERT_TRUE(loadQtCatalogue(translator)) << "Qt's Russian catalogue is not installed";
    EXPECT_EQ(translator.translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
}
