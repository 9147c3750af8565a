// The translation-index plug-in: computes the translation index of the workspace's genome with the
// quiller library and annotates the coding sequences with it ("ORF" features with "eei"), and offers
// the "Quiller graph" of those values.
#include "cfdformquiller.h"
#include "quillergraph.h"

#include <plugins/qlx/util/pluginframe.h>

#include <openapi/workspace.h>

#include <QDir>
#include <QFileInfo>

namespace qlx::quillix {

namespace {

// 16 x 16, 21 colours: a quill over a codon ladder.
const char* const pluginIcon[] = {
    "16 16 21 1",
    ". c None",
    "a c #101010", "b c #202840", "c c #303860", "d c #404880", "e c #5058A0",
    "f c #6068B0", "g c #7078C0", "h c #8088D0", "i c #9098E0", "j c #A0A8F0",
    "k c #803010", "l c #A04020", "m c #C05030", "n c #E06040", "o c #F08050",
    "p c #F0A070", "q c #F0C090", "r c #F0E0B0", "s c #FFFFFF", "t c #C0C0C0",
    "..............ab",
    ".............abc",
    "............abcd",
    "...........abcde",
    "..........abcdef",
    ".........abcdefg",
    "........abcdefgh",
    ".......abcdefgh.",
    "......abcdefgh..",
    ".....abcdefg....",
    "....aa.........." ,
    "...a............",
    "..klmnopqr......",
    "..t.t.t.t.......",
    "..klmnopqr......",
    "ss..............",
};

// A path as the user or the environment gave it: an existing folder as it is, anything else by the
// folder that would contain it.
QString normalisedFolder(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QFileInfo info(trimmed);
    if (info.isDir())
        return info.absoluteFilePath();
    return info.absolutePath();
}

QString initialTemporaryFolder()
{
    QString env = qEnvironmentVariable("TEMP");
    if (env.isNull())
        env = qEnvironmentVariable("TMP");
    const QString folder = normalisedFolder(env);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

class PluginQuiller : public util::PluginFrame {
    Q_OBJECT
public:
    explicit PluginQuiller(const util::PluginContext& context)
        : PluginFrame(context, QStringLiteral("Quiller"), QStringLiteral("0.0"), tr("Annotate ORFs with Quiller"),
                      pluginIcon),
          temporaryFolder(initialTemporaryFolder()),
          // The shipped parameter files lie in "config" beside the plug-in's library.
          configurationFolder(QDir(folder()).absoluteFilePath(QStringLiteral("config")))
    {
    }

    ~PluginQuiller() override
    {
        if (graphFactoryId != 0)
            getWorkspace()->unregisterGraphAlgorithmFactory(graphFactoryId);
    }

    bool finishLoading() override
    {
        graphFactoryId = getWorkspace()->registerGraphAlgorithmFactory(&graphFactory);
        return graphFactoryId != 0;
    }

public slots:
    void run() override
    {
        auto* form = new CfdFormQuiller(getWorkspace(), &temporaryFolder, &configurationFolder, folder());
        if (getWorkspace()->runCreateFeaturesDialog(form, form, QStringLiteral("Quiller"), QStringLiteral(" properties")))
            graphFactory.refreshGraphs();
    }

private:
    QDir temporaryFolder;
    QDir configurationFolder;
    QuillerGraphAlgorithmFactory graphFactory;
    int graphFactoryId = 0;
};

} // namespace qlx::quillix

QLX_PLUGIN(qlx::quillix::PluginQuiller)

#include "pluginquiller.moc"
