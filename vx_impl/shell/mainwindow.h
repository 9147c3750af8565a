#pragma once

#include <QFileInfo>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class CentralWidget;
class GlobalActions;
class HelpInterface;
class HelpInterfaceImpl;
class MainMenus;
class QLabel;
class Settings;
class SettingsImpl;
class ToolBars;
class Workspace;

// The program's one top-level window. It owns the settings store of the run, the menus and tool bars
// that the global actions, the workspace and the plug-ins fill, the recent files, the status bar and
// the central widget in which the workspace places its views. It holds at most one workspace.
//
// Attaching a workspace: the open road lets the global actions put back their leading menu entries
// (GlobalActions::addHeadActions), creates the workspace (whose constructor adds its own File entries
// after them), then calls attachWorkspace, which takes ownership, adds the trailing File entries,
// rebuilds the menu bar, shows the workspace tool bars and follows the workspace's selection in the
// status bar. closeWorkspace puts the workspace's close question, then deletes it and returns the window
// to its state without a file.
class MainWindow : public QMainWindow {
    Q_OBJECT
    friend class GlobalActions;

public:
    // Opens one file into a workspace; supplied by the workspace's open road.
    using OpenRoad = std::function<void(MainWindow& mainWindow, const QFileInfo& file)>;
    // Asked before the workspace is closed; false keeps it open as it is.
    using CloseQuestion = std::function<bool()>;

    static constexpr int maxRecentFiles = 16;
    static const char* const productName;

    explicit MainWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~MainWindow() override;

    Settings* getSettings() const;
    Workspace* getWorkspace() const { return workspace; }
    bool hasWorkspace() const { return workspace != nullptr; }
    MainMenus* getMenus() const { return menus.get(); }
    ToolBars* getToolBars() const { return toolBars.get(); }
    GlobalActions* getGlobalActions() const { return globalActions; }
    HelpInterface* getHelpInterface() const;
    CentralWidget* getCentralWidget() const;
    QLabel* getSelectionLabel() const { return selectionLabel; }

    void ensurePaneVisible(QWidget* pane);

    const QStringList& getRecentFiles() const { return recentFiles; }
    void addRecentFile(const QString& path);
    QString getLastRecentFile() const;

    void restoreSettings();
    void saveSettings();

    void showHelpPage(const QString& topic);
    void openUrl(const QString& path);
    // The manual page of a topic below the program's folder; the index page for an empty topic.
    static QString helpPagePath(const QString& programDir, const QString& topic);

    void setOpenRoad(OpenRoad road);
    void openFile(const QFileInfo& file);

    void attachWorkspace(Workspace* newWorkspace, CloseQuestion mayClose = {});
    // False when the user kept the workspace: nothing has changed then.
    bool closeWorkspace();

protected slots:
    void sl_openFile();
    void sl_closeFile();
    void sl_openRecentFile(int index);
    void sl_showHelpContents();
    void sl_onSelectionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createStatusBar();
    void deleteWorkspace();
    void showSelection();

    std::unique_ptr<SettingsImpl> settings;
    Workspace* workspace = nullptr;
    CloseQuestion closeQuestion;
    std::unique_ptr<MainMenus> menus;
    GlobalActions* globalActions = nullptr;
    QStringList recentFiles;
    std::unique_ptr<ToolBars> toolBars;
    std::unique_ptr<HelpInterfaceImpl> helpInterface;
    QLabel* selectionLabel = nullptr;
    // To the document of the selected feature, whose edits the status bar shows.
    QMetaObject::Connection featureEdits;
    CentralWidget* centralWidget = nullptr;
    OpenRoad openRoad;
};
