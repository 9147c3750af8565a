/*
 * Runs the external operon engine over the workspace's features and sequence and turns its output
 * into operon features. The properties form keeps distance and tempDir current through setDistance
 * and setPath. createFeatures checks the chosen folder, makes a work folder for the run and chains
 * four steps: write the GenBank input, write the config, run the engine and load its genes file.
 * Each step reports its own failure in a box and stops the rest. The engine's path comes from the
 * settings, then the plug-in's folder, then the user, in that order.
 */
#include "plugincarrel.h"

#include "operonloader.h"
#include "propertiesform.h"

#include <plugins/qlx/util/environment.h>
#include <plugins/qlx/util/pluginprompts.h>
#include <plugins/qlx/util/processrunner.h>

#include <openapi/lasterrortext.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace qlx::carrel {

namespace {

// 16 x 16: three genes on one strand under the bracket that makes them one operon.
const char* const carrelIcon[] = {
    "16 16 3 1",
    ". c None",
    "# c #1f5f9f",
    "o c #c04020",
    "................",
    "................",
    "oooooooooooooooo",
    "o..............o",
    "o..............o",
    "................",
    "................",
    "###..###...###..",
    "####.####..####.",
    "#####.####.#####",
    "####.####..####.",
    "###..###...###..",
    "................",
    "................",
    "################",
    "................",
};

// The file names the engine works with; the input's stem names its outputs.
const QString genBankName = QStringLiteral("temp.gbk");
// configName reaches the engine as an absolute path; genesName is the file in the run's folder
// that loadOperons reads afterwards.
const QString configName = QStringLiteral("carrel.conf");
const QString genesName = QStringLiteral("genes_temp.txt");

// An empty path gives a null text, so callers can still test for no folder. Any other path is made
// absolute against the process's current directory and cleaned, e.g. "a/../b" becomes
// "<current>/b".
QString makeAbsolutePath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

PluginCarrel::PluginCarrel(const util::PluginContext& context)
    : PluginFrame(context, tr("Carrel"), QStringLiteral("0.0.1"), QString(), carrelIcon), tempDir(defaultTempDir())
{
}

QString PluginCarrel::defaultTempDir()
{
    // The root is trimmed first, so a root of only blanks also falls back to the home directory.
    const QString directory = makeAbsolutePath(util::temporaryRoot().trimmed());
    return directory.isEmpty() ? QDir::homePath() : directory;
}

QString PluginCarrel::engineName()
{
    return util::executableName(QStringLiteral("_carrel_05"));
}

void PluginCarrel::run()
{
    openPropertiesForm();
}

void PluginCarrel::openPropertiesForm()
{
    // A new form for every call, since the dialog adopts it as its child and deletes it. Its
    // signals write distance and tempDir straight into this object while the dialog runs.
    auto* form = new PropertiesForm(distance, tempDir);
    connect(form, &PropertiesForm::distanceChanged, this, &PluginCarrel::setDistance);
    connect(form, &PropertiesForm::pathChanged, this, &PluginCarrel::setPath);
    getWorkspace()->runCreateFeaturesDialog(form, this, QStringLiteral("Carrel"), QStringLiteral("operon"));
}

void PluginCarrel::setDistance(int value)
{
    distance = value;
}

void PluginCarrel::setPath(const QString& path)
{
    tempDir = path;
}

// Checks only that some folder is named. Whether it exists and is accessible is left to
// checkTempDir when features are made.
bool PluginCarrel::validate()
{
    if (!tempDir.isEmpty())
        return true;
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Temp directory is not specified"),
                                                tr("Please, select temporary directory"));
    return false;
}

bool PluginCarrel::createFeatures(FeatureVector& features)
{
    // Resolved again here, because the form may have set a relative or untidy path.
    const QString directory = makeAbsolutePath(tempDir);
    if (!checkTempDir(directory))
        return false;
    // The engine's file names are fixed, so they go into a folder of this run that no one else can
    // write to; the chosen folder may be shared with other users.
    util::WorkFolder work(directory, QStringLiteral("carrel"));
    if (!work.isValid()) {
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Can't create directory"),
                                                    tr("Can't create directory \"%1\"").arg(work.path()));
        return false;
    }
    // Short-circuit order: each step runs only when the one before succeeded. Every file named
    // here lies in the run's folder, the GenBank and config files beside the engine's genes file.
    return saveGenBank(work.filePath(genBankName)) && writeConfig(work.filePath(configName), genBankName)
        && launchEngine(work) && loadOperons(getWorkspace(), work.filePath(genesName), features);
}

bool PluginCarrel::checkTempDir(const QString& directory)
{
    auto& prompts = util::PluginPrompts::instance();
    // A missing folder is created only after the user agrees. QDir::mkdir makes just the last
    // level, so a missing parent ends in the "Can't create directory" box.
    const QFileInfo info(directory);
    if (!info.exists()) {
        const auto answer = prompts.showMessage(
            QMessageBox::Question, nullptr, tr("Directory does not exist"),
            tr("Directory \"%1\" does not exist.\nCreate it?").arg(directory),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        if (!QDir().mkdir(directory)) {
            prompts.showMessage(QMessageBox::Critical, nullptr, tr("Can't create directory"),
                                tr("Can't create directory \"%1\"").arg(directory));
            return false;
        }
        // A folder just created is accepted without the type and access checks below.
        return true;
    }
    if (!info.isDir()) {
        prompts.showMessage(QMessageBox::Critical, nullptr, tr("Temp directory is not specified"),
                            tr("%1 is not a directory").arg(directory));
        return false;
    }
    // Both rights are required: the run's folder is created inside this one, and the engine's
    // output is read back from it.
    if (!info.isReadable() || !info.isWritable()) {
        prompts.showMessage(QMessageBox::Critical, nullptr, tr("Temp directory is not accessable"),
                            tr("Can't read from (write to) %1").arg(directory));
        return false;
    }
    return true;
}

bool PluginCarrel::saveGenBank(const QString& path)
{
    if (getWorkspace()->writeTemporaryGenBank(QFileInfo(path), true))
        return true;
    // The writer's reason names the feature it could not write, the one thing the user can mend.
    QString text = tr("Can't save GenBank features in \"%1\"").arg(path);
    // Read at once after the failed call on this same thread, since the text is kept per thread
    // and a later host call may replace it.
    const QString reason = LastErrorText::get();
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Can't save features"), text);
    return false;
}

bool PluginCarrel::writeConfig(const QString& path, const QString& inputName)
{
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (ok) {
        QTextStream out(&file);
        // Example: distance 300 writes the line "temp.gbk 300" followed by a line holding "**".
        out << inputName << ' ' << distance << '\n' << "**" << '\n';
        out.flush();
        // Errors are gathered from the stream, the flush and the close, since a write failure such
        // as a full disk may only show when buffered data reaches the file.
        ok = out.status() == QTextStream::Ok && file.flush();
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    }
    if (!ok)
        util::PluginPrompts::instance().showMessage(QMessageBox::Critical, nullptr, tr("Can't save config"),
                                                    tr("Can't save %1 configuration in \"%2\"").arg(getName(), path));
    return ok;
}

// A stored path is returned without checking it; a bad one shows up only when start() fails, which
// removes it.
QString PluginCarrel::enginePath()
{
    Settings* settings = getWorkspace()->getSettings();
    const QString stored = settings->getString(execPathKey(), QString());
    if (!stored.isEmpty())
        return stored;
    // Next comes an executable file named engineName() inside folder(), tried only when folder()
    // is not empty.
    if (!folder().isEmpty()) {
        const QFileInfo shipped(QDir(folder()).filePath(engineName()));
        if (shipped.isFile() && shipped.isExecutable())
            return shipped.absoluteFilePath();
    }
    auto& prompts = util::PluginPrompts::instance();
    const auto answer = prompts.showMessage(
        QMessageBox::Question, nullptr, tr("Program not found"),
        tr("Couldn't find program %1\nWould you like to locate it yourself?").arg(getName()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return QString();
    // Only a path the user picks is stored, so cancelling leaves the setting empty and the search
    // repeats on the next run.
    const QString chosen = prompts.getOpenFileName(nullptr, QString(), engineName(), QString());
    if (chosen.isEmpty())
        return QString();
    settings->setString(execPathKey(), chosen);
    return chosen;
}

bool PluginCarrel::launchEngine(util::WorkFolder& work)
{
    const QString directory = work.path();
    const QString program = enginePath();
    // An empty path means the user cancelled, so no error box follows.
    if (program.isEmpty())
        return false;
    auto& prompts = util::PluginPrompts::instance();
    util::ProcessRunner runner{QDir(directory), program};
    runner.setWorkFolder(work);
    runner.setProgressTexts(tr("Running %1...").arg(program), QStringLiteral("progress"));
    runner.setCancelMode(util::ProcessRunner::CancelMode::TerminateThenKill);
    // The only argument is the config's absolute path.
    runner.prepare({directory + QLatin1Char('/') + configName});
    // A failed start removes the stored path and flushes the settings at once. The next run
    // therefore searches the plug-in's folder or asks again, instead of reusing a path that cannot
    // start.
    if (!runner.start()) {
        Settings* settings = getWorkspace()->getSettings();
        settings->removeEntry(execPathKey());
        settings->flush();
        prompts.showMessage(QMessageBox::Critical, nullptr, tr("Error"), tr("Can't launch %1.").arg(getName()));
        return false;
    }
    // False from the wait ends the run here without another box.
    if (!runner.waitWithProgress())
        return false;
    if (!runner.normalExit()) {
        prompts.showMessage(QMessageBox::Critical, nullptr, tr("Error"),
                            tr("%1 terminated abnormally.").arg(QFileInfo(program).fileName()));
        return false;
    }
    // Statuses 2 to 7 map to fixed texts, and 1 shows the warning with an empty text. Any other
    // status shows its number and the engine's output.
    const int status = runner.exitStatus();
    if (status == 0)
        return true;
    QString text;
    switch (status) {
    case 1:
        // The engine was given a wrong number of arguments; the box of old says nothing more.
        break;
    case 2:
        text = tr("Can't open configuration file");
        break;
    case 3:
        text = tr("Can't read configuration file");
        break;
    case 4:
        text = tr("Can't open input file");
        break;
    case 5:
    case 6:
        text = tr("Can't open output file");
        break;
    case 7:
        text = tr("Can't read input file");
        break;
    default:
        text = tr("Profiler exit status is %1.\nProfiler output:\n%2").arg(QString::number(status), runner.readOutput());
        break;
    }
    prompts.showMessage(QMessageBox::Warning, nullptr, tr("Warning"), text);
    return false;
}

} // namespace qlx::carrel
