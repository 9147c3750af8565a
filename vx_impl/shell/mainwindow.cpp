/*
 * Runs the main window. It restores and saves its geometry and recent files through the settings
 * store, builds menus, tool bars, global actions and the status bar in a fixed order, and holds at
 * most one workspace. A workspace arrives through the open road and attachWorkspace, and leaves
 * through closeWorkspace, which asks the close question, deletes it and refills the menus from the
 * global actions alone. While a workspace is attached, selection changes and location edits of the
 * selected feature become the status-bar text through showSelection.
 */
#include "mainwindow.h"

#include "componentmanager.h"
#include "globalactions.h"
#include "helpinterfaceimpl.h"
#include "mainmenus.h"
#include "settingsimpl.h"
#include "toolbars.h"

#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/centralwidget.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/softassert.h>
#include <vx_impl/widgets/tracelog.h>

#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/selection.h>
#include <openapi/workspace.h>
#include <util_dna/featuresource.h>
#include <util_dna/formats/dnautils.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>
#include <utility>

const char* const MainWindow::productName = "Korvane Velmora Lunar Edition";

namespace {

// Recent files are stored under this prefix with a 1-based number appended, from rf1 up to rf16.
const QString recentFileKey = QStringLiteral("/recent_files/rf");
const QString maximizedKey = QStringLiteral("/mainwindow/maximized");
const QString xKey = QStringLiteral("/mainwindow/x");
const QString yKey = QStringLiteral("/mainwindow/y");
const QString widthKey = QStringLiteral("/mainwindow/width");
const QString heightKey = QStringLiteral("/mainwindow/height");

// Draws the 16 by 16 window icon with a painter, so no image file is needed.
QIcon programIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 160), 2));
    p.drawLine(QPointF(2, 2), QPointF(8, 14));
    p.drawLine(QPointF(8, 14), QPointF(14, 2));
    p.setPen(QPen(QColor(200, 80, 80), 1));
    p.drawLine(QPointF(5, 5), QPointF(11, 5));
    return QIcon(pixmap);
}

} // namespace

MainWindow::MainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // The store must exist before restoreSettings below. Menus and tool bars must exist before
    // GlobalActions, whose constructor fills them, and the menu bar is rebuilt only after that
    // fill, so the File and Help menus already hold items.
    settings = std::make_unique<SettingsImpl>(QString::fromLatin1(productName));
    helpInterface = std::make_unique<HelpInterfaceImpl>(this);
    {
        ComponentManager componentManager;
        componentManager.registerComponent(2);
    }
    setMinimumSize(630, 470);
    setWindowTitle(QStringLiteral("Velmora"));
    setIconSize(QSize(16, 16));
    setWindowIcon(programIcon());

    centralWidget = new CentralWidget(this);
    setCentralWidget(centralWidget);

    restoreSettings();
    menus = std::make_unique<MainMenus>(this);
    toolBars = std::make_unique<ToolBars>(this);
    globalActions = new GlobalActions(this);
    menus->rebuildMenuBar();
    createStatusBar();
}

MainWindow::~MainWindow()
{
    // The workspace may still use the store, the menus and the tool bars while it closes.
    deleteWorkspace();
    // This only flushes: recent files and geometry are written by saveSettings in closeEvent, so a
    // window destroyed without a close event leaves the stored values as they were.
    settings->flush();
    helpInterface.reset();
    delete globalActions;
    menus.reset();
}

Settings* MainWindow::getSettings() const
{
    return settings.get();
}

HelpInterface* MainWindow::getHelpInterface() const
{
    return helpInterface.get();
}

CentralWidget* MainWindow::getCentralWidget() const
{
    VX_SOFT_ASSERT(centralWidget, "MainWindow");
    return centralWidget;
}

void MainWindow::ensurePaneVisible(QWidget* pane)
{
    centralWidget->ensurePaneVisible(pane);
}

void MainWindow::addRecentFile(const QString& path)
{
    // Entries are compared by absolute path, so "a.txt" and "./a.txt" count as one, but the new
    // entry is stored as given. With [A, B, C], adding B gives [B, A, C]; a new path at 16 entries
    // pushes out the oldest.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < recentFiles.size(); ++i) {
        if (QFileInfo(recentFiles.at(i)).absoluteFilePath() == absolute) {
            recentFiles.removeAt(i);
            break;
        }
    }
    recentFiles.prepend(path);
    if (recentFiles.size() > maxRecentFiles)
        recentFiles.removeLast();
}

QString MainWindow::getLastRecentFile() const
{
    return recentFiles.isEmpty() ? QString() : recentFiles.constFirst();
}

void MainWindow::restoreSettings()
{
    // Reads rf1 to rf16 and skips empty values, so gaps in the store close up.
    for (int n = 1; n <= maxRecentFiles; ++n) {
        const QString path = settings->getString(recentFileKey + QString::number(n), QString());
        if (!path.isEmpty())
            recentFiles.append(path);
    }
    // A maximized window ignores the stored geometry.
    if (settings->getBool(maximizedKey, false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const int x = settings->getInt(xKey, -1);
    const int y = settings->getInt(yKey, -1);
    const int width = settings->getInt(widthKey, -1);
    const int height = settings->getInt(heightKey, -1);
    // All four values must be at least 1, so a window stored at x 0, or any missing key, keeps the
    // default placement.
    if (x >= 1 && y >= 1 && width >= 1 && height >= 1)
        setGeometry(x, y, width, height);
}

void MainWindow::saveSettings()
{
    // Writes only as many recent keys as the list holds. Geometry is written even when maximized,
    // and restoreSettings then skips it.
    for (int i = 0; i < recentFiles.size(); ++i)
        settings->setString(recentFileKey + QString::number(i + 1), recentFiles.at(i));
    const QRect g = geometry();
    settings->setInt(xKey, g.x());
    settings->setInt(yKey, g.y());
    settings->setInt(widthKey, g.width());
    settings->setInt(heightKey, g.height());
    settings->setBool(maximizedKey, isMaximized());
    settings->flush();
}

void MainWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    bar->showMessage(tr("status_bar_ready"));
    selectionLabel = new QLabel(tr("selection_status_no_selection"), bar);
    selectionLabel->setObjectName(QStringLiteral("lsbSelection"));
    selectionLabel->show();
    bar->addPermanentWidget(selectionLabel, 0);
}

// For program folder /p, topic "Intro" gives /p/doc/rus/topics/intro.html and an empty topic gives
// /p/doc/rus/index.html; the topic is only lower-cased.
QString MainWindow::helpPagePath(const QString& programDir, const QString& topic)
{
    const QString lower = topic.toLower();
    const QString base = programDir + QStringLiteral("/doc/") + QStringLiteral("rus") + QLatin1Char('/');
    if (lower.isEmpty())
        return base + QStringLiteral("index.html");
    return base + QStringLiteral("topics/") + lower + QStringLiteral(".html");
}

void MainWindow::showHelpPage(const QString& topic)
{
    const QString path = helpPagePath(QCoreApplication::applicationDirPath(), topic);
    const QFileInfo page(path);
    // A missing, non-file or unreadable page is reported with its full path instead of being
    // opened.
    if (page.exists() && page.isFile() && page.isReadable()) {
        openUrl(path);
        return;
    }
    Prompts::instance().showMessage(QMessageBox::Critical, this, tr("error"),
                                    tr("can_not_find_manual_page_%1").arg(path));
}

void MainWindow::openUrl(const QString& path)
{
    if (!Prompts::instance().openLocalFile(path))
        Prompts::instance().showMessage(QMessageBox::Critical, this, tr("Error"), tr("unable_to_open_a_web_browser."));
}

void MainWindow::setOpenRoad(OpenRoad road)
{
    openRoad = std::move(road);
}

void MainWindow::openFile(const QFileInfo& file)
{
    // Without an open road set, opening a file does nothing.
    if (openRoad)
        openRoad(*this, file);
}

void MainWindow::attachWorkspace(Workspace* newWorkspace, CloseQuestion mayClose)
{
    VX_SOFT_ASSERT(workspace == NULL, "MainWindow");
    // Ownership passes to the window; deleteWorkspace deletes this pointer later.
    workspace = newWorkspace;
    closeQuestion = std::move(mayClose);
    // The tail goes after whatever the workspace has put in the File menu, then the bar is rebuilt
    // so that menus which just received items appear.
    globalActions->addTailActions();
    menus->rebuildMenuBar();
    toolBars->showWorkspaceToolBars();
    // Only a SelectionImpl selection is followed; any other Selection type is not tracked in the
    // status bar.
    if (auto* selection = qobject_cast<SelectionImpl*>(workspace->getSelection()))
        connect(selection, &SelectionImpl::si_onSelectionChanged, this, &MainWindow::sl_onSelectionChanged);
}

bool MainWindow::closeWorkspace()
{
    qCDebug(lcWorkspace, "close workspace");
    if (workspace != nullptr) {
        if (closeQuestion && !closeQuestion())
            return false;
        deleteWorkspace();
        toolBars->hideWorkspaceToolBars();
        // Clearing every menu removes the workspace's entries; the global actions are then written
        // back, head and tail, with nothing between them.
        menus->clearAll();
        globalActions->addHeadActions();
        globalActions->addTailActions();
        menus->rebuildMenuBar();
        selectionLabel->setText(tr("selection_status_no_selection"));
    }
    qCDebug(lcWorkspace, "workspace closed");
    return true;
}

void MainWindow::deleteWorkspace()
{
    // While it is destroyed the workspace empties its selection; the window no longer follows it.
    Workspace* closing = std::exchange(workspace, nullptr);
    closeQuestion = nullptr;
    if (closing == nullptr)
        return;
    if (Selection* selection = closing->getSelection())
        disconnect(selection, nullptr, this, nullptr);
    // The feature-edit connection is dropped too, since its lambda holds a feature pointer from
    // this workspace.
    disconnect(featureEdits);
    delete closing;
}

void MainWindow::sl_openFile()
{
    // The dialog starts at the most recent file; a cancelled dialog returns an empty name and
    // nothing opens.
    const QString name = Prompts::instance().getOpenFileName(this, tr("file_open"), getLastRecentFile(),
                                                             DNAUtils::getFileFilter(), QStringLiteral("openfile"));
    if (!name.isEmpty())
        openFile(QFileInfo(name));
}

void MainWindow::sl_closeFile()
{
    closeWorkspace();
}

void MainWindow::sl_openRecentFile(int index)
{
    if (index < 0 || index >= recentFiles.size())
        return;
    const QFileInfo file(recentFiles.at(index));
    // A recent file that no longer exists stays in the list and is reported with its absolute
    // path.
    if (file.exists()) {
        openFile(file);
        return;
    }
    Prompts::instance().showMessage(QMessageBox::Warning, this, tr("file_not_found"),
                                    tr("file_not_found : \"%1\"").arg(file.absoluteFilePath()));
}

void MainWindow::sl_showHelpContents()
{
    showHelpPage(QString());
}

void MainWindow::sl_onSelectionChanged()
{
    // A location edit leaves the selection as it is (the same feature stays selected), so the status
    // bar hears of it from the feature's document.
    disconnect(featureEdits);
    Selection* selection = workspace != nullptr ? workspace->getSelection() : nullptr;
    Feature* feature = selection != nullptr ? selection->getFeature() : nullptr;
    if (auto* source = feature != nullptr ? qobject_cast<FeatureSource*>(feature->getDocument()) : nullptr) {
        featureEdits = connect(source, &FeatureSource::si_onFeatureModified, this,
                               [this, feature](const FeatureImpl::FeatureModificationInfo& info) {
                                   // Only location changes of this very feature refresh the text;
                                   // other edits in the same document are ignored.
                                   if (info.feature == feature
                                       && info.type == FeatureImpl::FeatureModificationInfo::LocationChanged)
                                       showSelection();
                               });
    }
    showSelection();
}

void MainWindow::showSelection()
{
    Selection* selection = workspace != nullptr ? workspace->getSelection() : nullptr;
    QString text = tr("selection_status_no_selection");
    if (selection != nullptr && selection->hasFeature()) {
        const auto* impl = qobject_cast<const SelectionImpl*>(selection);
        const auto& locations = selection->getFeature()->getLocations();
        // An edit may have taken away the location that was picked; its feature is still selected.
        const int part = std::min(impl != nullptr ? impl->getLocationPart() : 0, int(locations.size()) - 1);
        if (part >= 0 && part < static_cast<int>(locations.size())) {
            const FeatureLocation* location = locations[part];
            // The start is shown plus one and the end as stored, so start 0 and end 10 read as 1
            // and 10.
            const QString first = QString::number(location->getStart() + 1);
            const QString last = QString::number(location->getEnd());
            if (locations.size() == 1)
                text = tr("selection_status_feature_%1_%2").arg(first, last);
            else
                text = tr("selection_status_feature_%1_%2_part_%3_%4")
                           .arg(first, last, QString::number(part + 1), QString::number(locations.size()));
        }
    } else if (selection != nullptr && selection->hasRegion() && selection->getStart() < selection->getEnd()) {
        const QString first = QString::number(selection->getStart() + 1);
        const QString last = QString::number(selection->getEnd());
        text = selection->isComplement() ? tr("selection_status_sequence_complement_%1_%2").arg(first, last)
                                         : tr("selection_status_sequence_direct_%1_%2").arg(first, last);
    }
    selectionLabel->setText(text);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Refused, the close stops the quit as well (the menu's and the toolkit's, which close every window).
    if (!closeWorkspace()) {
        event->ignore();
        return;
    }
    // Settings are saved only after the workspace has really closed; a refused close saves
    // nothing.
    saveSettings();
    event->accept();
}
