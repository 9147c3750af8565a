// The commands of a sequence view: stepping through the locations of the selected feature, the
// context menu, and saving the selected stretch as FASTA.

#include "gsequenceview.h"

#include "selectionsaving.h"

#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/widgets/prompts.h>

#include <openapi/feature.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>
#include <openapi/workspace.h>
#include <util_dna/dnadocument.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>

namespace {

// Settings key for the folder that saveSelectionToFile proposes and then overwrites with the
// folder of the file it is about to write. While nothing is stored, the proposal falls back to
// ".".
const QString saveDirKey = QStringLiteral("/seqview/save_seq_dir");

// One of the workspace's commands, found by its id among the main window's children; null while the
// workspace has not made it.
QAction* workspaceCommand(Workspace* workspace, const char* id)
{
    // A null workspace, or one without a main window, yields null. Each caller in this file tests
    // the result before adding the command to a menu.
    QMainWindow* mainWindow = workspace != nullptr ? workspace->getMainWindow() : nullptr;
    return mainWindow != nullptr ? mainWindow->findChild<QAction*>(QLatin1String(id)) : nullptr;
}

} // namespace

// Builds the four commands, each named with a prefix taken from the view kind, such as
// "panview.saveSelection" or "detview.saveSelection". This keeps the commands of the two view
// kinds apart when they are looked up by name.
void GSequenceView::createActions()
{
    const QString prefix = kind == PanoramicKind ? QStringLiteral("panview.") : QStringLiteral("detview.");
    // The texts are only marked with QT_TR_NOOP at the call sites and are translated here at run
    // time. Every action is parented to the view, so it is deleted with it.
    auto make = [this, &prefix](const char* name, const char* text, const char* tip) {
        auto* action = new QAction(tr(text), this);
        action->setObjectName(prefix + QLatin1String(name));
        action->setStatusTip(tr(tip));
        // Both views carry the same keys; each answers them only while it has the focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // An action fires its shortcut only once it belongs to a widget. With the
        // WidgetWithChildrenShortcut context, that widget or one of its children must hold the
        // focus.
        addAction(action);
        return action;
    };
    nextLocationAction = make("gotoNextFeatureLocation", QT_TR_NOOP("goto_next_feature_location_action"),
                              QT_TR_NOOP("goto_next_feature_location_status_tip"));
    // Ctrl+Right steps forward through the locations of the selected feature and Ctrl+Left steps
    // back.
    nextLocationAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    prevLocationAction = make("gotoPrevFeatureLocation", QT_TR_NOOP("goto_prev_feature_location_action"),
                              QT_TR_NOOP("goto_prev_feature_location_status_tip"));
    prevLocationAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    saveAction =
        make("saveSelection", QT_TR_NOOP("save_selection_action"), QT_TR_NOOP("save_selection_status_tip"));
    saveAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    saveAndOpenAction = make("saveSelectionAndOpenInNewWindow",
                             QT_TR_NOOP("save_selection_and_open_in_new_window_action"),
                             QT_TR_NOOP("save_selection_and_open_in_new_window_status_tip"));
    saveAndOpenAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));

    connect(nextLocationAction, &QAction::triggered, this, &GSequenceView::sl_gotoNextFeatureLocation);
    connect(prevLocationAction, &QAction::triggered, this, &GSequenceView::sl_gotoPrevFeatureLocation);
    connect(saveAction, &QAction::triggered, this, &GSequenceView::sl_saveSelection);
    connect(saveAndOpenAction, &QAction::triggered, this, &GSequenceView::sl_saveSelectionAndOpenInNewWindow);
}

// Does nothing without a selected feature, and never wraps around. With 3 locations and part 2
// selected, next is 3, which is not below 3, so the selection stays on the last location.
void GSequenceView::sl_gotoNextFeatureLocation()
{
    const SelectionImpl* selection = getSelection();
    if (selection == nullptr || !selection->hasFeature())
        return;
    const int next = selection->getLocationPart() + 1;
    if (next < selection->getFeature()->getLocations().size())
        selectLocationPart(next);
}

void GSequenceView::sl_gotoPrevFeatureLocation()
{
    const SelectionImpl* selection = getSelection();
    if (selection == nullptr || !selection->hasFeature())
        return;
    // At part 0, previous is -1, so the first location stays selected rather than wrapping to the
    // last.
    const int previous = selection->getLocationPart() - 1;
    if (previous >= 0)
        selectLocationPart(previous);
}

void GSequenceView::selectLocationPart(int locationIndex)
{
    SelectionImpl* selection = getSelection();
    if (selection == nullptr || !selection->hasFeature())
        return;
    // forceShowing is true only while setLocationPart runs. Code reached synchronously from that
    // call sees it set, and it is false again once the call returns.
    forceShowing = true;
    selection->setLocationPart(locationIndex);
    forceShowing = false;
}

// Rebuilds the whole context menu at every showing, in three groups: common items, the view's own
// items, then selection items.
void GSequenceView::sl_buildPopupMenu()
{
    contextMenu->clear();
    // clear() leaves submenus alive as children of the menu: the last showing's are dropped here.
    for (const QPointer<QMenu>& submenu : std::as_const(contextSubmenus))
        delete submenu.data();
    // The list now holds only the submenus made by this build, which the next build deletes. A
    // QPointer whose menu is already gone gives null, and deleting null does nothing.
    contextSubmenus.clear();

    addCommonMenuItems(contextMenu);
    contextMenu->addSeparator();
    // Counting the actions before and after lets the second separator appear only when
    // addViewMenuItems added something, so no two separators end up next to each other.
    const int before = int(contextMenu->actions().size());
    addViewMenuItems(contextMenu);
    if (contextMenu->actions().size() != before)
        contextMenu->addSeparator();
    addSelectionMenuItems(contextMenu);
}

void GSequenceView::addCommonMenuItems(QMenu* menu)
{
    SelectionImpl* selection = getSelection();
    const bool hasFeature = selection != nullptr && selection->hasFeature();
    // Without a feature both values stay 0, which disables both stepping commands below.
    const int part = hasFeature ? selection->getLocationPart() : 0;
    const int locations = hasFeature ? int(selection->getFeature()->getLocations().size()) : 0;

    QMenu* gotoMenu = menu->addMenu(tr("goto_menu"));
    // Each submenu is recorded so that the next sl_buildPopupMenu deletes it.
    contextSubmenus.append(gotoMenu);
    gotoMenu->addAction(nextLocationAction);
    // These states mirror the bounds in the slots. With 3 locations, next is enabled at parts 0
    // and 1, and previous at parts 1 and 2; a feature with one location disables both. The states
    // are refreshed only when the menu is built, so the slots keep their own checks.
    nextLocationAction->setEnabled(hasFeature && part < locations - 1);
    gotoMenu->addAction(prevLocationAction);
    prevLocationAction->setEnabled(hasFeature && part > 0);
    gotoMenu->addSeparator();
    if (QAction* gotoCommand = workspaceCommand(workspace, "workspace.goto"))
        gotoMenu->addAction(gotoCommand);

    QMenu* copyMenu = menu->addMenu(style()->standardIcon(QStyle::SP_FileIcon), tr("copy_submenu"));
    contextSubmenus.append(copyMenu);
    // The copy submenu stays empty when there is no selection.
    if (selection != nullptr)
        selection->addCopyActions(copyMenu, false);

    if (QAction* createFeature = workspaceCommand(workspace, "workspace.createNewFeature"))
        menu->addAction(createFeature);
}

// Adds the highlight command only for a selected feature, then the two save commands, and finally
// lets listeners of the adapter's signal append their items to the finished menu.
void GSequenceView::addSelectionMenuItems(QMenu* menu)
{
    SelectionImpl* selection = getSelection();
    const bool hasFeature = selection != nullptr && selection->hasFeature();
    if (hasFeature) {
        if (QAction* highlight = workspaceCommand(workspace, "highlight_selected_feature"))
            menu->addAction(highlight);
        menu->addSeparator();
    }
    // A region of at most 10 bases is not worth a file.
    const bool longRegion =
        selection != nullptr && selection->hasRegion() && selection->getEnd() - selection->getStart() > 10;
    // A selected feature can be saved at any length. A plain region needs end minus start above
    // 10: start 100 with end 110 gives 10 and is refused, while end 111 gives 11 and is allowed.
    const bool canSave = hasFeature || longRegion;
    saveAction->setEnabled(canSave);
    saveAndOpenAction->setEnabled(canSave);
    menu->addAction(saveAction);
    menu->addAction(saveAndOpenAction);
    emit adapter->si_onPopupMenuBuild(menu);
}

// The saved path is not needed here; errors were already reported inside saveSelectionToFile.
void GSequenceView::sl_saveSelection()
{
    saveSelectionToFile();
}

// Returns the path written, or an empty string when the user cancels anything or the write fails.
// sl_saveSelectionAndOpenInNewWindow relies on this to decide whether to open the file.
QString GSequenceView::saveSelectionToFile()
{
    SelectionImpl* selection = getSelection();
    Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    if (selection == nullptr || sequence == nullptr)
        return QString();
    // The stretch comes from the selected region and its strand. When a feature is selected, the
    // feature's own stretch replaces it, and if featureStretch yields no value, a default
    // SequenceStretch is used.
    SequenceStretch stretch{selection->getStart(), selection->getEnd(), selection->isComplement()};
    if (selection->hasFeature())
        stretch = featureStretch(*selection->getFeature()).value_or(SequenceStretch{});

    Settings* settings = workspace->getSettings();
    const QString folder = settings->getString(saveDirKey, QStringLiteral("."));
    const QString fileName = workspace->getFile().fileName();
    // The proposed name is built from the workspace file's name and the stretch, placed in the
    // remembered folder.
    const QString proposed = folder + QLatin1Char('/') + proposedSelectionFileName(fileName, stretch);
    // A refused file brings the dialog back, at that name, for the user to choose another.
    QString path = proposed;
    // Each pass reopens the dialog at the last path. An empty answer means the user cancelled.
    // withFastaSuffix is applied before fileRefusal judges the path, and with no fileRefusal set
    // the loop runs once.
    do {
        path = Prompts::instance().getSaveFileName(this, QString(), path, QStringLiteral("(*.fa *.*)"));
        if (path.isEmpty())
            return QString();
        path = withFastaSuffix(path);
    } while (fileRefusal && fileRefusal(path));
    // Overwriting needs an explicit choice: any answer other than 0, the "yes" button, abandons
    // the save.
    if (QFileInfo::exists(path)) {
        const int answer = Prompts::instance().askChoice(QMessageBox::Question, this, tr("confirmation"),
                                                         tr("rewrite_file?"), {tr("yes"), tr("no")}, 1);
        if (answer != 0)
            return QString();
    }
    // The folder is stored before writing, so it is remembered even when the write then fails.
    settings->setString(saveDirKey, QFileInfo(path).absolutePath());
    const QString sequenceName = sequenceDocument != nullptr ? sequenceDocument->getSequenceName() : QString();
    // writeStretchAsFasta reports failure as a message, empty on success. Without a sequence
    // document, the record is written with an empty sequence name.
    const QString error = writeStretchAsFasta(path, *sequence, stretch, sequenceName);
    if (!error.isEmpty()) {
        Prompts::instance().showMessage(QMessageBox::Warning, this, tr("error"), error);
        return QString();
    }
    return path;
}

void GSequenceView::sl_saveSelectionAndOpenInNewWindow()
{
    // An empty path means the save was cancelled or already reported as failed, so nothing is
    // opened.
    const QString path = saveSelectionToFile();
    // Without a program for FASTA files on the desktop nothing would happen at all: say so.
    if (!path.isEmpty() && !Prompts::instance().openLocalFile(path))
        Prompts::instance().showMessage(QMessageBox::Warning, this, tr("error"),
                                        tr("saved_file_not_opened_%1").arg(QDir::toNativeSeparators(path)));
}
