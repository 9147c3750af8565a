#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class BuiltInGraphsFactory;
class Document;
class Feature;
class FindDialog;
class GraphAlgorithmFactory;
class QAction;
class WorkspaceImpl;
class Workspace;

// The commands of one workspace: twelve actions reached through the main window's menus, tool bars 1
// and 2, the views' and the feature table's context menus and their keys, and one graph command per
// registered graph-algorithm factory (Graph menu and tool bar 3). The workspace makes it after the
// keyboard mapper, the selection and the feature properties, which it connects to, and deletes it
// while closing, after the plug-ins (which unregister their graph factories) and the views are gone.
//
// Four commands open what other parts of the program provide: create feature, find (the workspace's one
// find dialog, made on first use and deleted with the commands), plug-in management and load features.
//
// Graph commands get ids from 1 upwards that are never reused within the workspace; unregistering a
// graph switches its command off first, so its chart goes before the command does.
class WorkspaceActions : public QObject {
    Q_OBJECT
public:
    // Where a new feature goes when the feature table points at a group: its path below the root
    // (empty for the root group) and the name of its document (empty when that is read-only).
    struct FeaturePlace {
        QString groupPath;
        QString documentName;
    };

    explicit WorkspaceActions(WorkspaceImpl* workspace);
    ~WorkspaceActions() override;

    // The id of the factory's new graph command; 0 when it was refused.
    int registerGraphFactory(GraphAlgorithmFactory* factory);
    // Switches the graph off when it is on, then removes its command; an unknown id changes nothing.
    void unregisterGraphFactory(int id);
    QAction* getGraphAction(int id) const;
    QList<int> getGraphIds() const { return graphActions.keys(); }

    // The distinct keys of every feature of every document of the workspace, in ascending order of
    // character codes; sorted is accepted for the callers' sake, the list is sorted either way.
    static QStringList collectFeatureKeys(Workspace* workspace, bool sorted);

    // The first and last base (1-based) and strand that the select-region dialog starts with: the
    // selected region, else the stretch of the selected feature from its lowest start to its highest
    // end; false when there is neither or the feature covers nothing.
    bool selectRegionPreset(int& from, int& to, bool& complement) const;
    FeaturePlace newFeaturePlace() const;

    // The lines of the properties window, rich text, outside texts escaped.
    QStringList propertiesLines() const;

    QAction* getCreateFeatureAction() const { return createFeatureAction; }
    QAction* getSelectRegionAction() const { return selectRegionAction; }
    QAction* getGotoAction() const { return gotoAction; }
    QAction* getFindAction() const { return findAction; }
    // Null until the find command first ran.
    FindDialog* getFindDialog() const { return findDialog; }
    QAction* getHighlightPropertiesAction() const { return highlightPropertiesAction; }
    QAction* getHighlightToggleAction() const { return highlightToggleAction; }
    QAction* getPropertiesAction() const { return propertiesAction; }
    QAction* getFocusPanViewAction() const { return focusPanViewAction; }
    QAction* getFocusDetViewAction() const { return focusDetViewAction; }
    QAction* getFocusFeatureTableAction() const { return focusFeatureTableAction; }
    QAction* getPluginManagementAction() const { return pluginManagementAction; }
    QAction* getLoadFeaturesAction() const { return loadFeaturesAction; }

    // Saves an annotation document as GenBank (the feature table's save command and the workspace's
    // save questions); interactive tells success in a box, otherwise in the status bar.
    bool saveDocument(Document* doc, bool interactive);

public slots:
    void sl_focusPanView();
    void sl_focusDetView();
    void sl_focusFTView();
    void sl_pluginsManagement();
    void sl_showCreateFeatureDialog();
    void sl_showSelectRegionDialog();
    void sl_showFindDialog();
    void sl_showGotoDialog();
    void sl_showPropertiesDialog();
    void sl_showHighlightPropertiesDialog();
    void sl_toggleSelectedFeatureHighlight();
    void sl_loadFeatures();

private slots:
    void sl_onSelectionChanged();
    void sl_onFeatureVisibilityChanged(const QString& key, bool visible);

private:
    void createActions();
    void fillMenusAndToolBars();
    QAction* makeGraphCommand(GraphAlgorithmFactory* factory);
    Feature* selectedFeature() const;

    WorkspaceImpl* workspace;
    QAction* createFeatureAction = nullptr;
    QAction* selectRegionAction = nullptr;
    QAction* gotoAction = nullptr;
    QAction* findAction = nullptr;
    // Made by the first find command and kept for the workspace's lifetime.
    FindDialog* findDialog = nullptr;
    QAction* highlightPropertiesAction = nullptr;
    QAction* highlightToggleAction = nullptr;
    QAction* propertiesAction = nullptr;
    QAction* focusPanViewAction = nullptr;
    QAction* focusDetViewAction = nullptr;
    QAction* focusFeatureTableAction = nullptr;
    QAction* pluginManagementAction = nullptr;
    QAction* loadFeaturesAction = nullptr;
    BuiltInGraphsFactory* builtInGraphs = nullptr;
    // The graph commands by id, owned; lastGraphId only grows.
    QMap<int, QAction*> graphActions;
    int lastGraphId = 0;
};
