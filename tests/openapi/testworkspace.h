/*
 * A Workspace whose getters return null, false or empty values and whose one document list and
 * file stay empty; only graph-algorithm factory registration keeps any state. Registration appends
 * to the public factories list and hands out ids unless refuseFactories was set first, and
 * unregistration only records the id it was given, so a test can read both lists back after a
 * plug-in has run its setup and teardown.
 */
#pragma once

#include <openapi/workspace.h>

#include <QFileInfo>
#include <QList>

// A workspace that holds nothing: enough for code that only needs a Workspace to exist, and for
// plug-ins that register graph-algorithm factories, and the base of the richer stand-ins other tests
// build by overriding a few getters. Registration can be refused to drive the plug-in's failure path.
class TestWorkspace : public Workspace {
    Q_OBJECT
public:
    QMenu* getFileMenu() override { return nullptr; }
    QMenu* getViewMenu() override { return nullptr; }
    QMenu* getToolsMenu() override { return nullptr; }
    QMenu* getOptionsMenu() override { return nullptr; }
    QToolBar* getPluginsToolBar() override { return nullptr; }
    QMainWindow* getMainWindow() override { return nullptr; }
    Document* createDocument(const QString&) override { return nullptr; }
    Document* getDocument(const QString&) override { return nullptr; }
    // Returns a reference to a member list that nothing fills, so callers get an empty list that
    // outlives the call.
    const QList<Document*>& getDocuments() override { return documents; }
    Feature* createFeature(const QString&, int, int, bool) override { return nullptr; }
    bool runCreateFeaturesDialog(QWidget*, CFDFeatureProvider*, const QString&, const QString&) override
    {
        return false;
    }
    bool runCreateLocatedFeaturesDialog(QWidget*, CFDLocationProvider*, const QString&,
                                        const QString&) override
    {
        return false;
    }
    Sequence* getSequence() override { return nullptr; }
    Settings* getSettings() override { return nullptr; }
    Selection* getSelection() override { return nullptr; }
    SequenceView* getPanView() override { return nullptr; }
    SequenceView* getDetView() override { return nullptr; }
    FeaturesView* getFeaturesView() override { return nullptr; }
    ProteinTable* getProteinTable() override { return nullptr; }
    QStringList standardFeatureKeys() override { return {}; }
    QStringList getDocumentNames(bool) override { return {}; }

    // The id is the list's size after the append: the first factory gets 1 and the second gets 2.
    // A refused registration returns 0 and stores nothing.
    int registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory) override
    {
        if (refuseFactories) {
            return 0;
        }
        factories.append(factory);
        return factories.size();
    }
    // Leaves factories as it is; the id is only recorded for the test to check.
    void unregisterGraphAlgorithmFactory(int id) override { unregisteredIds.append(id); }

    // A default-constructed QFileInfo, since this workspace never opens a file.
    const QFileInfo& getFile() override { return file; }
    bool writeTemporarySequence(const QFileInfo&) override { return false; }
    bool writeTemporarySequences(const QFileInfo&, const QList<Sequence*>&) override { return false; }
    bool writeTemporaryGenBank(const QFileInfo&, bool) override { return false; }
    EmbeddedRegistry* getEmbeddedRegistry() override { return nullptr; }
    bool isWorkspaceFile(const QFileInfo&) override { return false; }

    // Public so a test can set refusal before a plug-in registers, and read what was registered
    // and unregistered afterwards.
    bool refuseFactories = false;
    QList<GraphAlgorithmFactory*> factories;
    QList<int> unregisteredIds;

private:
    QList<Document*> documents;
    QFileInfo file;
};
