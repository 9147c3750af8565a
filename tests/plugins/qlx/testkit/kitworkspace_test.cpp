// The stand-in workspace the plug-in tests rely on: a real genome file read by the program's readers,
// and the create-features dialog played through a provider.
#include "kitworkspace.h"

#include <plugins/qlx/util/environment.h>

#include <openapi/cfdproviders.h>
#include <openapi/document.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/group.h>
#include <openapi/sequence.h>

#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QFile>

namespace {

class TwoSites : public CFDFeatureProvider {
public:
    explicit TwoSites(Workspace& workspace) : workspace(workspace) {}
    bool validate() override { return valid; }
    bool createFeatures(FeatureVector& features) override
    {
        features.append(workspace.createFeature("CN_CRP_0.85", 10, 31, false));
        features.append(workspace.createFeature("CN_CRP_0.85", 100, 121, true));
        return true;
    }
    bool valid = true;

private:
    Workspace& workspace;
};

TEST(KitWorkspace, OpensARealGenomeRecord)
{
    KitWorkspace workspace;
    QString error;
    ASSERT_TRUE(workspace.openFile(QStringLiteral(VX_TEST_DATA_DIR "/NC_005816.gb"), &error)) << qPrintable(error);
    ASSERT_NE(workspace.getSequence(), nullptr);
    EXPECT_EQ(workspace.getSequence()->getLength(), 9609);
    EXPECT_EQ(workspace.getFile().fileName(), "NC_005816.gb");
    ASSERT_EQ(workspace.getDocuments().size(), 1);
    EXPECT_TRUE(workspace.getDocuments().first()->isReadOnly());
    EXPECT_FALSE(workspace.getDocuments().first()->getFeatures().isEmpty());
    EXPECT_TRUE(workspace.getDocumentNames(true).isEmpty());

    EXPECT_FALSE(workspace.openFile(QStringLiteral("/nonexistent/genome.gb"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(KitWorkspace, DialogAddsTheProvidersFeaturesToTheChosenDocumentAndGroup)
{
    KitWorkspace workspace(QByteArray(200, 'A'));
    TwoSites provider(workspace);

    provider.valid = false;
    EXPECT_FALSE(workspace.runCreateFeaturesDialog(new QWidget, &provider, "sites/CRP", ""));
    EXPECT_EQ(workspace.refusedValidations, 1);
    workspace.dialogPlay.accept = false;
    provider.valid = true;
    EXPECT_FALSE(workspace.runCreateFeaturesDialog(new QWidget, &provider, "sites/CRP", ""));
    EXPECT_TRUE(workspace.getDocuments().isEmpty());

    workspace.dialogPlay.accept = true;
    QWidget* shownForm = nullptr;
    workspace.dialogPlay.onShow = [&shownForm](QWidget* form) { shownForm = form; };
    auto* form = new QWidget;
    EXPECT_TRUE(workspace.runCreateFeaturesDialog(form, &provider, "sites/CRP", ""));
    EXPECT_EQ(shownForm, form);
    Document* doc = workspace.getDocument("annotation");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->getFeatures().size(), 2);
    EXPECT_EQ(doc->getFeatures()[1]->getLocations().first()->getStart(), 100);
    Group* group = doc->getRootGroup()->getSubgroupByPath("sites/CRP", false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getFeatureRefs().size(), 2);
}

TEST(KitWorkspace, WritesTheTemporaryFilesTheEnginesRead)
{
    KitWorkspace workspace(QByteArray("ACGTACGTAC"));
    qlx::util::WorkFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(workspace.writeTemporarySequence(QFileInfo(folder.filePath("temp.seq"))));
    QFile fasta(folder.filePath("temp.seq"));
    ASSERT_TRUE(fasta.open(QIODevice::ReadOnly));
    EXPECT_EQ(fasta.readAll(), ">temporary\nACGTACGTAC\n");

    ASSERT_TRUE(workspace.writeTemporaryGenBank(QFileInfo(folder.filePath("tmp.gbk")), true));
    QFile genbank(folder.filePath("tmp.gbk"));
    ASSERT_TRUE(genbank.open(QIODevice::ReadOnly));
    const QByteArray text = genbank.readAll();
    EXPECT_TRUE(text.startsWith("LOCUS"));
    EXPECT_TRUE(text.contains("\nORIGIN"));
    EXPECT_TRUE(text.toLower().contains("1 acgtacgtac\n//"));
}

} // namespace
