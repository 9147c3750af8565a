/*
 * Provides a gtest fixture that builds a main window and a WorkspaceImpl over the NC_005816.gb
 * sample. It also provides free helpers that read a GenBank file back into a document and flatten
 * a feature's qualifiers and locations into plain lists that compare by value and order. SetUp
 * must run before any member touches workspace. TearDown unloads and deletes every document, then
 * destroys the workspace, then the window. playUser only stores a callback in
 * prompts.dialogAction, and that callback runs later, while the dialog is modal.
 */
#pragma once

#include "../../util_dna/formats/testfiles.h"
#include "../qtapplication.h"
#include "../sourcerecord.h"
#include "recordingprompts.h"

#include <vx_impl/shell/mainwindow.h>
#include <vx_impl/workspace/workspaceimpl.h>

#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/featuresource.h>

#include <functional>
#include <memory>

// A real workspace over the small GenBank sample (9609 bases) in a main window, with every modal
// interaction recorded instead of shown. run() plays the user's part inside a dialog's modal run.
class EditingWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>();
        workspace = std::make_unique<WorkspaceImpl>(mainWindow.get(), openSourceRecord(dataPath(QStringLiteral("NC_005816.gb"))),
                                                    mainWindow->getGlobalActions());
    }
    void TearDown() override
    {
        // The stored callback can hold references to a dialog of the finished test, so it is
        // dropped before anything else goes.
        prompts.dialogAction = nullptr;
        // The loop runs over a copy, because unloadDocument may change the workspace's own
        // document list while the loop is still going.
        for (Document* doc : QList<Document*>(workspace->getDocuments())) {
            workspace->unloadDocument(doc, false);
            delete doc;
        }
        workspace.reset();
        mainWindow.reset();
    }

    template<typename Dialog>
    void playUser(Dialog& dialog, std::function<void(Dialog&)> user)
    {
        // The callback keeps a reference to dialog, so the dialog must stay alive until its modal
        // run ends. The QDialog handed in is ignored, and the typed dialog is used instead.
        prompts.dialogAction = [&dialog, user](QDialog&) { user(dialog); };
    }

    Document* readOnlyDocument(const QString& name)
    {
        Document* doc = workspace->createDocument(name);
        // The cast relies on the created document deriving from FeatureSource, which carries the
        // read-only flag.
        dynamic_cast<FeatureSource*>(doc)->setReadOnly(true);
        return doc;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : prompts.messages)
            texts.append(m.text);
        return texts;
    }

    RecordingPrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WorkspaceImpl> workspace;
};

// The features of a GenBank file as the program reads them back; the caller owns the document.
inline std::unique_ptr<DNADocument> readGenBank(const QString& path)
{
    // Only the first part found is opened. No parts, a null document or a failed loadAll each give
    // nullptr.
    auto parts = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    if (!parts || parts->isEmpty())
        return nullptr;
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(parts->first()));
    if (doc == nullptr || !doc->loadAll())
        return nullptr;
    return doc;
}

// Name and value pairs in the feature's own qualifier order, so tests check order as well as
// content.
inline QList<QPair<QString, QString>> qualifiersOf(const Feature* feature)
{
    QList<QPair<QString, QString>> list;
    for (const FeatureQualifier* q : feature->getQualifiers())
        list.append({q->getName(), q->getValue()});
    return list;
}

// One start and end pair per location, in the feature's location order.
inline QList<QPair<int, int>> locationsOf(const Feature* feature)
{
    QList<QPair<int, int>> list;
    for (const FeatureLocation* l : feature->getLocations())
        list.append({l->getStart(), l->getEnd()});
    return list;
}
