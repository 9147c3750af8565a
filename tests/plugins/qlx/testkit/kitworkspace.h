#pragma once

#include "memorysettings.h"

#include <openapi/embeddedtask.h>
#include <openapi/workspace.h>

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class DNADocument;
class Feature;
class QMenu;
class QToolBar;

// The workspace's task list: what plug-ins registered, in order.
class KitTaskRegistry : public EmbeddedRegistry {
public:
    void addTask(EmbeddedTask* task) override { tasks.append(task); }
    void removeTask(EmbeddedTask* task) override { tasks.removeAll(task); }
    QList<EmbeddedTask*>& getTasks() override { return tasks; }

private:
    QList<EmbeddedTask*> tasks;
};

// The workspace a plug-in test loads a plug-in into: a main window with the Tools menu and the plug-in
// tool bar, a sequence, and annotation documents, groups and features of the program's own document
// classes, so plug-ins meet the real model through the open API. The settings are in memory, and the
// create-features dialog is played by the test: it calls the provider's validate, then (when the
// test accepts) createFeatures, and adds what it gets to the chosen document and group.
class KitWorkspace : public Workspace {
    Q_OBJECT
public:
    // A workspace over sequence, as if opened from a file of that name.
    explicit KitWorkspace(const QByteArray& sequence = QByteArray(),
                          const QString& fileName = QStringLiteral("/data/kit sample.fasta"));
    ~KitWorkspace() override;

    // Opens the first record of a sequence file as the program does: its sequence becomes the
    // workspace's, its features a read-only document. False, with the reader's error text, when the
    // file cannot be read.
    bool openFile(const QString& path, QString* error = nullptr);

    QMenu* getFileMenu() override { return fileMenu; }
    QMenu* getViewMenu() override { return viewMenu; }
    QMenu* getToolsMenu() override { return toolsMenu; }
    QMenu* getOptionsMenu() override { return optionsMenu; }
    QToolBar* getPluginsToolBar() override { return pluginsToolBar; }
    QMainWindow* getMainWindow() override { return &mainWindow; }

    Document* createDocument(const QString& name) override;
    Document* getDocument(const QString& name) override;
    const QList<Document*>& getDocuments() override { return documents; }
    Feature* createFeature(const QString& key, int start, int end, bool complement) override;
    bool runCreateFeaturesDialog(QWidget* form, CFDFeatureProvider* provider, const QString& groupName,
                                 const QString& defaultKey) override;
    bool runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider* provider, const QString& groupName,
                                        const QString& defaultKey) override;
    Sequence* getSequence() override;

    Settings* getSettings() override { return &settings; }
    Selection* getSelection() override { return nullptr; }
    SequenceView* getPanView() override { return nullptr; }
    SequenceView* getDetView() override { return nullptr; }
    FeaturesView* getFeaturesView() override { return nullptr; }
    ProteinTable* getProteinTable() override { return nullptr; }
    QStringList standardFeatureKeys() override { return {}; }
    QStringList getDocumentNames(bool writableOnly) override;

    int registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory) override;
    void unregisterGraphAlgorithmFactory(int id) override;

    const QFileInfo& getFile() override { return file; }
    bool writeTemporarySequence(const QFileInfo& target) override;
    bool writeTemporarySequences(const QFileInfo& target, const QList<Sequence*>& sequences) override;
    bool writeTemporaryGenBank(const QFileInfo& target, bool withSequence) override;
    EmbeddedRegistry* getEmbeddedRegistry() override { return &taskRegistry; }
    // The workspace's file only: the kit's documents are made in memory.
    bool isWorkspaceFile(const QFileInfo& target) override;

    // The commands the plug-ins added, in order.
    QList<QAction*> toolsActions() const;
    QList<QAction*> toolBarActions() const;

    MemorySettings settings;
    KitTaskRegistry taskRegistry;

    // How the test plays the create-features dialog.
    struct DialogPlay {
        // Sees the form before the user presses the create button (the form is deleted afterwards).
        std::function<void(QWidget* form)> onShow;
        // Whether the user presses the create button; false cancels the dialog.
        bool accept = true;
        // The document that receives the features (made when missing).
        QString document = QStringLiteral("annotation");
    } dialogPlay;
    int dialogRuns = 0;
    int refusedValidations = 0;
    QString lastGroupName;
    QString lastDefaultKey;

    // Registered graph-algorithm factories by id - 1; null once unregistered.
    QList<GraphAlgorithmFactory*> factories;
    bool refuseFactories = false;

private:
    QMainWindow mainWindow;
    QMenu* fileMenu;
    QMenu* viewMenu;
    QMenu* toolsMenu;
    QMenu* optionsMenu;
    QToolBar* pluginsToolBar;
    QFileInfo file;
    std::unique_ptr<DNADocument> source;
    QList<Document*> documents;
};

// One feature as a line: key, location, strand and the qualifiers in order.
QString describeFeature(const Feature* feature);
