/*
 * Maps a few component ids to names. Each name, behind a slash, is a key in a machine-wide native
 * settings store whose value is that component's executable path. registerComponent stores this
 * application's path under its name only while the entry is blank. runComponent reads the path,
 * asks the user for another when it is not an absolute executable file, keeps that choice, and
 * starts the program detached. Ids without a name are ignored by both.
 */
#include "componentmanager.h"

#include <vx_impl/widgets/prompts.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <memory>

const char* const ComponentManager::organizationName = "Korvane";
const char* const ComponentManager::storeName = "Common data";

namespace {

std::unique_ptr<QSettings> openCommonData()
{
    // A new store object is opened for each call, so no instance stays open between calls.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                       QString::fromLatin1(ComponentManager::organizationName),
                                       QString::fromLatin1(ComponentManager::storeName));
}

bool isExecutableFile(const QFileInfo& info)
{
    return info.exists() && info.isFile() && info.isExecutable();
}

} // namespace

ComponentManager::ComponentManager()
{
    components.insert(0, QStringLiteral("Kelmara"));
    components.insert(2, QStringLiteral("Velmora"));
    components.insert(4, QStringLiteral("Kelmara2"));
}

void ComponentManager::registerComponent(int id)
{
    const auto it = components.constFind(id);
    if (it == components.constEnd())
        return;
    const auto store = openCommonData();
    const QString key = QLatin1Char('/') + *it;
    // An existing non-empty entry is never overwritten, so the first registration of a name stays.
    // An entry holding the empty string counts as unset.
    if (store->value(key).toString().isEmpty()) {
        store->setValue(key, QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
        store->sync();
    }
}

void ComponentManager::runComponent(int id)
{
    const auto it = components.constFind(id);
    if (it == components.constEnd())
        return;
    const auto store = openCommonData();
    const QString key = QLatin1Char('/') + *it;
    Prompts& prompts = Prompts::instance();
    // Only a missing key stops here. A present but empty value reaches the check below and fails
    // it as not absolute.
    if (!store->contains(key)) {
        prompts.showMessage(QMessageBox::Warning, nullptr, tr("Error"),
                            tr("This application is either not installed or installed incorrectly.\n"
                               "Try reinstalling it."));
        return;
    }
    QFileInfo program(store->value(key).toString());
    if (!program.isAbsolute() || !isExecutableFile(program)) {
        if (!prompts.askYesNo(QMessageBox::Warning, nullptr, tr("Error"),
                              tr("Available information about this component seems to be incorrect.\n"
                                 "Would you like to locate the correct executable file manually?"))) {
            return;
        }
        QString chosen;
        // The loop ends on an executable file, an empty result from the file prompt, or a refusal
        // to pick again.
        for (;;) {
            chosen = prompts.getOpenFileName(nullptr, QString(), chosen, tr("Executable files") + QStringLiteral(" (*)"));
            if (chosen.isEmpty()) {
                return;
            }
            program = QFileInfo(chosen);
            if (isExecutableFile(program))
                break;
            if (!prompts.askYesNo(QMessageBox::Warning, nullptr, tr("Error"),
                                  tr("This file isn't executable. Do you want to select another?"))) {
                return;
            }
        }
        // The absolute path is stored, so the next run passes the absolute-path check without
        // asking.
        store->setValue(key, program.absoluteFilePath());
        store->sync();
    }
    // The program is started directly with no arguments; a failed start is reported as a critical
    // message.
    if (!QProcess::startDetached(program.absoluteFilePath(), QStringList())) {
        prompts.showMessage(QMessageBox::Critical, nullptr, tr("Error"),
                            tr("Unable to run this program: %1").arg(program.absoluteFilePath()));
    }
}

void ComponentManager::runKelmara()
{
    runComponent(0);
}

void ComponentManager::runConverter()
{
    runComponent(1);
}

void ComponentManager::runSequenceEditor()
{
    runComponent(2);
}
