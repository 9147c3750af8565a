/*
 * Implements the test workspace over the program's own document classes. A FASTA source document
 * built from the constructor's bytes supplies the sequence until openFile replaces it with the
 * first record of a real file. Annotation documents live in a list the workspace owns and deletes.
 * runCreateFeaturesDialog plays the dialog from dialogPlay, counts calls and refusals, and adds
 * the provider's features to a named document and group. The temporary writers save the current
 * sequence and all documents' features as FASTA or GenBank, and describeFeature flattens a feature
 * to one comparable line.
 */
#include "kitworkspace.h"

#include <openapi/cfdproviders.h>
#include <openapi/document.h>
#include <openapi/lasterrortext.h>
#include <openapi/feature.h>
#include <openapi/featurelocation.h>
#include <openapi/featurequalifier.h>
#include <openapi/group.h>
#include <openapi/sequence.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/featureddocument.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/recordssavefile.h>
#include <util_dna/genbankrecords.h>
#include <util_dna/sequenceimpl.h>
#include <vx_impl/model/documentimpl.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

KitWorkspace::KitWorkspace(const QByteArray& sequence, const QString& fileName) : file(fileName)
{
    fileMenu = mainWindow.menuBar()->addMenu(QStringLiteral("&File"));
    viewMenu = mainWindow.menuBar()->addMenu(QStringLiteral("&View"));
    toolsMenu = mainWindow.menuBar()->addMenu(QStringLiteral("&Tools"));
    optionsMenu = mainWindow.menuBar()->addMenu(QStringLiteral("&Options"));
    pluginsToolBar = mainWindow.addToolBar(QStringLiteral("Plugins"));
    // The record is named by the file's complete base name, so the default "/data/kit
    // sample.fasta" gives "kit sample".
    source = std::make_unique<FastaDocument>(file, file.completeBaseName(), sequence, SequenceImpl::Nucleotides);
}

KitWorkspace::~KitWorkspace()
{
    // Every document in the list was made by createDocument or openFile, so the workspace deletes
    // them all.
    qDeleteAll(documents);
}

bool KitWorkspace::openFile(const QString& path, QString* error)
{
    auto fail = [error] {
        if (error != nullptr)
            *error = DNAUtils::getLastErrorText();
        return false;
    };
    // A null or empty record list fails with the reader's last error text.
    const std::unique_ptr<QList<MultiDocPartRef>> records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    if (!records || records->isEmpty())
        return fail();
    MultiDocPartRef sequenceRecord = records->first();
    std::unique_ptr<DNADocument> sequenceSource(DNAUtils::openDocument(sequenceRecord));
    if (!sequenceSource || sequenceSource->getSequence() == nullptr)
        return fail();
    // The features come from the same first record, opened a second time so the annotation
    // document is separate from the sequence source.
    MultiDocPartRef featureRecord = records->first();
    const std::unique_ptr<DNADocument> annotation(DNAUtils::openDocument(featureRecord));
    // A record that is not a FeaturedDocument adds no document, but its sequence still becomes the
    // workspace's.
    if (auto* featured = dynamic_cast<FeaturedDocument*>(annotation.get())) {
        // The result is discarded; a failed load shows only in errorText.
        featured->getFeatures();
        if (!featured->errorText.isEmpty()) {
            if (error != nullptr)
                *error = featured->errorText;
            return false;
        }
        // Clean and read-only, so getDocumentNames(true) leaves it out.
        featured->setDirty(false);
        featured->setReadOnly(true);
        documents.append(DocumentImpl::createDocument(featured));
    }
    // Sequence and file change only here, so any failure above leaves the workspace as it was.
    source = std::move(sequenceSource);
    file = QFileInfo(path);
    return true;
}

Document* KitWorkspace::createDocument(const QString& name)
{
    // The document is made over the current source and listed, so getDocument finds it and the
    // destructor deletes it.
    Document* doc = DocumentImpl::createEmptyDocument(name, source.get());
    documents.append(doc);
    return doc;
}

Document* KitWorkspace::getDocument(const QString& name)
{
    // Names are not unique, since createDocument never checks, so the earliest match wins.
    for (Document* doc : std::as_const(documents)) {
        if (doc->getName() == name)
            return doc;
    }
    return nullptr;
}

Feature* KitWorkspace::createFeature(const QString& key, int start, int end, bool complement)
{
    // The feature is not kept by the workspace; the caller owns it.
    auto* feature = new FeatureImpl();
    feature->setKey(key);
    feature->setComplement(complement);
    // A negative start gives a feature with no location; end is not checked.
    if (start >= 0)
        feature->addLocation(start, end);
    return feature;
}

bool KitWorkspace::runCreateFeaturesDialog(QWidget* form, CFDFeatureProvider* provider, const QString& groupName,
                                           const QString& defaultKey)
{
    // Counted before any outcome, so cancelled and refused runs are recorded too.
    ++dialogRuns;
    lastGroupName = groupName;
    lastDefaultKey = defaultKey;
    // The form is deleted on every return, after onShow has seen it.
    const std::unique_ptr<QWidget> adopted(form);
    if (dialogPlay.onShow)
        dialogPlay.onShow(form);
    if (!dialogPlay.accept)
        return false;
    if (provider != nullptr && !provider->validate()) {
        // The real dialog stays open for the user to mend the form; the test's user gives up.
        ++refusedValidations;
        return false;
    }
    FeatureVector features;
    // A null provider or a failed createFeatures fails, and any features it made are deleted.
    if (provider == nullptr || !provider->createFeatures(features)) {
        qDeleteAll(features);
        return false;
    }
    // Nothing to add makes no document.
    if (features.isEmpty())
        return false;
    Document* doc = getDocument(dialogPlay.document);
    if (doc == nullptr)
        doc = createDocument(dialogPlay.document);
    // An empty group name falls back to "misc_feature".
    Group* group = doc->getRootGroup()->getSubgroupByPath(
        groupName.isEmpty() ? QStringLiteral("misc_feature") : groupName, true);
    doc->addFeatures(features, group, false);
    return true;
}

bool KitWorkspace::runCreateLocatedFeaturesDialog(QWidget* form, CFDLocationProvider*, const QString&, const QString&)
{
    // The located-features dialog is always refused, and its form deleted.
    delete form;
    return false;
}

Sequence* KitWorkspace::getSequence()
{
    return source->getSequence();
}

QStringList KitWorkspace::getDocumentNames(bool writableOnly)
{
    QStringList names;
    for (const Document* doc : std::as_const(documents)) {
        if (!writableOnly || !doc->isReadOnly())
            names.append(doc->getName());
    }
    return names;
}

int KitWorkspace::registerGraphAlgorithmFactory(GraphAlgorithmFactory* factory)
{
    // Id 0 tells the plug-in its factory was refused.
    if (refuseFactories)
        return 0;
    factories.append(factory);
    // Ids are 1-based positions, so the first factory gets 1 and the third gets 3.
    return static_cast<int>(factories.size());
}

void KitWorkspace::unregisterGraphAlgorithmFactory(int id)
{
    // Out-of-range ids are ignored, and the slot is nulled rather than removed, so later ids keep
    // pointing at their own factories.
    if (id >= 1 && id <= factories.size())
        factories[id - 1] = nullptr;
}

bool KitWorkspace::writeTemporarySequence(const QFileInfo& target)
{
    Sequence* sequence = getSequence();
    if (sequence == nullptr)
        return false;
    FastaDocument out(target, QStringLiteral("temporary"), QByteArray(sequence->getData(), sequence->getLength()),
                      SequenceImpl::Nucleotides);
    return out.saveAs(target, false);
}

bool KitWorkspace::writeTemporarySequences(const QFileInfo& target, const QList<Sequence*>& sequences)
{
    // An existing target that cannot be removed fails before anything is written.
    if (target.exists() && !QFile::remove(target.absoluteFilePath()))
        return false;
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        const Sequence* sequence = sequences.at(i);
        if (sequence == nullptr)
            return false;
        // Records are named by index: TMP0, TMP1, and so on. A null entry stops with false,
        // keeping the records saved so far.
        FastaDocument out(target, QStringLiteral("TMP%1").arg(i),
                          QByteArray(sequence->getData(), sequence->getLength()), SequenceImpl::Nucleotides);
        if (!out.saveAs(target, true))
            return false;
    }
    return true;
}

bool KitWorkspace::writeTemporaryGenBank(const QFileInfo& target, bool withSequence)
{
    // Cleared first, so a false with empty text means there was no sequence, and otherwise it
    // carries the writer's errorText.
    LastErrorText::set(QString());
    Sequence* sequence = getSequence();
    if (sequence == nullptr)
        return false;
    GenBankDocument out(target, QStringLiteral("temporary"), QByteArray(sequence->getData(), sequence->getLength()),
                        SequenceImpl::Nucleotides, true);
    GenBankLocus locus;
    locus.name = QStringLiteral("temporary");
    out.setLocus(&locus);
    const GenBankHeader emptyHeader;
    out.setHeader(&emptyHeader);
    // Features from every document go into the one file, whether read-only or not.
    for (const Document* doc : std::as_const(documents))
        out.addFeatures(doc->getFeatures(), nullptr, true);
    if (out.write(target, false, withSequence))
        return true;
    LastErrorText::set(out.errorText);
    return false;
}

bool KitWorkspace::isWorkspaceFile(const QFileInfo& target)
{
    // Only the workspace's file is compared, so the temporary targets above never count.
    return RecordsSaveFile::sameFile(target, file);
}

QList<QAction*> KitWorkspace::toolsActions() const
{
    return toolsMenu->actions();
}

QList<QAction*> KitWorkspace::toolBarActions() const
{
    return pluginsToolBar->actions();
}

// A "CDS" feature at 10..20 on the complement strand with qualifier note=x gives "CDS 10..20 -
// note=x".
QString describeFeature(const Feature* feature)
{
    QString text = feature->getKey();
    for (const FeatureLocation* location : feature->getLocations())
        text += QStringLiteral(" %1..%2").arg(location->getStart()).arg(location->getEnd());
    text += feature->isComplement() ? QStringLiteral(" -") : QStringLiteral(" +");
    for (const FeatureQualifier* qualifier : feature->getQualifiers())
        text += QStringLiteral(" %1=%2").arg(qualifier->getName(), qualifier->getValue());
    return text;
}
