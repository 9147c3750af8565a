/*
 * Makes the workspace's commands for editing, navigation, highlighting, properties, plug-ins and
 * loading features, puts them in the main window's menus and tool bars, and runs the dialogs they
 * open. It also keeps the chart commands: each registered graph factory gets an action under the
 * next id, added to the graph menu and tool bar, until it is unregistered. The constructor follows
 * a fixed order. It connects selection and feature-visibility changes to the highlight toggle,
 * then makes the actions and hands the key-mappable ones to the keyboard mapper before the stored
 * key map is applied. Only then does it register the built-in graphs and fill the menus. The
 * destructor deletes the find dialog before the actions and graphs.
 */
#include "workspaceactions.h"

#include "keyboardmapper.h"
#include "workspacefiles.h"
#include "workspaceimpl.h"

#include <vx_impl/charts/builtingraphsfactory.h>
#include <vx_impl/charts/chartaction.h>
#include <vx_impl/charts/graphalgorithmfactoryimpl.h>
#include <vx_impl/featureedit/createfeaturedialog.h>
#include <vx_impl/finddialog/finddialog.h>
#include <vx_impl/featuretable/featuretableview.h>
#include <vx_impl/featuretable/highlightfeaturesdialog.h>
#include <vx_impl/model/featurekeys.h>
#include <vx_impl/model/featureproperties.h>
#include <vx_impl/model/selectionimpl.h>
#include <vx_impl/plugins/pluginmanagementdialog.h>
#include <vx_impl/seqview/detview.h>
#include <vx_impl/seqview/panview.h>
#include <vx_impl/shell/logdialog.h>
#include <vx_impl/shell/mainmenus.h>
#include <vx_impl/shell/toolbars.h>
#include <vx_impl/widgets/gotodialog.h>
#include <vx_impl/widgets/prompts.h>
#include <vx_impl/widgets/selectregiondialog.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featuresview.h>
#include <openapi/graphalgorithm.h>
#include <openapi/group.h>
#include <openapi/sequence.h>
#include <openapi/settings.h>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QMainWindow>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

// Icons come from the main window's style, so they follow the look the window uses.
QIcon standardIcon(QMainWindow* mainWindow, QStyle::StandardPixmap which)
{
    return mainWindow->style()->standardIcon(which);
}

} // namespace

WorkspaceActions::WorkspaceActions(WorkspaceImpl* workspace)
    : workspace(workspace)
{
    setObjectName(QStringLiteral("WorkspaceActions"));
    // A selection change decides whether the highlight toggle is enabled and what its text says.
    connect(workspace->getSelectionImpl(), &SelectionImpl::si_onSelectionChanged, this,
            &WorkspaceActions::sl_onSelectionChanged);
    connect(workspace->getFeatureProperties(), &FeatureProperties::si_onVisibilityChanged, this,
            &WorkspaceActions::sl_onFeatureVisibilityChanged);
    createActions();
    // Nine commands are handed to the mapper; the two highlight commands and the properties
    // command keep the keys set in createActions. The actions must exist first, so createActions
    // runs before this. Without a mapper, every command keeps its built-in key.
    if (KeyboardMapper* mapper = workspace->getKeyboardMapper()) {
        for (QAction* action : {createFeatureAction, selectRegionAction, gotoAction, findAction, focusPanViewAction,
                                focusDetViewAction, focusFeatureTableAction, pluginManagementAction,
                                loadFeaturesAction})
            mapper->registerAction(action);
        // The keys the user bound to these commands hold from the start, not only after the next OK
        // in the mapper's dialog.
        mapper->applyStoredMap();
    }
    // The built-in graphs go through the same registration as the plug-ins' graphs, each getting
    // the next id.
    builtInGraphs = new BuiltInGraphsFactory(this);
    for (GraphAlgorithmFactoryImpl* factory : builtInGraphs->getFactories())
        registerGraphFactory(factory);
    // Menus and tool bars are filled last, once every action pointer they use has been set.
    fillMenusAndToolBars();
}

WorkspaceActions::~WorkspaceActions()
{
    // Stops a running search and waits for it, while the sequence it reads still exists.
    delete findDialog;
    // The actions belong to the main window, so they are deleted here one by one; otherwise they
    // would stay in its menus and tool bars after the workspace is gone.
    delete createFeatureAction;
    delete selectRegionAction;
    delete gotoAction;
    delete findAction;
    delete highlightPropertiesAction;
    delete highlightToggleAction;
    delete propertiesAction;
    delete focusPanViewAction;
    delete focusDetViewAction;
    delete focusFeatureTableAction;
    delete pluginManagementAction;
    delete loadFeaturesAction;
    // Nulled after deletion, so the pointer does not refer to a deleted factory while the rest of
    // the teardown runs.
    delete builtInGraphs;
    builtInGraphs = nullptr;
    // The plug-ins have unregistered their graphs by now; what is left are graphs registered by the
    // program itself, deleted without being switched off, since their charts are gone with the views.
    qDeleteAll(graphActions);
}

void WorkspaceActions::createActions()
{
    QMainWindow* mw = workspace->getMainWindow();
    const QIcon highlightIcon = standardIcon(mw, QStyle::SP_DialogApplyButton);
    // One row of the command table below; the loop turns each row into an action.
    struct Spec {
        // A reference to the member, so storing into it in the loop sets that member pointer.
        QAction*& action;
        const char* id;
        QString text;
        QString tip;
        bool statusTip; // else a tool tip
        QKeySequence key;
        QIcon icon;
        void (WorkspaceActions::*slot)();
    };
    // The highlight toggle has no text here; sl_onSelectionChanged gives it one once a feature is
    // selected.
    const Spec specs[] = {
        {createFeatureAction, "workspace.createNewFeature", tr("create_new_feature_action"),
         tr("create_new_feature_status_tip"), true, QKeySequence(Qt::CTRL | Qt::Key_N),
         standardIcon(mw, QStyle::SP_FileDialogNewFolder), &WorkspaceActions::sl_showCreateFeatureDialog},
        {selectRegionAction, "workspace.selectRegion", tr("select_region_action"), tr("select_region_status_tip"),
         false, QKeySequence(Qt::CTRL | Qt::Key_R), standardIcon(mw, QStyle::SP_ArrowRight),
         &WorkspaceActions::sl_showSelectRegionDialog},
        {gotoAction, "workspace.goto", tr("goto_action"), tr("goto_status_tip"), true,
         QKeySequence(Qt::CTRL | Qt::Key_G), standardIcon(mw, QStyle::SP_ArrowForward),
         &WorkspaceActions::sl_showGotoDialog},
        {findAction, "workspace.find", tr("find_action"), tr("find_status_tip"), true,
         QKeySequence(Qt::CTRL | Qt::Key_F), standardIcon(mw, QStyle::SP_FileDialogContentsView),
         &WorkspaceActions::sl_showFindDialog},
        {highlightPropertiesAction, "highlight_properties", tr("highlight_properties_action"),
         tr("highlight_properties_action_status_tip"), false, QKeySequence(Qt::CTRL | Qt::Key_H), highlightIcon,
         &WorkspaceActions::sl_showHighlightPropertiesDialog},
        {highlightToggleAction, "highlight_selected_feature", QString(),
         tr("selected_features_highlight_action_status_tip"), false, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         highlightIcon, &WorkspaceActions::sl_toggleSelectedFeatureHighlight},
        {propertiesAction, "properties", tr("document_properties_action"), tr("document_properties_status_tip"),
         false, QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Enter)),
         standardIcon(mw, QStyle::SP_FileDialogInfoView), &WorkspaceActions::sl_showPropertiesDialog},
        {focusPanViewAction, "workspace.focusPanView", tr("focus_pan_view_action"), QString(), false,
         QKeySequence(Qt::ALT | Qt::Key_1), QIcon(), &WorkspaceActions::sl_focusPanView},
        {focusDetViewAction, "workspace.focusDetailedView", tr("focus_det_view_action"), QString(), false,
         QKeySequence(Qt::ALT | Qt::Key_2), QIcon(), &WorkspaceActions::sl_focusDetView},
        {focusFeatureTableAction, "workspace.focusFeatureTableView", tr("focus_ftview_action"), QString(), false,
         QKeySequence(Qt::ALT | Qt::Key_3), QIcon(), &WorkspaceActions::sl_focusFTView},
        {pluginManagementAction, "workspace.pluginManagement", tr("plugins_action"), tr("plugins_status_tip"), false,
         QKeySequence(), standardIcon(mw, QStyle::SP_DriveNetIcon), &WorkspaceActions::sl_pluginsManagement},
        {loadFeaturesAction, "workspace.loadFeatures", tr("load_features_action"), tr("load_features_status_tip"),
         true, QKeySequence(), standardIcon(mw, QStyle::SP_DirOpenIcon), &WorkspaceActions::sl_loadFeatures},
    };
    for (const Spec& spec : specs) {
        auto* action = new QAction(spec.icon, spec.text, mw);
        action->setObjectName(QString::fromLatin1(spec.id));
        // An empty key sequence, as for the plug-ins and load-features commands, leaves the
        // command without a key.
        action->setShortcut(spec.key);
        if (spec.statusTip)
            action->setStatusTip(spec.tip);
        else
            action->setToolTip(spec.tip);
        // The slot is a member pointer from the table, so each action calls its own handler on
        // this object.
        connect(action, &QAction::triggered, this, spec.slot);
        // Stores the new action into the member that the row refers to.
        spec.action = action;
    }
    // The numeric keypad's Enter is the key named for the properties. Some keyboards report it without
    // the keypad flag, and laptops have no keypad: Alt with either Enter key does the same.
    propertiesAction->setShortcuts({QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Enter)),
                                    QKeySequence(Qt::ALT | Qt::Key_Enter), QKeySequence(Qt::ALT | Qt::Key_Return)});
    // Disabled until the selection holds a feature.
    highlightToggleAction->setEnabled(false);
    // In no menu of the window; its key works only while the window holds it.
    mw->addAction(highlightToggleAction);
}

void WorkspaceActions::fillMenusAndToolBars()
{
    MainMenus* menus = workspace->getMainMenus();
    SelectionImpl* selection = workspace->getSelectionImpl();

    QMenu* file = menus->getFileMenu();
    file->addAction(loadFeaturesAction);
    file->addAction(propertiesAction);

    QMenu* edit = menus->getEditMenu();
    // The selection's copy commands come first in the Edit menu, set off from the workspace's own
    // commands by a separator.
    selection->addCopyActions(edit, true);
    edit->addSeparator();
    for (QAction* action : {createFeatureAction, findAction, selectRegionAction, gotoAction, highlightPropertiesAction})
        edit->addAction(action);

    QMenu* view = menus->getViewMenu();
    for (QAction* action : {focusPanViewAction, focusDetViewAction, focusFeatureTableAction})
        view->addAction(action);

    menus->getToolsMenu()->addAction(pluginManagementAction);

    QToolBar* commands = workspace->getToolBars()->getToolBar(ToolBars::WorkspaceToolBar);
    selection->addCopyActionsToToolBar(commands, false);
    commands->addSeparator();
    // The tool bar shows the same five commands in the same order as the Edit menu.
    for (QAction* action : {createFeatureAction, findAction, selectRegionAction, gotoAction, highlightPropertiesAction})
        commands->addAction(action);
    // The plug-in command appears both in the Tools menu and on the plug-ins tool bar.
    workspace->getPluginsToolBar()->addAction(pluginManagementAction);
}

// The chart finds the views and the pane column when it is switched on: the workspace makes its
// commands before its views.
QAction* WorkspaceActions::makeGraphCommand(GraphAlgorithmFactory* factory)
{
    WorkspaceImpl* ws = workspace;
    // The context is made by a function, not stored as a value: each call reads the views afresh,
    // so a chart gets the views that exist when it is switched on.
    const auto context = [ws] {
        ChartContext context;
        context.workspace = ws;
        context.selection = ws->getSelectionImpl();
        context.panView = ws->getPanoramicView();
        context.detView = ws->getDetailedView();
        context.centralWidget = ws->getCentralWidget();
        context.help = ws->getHelpInterface();
        // The export file name is built through the workspace each time it is asked for.
        context.buildExportFileName = [ws](const QString& suffix) { return ws->buildExportFileName(suffix); };
        return context;
    };
    return new ChartAction(context, factory, factory->getIcon(), factory->getName(), ws);
}

// Answers the new command's id, or 0 for a null factory or an id already in use. Example: after id
// 4, the next factory gets 5.
int WorkspaceActions::registerGraphFactory(GraphAlgorithmFactory* factory)
{
    if (factory == nullptr)
        return 0;
    QAction* action = makeGraphCommand(factory);
    const int id = lastGraphId + 1;
    // When the id is taken, the action just made is deleted and lastGraphId stays where it was.
    if (graphActions.contains(id)) {
        delete action;
        return 0;
    }
    lastGraphId = id;
    graphActions.insert(id, action);
    workspace->getMainMenus()->getGraphMenu()->addAction(action);
    workspace->getToolBars()->getToolBar(ToolBars::GraphsToolBar)->addAction(action);
    return id;
}

void WorkspaceActions::unregisterGraphFactory(int id)
{
    // An unknown id finds no action and changes nothing.
    QAction* action = graphActions.value(id);
    if (action == nullptr)
        return;
    // A checked command is unchecked first, so the chart is switched off while its action still
    // exists.
    if (action->isChecked())
        action->setChecked(false);
    // The id is removed from the map before the action is deleted, so no lookup can return the
    // deleted action.
    graphActions.remove(id);
    delete action;
}

QAction* WorkspaceActions::getGraphAction(int id) const
{
    // Null for an id that was never registered or has been unregistered.
    return graphActions.value(id);
}

QStringList WorkspaceActions::collectFeatureKeys(Workspace* workspace, bool)
{
    // The :: prefix calls the free function of the same name, not this member; the second argument
    // is not used.
    return ::collectFeatureKeys(workspace);
}

Feature* WorkspaceActions::selectedFeature() const
{
    SelectionImpl* selection = workspace->getSelectionImpl();
    // Without a selection object there is no selected feature.
    return selection != nullptr ? selection->getFeature() : nullptr;
}

void WorkspaceActions::sl_onSelectionChanged()
{
    Feature* feature = selectedFeature();
    // Visibility is held per feature key; the text names the key and says whether the next use
    // turns its highlight off or on.
    highlightToggleAction->setEnabled(feature != nullptr);
    if (feature == nullptr)
        return;
    const QString& key = feature->getKey();
    highlightToggleAction->setText(workspace->getFeatureProperties()->isVisible(key)
                                       ? tr("selected_feature_highlight_do_off_%1").arg(key)
                                       : tr("selected_feature_highlight_do_on_%1").arg(key));
}

void WorkspaceActions::sl_onFeatureVisibilityChanged(const QString&, bool)
{
    // The changed key and state are ignored; the toggle is recomputed from the selected feature,
    // whose key may be the one that changed.
    sl_onSelectionChanged();
}

void WorkspaceActions::sl_focusPanView()
{
    // A view that does not exist is skipped; the shortcut reason tells the view that its focus
    // came from a key.
    if (PanView* view = workspace->getPanoramicView())
        view->setFocus(Qt::ShortcutFocusReason);
}

void WorkspaceActions::sl_focusDetView()
{
    if (DetView* view = workspace->getDetailedView())
        view->setFocus(Qt::ShortcutFocusReason);
}

void WorkspaceActions::sl_focusFTView()
{
    if (FeatureTableView* table = workspace->getFeatureTable())
        table->setFocus(Qt::ShortcutFocusReason);
}

// What the dialog registered or removed reaches the persistent store when it closes.
void WorkspaceActions::sl_pluginsManagement()
{
    PluginManagementDialog dialog(workspace->getPluginLoader(), workspace->getHelpInterface(),
                                  workspace->getMainWindow());
    Prompts::instance().execDialog(dialog);
    workspace->getSettings()->flush();
}

WorkspaceActions::FeaturePlace WorkspaceActions::newFeaturePlace() const
{
    FeaturePlace place;
    FeaturesView* table = workspace->getFeaturesView();
    const QList<FeaturesView::Item*> items = table != nullptr ? table->getSelectedItems() : QList<FeaturesView::Item*>();
    // A place is preset only when exactly one table item is selected and that item belongs to a
    // group.
    Group* group = items.size() == 1 ? items.constFirst()->getGroup() : nullptr;
    if (group == nullptr)
        return place;
    // The path runs from the top group below the root down to the selected group; the root, which
    // has no parent, is left out. Example: root, then genes, then exons gives "genes/exons".
    for (const Group* g = group; g->getParentGroup() != nullptr; g = g->getParentGroup())
        place.groupPath = place.groupPath.isEmpty() ? g->getName() : g->getName() + QLatin1Char('/') + place.groupPath;
    const Document* doc = group->getDocument();
    // A read-only document is not offered, so documentName stays empty.
    if (doc != nullptr && !doc->isReadOnly())
        place.documentName = doc->getName();
    return place;
}

void WorkspaceActions::sl_showCreateFeatureDialog()
{
    const FeaturePlace place = newFeaturePlace();
    CreateFeatureDialog dialog(workspace, workspace->getMainWindow(), nullptr);
    dialog.initialGroupPath = place.groupPath;
    dialog.initialDocumentName = place.documentName;
    dialog.execute();
}

bool WorkspaceActions::selectRegionPreset(int& from, int& to, bool& complement) const
{
    SelectionImpl* selection = workspace->getSelectionImpl();
    if (selection->hasRegion()) {
        // The selection's start is zero-based and its end is taken as is, so a selection from 99
        // to 200 shows as 100 to 200.
        from = selection->getStart() + 1;
        to = selection->getEnd();
        complement = selection->isComplement();
        return true;
    }
    const Feature* feature = selection->getFeature();
    if (feature == nullptr || feature->getLocations().empty())
        return false;
    // Locations need not be stored in ascending order (joins written backwards, a stretch over the
    // origin): the stretch runs from the lowest start to the highest end.
    int low = feature->getLocations().front()->getStart();
    int high = feature->getLocations().front()->getEnd();
    for (const FeatureLocation* location : feature->getLocations()) {
        low = std::min(low, location->getStart());
        high = std::max(high, location->getEnd());
    }
    // A feature whose locations span nothing gives no preset, and the dialog keeps its own values.
    if (low >= high)
        return false;
    from = low + 1;
    to = high;
    complement = feature->isComplement();
    return true;
}

void WorkspaceActions::sl_showSelectRegionDialog()
{
    Sequence* sequence = workspace->getSequence();
    const int length = sequence != nullptr ? sequence->getLength() : 0;
    SelectRegionDialog dialog(workspace->getMainWindow());
    // With no sequence, or an empty one, the last position is still 1, so the spin boxes keep a
    // valid range.
    dialog.setLastPosition(std::max(1, length));
    int from = 0;
    int to = 0;
    bool complement = false;
    if (selectRegionPreset(from, to, complement)) {
        dialog.sbFrom->setValue(from);
        dialog.sbTo->setValue(to);
        dialog.cbComplement->setChecked(complement);
    }
    if (Prompts::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    const int first = dialog.sbFrom->value();
    // The dialog's first position is 1-based; the selection takes it back as a zero-based start.
    workspace->getSelectionImpl()->setRegion(first - 1, dialog.sbTo->value(), dialog.cbComplement->isChecked(), false);
    if (DetView* view = workspace->getDetailedView())
        view->centerOnPosition(first);
}

void WorkspaceActions::sl_showGotoDialog()
{
    Sequence* sequence = workspace->getSequence();
    GotoDialog dialog(workspace->getMainWindow());
    dialog.setLastPosition(std::max(1, sequence != nullptr ? sequence->getLength() : 0));
    if (Prompts::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    if (DetView* view = workspace->getDetailedView())
        view->setVisibleStart(dialog.sbPosition->value() - 1, false);
}

void WorkspaceActions::sl_showFindDialog()
{
    // The dialog is made once and reused, so it keeps its state between showings; the destructor
    // deletes it. Found positions are made visible through the workspace.
    if (findDialog == nullptr) {
        WorkspaceImpl* ws = workspace;
        findDialog = new FindDialog(ws, ws->getHelpInterface(), [ws](int position) { ws->ensureVisible(position); });
    }
    // The sequence is set again on each showing, and the search starts at the first position the
    // detailed view shows.
    findDialog->setSequence(workspace->getSequence());
    if (DetView* view = workspace->getDetailedView())
        findDialog->setSearchPosition(view->getVisibleStart());
    // The dialog is not modal: showing, raising and activating brings an open but hidden dialog to
    // the front.
    findDialog->show();
    findDialog->raise();
    findDialog->activateWindow();
}

void WorkspaceActions::sl_showHighlightPropertiesDialog()
{
    // With no features in any document, a warning is shown and the dialog is not opened.
    if (workspace->allDocumentsEmpty()) {
        Prompts::instance().showMessage(QMessageBox::Warning, workspace->getMainWindow(), tr("warning_caption"),
                                        tr("no_features_found_in_ws"));
        return;
    }
    HighlightFeaturesDialog dialog(workspace, workspace->getFeatureProperties(), workspace->getMainWindow());
    dialog.execute();
}

void WorkspaceActions::sl_toggleSelectedFeatureHighlight()
{
    Feature* feature = selectedFeature();
    if (feature == nullptr)
        return;
    FeatureProperties* properties = workspace->getFeatureProperties();
    // Visibility is held per key, so the toggle affects every feature with the selected feature's
    // key, not only this one.
    properties->setVisible(feature->getKey(), !properties->isVisible(feature->getKey()));
}

QStringList WorkspaceActions::propertiesLines() const
{
    QFileInfo file = workspace->getFile();
    // Refreshed so that size and modification time are read from the disk now, not from values
    // held earlier.
    file.refresh();
    Sequence* sequence = workspace->getSequence();
    const qint64 length = sequence != nullptr ? sequence->getLength() : 0;
    // One zero-initialised count per byte value; the bytes are read as unsigned, so values above
    // 127 land in the upper half, not at negative indexes.
    std::array<qint64, 256> counts{};
    if (sequence != nullptr) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(sequence->getData());
        for (qint64 i = 0; i < length; ++i)
            ++counts[bytes[i]];
    }
    // Only uppercase A, C, G and T are counted by name; every other byte, lowercase letters
    // included, counts as other. Example: "ACGTna" gives 1 of each named base and 2 others.
    const qint64 a = counts['A'];
    const qint64 c = counts['C'];
    const qint64 g = counts['G'];
    const qint64 t = counts['T'];
    const QString bp = QStringLiteral(" bp");
    // The lines are rich text, so the path is HTML-escaped to keep markup characters in it from
    // being read as tags.
    return {
        tr("<b>File:</b>\t\t\t") + file.absoluteFilePath().toHtmlEscaped(),
        tr("<b>File size:</b>\t\t") + QString::number(file.size()) + QStringLiteral(" bytes"),
        tr("<b>Last modified:</b>\t\t") + file.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
        tr("\n<b>Sequence length:</b>\t") + QString::number(length) + bp,
        tr("<b>A's count:</b>\t\t") + QString::number(a) + bp,
        tr("<b>C's count:</b>\t\t") + QString::number(c) + bp,
        tr("<b>G's count:</b>\t\t") + QString::number(g) + bp,
        tr("<b>T's count:</b>\t\t") + QString::number(t) + bp,
        QStringLiteral("<b>Other count:</b>\t\t") + QString::number(length - a - c - g - t) + bp,
    };
}

void WorkspaceActions::sl_showPropertiesDialog()
{
    LogDialog dialog(workspace->getMainWindow());
    dialog.setWindowTitle(QStringLiteral("Properties"));
    dialog.setWindowIcon(propertiesAction->icon());
    // The dialog is emptied before the lines are appended.
    dialog.clear();
    // The lines keep their tabs and line feeds, which rich text would otherwise fold into single blanks.
    for (const QString& line : propertiesLines())
        dialog.append(QStringLiteral("<span style=\"white-space:pre-wrap\">") + line + QStringLiteral("</span>"));
    Prompts::instance().execDialog(dialog);
}

void WorkspaceActions::sl_loadFeatures()
{
    // Loading and saving go through the workspace's file handling; this class only passes the call
    // on.
    workspace->getWorkspaceFiles()->sl_loadFeatures();
}

bool WorkspaceActions::saveDocument(Document* doc, bool interactive)
{
    return workspace->getWorkspaceFiles()->saveDocument(doc, interactive);
}
